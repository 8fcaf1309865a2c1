/*
 * Fills the inactivity popup and sends its two endings through RewardBonus: a claim passes on the
 * placement and the coin count, and a dismissal closes the popup once the answer arrives. Without
 * RewardBonus both end at once as not successful. _isDismissing spans one opening, from the first
 * close click to the next Init.
 */
#include "meta/bonus/UIPopupInactivityBonusPanelController.h"

#include "meta/RewardBonus.h"
#include "meta/bonus/BonusCoinLabel.h"

namespace TessorinSDK {

void UIPopupInactivityBonusPanelController::Init(std::shared_ptr<UIPanelData> data) {
    UIPopupBonusPanelControllerBase::Init(std::move(data));
    if (!BonusPanelData) return;
    // A popup opened again would ignore its close button if the flag of the last dismissal stayed
    // set.
    _isDismissing = false;
    if (auto* header = headerText.Get()) header->SetText(BonusPanelData->title);
    if (auto* body = bodyText.Get()) body->SetText(BonusPanelData->body);
}

std::shared_ptr<ReactiveProperty<float>> UIPopupInactivityBonusPanelController::GetCoinAmount() {
    return BonusPanelData ? BonusPanelData->coinAmount : nullptr;
}

void UIPopupInactivityBonusPanelController::Claim(std::function<void(bool)> callback) {
    if (!_rewardBonus) {
        // Nothing to claim with: the popup must still end.
        if (callback) callback(false);
        return;
    }
    _rewardBonus->ClaimInactivityOffer(std::move(callback), BonusPanelData ? BonusPanelData->PlacementId : "",
                                       BonusPanelData ? BonusCoinCount(BonusPanelData->coinAmount->Value())
                                                      : 0);
}

void UIPopupInactivityBonusPanelController::OnCloseButtonClicked() {
    if (_isDismissing) return;
    _isDismissing = true;
    // The blocker goes up before the request, because without RewardBonus the callback runs at
    // once and takes it down again.
    ToggleRaycastBlocker(true);
    SendOfferEvent("offer_dismissed");
    // The answer may come after the popup is gone, so the callback holds a Ref and looks the popup
    // up when it runs.
    Engine::Ref<UIPopupInactivityBonusPanelController> self(this);
    auto done = [self](bool) {
        // Whatever the server answered.
        if (auto* live = self.Get()) {
            live->ToggleRaycastBlocker(false);
            live->ClosePanel();
        }
    };
    if (_rewardBonus)
        _rewardBonus->DismissInactivityOffer(done);
    else
        done(false);
}

void UIPopupInactivityBonusPanelController::OnCoinAmountChanged(float amount) {
    UIPopupBonusPanelControllerBase::OnCoinAmountChanged(amount);
    if (auto* label = _coinAmountLabel.Get(); label && BonusPanelData)
        label->SetText(BonusCoinLabel(BonusPanelData->coinCounter, amount));
}

} // namespace TessorinSDK
