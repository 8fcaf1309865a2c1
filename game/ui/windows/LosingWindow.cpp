#include "ui/windows/LosingWindow.h"

#include "Engine/GameObject.h"
#include "flow/economy/EconomyManager.h"
#include "flow/menu/ScreenStatus.h"
#include "ui/windows/WindowButtons.h"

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
    ShowButton(_exitButton.Get(), value);
    if (value) Infrastructure::ScreenStatus::SetCurrentScreen(Infrastructure::ScreenType::LoseScreen);
}

void LosingWindow::SetLevelText(const std::string& text) {
    if (_currentLevelText) _currentLevelText->SetText(text);
}

} // namespace UI::Windows
