#include "debugger/screens/DebugAdServiceScreen.h"

#include "Externals/MediationSdk.h"
#include "ads/AdNetworksManager.h"
#include "ads/AdService.h"
#include "ads/InterNames.h"
#include "core/root/TessorinMeta.h"
#include "debugger/screens/DebugScreenExtensions.h"

namespace TessorinSDK::Debugger {

namespace {

const char* TrueFalse(bool value) {
    return value ? "True" : "False";
}

AdService* InitializedAdService() {
    TessorinMeta* root = TessorinMeta::Instance();
    return root ? root->GetService<AdService>(true) : nullptr;
}

} // namespace

DebugAdServiceScreen::DebugAdServiceScreen()
    : _isAdsDisabled(
          std::make_shared<std::map<AdType, bool>>(std::map<AdType, bool>{{AdType::Interstitial, false},
                                                                          {AdType::Rewarded, false},
                                                                          {AdType::Banner, false},
                                                                          {AdType::Audio, false}})) {}

void DebugAdServiceScreen::DrawScreen() {
    AdService* service = InitializedAdService();
    AdNetworksManager* manager = service ? service->AdNetworksManager() : nullptr;
    if (!manager) {
        // Tried again at the next show.
        StopDrawing();
        return;
    }
    DrawAdServiceInfo(*manager);
}

void DebugAdServiceScreen::DrawAdServiceInfo(AdNetworksManager& manager) {
    using X = DebugScreenExtensions;
    OpenHideableArea("Status Info");
    X::AddLabel(this, "Is Initialised", TrueFalse(manager.IsInitialised()));
    X::AddLabel(this, "Can Show Interstitial Early",
                TrueFalse(manager.IsCanShowInterstitial(InterNames::EARLY)));
    X::AddLabel(this, "Can Show Interstitial Standard",
                TrueFalse(manager.IsCanShowInterstitial(InterNames::STANDARD)));
    X::AddLabel(this, "Can Show Interstitial Midgame",
                TrueFalse(manager.IsCanShowInterstitial(InterNames::MIDGAME)));
    CloseHideableArea();

    OpenHideableArea("Debug Ads");
    X::SimpleButton(this, "Open MaxSDK Debugger", [] { Externals::MediationSdk::ShowMediationDebugger(); });
    CreateDisableAdToggle("Disable Interstitial", AdType::Interstitial);
    CreateDisableAdToggle("Disable Rewarded", AdType::Rewarded);
    CreateDisableAdToggle("Disable Banner", AdType::Banner);
    CreateDisableAdToggle("Disable Audio", AdType::Audio);
    CloseHideableArea();

    // The buttons look the manager up at the click: the screen outlives nothing it shows.
    auto live = [] {
        AdService* service = InitializedAdService();
        return service ? service->AdNetworksManager() : nullptr;
    };
    OpenHideableArea("Test Ads");
    X::SimpleButton(this, "Test Banner", [live] {
        if (auto* m = live()) m->ShowBanner("TN_DEBUGGER");
    });
    X::SimpleButton(this, "Hide Banner", [live] {
        if (auto* m = live()) m->HideBanner();
    });
    const std::pair<const char*, InterNames> inters[] = {{"Test Interstitial Early", InterNames::EARLY},
                                                         {"Test Interstitial Standard", InterNames::STANDARD},
                                                         {"Test Interstitial Midgame", InterNames::MIDGAME}};
    for (const auto& [caption, inter] : inters)
        X::SimpleButton(this, caption, [live, inter = inter] {
            if (auto* m = live()) m->ShowInterstitial(inter, nullptr);
        });
    Engine::Ref<DebugAdServiceScreen> self(this);
    X::SimpleButton(this, "Test Rewarded Video", [live, self] {
        auto* m = live();
        if (!m) return;
        m->ShowRewardedVideo(
            [self](bool success) {
                if (auto* screen = self.Get())
                    screen->_adShownResult =
                        std::string("Rewarded Video Result: ") + (success ? "Success" : "Failed");
            },
            "", false, false);
    });
    X::AddLabel(this, "Test Result: ", _adShownResult, [this] { return OnAdShown(); });
    CloseHideableArea();
}

ToggleWidget* DebugAdServiceScreen::CreateDisableAdToggle(const std::string& label, AdType type) {
    return DebugScreenExtensions::Toggle(this, label, _isAdsDisabled->at(type), [this, type](bool value) {
        (*_isAdsDisabled)[type] = value;
        ToggleDisableAds();
    });
}

void DebugAdServiceScreen::ToggleDisableAds() {
    if (_isSubscribedToAdsAllowChecker) return;
    AdService* service = InitializedAdService();
    if (!service) return;
    _isSubscribedToAdsAllowChecker = true;
    auto allows = [disabled = _isAdsDisabled](AdType type) {
        return [disabled, type] { return !disabled->at(type); };
    };
    service->AddInterstitialAdsAllowChecker(allows(AdType::Interstitial));
    service->AddRewardedAdsAllowChecker(allows(AdType::Rewarded));
    service->AddBannerAdsAllowChecker(allows(AdType::Banner));
    service->AddAudioAdsAllowChecker(allows(AdType::Audio));
}

} // namespace TessorinSDK::Debugger
