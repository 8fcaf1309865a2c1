#pragma once

#include "Engine/Behaviour.h"
#include "Engine/Object.h"
#include "flow/levels/LevelManagerController.h"
#include "puzzle/level/Level.h"
#include "ui/SceneUI.h"

namespace Infrastructure {

// The bonus scene's driver: plays the level of the stored bonus index for the calendar day the
// player picked, marks the day started and completed, submits the win and returns to the menu.
// No stars, coins or level events; restarts go through the restart offer.
class BonusLevelController : public Engine::Behaviour {
public:
    static constexpr int BonusSceneBuildIndex = 4;
    // Seconds between a win and the standard interstitial.
    static constexpr float InterstitialDelay = 1.0f;
    // What a bonus win submits as its amount.
    static constexpr int BonusScoreAmount = 2;

    // Scene data.
    Engine::Ref<UI::SceneUI> _sceneUI;
    Engine::Ref<LevelManagerController> _levelManagerController;

    Gameplay::Level* CurrentLevel() const;

    // "BonusDay_" + the day + the suffix.
    static std::string DayStartedKey(int day);
    static std::string DayCompleteKey(int day);

    void LoadLevel();
    void StartLevel();
    void MoveToMainMenu();
    void TryRestartByReward();
    void MoveToMainMenuOnLose();
    void ExitToMainMenu();
    void RestartGameInGame();
    void RestartGame(bool gameScreen);

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void LevelManager_OnLevelLoaded();
    // A move for the studio kit.
    void OnBoltScrewedIn();
    void LevelManager_OnLevelCompleted();
    void LevelManager_OnLevelNotPassed();
    void LevelManager_OnLevelLoadFailed(const std::string& why);
    void Subscribe(bool subscribe);
    static void ShowAd();

    bool _subscribed = false;
    Engine::Ref<LevelManagerBase> _manager;
};

} // namespace Infrastructure
