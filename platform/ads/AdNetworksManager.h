#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Engine/Behaviour.h"
#include "Engine/Clock.h"
#include "Engine/Routine.h"
#include "Externals/AndroidRuntime.h"
#include "Externals/MediationSdk.h"
#include "ads/AdSettings.h"
#include "ads/AdStatus.h"
#include "ads/AdType.h"
#include "ads/AdUnitType.h"
#include "ads/AdsAllowChecker.h"
#include "ads/InterNames.h"
#include "ads/RewardedVideoResponce.h"

namespace TessorinSDK {

class IAdProvider;
class IAppOpenAds;
class UIGameEvent;

namespace Ads {
class AdsCounters;
class AdsLoaderAmazon;
class Banner;
class OnResumeAds;
class RewardedVideo;
class VungleFpdIntegration;

enum class InitialisationStatus { NOT_INITIALISED = 0, IN_PROGRESS = 1, INITIALISED = 2 };
} // namespace Ads

// Owns every ad the SDK shows, on the ad service's object. Its start-up waits without time-out
// for the API service, the device identifiers, the unit ids, consent and both providers; until it
// has finished, every show refuses. Any part of the system can veto an ad type through its
// allow-checkers.
class AdNetworksManager : public Engine::Behaviour {
public:
    using AdInfo = Externals::MediationAdInfoPtr;
    using AllowChecker = AdsPredicate<>;
    using TypedAllowChecker = AdsPredicate<AdType>;
    using ShowCallback = std::function<void(AdType, bool)>;
    using AdCallback = std::function<void(AdType, const AdInfo&)>;
    using RewardedCallback = std::function<void(RewardedVideoResponce, const std::string&)>;

    static constexpr const char* PLACEMENT_EARLY = "earlyInter";
    static constexpr const char* PLACEMENT_MIDGAME = "midInter";
    static constexpr const char* PLACEMENT_STANDARD = "standardInter";
    static constexpr float TIME_CHECK_AFTER_INTER = 2.0f;
    static constexpr float kResumeDelay = 0.3f;
    static constexpr float kRewardedCallGap = 0.5f;
    static constexpr float kRewardedAfterAd = 3.0f;
    static constexpr float kEarlyTimerWait = 3.0f;

    AdNetworksManager();
    AdNetworksManager(const AdNetworksManager& other);
    ~AdNetworksManager() override;

    // The panel commands of the pre-ad countdown, for the providers and the rewarded unit.
    std::shared_ptr<UIGameEvent> _uiEvent;
    // The app-open ads whose showing or waiting hides the banner; none: the SDK root's.
    IAppOpenAds* appOpenAds = nullptr;
    Ads::InitialisationStatus initialisationStatus = Ads::InitialisationStatus::NOT_INITIALISED;
    std::function<void(bool)> OnBannerShow;

    // --- start-up ---
    // Keeps the given settings object itself (the ad service's live one): what the start-up
    // changes in it, such as the unit ids, the service sees.
    void Initialize(std::shared_ptr<AdSettings> settings, ShowCallback onAdShow, AdCallback onAdDisplayed,
                    AdCallback onAdClicked, AdCallback onAdHidden);
    // The same on a copy of its own.
    void Initialize(const AdSettings& settings, ShowCallback onAdShow, AdCallback onAdDisplayed,
                    AdCallback onAdClicked, AdCallback onAdHidden);
    bool IsInitialised() const { return initialisationStatus == Ads::InitialisationStatus::INITIALISED; }
    // Passes pause or resume to the units, the provider, the counters and the ads on resume.
    void OnPause(bool isPause);
    static void SetInterIdentifiers(AdSettings& settings);
    // Does nothing.
    void OnPostInit() {}

    // --- platform hooks ---
    // Opens the mediation SDK's debugger screen while more than 4 touches are on the screen.
    void _CheckMediationDebuggerShow();
    // The audience network's data-processing options, through its Java settings class; a
    // failure on the Java side is logged.
    static void SetDataProcessingOptions(const std::vector<std::string>& options);
    static void SetDataProcessingOptions(const std::vector<std::string>& options, int country, int state);
    // The audience network's settings class through the Android bridge; nothing without it.
    static std::optional<Externals::AndroidClass> GetAdSettingsObject();
    // "###AdNetworks: " and the message, to the debug log.
    static void Log(const std::string& message);

    // --- allow rules ---
    void AddAdsAllowChecker(AllowChecker checker);
    void RemoveAdsAllowChecker(const AllowChecker& checker);
    void AddAdsAllowChecker(TypedAllowChecker checker);
    void RemoveAdsAllowChecker(const TypedAllowChecker& checker);
    void AddAdsAllowChecker(AdType adType, AllowChecker checker);
    void RemoveAdsAllowChecker(AdType adType, const AllowChecker& checker);
    // How many vetoes of that one type are registered (the debugger registers its own once).
    size_t AllowCheckerCount(AdType adType) const;
    // How many vetoes that take the ad type are registered.
    size_t TypedAllowCheckerCount() const;
    virtual bool IsAdsAllowed(AdType adType);
    AdStatus GetAdStatus(AdUnitType type) const;

    // --- interstitials ---
    virtual bool IsCanShowInterstitial(InterNames inter);
    bool IsCanShowInterstitial(InterNames inter, int delayFirst, int delayStd);
    // Each calls `callback` once the ad has finished or failed, or at once when none may be shown.
    virtual void ShowInterstitialEarly(std::function<void()> callback);
    virtual void ShowInterstitialMidgame(std::function<void()> callback);
    virtual void ShowInterstitialStandard(std::function<void()> callback);
    void ShowInterstitial(InterNames inter, std::function<void()> callback);
    void ShowInterstitialWithCustomPlacement(InterNames inter, const std::string& placement,
                                             std::function<void()> callback);
    void ShowInterstitialInternal(InterNames inter, const std::string& placement, float adbreakTime,
                                  int adbreakCount, std::function<void()> callback);
    // -1 takes the standard value; a refused show calls nothing.
    void ShowInterstitialCustom(std::function<void()> callback, const std::string& placement, int delayFirst,
                                int delay, float adbreakTime, int adbreakCount, bool isForced);
    virtual bool IsShowingInterstitial() const;
    // Adds one to the placement's "show" counter.
    virtual void IncrementShowCounter(InterNames inter);
    int ShowCounter(InterNames inter) const;
    // The last-ad time becomes now.
    virtual void OnAdsWatch();

    // --- the early interstitial ---
    void EarlyAddAllowedCondition(AllowChecker condition);
    void EarlyRemoveAllowedCondition(const AllowChecker& condition);
    bool IsEarlyAllowedByConditions() const;
    size_t EarlyConditionCount() const;
    bool InterEarlyTimerPaused = false;
    void SetEarlyInterPaused(bool paused) { InterEarlyTimerPaused = paused; }
    bool IsInterEarlyShowedAlready() const;
    Engine::Routine ShowingEarlyInter(float delay);

    // --- rewarded ---
    virtual bool RewardedVideoLoaded();
    virtual bool IsCanShowRewarded();
    void ShowRewardedVideo(RewardedCallback callback, const std::string& placement, bool withAdbreakSpinner,
                           bool isForceSpinner);
    // `callback` gets true exactly when the video's response is a reward.
    virtual void ShowRewardedVideo(std::function<void(bool)> callback, const std::string& placement,
                                   bool withAdbreakSpinner, bool isForceSpinner);
    virtual bool IsShowingRewarded() const;

    // --- banner ---
    virtual void ShowBanner(const std::string& placement);
    virtual void HideBanner();
    virtual bool IsBannerShowing() const;
    bool IsShowingBanner() const { return IsBannerShowing(); }

    // --- ad events ---
    void OnAdRevenuePaid(const std::string& adUnitId, const AdInfo& info);
    void OnAdClicked(const std::string& adUnitId, const AdInfo& info);
    void OnAdHidden(const AdInfo& info);
    Engine::Routine PostImpressionEvent(std::string adUnitId, AdInfo info);

    const AdSettings& Settings() const { return *settings; }
    // Made when the manager wakes; a manager used without an object makes them on first use, and a
    // template's never: a template is not live, so it neither counts nor hears the SDK.
    Ads::AdsCounters* Counters() const;
    IAdProvider* MaxProvider() const { return _adMaxProvider.get(); }
    IAdProvider* AdmobProvider() const { return _adAdmobProvider.get(); }
    Ads::Banner* GetBanner() const { return Banner.get(); }
    Ads::RewardedVideo* GetRewardedVideo() const { return RewardedVideo.get(); }
    Ads::OnResumeAds* GetOnResumeAds() const { return _onResumeAds.get(); }
    Ads::VungleFpdIntegration* VungleFpd() const { return _vungleFpd.get(); }
    // The providers the start-up makes; tests replace them before Initialize.
    std::function<std::unique_ptr<IAdProvider>()> makeMaxProvider;
    std::function<std::unique_ptr<IAdProvider>()> makeAdmobProvider;

protected:
    void Awake() override;
    void OnApplicationPause(bool paused) override;

    // What the start-up waits for, from the platform's services; tests script them.
    virtual bool IsApiServiceReady();
    virtual bool IsIdentifiersDone();
    virtual bool IsConsentSet();
    virtual bool IsCcpaOptedOut();
    // Starts the unit-id loader; true once it has its ids (or has given up on them).
    virtual void StartUnitIds();
    virtual bool IsUnitIdsReady();
    virtual void ApplyUnitIds(AdSettings& settings);

private:
    Engine::Routine InitRoutine(ShowCallback onAdShow, AdCallback onAdDisplayed, AdCallback onAdClicked,
                                AdCallback onAdHidden);
    Engine::Routine WaitForUserServiceInitialization();
    Engine::Routine StartVungleFpdIntegration();
    Engine::Routine ResumeRoutine();
    bool IsBannerAllowed() const;
    void LogAdEvent(const char* eventKey, const AdInfo& info, int freeSpace);

    std::shared_ptr<AdSettings> settings = std::make_shared<AdSettings>();
    mutable std::unique_ptr<Ads::AdsCounters> _adsCounters;
    std::unique_ptr<Ads::Banner> Banner;
    std::unique_ptr<Ads::RewardedVideo> RewardedVideo;
    std::unique_ptr<Ads::AdsLoaderAmazon> adLoader;
    std::unique_ptr<Ads::OnResumeAds> _onResumeAds;
    std::unique_ptr<IAdProvider> _adAdmobProvider;
    std::unique_ptr<IAdProvider> _adMaxProvider;
    std::unique_ptr<Ads::VungleFpdIntegration> _vungleFpd;
    std::unique_ptr<std::vector<TypedAllowChecker>> _isAdsAllowedPerAdTypeList;
    std::unique_ptr<std::vector<AllowChecker>> _isAdsAllowedGenericList;
    std::unique_ptr<std::map<AdType, std::vector<AllowChecker>>> _isAdsAllowedByTypeDict;
    Engine::Clock::TimePoint _timeCallRewarded = Engine::Clock::TimePoint::min();
    std::unique_ptr<std::vector<AllowChecker>> _earlyConditions;
    Engine::Coroutine _resume;
    bool _earlyTimerStarted = false;
};

} // namespace TessorinSDK
