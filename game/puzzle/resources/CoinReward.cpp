/*
 * Connects the multiply button to a reward video and pays out when it succeeds. A tap leads
 * through TryMultiplyCoins to OnRewarded, which adds the extra coins and then has the view show
 * the new total.
 */
#include "puzzle/resources/CoinReward.h"

#include "flow/state/Statistics.h"
#include "puzzle/resources/EconomyValues.h"
#include "puzzle/resources/ResourceHandler.h"
#include "puzzle/resources/RewardVideo.h"

namespace Gameplay {

void CoinReward::Awake() {
    if (auto* view = _coinRewardView.Get())
        if (auto* button = view->CoinRewardButton()) {
            button->OnClickEvent().Add({this, &CoinReward::TryMultiplyCoins});
            // Remembers the very button subscribed to, so OnDestroy can unhook it even if
            // _coinRewardView has changed or gone.
            _subscribedButton = view->_coinRewardButton;
        }
}

void CoinReward::OnDestroy() {
    if (auto* button = _subscribedButton.Get())
        button->OnClickEvent().Remove({this, &CoinReward::TryMultiplyCoins});
    _subscribedButton = nullptr;
}

void CoinReward::TryMultiplyCoins() {
    Engine::Ref<CoinReward> self(this);
    RewardVideo::ShowReward(Infrastructure::RewardType::MultiplyCoins, [self](bool success) {
        // The video may end after the victory window is gone.
        if (auto* reward = self.Get()) reward->OnRewarded(success);
    });
}

void CoinReward::OnRewarded(bool success) {
    if (!success) return;
    // Only the extra part is added here, while the view gets the full sum: a reward of 30 with 60
    // extra adds 60 and shows 90.
    AddCoins(CoinRewardView::ExtraCoins());
    if (auto* view = _coinRewardView.Get())
        view->UpdateNewCoinsValue(CoinRewardView::RewardNumber() + CoinRewardView::ExtraCoins());
}

void CoinReward::AddCoins(int additionalCoins) {
    ResourceHandler::AddResource(ResourceType::Coin, additionalCoins, true, Engine::Vector3{}, true,
                                 "AddCointsWithReward");
}

} // namespace Gameplay
