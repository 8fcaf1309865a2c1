#pragma once

#include <memory>
#include <optional>
#include <string>

#include "Engine/Clock.h"
#include "Engine/Event.h"
#include "Engine/Routine.h"
#include "Externals/NetworkAdsSdk.h"
#include "ads/AdsAllowChecker.h"
#include "ads/IAppOpenAds.h"
#include "core/root/TNMetaComponent.h"

namespace TessorinSDK {

class AdService;
class Analytics;
class APIService;
class FraudDetector;
class AppOpenAdsHandler;

// Configuration of the full-screen ads shown at a cold launch and on a return from the
// background, for highly trusted players only.
class AppOpenAds : public TNMetaComponentScriptableObject, public IAppOpenAds {
public:
    AppOpenAds() { componentName = "AppOpenAds"; }

    bool enabled = true;
    std::string adUnitId = "unused";
    bool isAppOpenAdsEnabled = false;
    bool isColdLaunchEnabled = false;
    bool isSoftLaunchEnabled = false;
    int softLaunchCooldownInSec = 0;
    // 0: never at a soft launch.
    int minAmountOfWakeUpsToActivate = 0;
    int minSessionsToActivate = 0;
    int maxAbsenceIntervalInSec = 0;
    // Seconds to wait for connectivity at start.
    float timeWaitStart = 5.0f;
    // Seconds the start waits for the platform's status before the first scene goes on without
    // the cold-launch ad; a later status still activates the soft-launch ads.
    float statusWaitLimitInSec = 10.0f;
    // Seconds a show waits for the banner to hide before it gives the ad up.
    float bannerHideWaitLimitInSec = 3.0f;

    AppOpenAdsHandler* GetHandler() const;
    bool IsShowing() const override;
    bool IsWaitingColdStart() const override;

    void DeclareFields(Engine::FieldRegistry& fields) override;
};

// The live handler: counts launches and returns, loads one ad at a time, shows it and reports
// its revenue; while it waits for the cold launch or shows, every other ad is vetoed.
class AppOpenAdsHandler : public TNMetaComponentT<AppOpenAds> {
public:
    using TimePoint = Engine::Clock::TimePoint;

    static constexpr float WAIT_ADS_THRESHOLD_IN_SEC = 10.0f;
    static constexpr const char* PREFS_KEY_TOTAL_SESSIONS = "app_open_total_sessions";
    static constexpr const char* PREFS_KEY_LAST_LOGIN_TIME = "app_open_last_login_time";
    static constexpr int APP_OPEN_AD_EXPIRE_HOURS = 4;
    static constexpr float BANNER_SHOW_FIRST_DELAY_SEC = 0.5f;
    static constexpr float BANNER_SHOW_RETRY_INTERVAL_SEC = 1.5f;
    static constexpr int BANNER_SHOW_MAX_ATTEMPTS = 4;
    static constexpr float kPauseBeforeShow = 0.3f;

    // Set in the handler's template.
    std::shared_ptr<AdService> _adService;
    std::shared_ptr<APIService> _apiService;
    std::shared_ptr<FraudDetector> _fraudDetector;
    // The SDK root's analytics; none: the root's own.
    std::shared_ptr<Analytics> _analytics;

    int totalSessionsPlayed = 0;
    int wakeUpsPerformed = 0;
    TimePoint cooldownStartTimeStamp = TimePoint::max();
    TimePoint wakeUpTimeStamp = TimePoint::max();

    // Raised after an app-open ad ended, and just before one is shown.
    static Engine::Event<>& OnAdClosed();
    static Engine::Event<>& OnReadyToShow();

    AppOpenAdsHandler();
    ~AppOpenAdsHandler() override;

    bool Enabled() const;
    bool IsReady() const;
    bool IsShowing() const { return _isShowing; }
    bool IsWaitingColdStart() const { return _isWaitingColdStart; }

    void Initialize() override;
    // False when the app goes to the background, true when it comes back.
    void OnApplicationStateChanged(bool active);
    void ShowAppOpenAd();
    void LoadAppOpenAd();
    void ShowBannerAfterDelay(float delay);
    void OnAppOpenAdEnded();
    void OnAdRevenuePaidEvent(const std::string& adUnitId, const Externals::NetworkAdValue& value,
                              const Externals::NetworkResponseInfo& responseInfo);
    bool IsAdsAllowed() const { return !_isShowing; }

    int IncTotalSessionsPlayed();
    int GetTotalSessionsPlayed() const;
    void SaveTotalSessions(int total);
    // Missing: now; unreadable: the earliest time there is.
    TimePoint GetLastLoginTime() const;
    void SaveCurrentTime();
    void ValidateShowingStateAfterAds() { _isShowing = false; }
    void OnAppOpen() {}

    // The stored time's text: the invariant culture's general date and time, "MM/dd/yyyy HH:mm:ss".
    static std::string FormatLoginTime(TimePoint local);
    static std::optional<TimePoint> ParseLoginTime(const std::string& text);

protected:
    void OnApplicationPause(bool paused) override;
    void OnDestroy() override;

    bool IsAdAvailable() const;
    bool IsInternetConnectionAvailable() const;
    void LogError(const std::string& message) const;
    void Log(const std::string& message) const;

private:
    Engine::Routine StartupRoutine();
    Engine::Routine ActivationRoutine(bool coldLaunch);
    Engine::Routine TryShowColdLaunchAds();
    Engine::Routine ShowRoutine();
    Engine::Routine BannerRoutine(float delay);
    void Activate(bool coldLaunch);
    void RegisterEventHandlers(const Externals::NetworkAdPtr& ad);
    void RemoveAllowChecker();

    Externals::NetworkAdPtr _appOpenAd;
    TimePoint _expireTime = TimePoint::min();
    bool _initialized = false;
    bool _isWaitingColdStart = true;
    bool _isShowing = false;
    // Kept so the same one is removed.
    AdsPredicate<> _allowChecker;
};

} // namespace TessorinSDK
