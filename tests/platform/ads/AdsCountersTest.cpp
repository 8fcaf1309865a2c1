// The ad event counters on a wall clock that moves only when told: their stored keys, the
// short-time reset after a break in the background, the daily reset on the local calendar, the
// time of the last ad, and the stored ads switch.

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "Engine/Clock.h"
#include "Engine/Engine.h"
#include "Externals/MediationSdk.h"
#include "ads/AdsCounters.h"
#include "ads/AdsUtils.h"
#include "core/dispatch/EngineMainThreadDispatcher.h"

using namespace TessorinSDK::Ads;
using Engine::PlayerPrefs;
using TessorinSDK::AdUnitType;
using TessorinSDK::InterNames;
using namespace std::chrono_literals;

namespace {

// The members are set up before the constructor body runs, so the manual clock exists by the time
// it is installed. The application is a pointer because one test replaces it to stand for a new
// process.
class AdsCountersTest : public ::testing::Test {
protected:
    AdsCountersTest() {
        // The setting is global to the process, so the destructor turns it back on for the tests
        // that follow.
        Engine::Debug::SetStderrEnabled(false);
        app = std::make_unique<Engine::Application>();
        app->Start();
        // After the application: a new one starts from the system clock.
        Engine::Clock::SetCurrent(clock);
    }
    // The order mirrors the constructor backwards: the application goes while the manual clock is
    // still installed, and then the clock is taken out so that no later test reads it.
    ~AdsCountersTest() override {
        app.reset();
        Engine::Clock::SetCurrent(nullptr);
        Engine::Debug::SetStderrEnabled(true);
    }
    // 2026-01-01 00:00:00 UTC, day 1 of the year.
    std::shared_ptr<Engine::ManualClock> clock = std::make_shared<Engine::ManualClock>();
    std::unique_ptr<Engine::Application> app;
    Engine::LogCapture logs;
};

// Each case starts from empty preferences with fresh counters, raises one event and then looks at
// the whole list of keys, not just its own. An event that counts too much therefore fails as
// surely as one that counts too little.
TEST_F(AdsCountersTest, EachEventCountsItsKeysInEveryStoredForm) {
    struct Case {
        const char* name;
        std::function<void(AdsCounters&)> event;
        // The keys that must stand at 1 after the event. Those in the long list below that are
        // missing here must still be 0.
        std::vector<std::string> keys;
        bool movesLastAd;
    };
    const std::vector<Case> cases = {
        {"banner click",
         [](AdsCounters& c) { c.OnBannerClicked("b1"); },
         {"c__b1_click", "c__banner_click"},
         false},
        {"banner revenue",
         [](AdsCounters& c) { c.OnBannerRevenuePaid("b1"); },
         {"c__b1_paid", "c__banner_paid"},
         false},
        {"interstitial displayed",
         [](AdsCounters& c) {
             // The name set here picks the "c__ad_EARLY_show" key, while the placement passed to
             // the event gives "c__earlyInter_show". The next case sets no name and lands on
             // OTHER.
             c.SetLastInterData(InterNames::EARLY);
             c.OnInterstitialDisplayed("i1", "earlyInter");
         },
         {"c__i1_show", "c__inter_show", "c__ad_EARLY_show", "c__earlyInter_show"},
         true},
        {"interstitial displayed, blank placement",
         [](AdsCounters& c) { c.OnInterstitialDisplayed("i1", " \t"); },
         {"c__i1_show", "c__inter_show", "c__ad_OTHER_show"},
         true},
        {"interstitial clicked",
         [](AdsCounters& c) {
             c.SetLastInterData(InterNames::MIDGAME);
             c.OnInterstitialClicked("i1", "midInter");
         },
         {"c__i1_click", "c__inter_click", "c__ad_MIDGAME_click", "c__midInter_click"},
         false},
        {"interstitial hidden", [](AdsCounters& c) { c.OnInterstitialHidden("i1"); }, {}, true},
        {"rewarded displayed",
         [](AdsCounters& c) { c.OnRewardedDisplayed("r1"); },
         {"c__r1_show", "c__rewarded_show"},
         true},
        {"rewarded clicked",
         [](AdsCounters& c) { c.OnRewardedClicked("r1"); },
         {"c__r1_click", "c__rewarded_click"},
         false},
        {"rewarded hidden", [](AdsCounters& c) { c.OnRewardedHidden("r1"); }, {}, true},
        {"reward received", [](AdsCounters& c) { c.OnRewardedRewardReceived("r1"); }, {"c__r1_rew"}, true},
    };
    // The last two keys belong to no case. They guard the click of an interstitial: a MIDGAME
    // click must leave the OTHER and EARLY click keys alone.
    const std::vector<std::string> every = {
        "c__b1_click",        "c__banner_click", "c__b1_paid",        "c__banner_paid",
        "c__i1_show",         "c__inter_show",   "c__ad_EARLY_show",  "c__ad_OTHER_show",
        "c__earlyInter_show", "c__i1_click",     "c__inter_click",    "c__ad_MIDGAME_click",
        "c__midInter_click",  "c__r1_show",      "c__rewarded_show",  "c__r1_click",
        "c__rewarded_click",  "c__r1_rew",       "c__ad_OTHER_click", "c__ad_EARLY_click"};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Wiped before the counters are made, because new counters continue from what is stored
        // and would otherwise start from the previous case's values.
        PlayerPrefs::DeleteAll();
        AdsCounters counters;
        // The time of the last ad is shared by all AdsCounters objects and outlives them. Without
        // this, a display in one case would still be visible in the next.
        AdsCounters::SetTimeAdsDisplayed({});
        clock->Advance(1s);
        c.event(counters);
        for (const auto& key : every) {
            const bool counted = std::find(c.keys.begin(), c.keys.end(), key) != c.keys.end();
            EXPECT_EQ(PlayerPrefs::GetInt(key, 0), counted ? 1 : 0) << key;
            // The further forms are checked for counted keys alone. For "c__b1_click" they are
            // "c__b1_click_d" for the day's value, "c__b1_click_st" for the short-time value and
            // "c__b1_clickd_id" for the day number; the last has no underscore before its "d".
            if (!counted) continue;
            EXPECT_EQ(PlayerPrefs::GetInt(key + "_d", 0), 1) << key;
            EXPECT_EQ(PlayerPrefs::GetInt(key + "_st", 0), 1) << key;
            EXPECT_EQ(PlayerPrefs::GetInt(key + "d_id", 0), 1) << key << ": the day the counter was made";
            EXPECT_EQ(counters.GetByKey(key).ValueSession(), 1) << key;
        }
        // Works in both directions: after an event that must not move the time it is still the
        // 1970 value set above, which differs from the clock, so the comparison gives false.
        EXPECT_EQ(AdsCounters::TimeAdsDisplayed() == clock->UtcNow(), c.movesLastAd);
    }
}

// Two counter objects over the same preferences play two processes. The inner scope ends the first
// before the second is made, so whatever the second knows can come only from storage.
TEST_F(AdsCountersTest, StoredValuesContinueInALaterProcessAndTheSessionStartsAtZero) {
    {
        AdsCounters first;
        EXPECT_FALSE(first.IsAdsAlreadyShownInSession());
        first.OnRewardedDisplayed("r1");
        first.OnRewardedDisplayed("r1");
        EXPECT_TRUE(first.IsRewardedAlreadyShownInSession());
        EXPECT_FALSE(first.IsInterstitialAlreadyShownInSession());
        EXPECT_TRUE(first.IsAdsAlreadyShownInSession());
    }
    AdsCounters later;
    EXPECT_FALSE(later.IsAdsAlreadyShownInSession());
    // The reference is kept across the next event and then shows the new values, so an event must
    // update the existing counter in place and not replace it.
    AdsCounter& shows = later.Get("r1", AdsCounters::KEY_SHOW);
    EXPECT_EQ(shows.ValueSession(), 0);
    EXPECT_EQ(shows.ValueTotal(), 2);
    EXPECT_EQ(shows.ValueDaily(), 2);
    EXPECT_EQ(shows.ValueShortTime(), 2);
    later.OnRewardedDisplayed("r1");
    EXPECT_EQ(shows.ValueSession(), 1);
    // The two stored shows plus the one just counted, while the session value holds only the
    // latter.
    EXPECT_EQ(shows.ValueTotal(), 3);
    // Addresses are compared, not values: the lookup by name and the lookup by full key must lead
    // to one object, or the two would drift apart.
    EXPECT_EQ(&later.Get(InterNames::STANDARD, "show"), &later.GetByKey("c__ad_STANDARD_show"));
}

// The minutes are rounded half to even before they meet the limit of 3, so the real limit lies
// just above 150 s, not at 180 s. A break of 150 s is 2.5, becomes 2 and keeps the value; 151 s is
// 2.52, becomes 3 and resets it.
TEST_F(AdsCountersTest, ABreakOfThreeMinutesAfterRoundingResetsTheShortTimeValueOnResume) {
    struct Case {
        std::chrono::milliseconds background;
        int minutes;
        bool reset;
    };
    const Case cases[] = {
        {149s, 2, false},  // 2.48 minutes
        {150s, 2, false},  // 2.5 rounds to even
        {151s, 3, true},   // 2.52
        {180s, 3, true},   //
        {210s, 4, true},   // 3.5 rounds to even
        {-60s, -1, false}, // a session end in the future
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.background.count());
        PlayerPrefs::DeleteAll();
        // The check for the reset line searches all captured logs, so a line left by the 210 s
        // case would make the last case fail.
        logs.Clear();
        AdsCounters counters;
        AdsCounter& shows = counters.Get(AdsCounters::KEY_INTER_SHOW);
        shows.Add();
        // Stores the end of the session, from which the break is measured. The negative case then
        // moves the clock back a minute, which leaves this stored time in the future.
        AdsUtils::OnSessionEnd();
        clock->Advance(c.background);
        // The clock has already moved when the pause arrives. If the pause were the start of the
        // break, the break would be zero and no case would reset.
        counters.OnPause(true);
        EXPECT_EQ(shows.ValueShortTime(), 1) << "going to the background resets nothing";
        counters.OnPause(false);
        EXPECT_EQ(shows.ValueShortTime(), c.reset ? 0 : 1);
        EXPECT_EQ(shows.ValueTotal(), 1);
        EXPECT_EQ(shows.ValueDaily(), 1);
        // The preference is checked beside the live counter because the next process starts from
        // the stored value.
        EXPECT_EQ(PlayerPrefs::GetInt("c__inter_show_st"), c.reset ? 0 : 1) << "stored too";
        EXPECT_TRUE(
            logs.Contains("AdCounter: Check short time counter c__inter_show reset: minForReset:3 minNow:" +
                          std::to_string(c.minutes) + " isReset:" + (c.reset ? "True" : "False")));
        EXPECT_EQ(logs.Contains("AdCounter: RESET short time counter"), c.reset);
    }
}

// No pause or resume happens here: the stale value has to be dropped when the new process makes or
// looks up its counter. Ten minutes is well over the limit of 3, and the total must survive.
TEST_F(AdsCountersTest, AShortTimeValueStoredBeforeALongBreakStartsAtZeroInTheNextProcess) {
    {
        AdsCounters first;
        first.Get("u", "show").Add();
        AdsUtils::OnSessionEnd();
    }
    clock->Advance(10min);
    AdsCounters later;
    EXPECT_EQ(later.Get("u", "show").ValueShortTime(), 0);
    EXPECT_EQ(later.Get("u", "show").ValueTotal(), 1);
}

TEST_F(AdsCountersTest, TheDailyValueRestartsOnANewLocalDay) {
    // 22:30 UTC on the last day of 2025, with local time two hours ahead: day 1 on the local calendar.
    clock->Set(Engine::Clock::TimePoint{std::chrono::seconds{1767225600}} - 90min);
    clock->SetUtcOffset(120min);
    ASSERT_EQ(AdsCounter::LocalDayOfYear(), 1);
    ASSERT_EQ(AdsCounter::LocalHour(), 0);
    AdsCounters counters;
    AdsCounter& clicks = counters.Get(AdsCounters::KEY_INTER_CLICK);
    clicks.Add();
    clicks.Add();
    AdsUtils::OnSessionEnd();

    // From 00:30 to 23:30 on the same local day. The UTC date has changed meanwhile, at 02:00
    // local time, and must not cause a reset.
    clock->Advance(23h);
    counters.OnPause(false);
    EXPECT_EQ(clicks.ValueDaily(), 2) << "still the same local day";
    EXPECT_FALSE(logs.Contains("Reset daily ads counters!"));

    // Now 00:30 on local day 2, so the resume has to reset the daily value and leave the total.
    clock->Advance(1h);
    counters.OnPause(false);
    EXPECT_EQ(clicks.ValueDaily(), 0);
    EXPECT_EQ(clicks.ValueTotal(), 2);
    EXPECT_EQ(PlayerPrefs::GetInt("c__inter_click_d"), 0);
    // The day number is stored along with the zero. Were it left at 1, the next check on day 2
    // would see another day again and wipe clicks counted since.
    EXPECT_EQ(PlayerPrefs::GetInt("c__inter_clickd_id"), 2);
    EXPECT_TRUE(logs.Contains("AdCounter: Reset daily ads counters!"));

    // A counter made on a later day than it last reset restarts at once.
    clicks.Add();
    // Moves to local day 3 without a resume. The daily value of 1 just stored must already read 0
    // in the new counters, while the total goes from 2 to 3.
    clock->Advance(24h);
    AdsCounters later;
    EXPECT_EQ(later.Get(AdsCounters::KEY_INTER_CLICK).ValueDaily(), 0);
    EXPECT_EQ(later.Get(AdsCounters::KEY_INTER_CLICK).ValueTotal(), 3);
}

// A reset needs a different day, not a later one: going from 5 to 4 also counts, as the day of the
// year does at New Year. The hour must have reached the reset hour too, where 29 acts as 5, and
// the negative values here let hour 0 pass.
TEST_F(AdsCountersTest, TheDailyTestNeedsAnotherDayAndTheResetHour) {
    struct Case {
        int daySet, dayNow, hourReset, hourNow;
        bool reset;
    };
    const Case cases[] = {
        {5, 5, -1, 12, false}, {5, 6, -1, 0, true},  {5, 4, -1, 0, true}, {5, 6, 5, 4, false},
        {5, 6, 5, 5, true},    {5, 6, 29, 4, false}, {5, 6, 29, 5, true}, {5, 6, -7, 0, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AdsCounter::CheckResetCounters(c.daySet, c.dayNow, c.hourReset, c.hourNow), c.reset)
            << c.daySet << " " << c.dayNow << " " << c.hourReset << " " << c.hourNow;
}

// Halves go to the even second, so 150.5 gives 150 and 151.5 gives 152. A stored time ahead of the
// clock gives a negative number.
TEST_F(AdsCountersTest, SecondsSinceTheSessionEndRoundHalfToEvenAndUnreadableTextsCountAsNow) {
    struct Case {
        const char* stored; // nullptr: nothing stored
        std::chrono::milliseconds after;
        int seconds;
    };
    // The clock stands at 2026-01-01 00:00:00 UTC when the text is stored.
    const Case cases[] = {
        {"20260101000000", 150500ms, 150},
        {"20260101000000", 151500ms, 152},
        {"20251231235900", 0ms, 60},
        {"20260101000100", 0ms, -60},
        {"2025-12-31T23:58:00Z", 0ms, 120},
        {"20261301000000", 5s, 0},
        {"not a time", 5s, 0},
        {nullptr, 5s, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored ? c.stored : "(none)");
        // Set again for each case, because the advance of the case before has moved the clock.
        clock->Set(Engine::Clock::TimePoint{std::chrono::seconds{1767225600}});
        PlayerPrefs::DeleteAll();
        if (c.stored) PlayerPrefs::SetString(AdsUtils::KEY_SESSION_END_TIME, c.stored);
        clock->Advance(c.after);
        EXPECT_EQ(AdsUtils::SecondsSinceLastSessionEnd(), c.seconds);
    }
    // One and a half seconds past midnight: the stored text drops the fraction and ends in 01.
    // From 2017 to 2026 there are 3287 days, which is 283996800 s, plus the one whole second.
    clock->Set(Engine::Clock::TimePoint{std::chrono::seconds{1767225600}} + 1500ms);
    AdsUtils::OnSessionEnd();
    EXPECT_EQ(PlayerPrefs::GetString(AdsUtils::KEY_SESSION_END_TIME), "20260101000001");
    EXPECT_EQ(AdsUtils::CurrentTime(), 283996801) << "whole seconds since 2017-01-01";
}

TEST_F(AdsCountersTest, TheLastAdStartsAtTheAppsStartAndMovesOnlyOnDisplayHideAndReward) {
    EXPECT_EQ(AdsCounters::TimeAdsDisplayed(), Engine::Clock::TimePoint{}) << "1970 until Init";
    app->Step(5.0f);
    AdsCounters counters;
    // Init puts the last ad at the start of the application, not at the moment of the call, so the
    // seconds since it match the time since startup.
    counters.Init();
    EXPECT_NEAR(AdsCounters::SecondsSinceLastAdsDisplayed(), Engine::Time::RealtimeSinceStartup(), 1e-3);
    clock->Advance(40s);
    const float sinceStart = AdsCounters::SecondsSinceLastAdsDisplayed();
    // A second object calls Init 40 s later on the clock. The shared time must stay where it was,
    // or the wait since the last ad would jump.
    AdsCounters().Init();
    EXPECT_EQ(AdsCounters::SecondsSinceLastAdsDisplayed(), sinceStart) << "once per process";

    counters.OnRewardedClicked("r1");
    EXPECT_EQ(AdsCounters::SecondsSinceLastAdsDisplayed(), sinceStart) << "a click is no display";
    counters.OnRewardedRewardReceived("r1");
    EXPECT_EQ(AdsCounters::SecondsSinceLastAdsDisplayed(), 0.0f);
    clock->Advance(7s);
    EXPECT_EQ(AdsCounters::SecondsSinceLastAdsDisplayed(), 7.0f);
    // A counter also keeps the time of its own last event. The reward set both times at once, so
    // both give 7 s.
    EXPECT_EQ(counters.Get("r1", AdsCounters::KEY_REWARD).SecondsSinceLastEvent(), 7.0f);
}

TEST_F(AdsCountersTest, EventsFromAnotherThreadAreCountedOnceOnTheMainThreadAndNotAfterDisposal) {
    TessorinSDK::EngineMainThreadDispatcher::EnsureInitialized();
    auto counters = std::make_unique<AdsCounters>();
    // The thread is joined before the check, so the event has been raised for certain, and a count
    // of 0 means that it waits for the main thread's frames.
    std::thread([&] { counters->OnInterstitialDisplayed("i1", "standardInter"); }).join();
    EXPECT_EQ(PlayerPrefs::GetInt("c__inter_show"), 0) << "not counted off the main thread";
    app->Step(0.02f);
    app->Step(0.02f);
    EXPECT_EQ(PlayerPrefs::GetInt("c__inter_show"), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("c__standardInter_show"), 1);

    // Queued for counters that are gone by the time it runs.
    std::thread([&] { counters->OnInterstitialDisplayed("i1", ""); }).join();
    // The event is still queued when its counters are destroyed. The next frame must neither touch
    // the dead object nor raise the stored count above 1.
    counters.reset();
    app->Step(0.02f);
    EXPECT_EQ(PlayerPrefs::GetInt("c__inter_show"), 1);

    AdsCounters disposed;
    disposed.Dispose();
    disposed.OnBannerClicked("b1");
    EXPECT_EQ(PlayerPrefs::GetInt("c__banner_click"), 0) << "no longer subscribed";
}

// The counters hear the mediation SDK stand-in itself: every full-screen and banner event of a
// session is counted once, interstitials also under the placement their ad info carries.
TEST_F(AdsCountersTest, TheMediationSdksEventsAreCountedWithThePlacementOfTheirAdInfo) {
    using Externals::MediationSdk;
    // Two frames give the events of the preceding SDK call time to reach the counters.
    auto frames = [this] {
        for (int i = 0; i < 2; ++i)
            app->Step(0.02f);
    };
    // Far longer than the few frames of 0.02 s stepped here, so the countdown cannot run out
    // during the test.
    MediationSdk::CurrentScript().show.countdownSeconds = 1000.0f;
    AdsCounters counters;
    counters.SetLastInterData(InterNames::EARLY);
    MediationSdk::InitializeSdk();
    MediationSdk::LoadInterstitial("I");
    MediationSdk::LoadRewardedAd("R");
    MediationSdk::CreateBanner("B", {});
    frames();
    // Loading ads and creating a banner must not count as showing an ad.
    EXPECT_FALSE(counters.IsAdsAlreadyShownInSession());

    MediationSdk::ShowInterstitial("I", "earlyInter");
    frames();
    MediationSdk::ClickShownAd();
    frames();
    // Puts 30 s between display and close. The comparison below can then hold only if hiding the
    // ad moves the time again.
    clock->Advance(30s);
    MediationSdk::CloseShownAd();
    frames();
    EXPECT_EQ(AdsCounters::TimeAdsDisplayed(), clock->UtcNow()) << "the close moves the last ad";

    MediationSdk::ShowRewardedAd("R");
    frames();
    MediationSdk::ClickShownAd();
    MediationSdk::GrantReward();
    MediationSdk::CloseShownAd();
    frames();
    MediationSdk::ClickBanner("B");
    MediationSdk::PayBanner("B");
    frames();

    // Exactly 1 is expected, so an event that arrived twice would show up here. The session value
    // is checked beside the stored one.
    for (const char* key : {"c__I_show", "c__inter_show", "c__ad_EARLY_show", "c__earlyInter_show",
                            "c__I_click", "c__inter_click", "c__ad_EARLY_click", "c__earlyInter_click",
                            "c__R_show", "c__rewarded_show", "c__R_click", "c__rewarded_click", "c__R_rew",
                            "c__B_click", "c__banner_click", "c__B_paid", "c__banner_paid"}) {
        EXPECT_EQ(PlayerPrefs::GetInt(key), 1) << key;
        EXPECT_EQ(counters.GetByKey(key).ValueSession(), 1) << key;
    }
    EXPECT_TRUE(counters.IsInterstitialAlreadyShownInSession());
    EXPECT_TRUE(counters.IsRewardedAlreadyShownInSession());

    // Disposed: the SDK's later events count nothing.
    counters.Dispose();
    MediationSdk::ClickBanner("B");
    frames();
    EXPECT_EQ(PlayerPrefs::GetInt("c__banner_click"), 1);
}

// The number in the text is the value of the type, so the list fixes both the order of the events
// and what the general one carries. For none, even the general event stays silent.
TEST_F(AdsCountersTest, ShowingStartRaisesTheGeneralEventThenTheTypesOwn) {
    std::vector<std::string> raised;
    AdsCounters::OnStartShowing() +=
        [&](AdUnitType type) { raised.push_back("any " + std::to_string(int(type))); };
    AdsCounters::OnStartShowingBanner() += [&] { raised.push_back("banner"); };
    AdsCounters::OnStartShowingInter() += [&] { raised.push_back("inter"); };
    AdsCounters::OnStartShowingRewarded() += [&] { raised.push_back("rewarded"); };
    AdsCounters::CallOnShowingStart(AdUnitType::none);
    EXPECT_TRUE(raised.empty());
    AdsCounters::CallOnShowingStart(AdUnitType::banner);
    AdsCounters::CallOnShowingStart(AdUnitType::interstitial);
    AdsCounters::CallOnShowingStart(AdUnitType::rewarded_video);
    EXPECT_EQ(raised, (std::vector<std::string>{"any 1", "banner", "any 2", "inter", "any 3", "rewarded"}));
}

// An absent value enables ads and stays absent, so reading must not write a default. A 2 or a -1
// disables ads and is replaced by 0.
TEST_F(AdsCountersTest, OnlyAStoredOneOrNoValueEnablesAdsAndOtherValuesAreRewrittenAsZero) {
    struct Case {
        std::optional<int> stored;
        bool enabled;
        std::optional<int> after;
    };
    const Case cases[] = {
        {std::nullopt, true, std::nullopt}, {1, true, 1}, {0, false, 0}, {2, false, 0}, {-1, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored ? std::to_string(*c.stored) : "(absent)");
        app.reset(); // a new process: an empty cache
        app = std::make_unique<Engine::Application>();
        app->Start();
        Engine::Clock::SetCurrent(clock);
        // Has to precede the first call of AdsEnabled, which reads the preference once and keeps
        // the answer.
        if (c.stored) PlayerPrefs::SetInt(AdsUtils::adsEnabledPlayerPrefString, *c.stored);
        EXPECT_EQ(AdsUtils::AdsEnabled(), c.enabled);
        EXPECT_EQ(PlayerPrefs::HasKey(AdsUtils::adsEnabledPlayerPrefString), c.after.has_value());
        // The default of -99 stands for an absent key, since no case stores it.
        EXPECT_EQ(PlayerPrefs::GetInt(AdsUtils::adsEnabledPlayerPrefString, -99), c.after.value_or(-99));
        // Stores the opposite of the answer just given. The same answer from the next call proves
        // that it comes from memory and not from the preference.
        PlayerPrefs::SetInt(AdsUtils::adsEnabledPlayerPrefString, c.enabled ? 0 : 1);
        EXPECT_EQ(AdsUtils::AdsEnabled(), c.enabled) << "read once per process";
    }
    AdsUtils::SetAdsEnabled(true);
    EXPECT_EQ(PlayerPrefs::GetInt(AdsUtils::adsEnabledPlayerPrefString), 1);
}

} // namespace
