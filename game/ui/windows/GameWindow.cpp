#include "ui/windows/GameWindow.h"

#include <stdexcept>

#include "Engine/Debug.h"
#include "Engine/GameObject.h"
#include "flow/state/RemoteRestartConfig.h"
#include "ui/windows/WindowButtons.h"

namespace UI::Windows {

void GameWindow::Awake() {
    CanvasBasedWindow::Awake();
    if (_restartButton) _restartButton->onClick.Add({this, &GameWindow::OnRestartButton});
    if (_actionToPlay) _actionToPlay->Init(_blockedControl, _hideViewTime);
    try {
        const Infrastructure::RestartButtons buttons =
            Infrastructure::ButtonsForRestartMode(Infrastructure::RemoteRestartConfig().GetRestartMode());
        _showRestartButton = buttons.restartButton;
        _showMenuButton = buttons.menuButton;
    } catch (const std::out_of_range& e) {
        // A mode the window does not know shows the settings button only.
        Engine::Debug::LogException(e);
    }
}

void GameWindow::OnDestroy() {
    if (_restartButton) _restartButton->onClick.Remove({this, &GameWindow::OnRestartButton});
}

void GameWindow::Enable(bool value, float delay, float duration) {
    CanvasBasedWindow::Enable(value, delay, duration);
    ShowButton(_settingsButton.Get(), value);
    ShowButton(_restartButton.Get(), value && _showRestartButton);
    ShowButton(_menuButton.Get(), value && _showMenuButton);
}

void GameWindow::SetLevelGroup(int currentGroup, int groupCount) {
    Engine::Debug::Log("[GameWindow] SetLevelGroup " + std::to_string(currentGroup) + " , " +
                       std::to_string(groupCount));
    if (_levelGroupView) _levelGroupView->Init(currentGroup, groupCount);
}

void GameWindow::HideLevelGroup() {
    if (_levelGroupView) _levelGroupView->Hide();
}

void GameWindow::SetLevelText(const std::string& text) {
    if (_currentLevelText) _currentLevelText->SetText(text);
}

void GameWindow::ShowTimer() {
    if (_timerContainer) _timerContainer->GetGameObject()->SetActive(true);
}

void GameWindow::HideTimer() {
    if (_timerContainer) _timerContainer->GetGameObject()->SetActive(false);
}

void GameWindow::SetTimerText(const std::string& text) {
    if (_timerText) _timerText->SetText(text);
}

void GameWindow::StartAlert() {
    if (_timerView) _timerView->StartAlert();
}

void GameWindow::StopAlert() {
    if (_timerView) _timerView->StopAlert();
}

void GameWindow::EnableFreeze(bool flag) {
    if (_timerView) _timerView->EnableFreeze(flag);
}

} // namespace UI::Windows
