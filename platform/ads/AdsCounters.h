#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Engine/Clock.h"
#include "Engine/Event.h"
#include "ads/AdUnitType.h"
#include "ads/AdsCounter.h"
#include "ads/InterNames.h"

namespace TessorinSDK::Ads {

// Counts the mediation SDK's ad events per unit, per format and per placement, and keeps the
// process-wide time of the last displayed ad. The SDK's handlers may be called from any thread:
// the counting itself runs on the main thread, where the show rules read the counters.
class AdsCounters {
public:
    static constexpr const char* KEY_SHOW = "show";
    static constexpr const char* KEY_CLICK = "click";
    static constexpr const char* KEY_REWARD = "rew";
    static constexpr const char* KEY_PAID = "paid";
    static constexpr const char* KEY_BANNER_CLICK = "banner_click";
    static constexpr const char* KEY_BANNER_REVENUE = "banner_paid";
    static constexpr const char* KEY_INTER_SHOW = "inter_show";
    static constexpr const char* KEY_INTER_CLICK = "inter_click";
    static constexpr const char* KEY_REW_SHOW = "rewarded_show";
    static constexpr const char* KEY_REW_CLICK = "rewarded_click";

    // Subscribes the handlers below to the mediation SDK's events.
    AdsCounters();
    ~AdsCounters();
    AdsCounters(const AdsCounters&) = delete;
    AdsCounters& operator=(const AdsCounters&) = delete;

    // Once per process: the last ad counts as the moment the app started.
    void Init();
    static void SetAdsDisplayed();
    static Engine::Clock::TimePoint TimeAdsDisplayed();
    static void SetTimeAdsDisplayed(Engine::Clock::TimePoint utc);
    static float SecondsSinceLastAdsDisplayed();

    static void CallOnShowingStart(AdUnitType adType);
    static Engine::Event<>& OnStartShowingBanner();
    static Engine::Event<>& OnStartShowingInter();
    static Engine::Event<>& OnStartShowingRewarded();
    static Engine::Event<AdUnitType>& OnStartShowing();

    // "c__" + customIdentifier.
    AdsCounter& Get(const std::string& customIdentifier);
    // "c__" + id + "_" + name.
    AdsCounter& Get(const std::string& id, const std::string& name);
    // "c__ad_" + the placement's name + "_" + actionName.
    AdsCounter& Get(InterNames name, const std::string& actionName);
    // The counter under exactly this key, made (and checked for resets) on first use.
    AdsCounter& GetByKey(const std::string& key);

    bool IsInterstitialAlreadyShownInSession();
    bool IsRewardedAlreadyShownInSession();
    bool IsAdsAlreadyShownInSession();

    // The placement of the interstitial about to be shown.
    void SetLastInterData(InterNames interName) { lastShowInterName = interName; }
    InterNames LastShowInterName() const { return lastShowInterName; }

    void OnPause(bool pause);
    // Unsubscribes from the mediation SDK; later events, also ones already queued, count nothing.
    void Dispose();

    // The mediation SDK's events: the unit id it reports and, for interstitials, the placement.
    void OnBannerClicked(const std::string& adUnitId);
    void OnBannerRevenuePaid(const std::string& adUnitId);
    void OnInterstitialDisplayed(const std::string& adUnitId, const std::string& placement);
    void OnInterstitialClicked(const std::string& adUnitId, const std::string& placement);
    void OnInterstitialHidden(const std::string& adUnitId);
    void OnRewardedDisplayed(const std::string& adUnitId);
    void OnRewardedClicked(const std::string& adUnitId);
    void OnRewardedHidden(const std::string& adUnitId);
    void OnRewardedRewardReceived(const std::string& adUnitId);

    // "OTHER", "EARLY", "STANDARD" or "MIDGAME".
    static const char* NameOf(InterNames name);

private:
    void SubscribeToMaxAdsEvents();
    // Runs `count` on the main thread, now when called there; nothing once disposed or destroyed.
    template <class F> void OnMain(F count);

    std::map<std::string, std::unique_ptr<AdsCounter>> _counters;
    InterNames lastShowInterName = InterNames::OTHER;
    bool _subscribed = true;
    std::vector<std::function<void()>> _unsubscribe;
    // Queued counting from another thread finds out through this whether the counters still exist.
    std::shared_ptr<AdsCounters*> _self;
};

} // namespace TessorinSDK::Ads
