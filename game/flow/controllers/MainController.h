#pragma once

#include "Engine/Behaviour.h"
#include "Engine/Object.h"
#include "Engine/ParticleSystem.h"
#include "flow/levels/LevelManagerController.h"
#include "puzzle/level/Level.h"
#include "ui/SceneUI.h"

namespace Infrastructure {

// The game scene's driver of the main levels: loads the level the stored index names, starts
// it on the tap to play, and hands a won or lost level to the rest of the game and the SDK.
class MainController : public Engine::Behaviour {
public:
    static constexpr int GameSceneBuildIndex = 3;
    // Seconds between continuing or restarting and the standard interstitial.
    static constexpr float InterstitialDelay = 1.0f;

    // Scene data.
    Engine::Ref<UI::SceneUI> _sceneUI;
    Engine::Ref<LevelManagerController> _levelManagerController;
    Engine::Ref<Engine::ParticleSystem> _fireworksParticleSystem;

    Gameplay::Level* CurrentLevel() const;
    // The level number of every report: the stored index + 1 at the last load.
    int CurrentLevelNumber() const { return _currentLevel; }

    void LoadLevel();
    void StartLevel();
    void NextLevel();
    void RestartGameInGame();
    void RestartGameFailedScreen();
    void MoveToMainMenu();
    void RestartGame(bool gameScreen);
    void NextAfterInterstitialClosed();
    void RestartAfterInterstitialClosed();

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void LevelManager_OnLevelLoaded();
    // A move for the studio kit.
    void OnBoltScrewedIn();
    void LevelManager_OnLevelStageCompleted();
    void LevelManager_OnLevelCompleted();
    void LevelManager_OnLevelNotPassed();
    void LevelManager_OnLevelLoadFailed(const std::string& why);
    void ReportLevelFailed();
    void LeaveForMenu();
    void Subscribe(bool subscribe);
    static void ScheduleStandardInterstitial();

    int _currentLevel = 0;
    bool _isLose = false;
    bool _isTimeOut = false;
    bool _subscribed = false;
    Engine::Ref<LevelManagerBase> _manager;
};

} // namespace Infrastructure
