/*
 * Adds to the base window a choice of content by economy model, made on wake, and an exit button
 * that follows each show and hide.
 */
#include "ui/windows/LosingWindow.h"

#include "Engine/GameObject.h"
#include "flow/economy/EconomyManager.h"
#include "flow/menu/ScreenStatus.h"

namespace UI::Windows {

void LosingWindow::Awake() {
    CanvasBasedWindow::Awake();
    const bool onlyCoins =
        Infrastructure::EconomyManager::EconomyModel() == Infrastructure::EconomyModel::OnlyCoins;
    if (_rewardBlock) _rewardBlock->GetGameObject()->SetActive(!onlyCoins);
    if (_coinBlock) _coinBlock->GetGameObject()->SetActive(onlyCoins);
}

void LosingWindow::Enable(bool value, float delay, float duration) {
    CanvasBasedWindow::Enable(value, delay, duration);
    Buttons::MyButton* exit = _exitButton.Get();
    if (value) {
        if (exit) exit->Show(false);
        // Set at the call, even when the base delays the show; a hide does not reset it.
        Infrastructure::ScreenStatus::SetCurrentScreen(Infrastructure::ScreenType::LoseScreen);
    } else if (exit) {
        exit->Hide(false);
    }
}

void LosingWindow::SetLevelText(const std::string& text) {
    if (_currentLevelText) _currentLevelText->SetText(text);
}

} // namespace UI::Windows
