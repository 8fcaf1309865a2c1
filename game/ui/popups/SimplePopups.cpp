/*
 * Makes a click on a button of two popups also hide the popup, and ties the game's pause to one of
 * them being shown. Each Awake adds a click handler that the matching OnDestroy takes off again,
 * both before calling the base class. The pause manager arrives by injection.
 */
#include "ui/popups/SimplePopups.h"

namespace UI::Popups {

void BackToMenuPopup::Construct(std::shared_ptr<Infrastructure::PauseManager> pauseManager) {
    _pauseManager = std::move(pauseManager);
}

void BackToMenuPopup::InjectFrom(Engine::DiContainer& container) {
    Construct(container.Resolve<Infrastructure::PauseManager>());
}

void BackToMenuPopup::Awake() {
    // First, so the popup is gone before the menu is asked for.
    if (_backToMenuButton)
        _backToMenuButton->OnClick += Engine::Action(this, &BackToMenuPopup::HideFromButton);
    MyPopup::Awake();
}

void BackToMenuPopup::OnDestroy() {
    if (_backToMenuButton)
        _backToMenuButton->OnClick -= Engine::Action(this, &BackToMenuPopup::HideFromButton);
    MyPopup::OnDestroy();
}

void BackToMenuPopup::Show() {
    MyPopup::Show();
    // Null until InjectFrom has run, so a Show before that opens the popup without pausing the
    // game.
    if (_pauseManager) _pauseManager->SetPaused(true);
}

void BackToMenuPopup::Hide() {
    MyPopup::Hide();
    if (_pauseManager) _pauseManager->SetPaused(false);
}

void BackToMenuPopup::SetLevelText(const std::string& text) {
    // The text is dropped unless the scene both sets the flag and assigns the label.
    if (_isSetLevelNumber && _levelNumber) _levelNumber->SetText(text);
}

void BonusRestartPopup::Awake() {
    if (_restartRewardButton)
        _restartRewardButton->OnClick += Engine::Action(this, &BonusRestartPopup::HideFromButton);
    MyPopup::Awake();
}

void BonusRestartPopup::OnDestroy() {
    if (_restartRewardButton)
        _restartRewardButton->OnClick -= Engine::Action(this, &BonusRestartPopup::HideFromButton);
    MyPopup::OnDestroy();
}

} // namespace UI::Popups
