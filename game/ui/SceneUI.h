/*
 * Declares the singleton between the level scene's windows and its level controller. Player
 * actions leave through the public events, while level results arrive through the subscriptions
 * made in Init and through ProcessLevelCompleted. The windows are references filled in by the
 * scene, so their getters may return null.
 */
#pragma once

#include "Engine/Event.h"
#include "Engine/Object.h"
#include "flow/levels/LevelManagerController.h"
#include "flow/loading/SplashScreen.h"
#include "kit/core/Singleton.h"
#include "ui/popups/HealthPopup.h"
#include "ui/popups/RestartPopup.h"
#include "ui/popups/SimplePopups.h"
#include "ui/windows/GameWindow.h"
#include "ui/windows/LosingWindow.h"
#include "ui/windows/VictoryWindow.h"

namespace UI {

// The level scene's windows and the five button events its level controller listens to.
class SceneUI : public Utils::Singleton<SceneUI> {
public:
    Engine::Event<> OnTapToPlayClicked;
    // Raised by the restart popup once its way of paying is settled, by the bonus restart popup,
    // and directly under infinite lives.
    Engine::Event<> OnRestartInGameClicked;
    // Raised only when there is a life left or lives are infinite; otherwise the health popup
    // comes up instead.
    Engine::Event<> OnRestartOnLoseClicked;
    Engine::Event<> OnContinueClicked;
    // Raised from the back to menu popup, from a bonus level's losing window, and when the health
    // popup is closed after a loss.
    Engine::Event<> OnMoveToMenuClicked;

    // Scene data.
    Engine::Ref<Windows::GameWindow> _gameWindow;
    Engine::Ref<Windows::VictoryWindow> _victoryWindow;
    Engine::Ref<Windows::LosingWindow> _losingWindow;
    Engine::Ref<Infrastructure::SplashScreen> _splashScreen;

    // Called once by the level controller, after it subscribed its own level handlers.
    void Init(Infrastructure::LevelManagerController* levelManagerController, bool isBonusLevel);
    // Has to be called from outside to show the victory window; a loss, by contrast, arrives
    // through the manager's own event.
    void ProcessLevelCompleted();
    void SetActiveAllWindow(bool value);

    Windows::GameWindow* GameWindow() const { return _gameWindow.Get(); }
    Windows::LosingWindow* LosingWindow() const { return _losingWindow.Get(); }
    Windows::VictoryWindow* VictoryWindow() const { return _victoryWindow.Get(); }
    Infrastructure::SplashScreen* SplashScreen() const { return _splashScreen.Get(); }
    // The popup registry's instances (spawned on first use).
    static Popups::HealthPopup* HealthPopup();
    static Popups::BackToMenuPopup* BackToMenuPopup();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void ProcessTapToPlayClicked();
    void ProcessRestartInGameClicked();
    void ProcessContinueClicked();
    void ProcessBackToMenuClicked();
    void ProcessMoveToMenuClicked();
    void TryShowRestartPopup();
    void ShowBackToMenuPopup();
    void TryRestartOnLoseScreen();
    void NextLevel();
    void ShowRestartAfterHealth();
    void RestartForCoins();
    void RestartForVideo();
    void RestartPaid();
    void ProcessLevelLoaded();
    void ProcessLevelLose();
    void RefreshLevelText();
    // True adds and false removes the handlers on the popups and the level manager.
    void Bind(bool bind);

    Engine::Ref<Infrastructure::LevelManagerController> _levelManagerController;
    // The manager that was current during Init, kept so that unbinding finds it again.
    Engine::Ref<Infrastructure::LevelManagerBase> _subscribedManager;
    bool _isBonusLevel = false;
    // Set once Bind(true) has run, and tells OnDestroy that there are handlers to remove.
    bool _initialized = false;
};

} // namespace UI
