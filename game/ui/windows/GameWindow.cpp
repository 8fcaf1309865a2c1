/*
 * Extends the base window with the in-level controls and forwards the level's calls to those scene
 * views that are set. On wake it reads the restart mode and turns it into two flags, which Enable
 * later uses to choose the buttons that appear. Awake therefore has to run before the first show,
 * or the restart and menu buttons would be left out.
 */
#include "ui/windows/GameWindow.h"

#include <string>

#include "Engine/Debug.h"
#include "Engine/GameObject.h"
#include "flow/state/RemoteRestartConfig.h"

namespace UI::Windows {

void GameWindow::Awake() {
    // The base looks up the canvas and group here if the scene did not set them.
    CanvasBasedWindow::Awake();
    if (_restartButton) _restartButton->OnClick += Engine::Action(this, &GameWindow::OnRestartButton);
    if (_actionToPlay) _actionToPlay->Init(_blockedControl, _hideViewTime);
    const Infrastructure::RestartButtons buttons = Infrastructure::ButtonsForRestartMode(
        ClampedRestartMode(Infrastructure::RemoteRestartConfig().GetRestartMode()));
    _showRestartButton = buttons.restartButton;
    _showMenuButton = buttons.menuButton;
}

Infrastructure::RestartMode GameWindow::ClampedRestartMode(Infrastructure::RestartMode mode) {
    using Infrastructure::RestartMode;
    // Of the values out of range, a negative one such as -1 becomes Exit and any other becomes
    // RestartAndExit.
    const int value = static_cast<int>(mode);
    if (value >= static_cast<int>(RestartMode::Exit) &&
        value <= static_cast<int>(RestartMode::RestartAndExit))
        return mode;
    // A mode from a newer configuration must not leave the player without a way out of the level.
    const RestartMode clamped = value < 0 ? RestartMode::Exit : RestartMode::RestartAndExit;
    Engine::Debug::LogWarning("[GameWindow] restart mode " + std::to_string(value) +
                              " is out of range; using " + std::to_string(static_cast<int>(clamped)));
    return clamped;
}

void GameWindow::OnDestroy() {
    if (_restartButton) _restartButton->OnClick -= Engine::Action(this, &GameWindow::OnRestartButton);
}

void GameWindow::Enable(bool value, float delay, float duration) {
    // A show delay holds back only the base window's changes; the buttons below are told at once.
    CanvasBasedWindow::Enable(value, delay, duration);
    auto toggle = [value](Buttons::MyButton* button, bool shown) {
        if (!button) return;
        // A button ruled out by the mode is not touched on a show and keeps its state, while a
        // hide goes to all three.
        if (value && shown)
            button->Show(false);
        else if (!value)
            button->Hide(false);
    };
    toggle(_settingsButton.Get(), true);
    toggle(_restartButton.Get(), _showRestartButton);
    toggle(_menuButton.Get(), _showMenuButton);
}

std::map<Infrastructure::RewardType, Gameplay::IBoosterButton*> GameWindow::BoosterButtons() {
    std::map<Infrastructure::RewardType, Gameplay::IBoosterButton*> buttons;
    // Buttons that are gone are left out, so callers get no null pointers. The map is built anew
    // on each call and does not own the buttons.
    for (const auto& [kind, button] : _boosterButtonMap)
        if (Buttons::BoosterButton* live = button.Get()) buttons.emplace(kind, live);
    return buttons;
}

void GameWindow::SetLevelGroup(int currentGroup, int groupCount) {
    // Logged before the check, so the call is seen even when no stage bar is set.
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
    // Only the container is switched; alert and freeze have their own calls to the timer view.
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
