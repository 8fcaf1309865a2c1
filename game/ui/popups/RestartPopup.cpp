/*
 * Shows the restart choices that fit the economy model and hides the popup when the player
 * restarts for a life. Awake wires the life button, and Start launches a routine that waits for
 * the economy before choosing between the coin and the video button.
 */
#include "ui/popups/RestartPopup.h"

#include <memory>
#include <string>

#include "Engine/Debug.h"
#include "Engine/GameObject.h"
#include "flow/economy/EconomyManager.h"
#include "flow/menu/ScreenStatus.h"

namespace UI::Popups {

void RestartPopup::Awake() {
    MyPopup::Awake();
    // First, so the popup is gone before the level restarts.
    if (_restartByHealth) _restartByHealth->OnClick += Engine::Action(this, &RestartPopup::HideFromButton);
}

void RestartPopup::Start() {
    StartCoroutine(ChooseButtons(this));
}

void RestartPopup::OnDestroy() {
    if (_restartByHealth) _restartByHealth->OnClick -= Engine::Action(this, &RestartPopup::HideFromButton);
    MyPopup::OnDestroy();
}

// Once, when the economy model is known: coins under the coins-only model, a video otherwise.
Engine::Routine RestartPopup::ChooseButtons(Engine::Ref<RestartPopup> self) {
    using Infrastructure::EconomyManager;
    // The model and the prices are read only after initialization; the popup may be destroyed
    // during the wait, hence the check that follows.
    auto ready = std::make_shared<const Engine::WaitUntil>([] { return EconomyManager::IsInitialized(); });
    co_yield ready;
    RestartPopup* popup = self.Get();
    if (!popup) co_return;
    const bool onlyCoins = EconomyManager::EconomyModel() == Infrastructure::EconomyModel::OnlyCoins;
    // Exactly one of the two flags is true, so the coin and video buttons are never both switched
    // on here.
    if (Buttons::MyButton* coin = popup->_restartByCoin.Get()) coin->GetGameObject()->SetActive(onlyCoins);
    if (Buttons::MyButton* reward = popup->_restartByReward.Get())
        reward->GetGameObject()->SetActive(!onlyCoins);
    // The price label belongs to the coin choice, so the video case needs no price lookup.
    if (!onlyCoins) co_return;
    const auto& map = EconomyManager::BoosterPriceMap();
    auto it = map.find(Infrastructure::RewardType::RestartLevel);
    if (it == map.end()) {
        Engine::Debug::LogError("[RestartPopup] the price map has no RestartLevel entry");
        co_return;
    }
    if (popup->_coinPrice) popup->_coinPrice->SetText(std::to_string(it->second.CoinPrice()));
}

void RestartPopup::Show() {
    MyPopup::Show();
    Infrastructure::ScreenStatus::SetCurrentScreen(Infrastructure::ScreenType::Restart);
}

} // namespace UI::Popups
