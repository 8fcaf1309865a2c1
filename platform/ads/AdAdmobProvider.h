/*
 * Declares a provider that owns its two preloaded ads, copies of the unit identifiers and a
 * liveness flag shared with SDK callbacks. Initialize fills the identifiers and triggers the
 * private load chain, while the readiness query reads the results.
 */
#pragma once

#include <memory>
#include <string>

#include "Engine/Object.h"
#include "Externals/NetworkAdsSdk.h"
#include "ads/IAdProvider.h"

namespace TessorinSDK {

// The ad manager's second provider, over the second network's SDK: it initialises that SDK
// (which the app-open ads use too) and keeps one interstitial and one rewarded ad preloaded,
// logging their life. Nothing shows through it.
class AdAdmobProvider : public IAdProvider {
public:
    AdAdmobProvider() = default;
    // Clearing the flag first makes a callback that arrives during destruction return early,
    // before the members go away.
    ~AdAdmobProvider() override { *_alive = false; }
    // A copy would share _alive with its source, so destroying either one would silence the
    // callbacks of both.
    AdAdmobProvider(const AdAdmobProvider&) = delete;
    AdAdmobProvider& operator=(const AdAdmobProvider&) = delete;

    // Stays false until the SDK reports that its initialisation is complete; calling Initialize
    // does not set it.
    bool IsInitialized() const override { return _isInitialized; }
    const std::string& BannerIdentifier() const override { return _bannerIdentifier; }
    const std::string& InterstitialIdentifier() const override { return _interstitialIdentifier; }
    const std::string& RewardedIdentifier() const override { return _rewardedIdentifier; }
    // Constant because no method of this class opens an interstitial, so there is no showing state
    // to track.
    bool IsInterstitialShowing() const override { return false; }

    std::string GetProviderName() override { return "Admob"; }
    void Initialize(std::shared_ptr<const AdSettings> settings, AllowPredicate isAllowed,
                    Engine::Behaviour* runner, std::shared_ptr<UIGameEvent> uiEvent) override;
    void ShowInterstitial(std::function<void(bool)> onResult, const std::string& placement, float adBreakTime,
                          int adbreakCounter) override;
    void ShowRewarded(const std::string& adUnitId, std::function<void(bool)> onResult) override;
    void ShowBanner(const std::string& adUnitId, std::function<void(bool)> onResult) override;
    void HideBanner(const std::string& adUnitId) override;
    void LoadInterstitial(const std::string& adUnitId, std::function<void(bool)> onResult);
    void LoadRewarded(const std::string& adUnitId, std::function<void(bool)> onResult) override;
    void LoadBanner(const std::string& adUnitId, std::function<void(bool)> onResult) override;
    bool IsAdReady(AdType adType) override;
    void ShowAd(AdType adType, const std::string& adUnitId, const std::string& placement, float adBreakTime,
                int adbreakCounter, std::function<void(bool)> onComplete) override;
    void OnPause(bool) override {}
    void SetUser(const std::string&) override {}
    void SetDoNotSell(bool) override {}
    void SetConsent(bool) override {}
    std::string BuildImpressionId(const AdInfo& adInfo) override;
    void OnAdPostImpression(const std::string& adUnitId, const AdInfo& adInfo) override;
    AdImpressionStats GetImpressionStats(const AdInfo& adInfo) override;

    // Returns a reference to the slot itself, so what the caller sees changes with the next load;
    // it is empty before the first successful load and after a failed one.
    const Externals::NetworkAdPtr& HeldInterstitial() const { return interstitialAd; }
    const Externals::NetworkAdPtr& HeldRewarded() const { return rewardedAd; }

private:
    void OnInitializationComplete();
    void LoadAds();
    void LoadInterstitialAd();
    void LoadRewardedAd();
    // Must be called once per loaded ad, as handlers belong to the ad object and not to the slot.
    void RegisterEventHandlers(const Externals::NetworkAdPtr& ad, bool interstitial);

    // Empty whenever no usable ad is held; a reload destroys the old ad before the slot is
    // cleared.
    Externals::NetworkAdPtr interstitialAd;
    Externals::NetworkAdPtr rewardedAd;
    bool _isInitialized = false;
    // The three identifiers are copied from the settings in Initialize and are empty before that.
    std::string _bannerIdentifier;
    std::string _interstitialIdentifier;
    std::string _rewardedIdentifier;
    std::shared_ptr<const AdSettings> _settings;
    Engine::Ref<Engine::Behaviour> _runner;
    std::shared_ptr<UIGameEvent> _uiEvent;
    // Callbacks hold it weakly and test both that it exists and that it is true before they use
    // the provider.
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

} // namespace TessorinSDK
