/*
 * Connects the puzzle's platform interfaces to the SDK through three small adapters. The adapters
 * keep no state: fraud calls go to the static bridge, and ad calls look the SDK root up anew each
 * time. CreateSdk registers types, builds the root and then links the adapters; BootSdk does the
 * same and initialises the bridge last.
 */
#include "play/SdkLinks.h"

#include "Engine/ScriptableObject.h"
#include "ads/AdService.h"
#include "ads/AudioAds.h"
#include "core/facade/SDKBridge.h"
#include "core/root/SdkBoot.h"
#include "core/root/TessorinMeta.h"
#include "puzzle/level/PlatformServices.h"

namespace Gameplay {

namespace {

// Maps value by value, not by a cast, so the two enumerations need not share numbering. A value
// outside the cases also ends as OTHER.
TessorinSDK::InterNames ToSdk(InterNames placement) {
    switch (placement) {
    case InterNames::EARLY:
        return TessorinSDK::InterNames::EARLY;
    case InterNames::STANDARD:
        return TessorinSDK::InterNames::STANDARD;
    case InterNames::MIDGAME:
        return TessorinSDK::InterNames::MIDGAME;
    case InterNames::OTHER:
        break;
    }
    return TessorinSDK::InterNames::OTHER;
}

// Null when the root, its ad service or the manager is absent, so callers test the result before
// use.
TessorinSDK::AdNetworksManager* Manager() {
    auto* root = TessorinSDK::TessorinMeta::Instance();
    auto* ads = root ? root->GetService<TessorinSDK::AdService>(true) : nullptr;
    return ads ? ads->AdNetworksManager() : nullptr;
}

class SdkFraudCheck final : public IFraudCheck {
public:
    bool IsFraudBlocked() override { return TessorinSDK::SDKBridge::IsFraudBlocked(); }
    void CheckFraud(std::function<void(bool)> callback) override {
        TessorinSDK::SDKBridge::CheckFraud(std::move(callback));
    }
};

class SdkInterstitials final : public IInterstitialAds {
public:
    bool IsCanShowInterstitial(InterNames placement) override {
        auto* manager = Manager();
        return manager && manager->IsCanShowInterstitial(ToSdk(placement));
    }
    void ShowInterstitialEarly(std::function<void()> callback) override {
        // Without a manager the callback runs at once, so whoever waits for the ad to finish still
        // goes on. SocketHolder passes null here, hence the second test.
        if (auto* manager = Manager())
            manager->ShowInterstitialEarly(std::move(callback));
        else if (callback)
            callback();
    }
    void ShowInterstitialMidgame(std::function<void()> callback) override {
        // Every n-th chance the mid-game bonus offer may take the interstitial's place.
        if (TessorinSDK::SDKBridge::OfferMidGameBonus(callback)) return;
        // The offer got the callback without a move because it is still needed here when the offer
        // returns false.
        if (auto* manager = Manager())
            manager->ShowInterstitialMidgame(std::move(callback));
        else if (callback)
            callback();
    }
};

class SdkAudioAds final : public IAudioAds {
public:
    bool IsActive() override {
        auto* root = TessorinSDK::TessorinMeta::Instance();
        auto* audio = root ? root->GetMetaComponent<TessorinSDK::AudioAds>() : nullptr;
        return audio && audio->enabled && audio->isFeatureEnabled;
    }
    void OnLevelComplete(int levelIdx) override {
        auto* root = TessorinSDK::TessorinMeta::Instance();
        if (auto* audio = root ? root->GetMetaComponent<TessorinSDK::AudioAds>() : nullptr)
            audio->OnLevelComplete(levelIdx);
    }
};

} // namespace

TessorinSDK::TessorinMeta* CreateSdk() {
    TessorinSDK::RegisterSdkTypes();
    TessorinSDK::TessorinMeta* root = TessorinSDK::CreateRoot();
    if (root) LinkPlatformServices();
    return root;
}

TessorinSDK::TessorinMeta* BootSdk() {
    TessorinSDK::TessorinMeta* root = CreateSdk();
    if (root) TessorinSDK::SDKBridge::Initialize();
    return root;
}

void LinkPlatformServices() {
    // Function-local statics live until the program ends, so the raw pointers handed over below
    // outlast any level. A second call passes the same three objects again.
    static SdkFraudCheck fraud;
    static SdkInterstitials interstitials;
    static SdkAudioAds audioAds;
    PlatformServices::SetFraud(&fraud);
    PlatformServices::SetInterstitials(&interstitials);
    PlatformServices::SetAudioAds(&audioAds);
}

} // namespace Gameplay
