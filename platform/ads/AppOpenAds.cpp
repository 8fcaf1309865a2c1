/*
 * Loads one app open ad at a time and shows it at a cold launch or when the app returns from the
 * background. A startup coroutine waits for the network and the API status, then activates the ads
 * if the settings, the user and the session count allow it. _isWaitingColdStart stays set until
 * the cold-launch ad is decided, so each early exit must clear it. When a shown ad ends or fails
 * to open, the next one is loaded and the banner is brought back. SDK events reach the handler
 * through the main thread dispatcher.
 */
#include "ads/AppOpenAds.h"

#include <chrono>
#include <cstdio>
#include <ctime>

#include "Engine/Application.h"
#include "Engine/Debug.h"
#include "Engine/PlayerPrefs.h"
#include "Engine/Time.h"
#include "Externals/DeviceInfo.h"
#include "Externals/Reachability.h"
#include "ads/AdMobRequestApiDto.h"
#include "ads/AdNetworksManager.h"
#include "ads/AdService.h"
#include "api/APIService.h"
#include "api/TNAPI.h"
#include "core/analytics/Analytics.h"
#include "core/dispatch/EngineMainThreadDispatcher.h"
#include "core/root/TessorinMeta.h"
#include "meta/FraudDetector.h"

namespace TessorinSDK {

namespace {

constexpr const char* kTag = "[AppOpenAdsController] ";

using TimePoint = AppOpenAdsHandler::TimePoint;

// Shared by all handlers, so a subscription does not depend on one handler's lifetime.
struct AppOpenStatics {
    Engine::Event<> onAdClosed;
    Engine::Event<> onReadyToShow;
};

AppOpenStatics& Statics() {
    static AppOpenStatics statics;
    // Registered once, with the first use; the reset drops the listeners of both events.
    static const bool registered = (Engine::RegisterStaticReset([] {
                                        statics.onAdClosed.Clear();
                                        statics.onReadyToShow.Clear();
                                    }),
                                    true);
    (void)registered;
    return statics;
}

// Whole seconds since the epoch; min and max stay far from overflow at this resolution.
int64_t Seconds(TimePoint when) {
    return std::chrono::duration_cast<std::chrono::seconds>(when.time_since_epoch()).count();
}

// Each end is cut to whole seconds before subtracting, so 10.9 s to 12.1 s counts as 2.
// Subtracting the time points directly could overflow when one of them is TimePoint::min().
int64_t SecondsBetween(TimePoint from, TimePoint to) {
    return Seconds(to) - Seconds(from);
}

TimePoint LocalNow() {
    return Engine::Clock::Current().Now();
}

} // namespace

// Null when the handler is gone or is of another type; the two queries below then answer false.
AppOpenAdsHandler* AppOpenAds::GetHandler() const {
    return dynamic_cast<AppOpenAdsHandler*>(handler.Get());
}

bool AppOpenAds::IsShowing() const {
    auto* live = GetHandler();
    return live && live->IsShowing();
}

bool AppOpenAds::IsWaitingColdStart() const {
    auto* live = GetHandler();
    return live && live->IsWaitingColdStart();
}

void AppOpenAds::DeclareFields(Engine::FieldRegistry& fields) {
    TNMetaComponentScriptableObject::DeclareFields(fields);
    fields.Field("enabled", enabled)
        .Field("adUnitId", adUnitId)
        .Field("isAppOpenAdsEnabled", isAppOpenAdsEnabled)
        .Field("isColdLaunchEnabled", isColdLaunchEnabled)
        .Field("isSoftLaunchEnabled", isSoftLaunchEnabled)
        .Field("softLaunchCooldownInSec", softLaunchCooldownInSec)
        .Field("minAmountOfWakeUpsToActivate", minAmountOfWakeUpsToActivate)
        .Field("minSessionsToActivate", minSessionsToActivate)
        .Field("maxAbsenceIntervalInSec", maxAbsenceIntervalInSec)
        .Field("timeWaitStart", timeWaitStart)
        .Field("statusWaitLimitInSec", statusWaitLimitInSec)
        .Field("bannerHideWaitLimitInSec", bannerHideWaitLimitInSec);
}

Engine::Event<>& AppOpenAdsHandler::OnAdClosed() {
    return Statics().onAdClosed;
}

Engine::Event<>& AppOpenAdsHandler::OnReadyToShow() {
    return Statics().onReadyToShow;
}

AppOpenAdsHandler::AppOpenAdsHandler() = default;

AppOpenAdsHandler::~AppOpenAdsHandler() {
    // Releases the ad still held. A load in flight at this point is dealt with by its own
    // callback, which destroys an ad that finds no handler.
    if (_appOpenAd) _appOpenAd->Destroy();
}

bool AppOpenAdsHandler::Enabled() const {
    return _config && _config->isAppOpenAdsEnabled;
}

bool AppOpenAdsHandler::IsReady() const {
    // Stays false while the cold launch is undecided, even with a loaded ad.
    return Enabled() && _initialized && !_isWaitingColdStart && IsAdAvailable();
}

bool AppOpenAdsHandler::IsAdAvailable() const {
    // _expireTime is set when an ad arrives, so the test for an ad has to come first.
    return _appOpenAd && _appOpenAd->CanShowAd() && LocalNow() < _expireTime;
}

bool AppOpenAdsHandler::IsInternetConnectionAvailable() const {
    return Externals::Reachability::IsReachable();
}

void AppOpenAdsHandler::LogError(const std::string& message) const {
    Engine::Debug::LogError(kTag + message);
}

void AppOpenAdsHandler::Log(const std::string& message) const {
    Engine::Debug::Log(kTag + message);
}

void AppOpenAdsHandler::Initialize() {
    TNMetaComponentT::Initialize();
    // Success is not reported here but later, from the coroutines, once the network and status
    // waits are settled.
    StartCoroutine(StartupRoutine());
}

Engine::Routine AppOpenAdsHandler::StartupRoutine() {
    const float limit = _config ? _config->timeWaitStart : 5.0f;
    float elapsed = 0.0f;
    auto frame = std::make_shared<const Engine::WaitForFrames>(1);
    while (!IsInternetConnectionAvailable() && elapsed < limit) {
        // Unscaled time, so a game paused through its time scale does not stretch the wait.
        elapsed += Engine::Time::UnscaledDeltaTime();
        co_yield frame;
    }
    // Asked again because the loop also ends at the limit. Offline, the component still reports
    // success so that startup goes on, but Activate is not reached and _initialized stays false.
    if (!IsInternetConnectionAvailable()) {
        _isWaitingColdStart = false;
        OnInitializationSuccess();
        co_return;
    }
    // The status is waited for, but not for ever: past the bound the first scene goes on without
    // the cold-launch ad, and a late status still activates the ads for the rest of the run.
    const float statusLimit = _config ? _config->statusWaitLimitInSec : 10.0f;
    float waited = 0.0f;
    bool reported = false;
    while (!(_apiService && _apiService->IsStatusComplete())) {
        // The report is made once, yet the loop keeps polling, so this coroutine lives on until a
        // status arrives. The flag is cleared before success is reported, so whoever reacts to the
        // report sees the cold start as settled.
        if (!reported && waited >= statusLimit) {
            reported = true;
            _isWaitingColdStart = false;
            LogError("No status within " + std::to_string(static_cast<int>(statusLimit)) +
                     " s; no app open ad at this launch");
            OnInitializationSuccess();
        }
        waited += Engine::Time::UnscaledDeltaTime();
        co_yield frame;
    }
    // Success was already reported at the limit, so a late status activates without reporting
    // again and without a cold-launch ad.
    if (reported) {
        Activate(false);
        co_return;
    }
    Activate(true);
    // Keeps the startup coroutine running until TryShowColdLaunchAds, started through Activate,
    // has cleared the flag.
    auto coldStartDone = std::make_shared<const Engine::WaitUntil>([this] { return !_isWaitingColdStart; });
    co_yield coldStartDone;
}

void AppOpenAdsHandler::Activate(bool coldLaunch) {
    const bool trusted = _apiService && _apiService->IsHighlyTrustedUser();
    if (_config && _config->isAppOpenAdsEnabled && trusted) {
        // Only launches that pass the checks above are counted, and this one is included: with a
        // minimum of 3, the first two such launches store 1 and 2 and show nothing, and the third
        // activates.
        totalSessionsPlayed = IncTotalSessionsPlayed();
        if (totalSessionsPlayed >= _config->minSessionsToActivate) {
            // Kept in a member because RemoveAllowChecker must hand the same predicate back. It
            // captures this, so it has to be withdrawn before the handler goes.
            _allowChecker = AdsPredicate<>([this] { return IsAdsAllowed(); });
            if (_adService) _adService->AddAdsAllowChecker(_allowChecker);
            _initialized = true;
            StartCoroutine(ActivationRoutine(coldLaunch));
            return;
        }
    }
    // For a late status, success is already out and the flag already cleared, so there is nothing
    // left to settle.
    if (!coldLaunch) return;
    _isWaitingColdStart = false;
    OnInitializationSuccess();
}

Engine::Routine AppOpenAdsHandler::ActivationRoutine(bool coldLaunch) {
    // Reported before the load, so that what waits for this component is not held up by the ad;
    // the cold-launch flag is still set at this moment.
    if (coldLaunch) OnInitializationSuccess();
    LoadAppOpenAd();
    if (!coldLaunch) co_return;
    Engine::Routine cold = TryShowColdLaunchAds();
    co_yield cold;
}

Engine::Routine AppOpenAdsHandler::TryShowColdLaunchAds() {
    if (!_config || !_config->isAppOpenAdsEnabled || !_config->isColdLaunchEnabled) {
        _isWaitingColdStart = false;
        co_return;
    }
    // The old time must be read before SaveCurrentTime overwrites it, or the absence would always
    // come out as about zero.
    const TimePoint previous = GetLastLoginTime();
    SaveCurrentTime();
    // A long absence skips the ad: with a limit of 3600, 3599 seconds away goes on and 3600 stops
    // here. A first launch has no stored time, counts as no absence and goes on.
    if (SecondsBetween(previous, LocalNow()) >= _config->maxAbsenceIntervalInSec) {
        _isWaitingColdStart = false;
        co_return;
    }
    auto endOfFrame = std::make_shared<const Engine::WaitForEndOfFrame>();
    AdNetworksManager* manager = nullptr;
    // Fetches the manager anew at each check, so one that appears during the wait is found.
    auto managerReady = [&] {
        manager = _adService ? _adService->AdNetworksManager() : nullptr;
        return manager && manager->IsInitialised();
    };
    // One time budget covers both loops: what the ad uses up is no longer there for the manager.
    // If the ad takes all of it, the second loop does not run at all.
    float waited = 0.0f;
    while (!IsAdAvailable() && waited < WAIT_ADS_THRESHOLD_IN_SEC) {
        co_yield endOfFrame;
        waited += Engine::Time::DeltaTime();
    }
    while (!managerReady() && waited < WAIT_ADS_THRESHOLD_IN_SEC) {
        co_yield endOfFrame;
        waited += Engine::Time::DeltaTime();
    }
    // Checked once more after the loops, so a manager that is ready when time runs out still
    // counts. Both branches clear the flag; otherwise StartupRoutine would never finish and
    // IsReady would stay false.
    if (managerReady()) {
        const bool available = IsAdAvailable();
        _isWaitingColdStart = false;
        if (available)
            ShowAppOpenAd();
        else
            LogError("[TryShowColdLaunchAds] App open ad not available");
    } else {
        LogError("[TryShowColdLaunchAds] AdNetworksManager not initialised not showing ads");
        _isWaitingColdStart = false;
    }
}

void AppOpenAdsHandler::OnApplicationPause(bool paused) {
    OnApplicationStateChanged(!paused);
}

void AppOpenAdsHandler::OnApplicationStateChanged(bool active) {
    AdNetworksManager* manager = _adService ? _adService->AdNetworksManager() : nullptr;
    // While an interstitial or rewarded ad is up, leaving and returning neither restart the
    // cooldown nor count as a wake-up.
    if (!_initialized || !manager || manager->IsShowingInterstitial() || manager->IsShowingRewarded()) return;
    if (!active) {
        // The cooldown runs from the moment the app leaves the foreground, so it measures the time
        // away.
        cooldownStartTimeStamp = LocalNow();
        return;
    }
    // This return belongs to the app open ad itself, so it only clears the flag and is not counted
    // as a wake-up.
    if (_isShowing) {
        _isShowing = false;
        return;
    }
    wakeUpTimeStamp = LocalNow();
    ++wakeUpsPerformed;
    if (!_config || !_config->isAppOpenAdsEnabled || !_config->isSoftLaunchEnabled) return;
    // Leaving at 100 s and returning at 125 s with a cooldown of 30 shows nothing, but the wake-up
    // was already counted above and still helps the next return.
    if (SecondsBetween(cooldownStartTimeStamp, wakeUpTimeStamp) < _config->softLaunchCooldownInSec) return;
    // A minimum of 0 turns the soft launch off. With 3, the third wake-up shows the ad and
    // ShowAppOpenAd restarts the count; if it returns early, the count stays and the next long
    // enough absence tries again.
    if (_config->minAmountOfWakeUpsToActivate != 0 &&
        wakeUpsPerformed >= _config->minAmountOfWakeUpsToActivate)
        ShowAppOpenAd();
}

void AppOpenAdsHandler::ShowAppOpenAd() {
    if (!_appOpenAd) {
        LogError("App open ad is not ready yet.");
        return;
    }
    // The refusals here come before any state changes, so a blocked user or an unshowable ad
    // leaves the wake-up count and the showing flag as they were.
    if (_fraudDetector && _fraudDetector->enabled) {
        auto* fraud = _fraudDetector->GetHandler();
        if (fraud && fraud->IsInitialized() && fraud->IsBlocked()) return;
    }
    if (!_appOpenAd->CanShowAd()) return;
    OnReadyToShow().Invoke();
    wakeUpsPerformed = 0;
    // Set before the coroutine starts, so the handler counts as showing during the banner wait as
    // well.
    _isShowing = true;
    StartCoroutine(ShowRoutine());
}

Engine::Routine AppOpenAdsHandler::ShowRoutine() {
    AdNetworksManager* manager = _adService ? _adService->AdNetworksManager() : nullptr;
    if (manager) {
        manager->HideBanner();
        // The banner hides on a later frame at most; one that stays up gives the ad up.
        const float limit = _config ? _config->bannerHideWaitLimitInSec : 3.0f;
        float waited = 0.0f;
        auto frame = std::make_shared<const Engine::WaitForFrames>(1);
        while (manager->IsBannerShowing() && waited < limit) {
            co_yield frame;
            waited += Engine::Time::UnscaledDeltaTime();
            // Fetched again after each wait, because the manager may have changed or gone while
            // the coroutine slept. If it is gone, there is no banner left to wait for and the ad
            // goes on.
            manager = _adService ? _adService->AdNetworksManager() : nullptr;
            if (!manager) break;
        }
        if (manager && manager->IsBannerShowing()) {
            LogError("The banner did not hide; the app open ad is not shown");
            // Undoes the flag set by ShowAppOpenAd; the loaded ad is kept for a later attempt.
            _isShowing = false;
            co_return;
        }
        auto pause = std::make_shared<const Engine::WaitForSeconds>(kPauseBeforeShow);
        co_yield pause;
        Log("Showing the app open ad");
        // Tested again because the ad may have been destroyed during the waits.
        if (_appOpenAd) _appOpenAd->Show();
        auto next = std::make_shared<const Engine::WaitForFrames>(1);
        co_yield next;
        co_return;
    }
    Log("Showing the app open ad");
    if (_appOpenAd) _appOpenAd->Show();
}

// Runs on the main thread after a closed ad and also after one that failed to open, so the banner
// comes back either way. The next load is requested before the listeners hear of the close.
void AppOpenAdsHandler::OnAppOpenAdEnded() {
    Log("The app open ad ended");
    _isShowing = false;
    if (_adService) _adService->OnAdsWatch();
    LoadAppOpenAd();
    OnAdClosed().Invoke();
    ShowBannerAfterDelay(BANNER_SHOW_FIRST_DELAY_SEC);
}

void AppOpenAdsHandler::ShowBannerAfterDelay(float delay) {
    // The queued work holds a Ref rather than this, so it does nothing if the handler has gone by
    // then.
    Engine::Ref<AppOpenAdsHandler> self(this);
    EngineMainThreadDispatcher::EnqueueStatic([self, delay] {
        if (auto* live = self.Get()) live->StartCoroutine(live->BannerRoutine(delay));
    });
}

Engine::Routine AppOpenAdsHandler::BannerRoutine(float delay) {
    auto first = std::make_shared<const Engine::WaitForSeconds>(delay);
    co_yield first;
    auto retry = std::make_shared<const Engine::WaitForSeconds>(BANNER_SHOW_RETRY_INTERVAL_SEC);
    // Waits only between attempts: a maximum of 3 would mean two retry waits. A banner found
    // already showing does not end the loop, so one that hides again before the last attempt is
    // shown again.
    for (int attempt = 0; attempt < BANNER_SHOW_MAX_ATTEMPTS; ++attempt) {
        AdNetworksManager* manager = _adService ? _adService->AdNetworksManager() : nullptr;
        if (!manager) co_return;
        if (!manager->IsBannerShowing()) {
            manager->ShowBanner("");
            if (manager->IsBannerShowing()) co_return;
        }
        if (attempt + 1 < BANNER_SHOW_MAX_ATTEMPTS) co_yield retry;
    }
}

void AppOpenAdsHandler::LoadAppOpenAd() {
    // The old ad is released and cleared first, so IsAdAvailable answers false until the new one
    // arrives.
    if (_appOpenAd) {
        _appOpenAd->Destroy();
        _appOpenAd = nullptr;
    }
    const std::string unit = _config ? _config->adUnitId : "";
    if (unit.empty()) {
        LogError("App open ad unit ID is missing. Cannot load.");
        return;
    }
    Engine::Ref<AppOpenAdsHandler> self(this);
    Externals::NetworkAdsSdk::LoadAppOpen(
        unit, {}, [self](Externals::NetworkAdPtr ad, std::optional<Externals::NetworkAdError> error) {
            auto* live = self.Get();
            // The handler went away during the load, so nobody else will own this ad and it must
            // be destroyed here.
            if (!live) {
                if (ad) ad->Destroy();
                return;
            }
            // A missing ad counts as a failure even without an error and is then logged as code 0,
            // "No ad".
            if (error || !ad) {
                const Externals::NetworkAdError shown = error.value_or(Externals::NetworkAdError{0, "No ad"});
                live->LogError("App open ad failed to load with error: " + std::to_string(shown.code));
                live->LogError(shown.GetMessage());
                return;
            }
            live->_appOpenAd = ad;
            // The lifetime counts from the ad's arrival, not from the request.
            live->_expireTime = LocalNow() + std::chrono::hours(APP_OPEN_AD_EXPIRE_HOURS);
            live->RegisterEventHandlers(ad);
        });
}

void AppOpenAdsHandler::RegisterEventHandlers(const Externals::NetworkAdPtr& ad) {
    Engine::Ref<AppOpenAdsHandler> self(this);
    // Weak, because the ad keeps this callback: a strong pointer inside it would make the ad hold
    // itself alive.
    std::weak_ptr<Externals::NetworkFullScreenAd> weakAd = ad;
    // The SDK may call from its own thread: the work goes to the main thread.
    ad->OnAdPaid.Add([self, weakAd](const Externals::NetworkAdValue& value) {
        auto shown = weakAd.lock();
        if (!shown) return;
        // Unit and response are read before queueing, since the ad may be destroyed before the
        // main thread gets to the work.
        const std::string unit = shown->AdUnitId();
        const Externals::NetworkResponseInfo response = shown->GetResponseInfo();
        EngineMainThreadDispatcher::EnqueueStatic([self, unit, value, response] {
            if (auto* live = self.Get()) live->OnAdRevenuePaidEvent(unit, value, response);
        });
    });
    ad->OnAdImpressionRecorded.Add([] {});
    ad->OnAdClicked.Add([] {});
    ad->OnAdFullScreenContentOpened.Add([] {});
    ad->OnAdFullScreenContentClosed.Add([self] {
        EngineMainThreadDispatcher::EnqueueStatic([self] {
            if (auto* live = self.Get()) live->OnAppOpenAdEnded();
        });
    });
    ad->OnAdFullScreenContentFailed.Add([self](const Externals::NetworkAdError& error) {
        // Logged at once and without the handler, so the message appears even if the handler has
        // gone.
        Engine::Debug::LogError(std::string(kTag) +
                                "App open ad failed to open full screen content: " + error.GetMessage());
        EngineMainThreadDispatcher::EnqueueStatic([self] {
            if (auto* live = self.Get()) live->OnAppOpenAdEnded();
        });
    });
}

void AppOpenAdsHandler::OnAdRevenuePaidEvent(const std::string& adUnitId,
                                             const Externals::NetworkAdValue& value,
                                             const Externals::NetworkResponseInfo& responseInfo) {
    AdMobRequestApiDto record;
    record.eventId = responseInfo.ResponseId;
    record.amount = std::to_string(value.Value);
    record.network = responseInfo.AdSourceName;
    record.adUnitFormat = "app_open_ads";
    record.adPlacement = "none";
    record.adUnitId = adUnitId;
    record.adUnitName = responseInfo.AdSourceName;
    record.countryCode = Externals::DeviceInfo::Current().regionCode;
    // The two reports are independent: without an API client the record is skipped, but analytics
    // still hears of the impression.
    auto* client = _apiService ? _apiService->TessorinApi() : nullptr;
    if (client) {
        const std::string secret = _adService ? _adService->Settings()->adMobRevenueTokenSecret : "";
        client->PostAdMobRevenue(&record, secret);
    }
    Analytics* analytics = _analytics.get();
    // Falls back to the analytics of the root when this handler was given none; without either,
    // nothing is logged.
    if (!analytics) {
        auto* root = TessorinMeta::Instance();
        analytics = root ? root->analytics() : nullptr;
    }
    if (analytics) {
        analytics->LogCustomAdImpression("ad_impression_custom", _config ? _config->adUnitId : "",
                                         "app_open_ads", static_cast<double>(value.Value),
                                         Externals::PrecisionName(value.Precision), "", "", "", "", "", "",
                                         "", "", "", 0);
    }
}

int AppOpenAdsHandler::IncTotalSessionsPlayed() {
    const int total = GetTotalSessionsPlayed() + 1;
    // Saved at once, so the session stays counted even if the app is killed soon after. The first
    // session stores 1, as a missing key reads as 0.
    SaveTotalSessions(total);
    return total;
}

int AppOpenAdsHandler::GetTotalSessionsPlayed() const {
    return Engine::PlayerPrefs::GetInt(PREFS_KEY_TOTAL_SESSIONS, 0);
}

void AppOpenAdsHandler::SaveTotalSessions(int total) {
    Engine::PlayerPrefs::SetInt(PREFS_KEY_TOTAL_SESSIONS, total);
    Engine::PlayerPrefs::Save();
}

AppOpenAdsHandler::TimePoint AppOpenAdsHandler::GetLastLoginTime() const {
    // A missing time and a broken one differ: missing means now, an absence of 0 seconds, while
    // unreadable text becomes the earliest time, an absence so long that the cold-launch ad is
    // skipped.
    if (!Engine::PlayerPrefs::HasKey(PREFS_KEY_LAST_LOGIN_TIME)) return LocalNow();
    return ParseLoginTime(Engine::PlayerPrefs::GetString(PREFS_KEY_LAST_LOGIN_TIME))
        .value_or(TimePoint::min());
}

void AppOpenAdsHandler::SaveCurrentTime() {
    Engine::PlayerPrefs::SetString(PREFS_KEY_LAST_LOGIN_TIME, FormatLoginTime(LocalNow()));
    Engine::PlayerPrefs::Save();
}

std::string AppOpenAdsHandler::FormatLoginTime(TimePoint local) {
    const std::time_t seconds = static_cast<std::time_t>(Seconds(local));
    std::tm parts{};
    // gmtime_r splits the time without a zone shift, and ParseLoginTime adds none either, so the
    // text reads back as the same time to the second: "03/05/2024 07:08:09" for 5 March 2024.
    gmtime_r(&seconds, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%m/%d/%Y %H:%M:%S", &parts);
    return text;
}

std::optional<AppOpenAdsHandler::TimePoint> AppOpenAdsHandler::ParseLoginTime(const std::string& text) {
    int month = 0, day = 0, year = 0, hour = 0, minute = 0, second = 0;
    char tail = 0;
    // The last conversion catches trailing text: a clean time fills six values, while "03/05/2024
    // 07:08:09Z" fills seven and is refused.
    if (std::sscanf(text.c_str(), "%2d/%2d/%4d %2d:%2d:%2d%c", &month, &day, &year, &hour, &minute, &second,
                    &tail) != 6)
        return std::nullopt;
    // The signs are checked because %2d also reads "-1", and month and day are turned into
    // unsigned values below.
    if (year < 1 || month < 1 || month > 12 || day < 1 || hour > 23 || minute > 59 || second > 59 ||
        hour < 0 || minute < 0 || second < 0)
        return std::nullopt;
    using namespace std::chrono;
    const year_month_day date{std::chrono::year{year}, std::chrono::month{static_cast<unsigned>(month)},
                              std::chrono::day{static_cast<unsigned>(day)}};
    // Catches days the month does not have, such as 04/31/2024, which the range checks let
    // through.
    if (!date.ok()) return std::nullopt;
    return TimePoint{duration_cast<system_clock::duration>(sys_days{date}.time_since_epoch() + hours{hour} +
                                                           minutes{minute} + seconds{second})};
}

void AppOpenAdsHandler::RemoveAllowChecker() {
    // Clearing the member makes a second call harmless.
    if (!_allowChecker) return;
    if (_adService) _adService->RemoveAdsAllowChecker(_allowChecker);
    _allowChecker = nullptr;
}

void AppOpenAdsHandler::OnDestroy() {
    // The predicate captures this, so the ad service must let go of it before the handler is torn
    // down.
    RemoveAllowChecker();
    TNMetaComponentT::OnDestroy();
}

} // namespace TessorinSDK
