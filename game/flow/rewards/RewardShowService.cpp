#include "flow/rewards/RewardShowService.h"

#include <memory>

#include "Engine/GameObject.h"
#include "ads/AdService.h"
#include "ads/AdsUtils.h"
#include "core/root/TessorinMeta.h"
#include "flow/rewards/OfferPopups.h"
#include "flow/state/Constants.h"

namespace Infrastructure::Rewards {

namespace {

TessorinSDK::AdNetworksManager* Ads() {
    // Asking TessorinMeta for its instance would make a root where the program has none.
    if (!Engine::GameObject::FindObjectOfType<TessorinSDK::TessorinMeta>(true)) return nullptr;
    TessorinSDK::TessorinMeta* root = TessorinSDK::TessorinMeta::Instance();
    auto* service = root ? root->GetService<TessorinSDK::AdService>(true) : nullptr;
    return service ? service->AdNetworksManager() : nullptr;
}

// Hears one result, then lets go of the event before passing it on, so the callback may open
// the next offer and hear only that one's result.
void SubscribeOnce(Engine::Event<UI::RewardResult>& event, RewardShowService::ResultCallback callback) {
    using Handler = Engine::Event<UI::RewardResult>::Handler;
    // The key that removes the handler; the handler keeps it alive while subscribed.
    auto key = std::make_shared<int>(0);
    event.Add(Handler(key.get(), [&event, key, callback = std::move(callback)](UI::RewardResult result) {
        event.Remove(Handler(key.get(), [](UI::RewardResult) {}));
        if (callback) callback(result);
    }));
}

} // namespace

void RewardShowService::ShowReward(RewardType type, RewardCallback callback) {
    const char* placement = Constants::RewardPlacements::GetByType(type);
    TessorinSDK::AdNetworksManager* ads = Ads();
    if (ads && ads->RewardedVideoLoaded()) {
        ads->ShowRewardedVideo(
            [callback = std::move(callback)](bool rewarded) {
                if (callback) callback(rewarded);
            },
            placement, false, false);
        return;
    }
    TessorinSDK::AdsUtils::ShowPopupAdsNotReady();
    if (callback) callback(false);
}

bool RewardShowService::CanShowReward() {
    TessorinSDK::AdNetworksManager* ads = Ads();
    return ads && ads->IsCanShowRewarded();
}

void RewardShowService::ShowOffer(RewardType type, ResultCallback callback, int paidValue, bool immediate) {
    IRewardOfferPopup* popup = OfferPopups::GetRewardOfferPopup();
    if (!popup) return;
    popup->Init(type, paidValue);
    if (immediate)
        popup->ShowImmediate();
    else
        popup->Show();
    SubscribeOnce(popup->OnRewardResult, std::move(callback));
}

void CoinOfferService::ShowCoinOffer(RewardType type, RewardShowService::ResultCallback callback,
                                     bool immediate) {
    ICoinOfferPopup* popup = OfferPopups::GetCoinOfferPopup();
    if (!popup) return;
    popup->Init(type);
    if (immediate)
        popup->ShowImmediate();
    else
        popup->Show();
    SubscribeOnce(popup->OnPurchaseResult, std::move(callback));
}

} // namespace Infrastructure::Rewards
