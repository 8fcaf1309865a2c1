// App-open ads through the real API client against the sandbox: the cold-launch rules on a
// simulated wall clock, the soft-launch count, the show behind the banner, the banner's return,
// the revenue report and the bounds on the waits that hold the first scene.

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Externals/AdSdkCallbacks.h"
#include "Externals/NetworkAdsSdk.h"
#include "Externals/Reachability.h"
#include "ads/AdService.h"
#include "ads/AppOpenAds.h"
#include "core/dispatch/EngineMainThreadDispatcher.h"
#include "meta/FraudDetector.h"
#include "platform/PlatformTesting.h"

namespace {

using namespace std::chrono_literals;
using Externals::NetworkAdsSdk;
using TessorinSDK::AppOpenAds;
using TessorinSDK::AppOpenAdsHandler;

// The ad manager as the handler sees it: initialised or not, a banner that hides when told (or
// stays up), full-screen ads on screen as scripted, and the times the banner was asked for.
class FakeManager : public TessorinSDK::AdNetworksManager {
public:
    bool bannerUp = false;
    // Lets HideBanner be counted in hides while the banner remains on screen, for the test of the
    // wait limit.
    bool bannerStaysUp = false;
    bool bannerShowsWhenAsked = false;
    bool interstitialShowing = false;
    std::vector<float> bannerShows;
    int hides = 0;

    void ShowBanner(const std::string&) override {
        // The game time of each request, recorded whether or not the banner then appears, so that
        // the retry schedule can be measured.
        bannerShows.push_back(Engine::Time::GameTime());
        if (bannerShowsWhenAsked) bannerUp = true;
    }
    void HideBanner() override {
        ++hides;
        if (!bannerStaysUp) bannerUp = false;
    }
    bool IsBannerShowing() const override { return bannerUp; }
    bool IsShowingInterstitial() const override { return interstitialShowing; }
    bool IsShowingRewarded() const override { return false; }
};

// The impressions as the analytics object is told them.
class RecordingAnalytics : public TessorinSDK::Analytics {
public:
    std::vector<std::string> custom;
    void LogCustomAdImpression(const std::string& eventKey, const std::string& placementID,
                               const std::string& placementType, double payableAmount,
                               const std::string& precision, const std::string& networkPlacement,
                               const std::string& placement, const std::string& creativeIdentifier,
                               const std::string& calledFrom, const std::string& userId,
                               const std::string& idfv, const std::string& idfa, const std::string& isHT,
                               const std::string& tnImpressionId, int freeSpace) override {
        // These nine texts are expected to be empty. Joined into one field, any that is filled
        // shows up between the last two bars of the record.
        const std::string rest = networkPlacement + placement + creativeIdentifier + calledFrom + userId +
                                 idfv + idfa + isHT + tnImpressionId;
        custom.push_back(eventKey + "|" + placementID + "|" + placementType + "|" +
                         std::to_string(static_cast<long long>(payableAmount)) + "|" + precision + "|" +
                         rest + "|" + std::to_string(freeSpace));
    }
};

class BlockedFraud : public TessorinSDK::FraudDetectorHandler {
public:
    bool IsBlocked() override { return true; }
    // Lets a test report the initialisation as successful from outside the component.
    void Ready() { OnInitializationSuccess(); }
};

// Runs the handler with a real client and a sandbox server, and replaces the manager, the
// analytics and the ad SDK around it. A test usually starts the client, sets limits on config,
// calls MakeHandler and steps frames until a flag changes. The limits have to be set first, as the
// cold-launch decision starts with the handler.
class AppOpenAdsTest : public PlatformTesting::ClientTest<> {
protected:
    AppOpenAdsTest() {
        TessorinSDK::EngineMainThreadDispatcher::EnsureInitialized();
        NetworkAdsSdk::Reset();
        manager = std::make_shared<FakeManager>();
        // Ready by default, so that tests about other rules do not end in the wait for the
        // manager.
        manager->initialisationStatus = TessorinSDK::Ads::InitialisationStatus::INITIALISED;
        ads = Engine::ScriptableObject::CreateInstance<TessorinSDK::AdService>();
        ads->_adNetworksManager = manager;
        // The same value the sandbox uses to check the token of a revenue report. With another one
        // the report would arrive but be marked invalid.
        ads->_settings->adMobRevenueTokenSecret = Sandbox::IdentityState::kDefaultRevenueSecret;
        config = Engine::ScriptableObject::CreateInstance<AppOpenAds>();
        config->adUnitId = "app-open-unit";
        config->isAppOpenAdsEnabled = true;
        config->isColdLaunchEnabled = true;
        config->isSoftLaunchEnabled = true;
        Trusted(true);
    }
    // Worker delivery, reachability and the ad SDK's script are static state. Tests here change
    // them, and they would carry over into the next test.
    ~AppOpenAdsTest() override {
        Externals::AdSdkCallbacks::Reset();
        Externals::Reachability::Reset();
        NetworkAdsSdk::Reset();
    }

    // Sets the status the server gives by default, so it must be called before the client asks for
    // its status.
    void Trusted(bool trusted) {
        Sandbox::StatusProfile profile;
        profile.isHT = trusted;
        server.State().SetDefaultStatus(profile);
    }
    // A new handler, as the loader makes it: configuration first, then Initialize.
    AppOpenAdsHandler* MakeHandler() {
        // The earlier handler is destroyed at once. Left alive, it would go on reacting to the
        // same ads and preferences beside the new one.
        if (handler) Engine::Object::DestroyImmediate(handler->GetGameObject());
        handler = Engine::GameObject::Create("AppOpenAdsHandler")->AddComponent<AppOpenAdsHandler>();
        config->handler = handler;
        handler->UpdateFromRemoteConfig("", config.get());
        handler->_adService = ads;
        handler->_apiService = api;
        handler->_fraudDetector = fraud;
        handler->_analytics = analytics;
        // Cleared and subscribed before Initialize, so that a report made during that call is
        // counted as well.
        reports = 0;
        handler->OnInitializationComplete +=
            [this](TessorinSDK::TNMetaComponent*, bool ok) { reports += ok ? 1 : 100; };
        handler->Initialize();
        return handler;
    }
    // Returns false when the frames run out first, so that a test can assert that the decision
    // came at all.
    bool ColdStartDecided(int frames = 1500) {
        return StepUntil([this] { return !config->IsWaitingColdStart(); }, frames);
    }
    bool Shown() const { return NetworkAdsSdk::ShownAppOpenAd() != nullptr; }
    // The stored previous launch, this long before the clock's now.
    void LastLaunchAgo(std::chrono::seconds ago) {
        Engine::PlayerPrefs::SetString("app_open_last_login_time", AppOpenAdsHandler::FormatLoginTime(
                                                                       Engine::Clock::Current().Now() - ago));
    }
    // The assertion ends only this helper when it fails. The test that called it is marked as
    // failed but runs on.
    void CloseAd() {
        NetworkAdsSdk::CloseShownAppOpenAd();
        ASSERT_TRUE(StepUntil([this] { return !config->IsShowing(); }, 50));
    }

    std::shared_ptr<FakeManager> manager;
    std::shared_ptr<TessorinSDK::AdService> ads;
    std::shared_ptr<AppOpenAds> config;
    // Empty unless a test fills it before MakeHandler. Without a detector the ads still show.
    std::shared_ptr<TessorinSDK::FraudDetector> fraud;
    std::shared_ptr<RecordingAnalytics> analytics =
        Engine::ScriptableObject::CreateInstance<RecordingAnalytics>();
    // Owned by its game object, not by the fixture, and therefore set to null when a test destroys
    // that object itself.
    AppOpenAdsHandler* handler = nullptr;
    int reports = 0;
};

// The keys are compared as literal texts because stored data depends on them: under a changed key,
// the count and the last launch would no longer be found.
TEST_F(AppOpenAdsTest, StoredKeysAndTimeTextAreTheirContract) {
    EXPECT_STREQ(AppOpenAdsHandler::PREFS_KEY_TOTAL_SESSIONS, "app_open_total_sessions");
    EXPECT_STREQ(AppOpenAdsHandler::PREFS_KEY_LAST_LOGIN_TIME, "app_open_last_login_time");
    // Midnight plus 13 hours, 5 minutes and 9 seconds. Reading the text back must give the same
    // instant.
    const auto when = Engine::Clock::TimePoint{std::chrono::seconds{1767225600 + 13 * 3600 + 5 * 60 + 9}};
    EXPECT_EQ(AppOpenAdsHandler::FormatLoginTime(when), "01/01/2026 13:05:09");
    EXPECT_EQ(AppOpenAdsHandler::ParseLoginTime("01/01/2026 13:05:09"), when);
    // The fields must form a real date, which rules out month 13 and 30 February, and nothing may
    // follow the seconds.
    for (const char* bad :
         {"", "yesterday", "13/01/2026 10:00:00", "02/30/2026 10:00:00", "01/01/2026 10:00:00x"})
        EXPECT_FALSE(AppOpenAdsHandler::ParseLoginTime(bad).has_value()) << bad;
}

// Each case is one cold launch of a trusted player on the same day; the clock does not move
// between the stored time and the decision, so the absence is exact.
TEST_F(AppOpenAdsTest, ColdLaunchComparesTheAbsenceWithTheMaximum) {
    ASSERT_TRUE(StartUpAndWaitForStatus());
    struct Case {
        const char* name;
        std::optional<std::chrono::seconds> ago; // none: no stored time; -1 s: unreadable text
        int maxAbsence;
        bool shown;
    };
    // The absence must be strictly below the maximum: 9 s passes against 10 and 10 s does not. A
    // first launch behaves like an absence of 0, so it fails against 0 and passes against 10. An
    // unreadable time gives no ad however large the maximum.
    const Case cases[] = {
        {"first launch, maximum 0", std::nullopt, 0, false},
        {"first launch, maximum 10", std::nullopt, 10, true},
        {"10 s against maximum 10", 10s, 10, false},
        {"9 s against maximum 10", 9s, 10, true},
        {"unparseable stored time", -1s, 1000000, false},
    };
    for (const auto& c : cases) {
        // Clears the session count as well, which is why each case expects exactly 1 afterwards.
        Engine::PlayerPrefs::DeleteAll();
        NetworkAdsSdk::Reset();
        if (c.ago && *c.ago < 0s)
            Engine::PlayerPrefs::SetString("app_open_last_login_time", "not a date");
        else if (c.ago)
            LastLaunchAgo(*c.ago);
        config->maxAbsenceIntervalInSec = c.maxAbsence;
        MakeHandler();
        ASSERT_TRUE(ColdStartDecided()) << c.name;
        // The result is ignored on purpose. The wait gives an ad time to appear, and the next line
        // decides whether it should have.
        StepUntil([this] { return Shown(); }, 50);
        EXPECT_EQ(Shown(), c.shown) << c.name;
        EXPECT_EQ(reports, 1) << c.name;
        EXPECT_EQ(Engine::PlayerPrefs::GetInt("app_open_total_sessions"), 1) << c.name;
        EXPECT_EQ(Engine::PlayerPrefs::GetString("app_open_last_login_time"),
                  AppOpenAdsHandler::FormatLoginTime(Engine::Clock::Current().Now()))
            << c.name << ": now is stored, over whatever was there";
        // Left open, this ad would still be on screen when the next case makes its handler.
        if (Shown()) CloseAd();
    }
}

// An untrusted launch ends without a load, yet it still clears the waiting flag and reports
// success once, so nothing that waits for the handler is held up.
TEST_F(AppOpenAdsTest, UntrustedPlayersNeverCountAndTheMinimumStartsAdsOnItsLaunch) {
    Trusted(false);
    ASSERT_TRUE(StartUpAndWaitForStatus());
    config->maxAbsenceIntervalInSec = 100;
    config->minSessionsToActivate = 3;
    Engine::PlayerPrefs::SetInt("app_open_total_sessions", 1);
    MakeHandler();
    ASSERT_TRUE(ColdStartDecided());
    EXPECT_EQ(Engine::PlayerPrefs::GetInt("app_open_total_sessions"), 1)
        << "an untrusted launch is not counted";
    EXPECT_TRUE(NetworkAdsSdk::Loads().empty());
    EXPECT_EQ(reports, 1);
}

// With 1 session stored and a minimum of 3, this launch makes it 2 and loads nothing. The second
// handler makes it 3, which already suffices: the launch that reaches the minimum gets the ad.
TEST_F(AppOpenAdsTest, TheLaunchCountReachingTheMinimumStartsTheAds) {
    ASSERT_TRUE(StartUpAndWaitForStatus());
    config->maxAbsenceIntervalInSec = 100;
    config->minSessionsToActivate = 3;
    Engine::PlayerPrefs::SetInt("app_open_total_sessions", 1);
    MakeHandler();
    ASSERT_TRUE(ColdStartDecided());
    EXPECT_EQ(Engine::PlayerPrefs::GetInt("app_open_total_sessions"), 2);
    EXPECT_TRUE(NetworkAdsSdk::Loads().empty()) << "below the minimum nothing loads";

    // Empties the list of loads, so that the single entry expected below belongs to the second
    // launch.
    NetworkAdsSdk::Reset();
    MakeHandler();
    ASSERT_TRUE(ColdStartDecided());
    EXPECT_EQ(Engine::PlayerPrefs::GetInt("app_open_total_sessions"), 3);
    EXPECT_EQ(NetworkAdsSdk::Loads(), std::vector<std::string>{"app_open:app-open-unit"});
    ASSERT_TRUE(StepUntil([this] { return Shown(); }, 50));
    EXPECT_FALSE(ads->IsAdsAllowed(TessorinSDK::AdType::Interstitial))
        << "the ad on screen vetoes the others";
    Engine::Object::DestroyImmediate(handler->GetGameObject());
    // The object is gone, and MakeHandler would otherwise destroy it a second time through this
    // pointer.
    handler = nullptr;
    EXPECT_TRUE(ads->IsAdsAllowed(TessorinSDK::AdType::Interstitial)) << "a destroyed handler leaves no veto";
}

// The ad loads although the manager is not ready, so the missing ad cannot be blamed on loading.
// The flag must hold through 9.8 s of frames and drop at about 10 s, with an error in the log.
TEST_F(AppOpenAdsTest, AManagerNotReadyAtTenSecondsGivesNoAd) {
    ASSERT_TRUE(StartUpAndWaitForStatus());
    manager->initialisationStatus = TessorinSDK::Ads::InitialisationStatus::IN_PROGRESS;
    config->maxAbsenceIntervalInSec = 100;
    MakeHandler();
    const float start = Engine::Time::GameTime();
    ASSERT_TRUE(StepUntil([this] { return NetworkAdsSdk::LoadedAds().size() == 1; }, 20));
    EXPECT_FALSE(
        StepUntil([this] { return !config->IsWaitingColdStart(); }, static_cast<int>(9.8f / kFrame)));
    ASSERT_TRUE(ColdStartDecided(50));
    EXPECT_NEAR(Engine::Time::GameTime() - start, 10.0f, 0.1f);
    EXPECT_TRUE(logs.Contains(Engine::LogLevel::Error, "[AppOpenAdsController] [TryShowColdLaunchAds] "
                                                       "AdNetworksManager not initialised not showing ads"));
    EXPECT_FALSE(Shown());
}

// Held through 1.9 s of frames and released around the 2 s set here. Giving up still counts as a
// successful initialisation, so reports is 1.
TEST_F(AppOpenAdsTest, OfflineTheStartGivesUpAfterItsWaitAndLoadsNothing) {
    Externals::Reachability::SetReachable(false);
    ASSERT_TRUE(StartUpAndWaitForStatus());
    config->maxAbsenceIntervalInSec = 100;
    config->timeWaitStart = 2.0f;
    MakeHandler();
    EXPECT_FALSE(
        StepUntil([this] { return !config->IsWaitingColdStart(); }, static_cast<int>(1.9f / kFrame)));
    ASSERT_TRUE(ColdStartDecided(20));
    EXPECT_EQ(reports, 1);
    EXPECT_TRUE(NetworkAdsSdk::Loads().empty());
    Externals::Reachability::SetReachable(true);
    // The condition is never true, so this simply runs 50 frames in which a retry could show
    // itself.
    StepUntil([] { return false; }, 50);
    EXPECT_TRUE(NetworkAdsSdk::Loads().empty()) << "no retry in this run";
}

// The first scene waits on this flag: a status that never comes must not hold it for ever.
TEST_F(AppOpenAdsTest, NoStatusReleasesTheFirstSceneAtItsBoundAndALateStatusStillActivates) {
    config->maxAbsenceIntervalInSec = 100;
    config->statusWaitLimitInSec = 4.0f;
    // The client has not been started yet, so no status can arrive before the limit of 4 s.
    MakeHandler();
    EXPECT_FALSE(
        StepUntil([this] { return !config->IsWaitingColdStart(); }, static_cast<int>(3.9f / kFrame)));
    ASSERT_TRUE(ColdStartDecided(20)) << "released at the bound";
    EXPECT_EQ(reports, 1);
    EXPECT_TRUE(logs.Contains(Engine::LogLevel::Error, "[AppOpenAdsController] No status within 4 s"));

    // The status comes after the release. The handler must then count the session and load an ad,
    // but not show it or report again.
    ASSERT_TRUE(StartUpAndWaitForStatus());
    ASSERT_TRUE(StepUntil([] { return NetworkAdsSdk::LoadedAds().size() == 1; }, 50));
    StepUntil([] { return false; }, 100);
    EXPECT_FALSE(Shown()) << "the launch is past: no cold-launch ad in the middle of play";
    EXPECT_EQ(reports, 1) << "reported once";
    EXPECT_EQ(Engine::PlayerPrefs::GetInt("app_open_total_sessions"), 1);
}

// Returns from the background, each after this many seconds away; the ad shows at the first
// return that both reaches the count and passes the cooldown.
TEST_F(AppOpenAdsTest, SoftLaunchShowsAtTheCountedReturnThatPassesTheCooldown) {
    ASSERT_TRUE(StartUpAndWaitForStatus());
    config->isColdLaunchEnabled = false;
    config->softLaunchCooldownInSec = 5;
    struct Case {
        const char* name;
        int minWakeUps;
        std::vector<int> away;
        int shownAt; // index of the return, -1: never
    };
    // With a cooldown of 5 s and a minimum of 2, absences of 10, 1 and 10 s run like this: the
    // first return counts 1, the second reaches 2 but was too short, the third shows, which is
    // index 2. A short return is thus counted but cannot show.
    const Case cases[] = {
        {"0 never shows", 0, {10, 10, 10}, -1},
        {"2: the second return", 2, {10, 10, 10}, 1},
        {"2: the second fails the cooldown, the third shows", 2, {10, 1, 10}, 2},
        {"1: a short first return counts but does not show", 1, {1, 10}, 1},
    };
    for (const auto& c : cases) {
        NetworkAdsSdk::Reset();
        config->minAmountOfWakeUpsToActivate = c.minWakeUps;
        MakeHandler();
        ASSERT_TRUE(ColdStartDecided()) << c.name;
        // Waits for a loaded ad, so that a return without a show is due to the count or the
        // cooldown and not to an empty slot.
        ASSERT_TRUE(StepUntil([this] { return handler->IsReady(); }, 20)) << c.name;
        int shownAt = -1;
        for (size_t i = 0; i < c.away.size() && shownAt < 0; ++i) {
            handler->OnApplicationStateChanged(false);
            // The time away passes on the wall clock between the two state changes, without any
            // frames, as frames would not run in the background.
            clock->Advance(std::chrono::seconds(c.away[i]));
            handler->OnApplicationStateChanged(true);
            if (handler->IsShowing()) shownAt = static_cast<int>(i);
        }
        EXPECT_EQ(shownAt, c.shownAt) << c.name;
        if (shownAt >= 0) {
            // Showing starts the count anew, so the next ad needs the full number of returns
            // again.
            EXPECT_EQ(handler->wakeUpsPerformed, 0) << c.name;
            ASSERT_TRUE(StepUntil([this] { return Shown(); }, 50)) << c.name;
            CloseAd();
        }
    }
}

TEST_F(AppOpenAdsTest, ReturnsDuringAnInterstitialAndAfterTheOwnAdAreNotCounted) {
    ASSERT_TRUE(StartUpAndWaitForStatus());
    config->isColdLaunchEnabled = false;
    config->minAmountOfWakeUpsToActivate = 1;
    MakeHandler();
    ASSERT_TRUE(StepUntil([this] { return handler->IsReady(); }, 50));

    // With an interstitial on screen, neither leaving nor returning may leave a trace. The
    // greatest time point stands for a cooldown that has not started.
    manager->interstitialShowing = true;
    handler->OnApplicationStateChanged(false);
    handler->OnApplicationStateChanged(true);
    EXPECT_EQ(handler->wakeUpsPerformed, 0);
    EXPECT_EQ(handler->cooldownStartTimeStamp, Engine::Clock::TimePoint::max()) << "no cooldown start either";
    EXPECT_FALSE(handler->IsShowing());

    // The same pair of changes now counts and shows, which proves that the interstitial alone held
    // it back.
    manager->interstitialShowing = false;
    handler->OnApplicationStateChanged(false);
    handler->OnApplicationStateChanged(true);
    ASSERT_TRUE(handler->IsShowing());
    // The ad's own full-screen activity sends the app to the background and back.
    handler->OnApplicationStateChanged(false);
    handler->OnApplicationStateChanged(true);
    EXPECT_FALSE(handler->IsShowing()) << "the return clears the flag";
    EXPECT_EQ(handler->wakeUpsPerformed, 0) << "and is not counted";
}

TEST_F(AppOpenAdsTest, ABlockedPlayerGetsNoAdAndTheAdStaysLoaded) {
    ASSERT_TRUE(StartUpAndWaitForStatus());
    // The detector must be in place before MakeHandler, which hands it to the new handler.
    fraud = Engine::ScriptableObject::CreateInstance<TessorinSDK::FraudDetector>();
    auto* blocked = Engine::GameObject::Create("Fraud")->AddComponent<BlockedFraud>();
    blocked->Ready();
    fraud->handler = blocked;
    config->maxAbsenceIntervalInSec = 100;
    MakeHandler();
    ASSERT_TRUE(ColdStartDecided());
    StepUntil([] { return false; }, 50);
    EXPECT_FALSE(Shown());
    EXPECT_FALSE(handler->IsShowing());
    // The refusal must not use up the ad: it is still the one loaded, it can be shown, and the
    // handler calls itself ready.
    ASSERT_EQ(NetworkAdsSdk::LoadedAds().size(), 1u);
    EXPECT_TRUE(NetworkAdsSdk::LoadedAds()[0]->CanShowAd());
    EXPECT_TRUE(handler->IsReady());
    // Only the clock moves, no frame runs, so the age has to be worked out when IsReady is asked.
    clock->Advance(4h + 1s);
    EXPECT_FALSE(handler->IsReady()) << "an ad older than 4 hours counts as gone";
}

TEST_F(AppOpenAdsTest, TheAdShowsOnlyOnceTheBannerHasHidden) {
    ASSERT_TRUE(StartUpAndWaitForStatus());
    manager->bannerUp = true;
    config->maxAbsenceIntervalInSec = 100;
    MakeHandler();
    // The showing flag rises while the banner is being cleared, before the ad is on screen. The
    // time taken next therefore starts the 0.3 s delay.
    ASSERT_TRUE(StepUntil([this] { return config->IsShowing(); }));
    EXPECT_EQ(manager->hides, 1);
    const float asked = Engine::Time::GameTime();
    ASSERT_TRUE(StepUntil([this] { return Shown(); }, 50));
    EXPECT_NEAR(Engine::Time::GameTime() - asked, 0.3f, 0.05f) << "0.3 s after the banner went";
    CloseAd();
}

// A banner that never hides would hold the first scene behind the app-open flag for ever.
TEST_F(AppOpenAdsTest, ABannerThatStaysUpGivesTheAdUpAtItsBound) {
    ASSERT_TRUE(StartUpAndWaitForStatus());
    manager->bannerUp = true;
    manager->bannerStaysUp = true;
    config->maxAbsenceIntervalInSec = 100;
    config->bannerHideWaitLimitInSec = 1.0f;
    MakeHandler();
    ASSERT_TRUE(StepUntil([this] { return config->IsShowing(); }));
    // The limit of 1 s plus some slack. Both the showing flag and the wait for the first scene
    // depend on giving up here.
    ASSERT_TRUE(StepUntil([this] { return !config->IsShowing(); }, static_cast<int>(1.2f / kFrame)));
    EXPECT_FALSE(Shown());
    EXPECT_TRUE(logs.Contains(Engine::LogLevel::Error, "[AppOpenAdsController] The banner did not hide"));
}

TEST_F(AppOpenAdsTest, AfterTheAdTheBannerIsTriedFourTimesOnItsSchedule) {
    ASSERT_TRUE(StartUpAndWaitForStatus());
    config->maxAbsenceIntervalInSec = 100;
    int closed = 0;
    // The event is static, so the subscription is made before the handler exists and needs no
    // instance.
    AppOpenAdsHandler::OnAdClosed() += [&closed] { ++closed; };
    MakeHandler();
    ASSERT_TRUE(StepUntil([this] { return Shown(); }));
    NetworkAdsSdk::CloseShownAppOpenAd();
    ASSERT_TRUE(StepUntil([this] { return !config->IsShowing(); }, 20));
    const float ended = Engine::Time::GameTime();
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(NetworkAdsSdk::Loads().size(), 2u) << "the next ad loads at once";
    // The manager's banner does not appear here, so every try is used. They come 0.5 s after the
    // end and then 1.5 s apart; a fifth would fall at 6.5 s, within these 8 s, and be caught by
    // the size check.
    StepUntil([] { return false; }, static_cast<int>(8.0f / kFrame));
    ASSERT_EQ(manager->bannerShows.size(), 4u);
    const float expected[] = {0.5f, 2.0f, 3.5f, 5.0f};
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(manager->bannerShows[i] - ended, expected[i], 0.06f) << i;
}

TEST_F(AppOpenAdsTest, TheBannerRetryEndsWhenTheBannerShows) {
    ASSERT_TRUE(StartUpAndWaitForStatus());
    // The first request succeeds, so the remaining tries of the schedule must be dropped.
    manager->bannerShowsWhenAsked = true;
    config->maxAbsenceIntervalInSec = 100;
    MakeHandler();
    ASSERT_TRUE(StepUntil([this] { return Shown(); }));
    CloseAd();
    StepUntil([] { return false; }, static_cast<int>(8.0f / kFrame));
    EXPECT_EQ(manager->bannerShows.size(), 1u);
}

std::string Sha1Sum(const std::string& text) {
    // The platform's check, done by the system's own tool: the ids here are plain letters and digits.
    const std::string command = "printf '%s' '" + text + "' | sha1sum";
    FILE* pipe = popen(command.c_str(), "r");
    // An empty result matches no token, so a tool that cannot be started fails the comparison
    // instead of passing it.
    if (!pipe) return "";
    char out[128] = {};
    const size_t n = fread(out, 1, sizeof out - 1, pipe);
    pclose(pipe);
    return std::string(out, n).substr(0, 40);
}

TEST_F(AppOpenAdsTest, ARevenueRecordWithoutAdSourceIsReportedWithAValidTokenAndNoSecretIsLogged) {
    ASSERT_TRUE(StartUpAndWaitForStatus());
    // The ad SDK answers from its own thread; the handler takes the work to the main thread.
    Externals::AdSdkCallbacks::SetDeliverOnWorkerThread(true);
    // An answer with a response id but no source name. The id becomes the event id of the report,
    // and the missing name must arrive as an empty text, not stop the report.
    NetworkAdsSdk::LoadAnswer noSource;
    noSource.responseId = "resp42";
    noSource.adSourceName = "";
    NetworkAdsSdk::CurrentScript().appOpenLoads = {noSource};
    NetworkAdsSdk::CurrentScript().appOpenShow.paid =
        Externals::NetworkAdValue{2500, "USD", Externals::NetworkAdPrecision::Estimated};
    config->maxAbsenceIntervalInSec = 100;
    MakeHandler();
    ASSERT_TRUE(StepUntil([this] {
        // Joined in each pass, so that the work of the SDK's threads has been handed over before
        // the next frame runs.
        Externals::AdSdkCallbacks::JoinWorkers();
        return !server.Identity().RevenuePosts().empty();
    }));
    const auto post = server.Identity().RevenuePosts().at(0);
    EXPECT_TRUE(post.tokenValid);
    EXPECT_EQ(post.eventId, "resp42");
    // The token is the SHA-1 sum of the response id followed directly by the secret, worked out
    // here by a separate tool so that the client's own code is not its only witness.
    EXPECT_EQ(post.token, Sha1Sum(std::string("resp42") + Sandbox::IdentityState::kDefaultRevenueSecret));
    const auto body = nlohmann::json::parse(post.body);
    EXPECT_EQ(body.at("network"), "");
    EXPECT_EQ(body.at("adUnitName"), "");
    // The amount travels as text, in the micro-units the ad SDK reported.
    EXPECT_EQ(body.at("amount"), "2500");
    EXPECT_EQ(body.at("adUnitFormat"), "app_open_ads");
    EXPECT_EQ(body.at("adPlacement"), "none");
    EXPECT_EQ(body.at("adUnitId"), "app-open-unit");
    EXPECT_EQ(body.at("userId"), client->UserId());
    // Fixes the number of fields, so that one added or lost is noticed even though not all are
    // compared.
    EXPECT_EQ(body.size(), 13u);
    EXPECT_EQ(analytics->custom,
              std::vector<std::string>{"ad_impression_custom|app-open-unit|app_open_ads|2500|Estimated||0"})
        << "the micro-units undivided";
    NetworkAdsSdk::CloseShownAppOpenAd();
    ASSERT_TRUE(StepUntil(
        [this] {
            Externals::AdSdkCallbacks::JoinWorkers();
            return !config->IsShowing();
        },
        50));
    // Runs after the close, so the messages of the whole life of the ad are searched. Both the
    // secret and the token made from it must be absent.
    for (const auto& entry : logs.Entries()) {
        EXPECT_EQ(entry.message.find(Sandbox::IdentityState::kDefaultRevenueSecret), std::string::npos)
            << entry.message;
        EXPECT_EQ(entry.message.find(post.token), std::string::npos) << entry.message;
    }
}

// The flag rises first and the failure comes afterwards. It has to drop the flag and load the next
// ad, which makes two loads; otherwise the handler would stay in the showing state with nothing on
// screen.
TEST_F(AppOpenAdsTest, AFailedShowEndsTheAdLikeAClose) {
    ASSERT_TRUE(StartUpAndWaitForStatus());
    NetworkAdsSdk::CurrentScript().appOpenShow.fails = true;
    config->maxAbsenceIntervalInSec = 100;
    MakeHandler();
    ASSERT_TRUE(StepUntil([this] { return config->IsShowing(); }));
    ASSERT_TRUE(StepUntil([this] { return !config->IsShowing(); }, 50));
    EXPECT_TRUE(logs.Contains(Engine::LogLevel::Error,
                              "[AppOpenAdsController] App open ad failed to open full screen content: "
                              "The ad could not be shown."));
    EXPECT_EQ(NetworkAdsSdk::Loads().size(), 2u);
}

TEST_F(AppOpenAdsTest, LoadFailuresAndAMissingUnitAreLogged) {
    ASSERT_TRUE(StartUpAndWaitForStatus());
    // Without the cold launch, the failed load is the only thing under test.
    config->isColdLaunchEnabled = false;
    NetworkAdsSdk::LoadAnswer fails;
    fails.fills = false;
    NetworkAdsSdk::CurrentScript().appOpenLoads = {fails};
    MakeHandler();
    ASSERT_TRUE(StepUntil([this] { return logs.Contains(Engine::LogLevel::Error, "No fill."); }, 50));
    EXPECT_TRUE(logs.Contains(Engine::LogLevel::Error, "[AppOpenAdsController] App open ad failed to load"));
    EXPECT_FALSE(handler->IsReady());
    // Changed on the shared configuration after the handler was made. The next load must read it
    // afresh and stop with an error.
    config->adUnitId = "";
    handler->LoadAppOpenAd();
    EXPECT_TRUE(logs.Contains(Engine::LogLevel::Error,
                              "[AppOpenAdsController] App open ad unit ID is missing. Cannot load."));
}

} // namespace
