/*
 * Hides the object at start, then switches it on or off by polling AdService for the ad kinds
 * selected by the two flags.
 */
#include "ads/UIAdWait.h"

#include "Engine/Time.h"
#include "ads/AdService.h"
#include "core/root/TessorinMeta.h"

namespace TessorinSDK {

void UIAdWait::Start() {
    if (auto* obj = _obj.Get()) obj->SetActive(false);
}

void UIAdWait::Update() {
    timer += Engine::Time::UnscaledDeltaTime();
    if (timer < kCheckInterval) return;
    timer = 0.0f;
    Check();
}

void UIAdWait::Check() {
    auto* obj = _obj.Get();
    if (!obj) return;
    auto* ads = TessorinMeta::GetServiceStatic<AdService>();
    // Stays false when there is no AdService or neither flag is set, which hides the object; with
    // both flags set, both ads must be ready.
    bool show = false;
    if (ads) {
        if (shouldCheckRewarded && shouldCheckInterstitial)
            show = ads->RewardedVideoLoaded() && ads->IsInterstitialReady();
        else if (shouldCheckRewarded)
            show = ads->RewardedVideoLoaded();
        else if (shouldCheckInterstitial)
            show = ads->IsInterstitialReady();
    }
    if (obj->ActiveSelf() != show) obj->SetActive(show);
}

} // namespace TessorinSDK
