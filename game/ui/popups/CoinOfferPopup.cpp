/*
 * Sells a pack of one reward type for coins: Init picks the type and loads its texts, price and
 * count, Show pauses the game, and ClickBuy takes the coins. Init has to succeed before Show,
 * because ClickBuy charges whatever `_price` holds. Buying and closing both leave through HideWith
 * and differ only in the result they pass.
 */
#include "ui/popups/CoinOfferPopup.h"

#include <string>

#include "Engine/Debug.h"
#include "flow/economy/EconomyManager.h"
#include "puzzle/resources/ResourceHandler.h"

namespace UI::Popups {

void CoinOfferPopup::Construct(std::shared_ptr<Infrastructure::PauseManager> pauseManager,
                               std::shared_ptr<Infrastructure::Rewards::RewardViewConfig> rewardViewConfig) {
    _pauseManager = std::move(pauseManager);
    _rewardViewConfig = std::move(rewardViewConfig);
}

void CoinOfferPopup::InjectFrom(Engine::DiContainer& container) {
    using Infrastructure::Rewards::RewardViewConfig;
    // The pause manager is resolved outright, while the view config is optional: without a binding
    // it is null and Init skips the labels and the icon.
    Construct(container.Resolve<Infrastructure::PauseManager>(),
              container.HasBinding<RewardViewConfig>() ? container.Resolve<RewardViewConfig>() : nullptr);
}

void CoinOfferPopup::Awake() {
    MyPopup::Awake();
    if (_buyButton) _buyButton->OnClick += Engine::Action(this, &CoinOfferPopup::ClickBuy);
}

void CoinOfferPopup::OnDestroy() {
    if (_buyButton) _buyButton->OnClick -= Engine::Action(this, &CoinOfferPopup::ClickBuy);
    MyPopup::OnDestroy();
}

// Returns false when the type has no price. The type and its labels are already set by then, while
// `_price` and `_count` keep their earlier values, 0 at first.
bool CoinOfferPopup::Init(Infrastructure::RewardType type) {
    _rewardType = type;
    if (_rewardViewConfig) {
        const auto& views = _rewardViewConfig->RewardViews();
        if (auto it = views.find(type); it != views.end()) {
            // Shown as stored, not looked up as terms.
            if (_mainLabel) _mainLabel->SetText(it->second.Label());
            if (_descriptionLabel) _descriptionLabel->SetText(it->second.Description());
            if (_icon) _icon->SetSprite(it->second.Icon());
        }
    }
    const auto& prices = Infrastructure::EconomyManager::BoosterPriceMap();
    auto it = prices.find(type);
    if (it == prices.end()) {
        // A missing key fails Init: the price and count texts are left as they were.
        Engine::Debug::LogError("[CoinOfferPopup] no price for " + Infrastructure::ToString(type));
        return false;
    }
    _price = it->second.CoinPrice();
    _count = it->second.PackCapacity();
    // A price of 100 for a pack of 3 shows as "100" and "+3".
    if (_coinPrice) _coinPrice->SetText(std::to_string(_price));
    if (_countText) _countText->SetText("+" + std::to_string(_count));
    return true;
}

void CoinOfferPopup::Show() {
    MyPopup::Show();
    if (_pauseManager) _pauseManager->SetPaused(true);
}

void CoinOfferPopup::Hide() {
    HideWith(RewardResult::Failure);
}

// Calls the base Hide by its class name, since the virtual Hide leads back here.
void CoinOfferPopup::HideWith(RewardResult result) {
    MyPopup::Hide();
    // The game runs again before anyone hears the result.
    if (_pauseManager) _pauseManager->SetPaused(false);
    OnPurchaseResult.Invoke(result);
}

void CoinOfferPopup::ClickBuy() {
    // When the coins cannot be taken, the popup stays open, the game stays paused and no result
    // goes out.
    if (Gameplay::ResourceHandler::TrySubtractResource(Gameplay::ResourceType::Coin, _price, true,
                                                       "BuyBoosterWithCoins"))
        HideWith(RewardResult::Coin);
}

} // namespace UI::Popups
