#include "ui/SceneUI.h"

#include <string>

#include "Engine/Debug.h"
#include "Engine/GameObject.h"
#include "flow/levels/LevelGroupLogic.h"
#include "flow/loading/SplashScreen.h"
#include "flow/state/Statistics.h"
#include "kit/core/Helper.h"
#include "puzzle/resources/ResourceHandler.h"
#include "ui/popups/PopupStandIns.h"

namespace UI {

namespace {
using Handler = Engine::Delegate<void()>;
using Gameplay::ResourceHandler;
using Gameplay::ResourceType;
} // namespace

void SceneUI::Awake() {
    Utils::Singleton<SceneUI>::Awake();
    PopupStandIns::EnsureResetRegistered();
}

void SceneUI::OnDestroy() {
    if (_initialized) Bind(false);
    Utils::Singleton<SceneUI>::OnDestroy();
}

void SceneUI::Bind(bool bind) {
    auto apply = [bind](Engine::Event<>& event, const Handler& handler) {
        if (bind)
            event += handler;
        else
            event -= handler;
    };
    // The popups outlive the scene: what was bound to them is taken off with it.
    apply(PopupStandIns::OnRestartByHealth, Handler(this, &SceneUI::ProcessRestartInGameClicked));
    apply(PopupStandIns::OnBackToMenu, Handler(this, &SceneUI::ProcessBackToMenuClicked));
    if (_isBonusLevel)
        apply(PopupStandIns::OnBonusRestartByReward, Handler(this, &SceneUI::ProcessRestartInGameClicked));
    if (!bind) {
        PopupStandIns::OnGetHealth -= Handler(this, &SceneUI::ShowRestartAfterHealth);
        PopupStandIns::OnCloseButtonClicked -= Handler(this, &SceneUI::ProcessMoveToMenuClicked);
    }
    if (Infrastructure::LevelManagerBase* manager = _subscribedManager.Get()) {
        apply(manager->OnLevelLoaded, Handler(this, &SceneUI::ProcessLevelLoaded));
        apply(manager->OnLevelNotPassed, Handler(this, &SceneUI::ProcessLevelLose));
    }
}

void SceneUI::Init(Infrastructure::LevelManagerController* levelManagerController, bool isBonusLevel) {
    _levelManagerController = levelManagerController;
    _isBonusLevel = isBonusLevel;
    _subscribedManager = levelManagerController ? levelManagerController->Current() : nullptr;
    Bind(true);
    _initialized = true;

    if (Windows::GameWindow* game = _gameWindow.Get()) {
        if (ActionToPlay* overlay = game->GetActionToPlay())
            overlay->OnComplete += Handler(this, &SceneUI::ProcessTapToPlayClicked);
        if (Engine::UI::Button* restart = game->RestartButton())
            restart->onClick.Add({this, &SceneUI::TryShowRestartPopup});
        if (Engine::UI::Button* menu = game->MenuButton())
            menu->onClick.Add({this, &SceneUI::ShowBackToMenuPopup});
        if (Engine::UI::Button* next = game->ContinueButton()) {
            if (devMode)
                next->onClick.Add({this, &SceneUI::NextLevel});
            else
                Engine::Object::Destroy(next->GetGameObject());
        }
    }
    if (Windows::LosingWindow* losing = _losingWindow.Get()) {
        if (Engine::UI::Button* exit = losing->ExitButton())
            exit->onClick.Add({this, &SceneUI::TryRestartOnLoseScreen});
        if (_isBonusLevel)
            if (Engine::UI::Button* close = losing->CloseButton())
                close->onClick.Add({this, &SceneUI::ProcessMoveToMenuClicked});
    }
    if (Windows::VictoryWindow* victory = _victoryWindow.Get())
        if (Engine::UI::Button* next = victory->ContinueButton())
            next->onClick.Add({this, &SceneUI::ProcessContinueClicked});

    if (_gameWindow) _gameWindow->Enable(false);
    if (_victoryWindow) _victoryWindow->Enable(false);
    if (_losingWindow) _losingWindow->Enable(false);
    PopupStandIns::Hide(PopupType::Health);
}

void SceneUI::SetActiveAllWindow(bool value) {
    if (_gameWindow) _gameWindow->GetGameObject()->SetActive(value);
    if (_victoryWindow) _victoryWindow->GetGameObject()->SetActive(value);
    if (_losingWindow) _losingWindow->GetGameObject()->SetActive(value);
}

void SceneUI::ProcessTapToPlayClicked() {
    if (_gameWindow)
        if (ActionToPlay* overlay = _gameWindow->GetActionToPlay()) overlay->HideView();
    OnTapToPlayClicked.Invoke();
}

void SceneUI::ProcessRestartInGameClicked() {
    OnRestartInGameClicked.Invoke();
}
void SceneUI::ProcessContinueClicked() {
    OnContinueClicked.Invoke();
}
void SceneUI::ProcessBackToMenuClicked() {
    OnMoveToMenuClicked.Invoke();
}

void SceneUI::ProcessMoveToMenuClicked() {
    PopupStandIns::OnCloseButtonClicked -= Handler(this, &SceneUI::ProcessMoveToMenuClicked);
    OnMoveToMenuClicked.Invoke();
}

void SceneUI::TryShowRestartPopup() {
    if (_isBonusLevel) {
        PopupStandIns::Show(PopupType::BonusRestart);
        return;
    }
    if (ResourceHandler::IsInfinity(ResourceType::Health)) {
        OnRestartInGameClicked.Invoke();
        return;
    }
    if (ResourceHandler::GetResourceCount(ResourceType::Health).first > 0) {
        PopupStandIns::Show(PopupType::Restart);
        return;
    }
    PopupStandIns::OnGetHealth -= Handler(this, &SceneUI::ShowRestartAfterHealth);
    PopupStandIns::OnGetHealth += Handler(this, &SceneUI::ShowRestartAfterHealth);
    PopupStandIns::Show(PopupType::Health);
}

void SceneUI::ShowRestartAfterHealth() {
    PopupStandIns::OnGetHealth -= Handler(this, &SceneUI::ShowRestartAfterHealth);
    PopupStandIns::Show(PopupType::Restart);
}

void SceneUI::ShowBackToMenuPopup() {
    PopupStandIns::Show(PopupType::BackToMenu);
}

void SceneUI::TryRestartOnLoseScreen() {
    if (ResourceHandler::GetResourceCount(ResourceType::Health).first <= 0) {
        PopupStandIns::OnCloseButtonClicked += Handler(this, &SceneUI::ProcessMoveToMenuClicked);
        PopupStandIns::Show(PopupType::Health);
        return;
    }
    OnRestartOnLoseClicked.Invoke();
}

void SceneUI::NextLevel() {
    Infrastructure::LevelManagerBase* manager =
        _levelManagerController ? _levelManagerController->Current() : nullptr;
    if (Gameplay::Level* level = manager ? manager->CurrentLevel() : nullptr) level->CompleteLevel();
}

void SceneUI::ProcessLevelLoaded() {
    if (_losingWindow) _losingWindow->Enable(false);
    if (_victoryWindow) _victoryWindow->Enable(false);
    if (_gameWindow) {
        _gameWindow->Enable(true);
        if (ActionToPlay* overlay = _gameWindow->GetActionToPlay()) overlay->ShowView();
    }
    PopupStandIns::Hide(PopupType::Health);
    RefreshLevelText();
    PopupStandIns::OnCloseButtonClicked -= Handler(this, &SceneUI::ProcessMoveToMenuClicked);
}

void SceneUI::ProcessLevelCompleted() {
    if (_gameWindow) _gameWindow->Enable(false);
    if (_victoryWindow) _victoryWindow->Enable(true);
}

void SceneUI::ProcessLevelLose() {
    if (_gameWindow) _gameWindow->Enable(false);
    if (_losingWindow) _losingWindow->Enable(true);
}

void SceneUI::RefreshLevelText() {
    const std::string term = _isBonusLevel ? "Bonus Level" : "Level";
    const std::string text =
        Utils::Helper::TryGetLocalize(term) + " " + std::to_string(Infrastructure::Statistics::PlayerLevel());
    if (_gameWindow) _gameWindow->SetLevelText(text);
    if (_losingWindow) _losingWindow->SetLevelText(text);
    if (!_gameWindow) return;
    if (_isBonusLevel) {
        _gameWindow->HideLevelGroup();
        return;
    }
    const int currentGroup = Infrastructure::LevelGroupLogic::GetGroupIndex();
    const int groupCount = Infrastructure::Statistics::CurrentGroupCapacity();
    Engine::Debug::Log("Group " + std::to_string(currentGroup + 1) + " / " + std::to_string(groupCount));
    _gameWindow->SetLevelGroup(currentGroup, groupCount);
}

} // namespace UI
