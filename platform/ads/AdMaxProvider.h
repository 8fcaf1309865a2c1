#pragma once

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "Engine/Object.h"
#include "Externals/HeaderBiddingSdk.h"
#include "ads/DynamicAdLoader.h"
#include "ads/IAdProvider.h"

namespace TessorinSDK {

// The ad manager's provider over the mediation SDK: initialises it with the ad units, loads
// interstitials over the unit tiers (the first load behind a header bid), performs every
// interstitial show, forwards the SDK's ad events and keeps per-impression statistics.
class AdMaxProvider : public IAdProvider {
public:
    static constexpr int MAX_FIREBASE_EVENT_PARAMETER_VALUE_LENGTH = 100;

    AdMaxProvider();
    ~AdMaxProvider() override;
    AdMaxProvider(const AdMaxProvider&) = delete;
    AdMaxProvider& operator=(const AdMaxProvider&) = delete;

    bool IsInitialized() const override { return _isInitialized; }
    const std::string& BannerIdentifier() const override { return _bannerIdentifier; }
    const std::string& InterstitialIdentifier() const override { return _interstitialIdentifier; }
    const std::string& RewardedIdentifier() const override { return _rewardedIdentifier; }
    const std::string& PrimaryInterstitialIdentifier() const { return _primaryInterstitialIdentifier; }
    const std::string& SecondaryInterstitialIdentifier() const { return _secondaryInterstitialIdentifier; }
    bool IsInterstitialShowing() const override { return _isInterstitialShowing; }

    std::string GetProviderName() override { return "Max"; }
    void Initialize(std::shared_ptr<const AdSettings> settings, AllowPredicate isAllowed,
                    Engine::Behaviour* runner, std::shared_ptr<UIGameEvent> uiEvent) override;
    void ShowInterstitial(std::function<void(bool)> onResult, const std::string& placement, float adBreakTime,
                          int adbreakCounter) override;
    void ShowRewarded(const std::string& adUnitId, std::function<void(bool)> onResult) override;
    void ShowBanner(const std::string& adUnitId, std::function<void(bool)> onResult) override;
    void HideBanner(const std::string& adUnitId) override;
    void LoadRewarded(const std::string& adUnitId, std::function<void(bool)> onResult) override;
    void LoadBanner(const std::string& adUnitId, std::function<void(bool)> onResult) override;
    bool IsAdReady(AdType adType) override;
    void ShowAd(AdType adType, const std::string& adUnitId, const std::string& placement, float adBreakTime,
                int adbreakCounter, std::function<void(bool)> onComplete) override;
    void OnPause(bool) override {}
    void SetUser(const std::string& userId) override;
    void SetDoNotSell(bool doNotSell) override;
    void SetConsent(bool hasUserConsent) override;
    std::string BuildImpressionId(const AdInfo& adInfo) override;
    void OnAdPostImpression(const std::string& adUnitId, const AdInfo& adInfo) override;
    AdImpressionStats GetImpressionStats(const AdInfo& adInfo) override;

    // The mediation SDK's callbacks, as subscribed by Initialize. Any thread.
    void OnSdkInitialized();
    void OnInterstitialLoadedEvent(const std::string& adUnitId, const AdInfo& adInfo);
    void OnInterstitialLoadFailedEvent(const std::string& adUnitId,
                                       const Externals::MediationErrorInfo& error);
    void OnInterstitialDisplayFailedEvent(const std::string& adUnitId,
                                          const Externals::MediationErrorInfo& error, const AdInfo& adInfo);
    void OnInterstitialHiddenEvent(const std::string& adUnitId, const AdInfo& adInfo);
    void OnAdLoadedEvent(const std::string& adUnitId, const AdInfo& adInfo);
    void OnAdRevenuePaidEvent(const std::string& adUnitId, const AdInfo& adInfo);
    void OnAdClickedEvent(const std::string& adUnitId, const AdInfo& adInfo);

    // Free storage in whole megabytes, -1 when it cannot be read; tests replace it.
    std::function<int()> freeSpaceProbe;
    DynamicAdLoader* Loader() const { return dynamicInterstitialLoader.get(); }
    const std::shared_ptr<Externals::BidRequest>& InterstitialVideoAdRequest() const {
        return interstitialVideoAdRequest;
    }

private:
    using Clock = std::chrono::system_clock;

    int FreeMB() const;
    void LoadWithFirstBid(const std::string& adUnitId);
    void ShowReadyUnit(const std::string& adUnitId, const std::string& placement);
    // Ends the pending show with false once: nothing was or will be shown.
    void AbandonShow(bool raiseShowFalse);
    void AnswerPending(bool result);
    // Runs `rest` now on the main thread, else queues it there; `rest` learns which.
    void OnMainThread(std::function<void(bool wasMain)> rest);
    template <class Event, class Handler> void Subscribe(Event& event, Handler handler);

    bool _isInitialized = false;
    std::string _bannerIdentifier;
    std::string _interstitialIdentifier;
    std::string _primaryInterstitialIdentifier;
    std::string _secondaryInterstitialIdentifier;
    std::string _rewardedIdentifier;

    std::shared_ptr<const AdSettings> _settings;
    Engine::Ref<Engine::Behaviour> _runner;
    std::shared_ptr<DynamicAdLoader> dynamicInterstitialLoader;
    std::shared_ptr<UIGameEvent> _uiEvent;

    std::shared_ptr<Externals::BidRequest> interstitialVideoAdRequest;
    std::shared_ptr<Externals::BidRequest> rewardedVideoAdRequest;
    Externals::BidNetworkInfo networkInfo;

    bool _isInterstitialShowing = false;
    Clock::time_point timeShow = Clock::time_point::min();
    std::function<void(bool)> _onInterstitalResult;

    std::mutex _statsLock;
    std::map<std::string, AdImpressionStats> impressionStats;
    std::map<std::string, std::string> creativeIdToImpressionId;

    int _initializedToken = 0;
    std::vector<std::function<void()>> _unsubscribe;
    // Work queued to the main thread checks it: the provider may be gone by then.
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

} // namespace TessorinSDK
