/*
 * Declares the level component, which other code starts and restarts and which reports back
 * through its events. The order is Awake, Start with OnLevelLoaded, StartGameProcess with
 * OnLevelStarted, then OnLevelLosing or, after a delay, OnLevelCompleted. The parts it points to
 * may be missing, and its getters then give null.
 */
#pragma once

#include <memory>
#include <string>

#include "Engine/Behaviour.h"
#include "Engine/Event.h"
#include "Engine/Injection.h"
#include "Engine/Object.h"
#include "flow/state/PauseManager.h"
#include "puzzle/level/LevelProgress.h"
#include "puzzle/resources/LevelDurationConfig.h"

namespace Gameplay {

class IGameWindow;
class LevelTimer;
class PlankHolder;
class SocketHolder;

// The root of one puzzle level: won when its plank holder empties, lost when its timer runs out.
class Level : public Engine::Behaviour, public Engine::IInjectable {
public:
    Engine::Event<> OnLevelLoaded;
    Engine::Event<> OnLevelStarted;
    // Raised by InvokeOnLevelCompleted, at most once per object and not while the fraud check
    // blocks.
    Engine::Event<> OnLevelCompleted;
    // Raised once per loss; a restart clears the loss, and a new one can raise it again.
    Engine::Event<> OnLevelLosing;
    // Declared for the level flow; nothing raises it.
    Engine::Event<LevelProgress> OnProgressUpdated;

    // Template data.
    std::string _levelId;
    Engine::Ref<LevelTimer> _timer;
    Engine::Ref<PlankHolder> _plankHolder;
    Engine::Ref<SocketHolder> _socketHolder;
    // Wait between CompleteLevel and InvokeOnLevelCompleted.
    float _completeLevelDelay = 1.0f;

    Level() = default;
    Level(const Level& other);

    void InjectFrom(Engine::DiContainer& container) override;
    void Construct(std::shared_ptr<Infrastructure::PauseManager> pauseManager,
                   std::shared_ptr<LevelDurationConfig> levelDurationConfig);

    const std::string& LevelId() const { return _levelId; }
    LevelTimer* GetLevelTimer() const;
    PlankHolder* GetPlankHolder() const;
    SocketHolder* GetSocketHolder() const;
    // Stays owned by the level and its container; null until Construct has run.
    Infrastructure::PauseManager* GetPauseManager() const { return _pauseManager.get(); }
    IGameWindow* GameWindow() const;
    bool LevelStarted() const { return _levelStarted; }
    bool LevelCompleted() const { return _levelCompleted; }
    bool LevelLost() const { return _levelLost; }
    int GroupIndex() const { return _groupIndex; }
    void SetGroupIndex(int index) { _groupIndex = index; }

    void StartGameProcess();
    void CompleteLevel();
    void LoseLevel();
    void RestartLevel();
    void RestartLevelByAdditionalTime();
    void PauseTimer();
    void UnpauseTimer();
    // The delayed second half of the completion, scheduled by name.
    void InvokeOnLevelCompleted();

    bool GetFirstStartState() const;
    void SetFirstStartState(bool flag);

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void SetHolders(bool socketsStarted, bool readyForCount);
    void SubscribeUi(bool subscribe);

    // Set as soon as the win is known, before the delayed report, and not cleared by a restart.
    bool _levelCompleted = false;
    bool _levelLost = false;
    // Keeps CompleteLevel from scheduling the report a second time.
    bool _completionScheduled = false;
    bool _completionReported = false;
    bool _levelStarted = false;
    int _groupIndex = 0;
    std::shared_ptr<Infrastructure::PauseManager> _pauseManager;
    std::shared_ptr<LevelDurationConfig> _durationConfig;
};

} // namespace Gameplay
