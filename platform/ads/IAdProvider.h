/*
 * Sets out the contract between an ad manager and one ad network. Requests go in through pure
 * virtual methods, while reports come back by two routes: a result callback passed with a show or
 * load request, and the public event members that listeners join. Initialize brings in the
 * settings, the permission test, the routine runner and the UI event object, so it belongs before
 * the requests that depend on them. The one behaviour given here is the starting permission test;
 * the rest is left to the concrete provider.
 */
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "Externals/MediationSdk.h"
#include "ads/AdImpressionStats.h"
#include "ads/AdProviderEvent.h"
#include "ads/AdSettings.h"
#include "ads/AdType.h"

namespace Engine {
// Appears below as a pointer type alone, so a forward declaration is enough and no engine header
// is needed for it here.
class Behaviour;
}

namespace TessorinSDK {

class UIGameEvent;

// An ad network as the ad manager sees it. The report callbacks are members the manager sets
// or joins; a provider raises only the ones it documents.
class IAdProvider {
public:
    // The network's record of one ad; none when the network gave none.
    using AdInfo = Externals::MediationAdInfoPtr;
    using BoolCallback = AdProviderEvent<bool>;
    using AdCallback = AdProviderEvent<const std::string&, const AdInfo&>;
    using AllowPredicate = std::function<bool(AdType)>;

    virtual ~IAdProvider() = default;

    virtual bool IsInitialized() const = 0;
    virtual const std::string& BannerIdentifier() const = 0;
    virtual const std::string& InterstitialIdentifier() const = 0;
    virtual const std::string& RewardedIdentifier() const = 0;

    // Starts as a test that allows each ad type, so a call made before a real predicate is
    // assigned returns true; an empty std::function would throw std::bad_function_call instead.
    AllowPredicate IsAllowed = [](AdType) { return true; };
    BoolCallback OnBannerHeightChanged;
    BoolCallback OnBannerShow;
    BoolCallback OnBannerHide;
    BoolCallback OnInterstitialShow;
    BoolCallback OnInterstitialHide;
    // Unlike the show and hide pair above, which pass a bare bool, these pass a string and the
    // network's record. The record can be null, so a handler must test it before reading.
    AdCallback OnInterstitialDisplayed;
    AdCallback OnInterstitialClicked;
    AdCallback OnInterstitialHidden;
    BoolCallback OnRewardedShow;
    BoolCallback OnRewardedHide;
    AdCallback OnRewardedDisplayed;
    AdCallback OnRewardedClicked;
    AdCallback OnRewardedHidden;
    AdCallback OnAdRevenuePaid;
    AdCallback OnAdLoaded;
    AdCallback OnAdClicked;
    AdCallback OnAdHidden;
    BoolCallback OnInitialized;

    virtual bool IsInterstitialShowing() const = 0;
    virtual std::string GetProviderName() = 0;
    // `runner` runs the provider's routines; it must outlive the provider's work.
    virtual void Initialize(std::shared_ptr<const AdSettings> settings, AllowPredicate isAllowed,
                            Engine::Behaviour* runner, std::shared_ptr<UIGameEvent> uiEvent) = 0;
    virtual void ShowInterstitial(std::function<void(bool)> onResult, const std::string& placement,
                                  float adBreakTime, int adbreakCounter) = 0;
    virtual void ShowRewarded(const std::string& adUnitId, std::function<void(bool)> onResult) = 0;
    virtual void ShowBanner(const std::string& adUnitId, std::function<void(bool)> onResult) = 0;
    virtual void HideBanner(const std::string& adUnitId) = 0;
    virtual void LoadRewarded(const std::string& adUnitId, std::function<void(bool)> onResult) = 0;
    virtual void LoadBanner(const std::string& adUnitId, std::function<void(bool)> onResult) = 0;
    virtual bool IsAdReady(AdType adType) = 0;
    virtual void ShowAd(AdType adType, const std::string& adUnitId, const std::string& placement,
                        float adBreakTime, int adbreakCounter, std::function<void(bool)> onComplete) = 0;
    virtual void OnPause(bool pause) = 0;
    virtual void SetUser(const std::string& userId) = 0;
    virtual void SetDoNotSell(bool doNotSell) = 0;
    virtual void SetConsent(bool hasUserConsent) = 0;
    virtual std::string BuildImpressionId(const AdInfo& adInfo) = 0;
    virtual void OnAdPostImpression(const std::string& adUnitId, const AdInfo& adInfo) = 0;
    virtual AdImpressionStats GetImpressionStats(const AdInfo& adInfo) = 0;
};

} // namespace TessorinSDK
