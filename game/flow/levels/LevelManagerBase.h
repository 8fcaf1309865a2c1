#pragma once

#include <functional>
#include <memory>
#include <string>

#include "Engine/Behaviour.h"
#include "Engine/Event.h"
#include "Engine/Object.h"
#include "flow/levels/RandomNoRepeat.h"
#include "puzzle/level/Level.h"

namespace Infrastructure {

enum class LevelManagerBaseType { Prefabs = 0, Scenes = 1, Bonus = 2 };

// The scene UI's splash screen, which covers the board between the stages of a block.
class ILevelSplashScreen {
public:
    virtual ~ILevelSplashScreen() = default;
    // Calls onShown once the screen covers the board.
    virtual void Show(std::function<void()> onShown) = 0;
    virtual void Hide() = 0;
};

// Turns the stored level index into a live level and relays its notifications. Scene
// controllers talk to this base only.
class LevelManagerBase : public Engine::Behaviour {
public:
    Engine::Event<> OnLevelStageCompleted;
    Engine::Event<> OnLevelCompleted;
    Engine::Event<> OnLevelNotPassed;
    Engine::Event<> OnLevelLoaded;
    // A template that could not be loaded or instantiated, with why; no level follows it.
    Engine::Event<const std::string&> OnLevelLoadFailed;

    // Filled by the parts above: the loading screen's fade-out, once a level is in place, and
    // the scene UI's splash screen (none: stages follow one another at once).
    static inline std::function<void()> FadeOutLoadingScreen;
    static inline std::function<ILevelSplashScreen*()> SplashScreen;

    Gameplay::Level* CurrentLevel() const { return _currentLevel.Get(); }
    int CurrentLevelIndex() const { return _currentLevelIndex; }
    RandomNoRepeat& RandomLevelNumber() { return _randomLevelNumber; }

    virtual void LoadLevel() = 0;
    virtual void LoadLevel(int id) = 0;
    virtual void UnloadLevel(bool editor) = 0;
    virtual void IncreaseLevelNumber(bool allLevelStageCompleted) = 0;

    static void EnsureResetRegistered();

protected:
    void NotifyOnLevelStageCompleted();
    void NotifyOnLevelCompleted();
    void NotifyOnLevelNotPassed();
    void NotifyOnLevelLoaded();
    void NotifyOnLevelLoadFailed(const std::string& why);
    // The current level was won: a block stage (behind the splash screen when there is one)
    // or a whole level, with the stored index moved on before the notification.
    virtual void CompleteLevelOrStage();
    // Follows the current level's win and loss, or stops following them.
    void SubscribeLevel(bool subscribe);
    void LevelCompleted();
    void LevelLost();

    Engine::Ref<Gameplay::Level> _currentLevel;
    int _currentLevelIndex = 0;
    RandomNoRepeat _randomLevelNumber;
};

} // namespace Infrastructure
