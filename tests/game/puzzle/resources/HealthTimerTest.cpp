// The lives refill on a moved wall clock: the first run, the real-time countdown, catching up on
// time away, the stored dates (old and new forms, time-zone changes), the countdown texts and the
// unlimited lives.
#include "puzzle/resources/HealthTimer.h"

#include <chrono>
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Engine/Clock.h"
#include "Engine/Engine.h"
#include "Engine/UI/UI.h"
#include "flow/state/GameUtils.h"
#include "kit/core/LocalizationSource.h"
#include "kit/localization/KitLocalizationSource.h"
#include "kit/localization/LanguageController.h"
#include "puzzle/resources/HealthTimerView.h"
#include "puzzle/resources/ResourceHandler.h"

using namespace Gameplay;
using namespace std::chrono_literals;

namespace {

// Exact in binary: four frames make one second of real time.
constexpr float kFrame = 0.25f;

// Runs each test against a fresh application on a hand-moved wall clock. Two kinds of time are
// kept apart: Step runs frames of 0.25 s and leaves the wall clock where it is, while
// clock->Advance moves the wall clock and runs no frame. Frames therefore drive a countdown on
// screen, and Advance stands for time spent away, which the timer notices when it starts or when
// the app resumes.
class HealthTimerTest : public ::testing::Test {
protected:
    HealthTimerTest() {
        Engine::Debug::SetStderrEnabled(false);
        Engine::ApplicationOptions options;
        options.clock = clock;
        app = std::make_unique<Engine::Application>(options);
        app->Start();
        // Subscribed before a timer exists, so values raised while a timer starts are recorded
        // too.
        HealthTimer::OnHealthTimerChanged += [this](float seconds) { raised.push_back(seconds); };
    }
    ~HealthTimerTest() override {
        // The app goes first, while the recorded vector that the handler writes to is still alive;
        // members are destroyed only after this body has run.
        app.reset();
        Utils::LocalizationSource::Current.reset();
        Engine::Debug::SetStderrEnabled(true);
    }

    // The component is added to an inactive object so that its config is set before activation
    // brings it to life. The single frame lets start-up finish and costs the countdown nothing the
    // tests can see: 12 s stored with no time away still reads 12 afterwards.
    HealthTimer* MakeTimer() {
        auto* object = Engine::GameObject::Create("HealthTimer");
        object->SetActive(false);
        auto* timer = object->AddComponent<HealthTimer>();
        timer->_healthConfig = Engine::ScriptableObject::CreateInstance<HealthConfig>();
        object->SetActive(true);
        Step(1);
        return timer;
    }
    // Same order as in MakeTimer: the text must be assigned before the view becomes active. No
    // frame follows, because the view is expected to show the current state as soon as it is
    // active.
    HealthTimerView* MakeView() {
        auto* object = Engine::UI::CreateUIObject("HealthTimerText");
        object->SetActive(false);
        auto* view = object->AddComponent<HealthTimerView>();
        view->_timerText = object->AddComponent<Engine::UI::Text>();
        object->SetActive(true);
        return view;
    }
    // A refill already under way when the timer starts: `count` lives, `left` seconds to the next.
    void StoreRefill(int count, float left) {
        // Call this before MakeTimer and on a fresh app. The stored "HealthTimer" key tells the
        // timer that this is not a first run, which would fill the lives to 5. The exit time is
        // the present moment, so a later clock->Advance is exactly the time away. Lives are added
        // to what the store holds, so `count` is the total only when it holds 0.
        Engine::PlayerPrefs::SetFloat("HealthTimer", left);
        Engine::PlayerPrefs::SetString("LastExitTime", HealthDates::Format(clock->UtcNow()));
        ResourceHandler::AddResource(ResourceType::Health, count);
    }
    void Step(int frames) {
        for (int i = 0; i < frames; ++i)
            app->Step(kFrame);
    }
    // Rounds down to whole frames: 28.75 s is 115 frames, and a remainder below 0.25 s would be
    // dropped.
    void Seconds(float seconds) { Step(static_cast<int>(seconds / kFrame)); }
    static int Lives() { return ResourceHandler::GetResourceCount(ResourceType::Health).first; }
    // The result of the subtraction is dropped, so a test has to read Lives() to learn whether
    // anything was taken.
    static void Spend(int lives) { ResourceHandler::TrySubtractResource(ResourceType::Health, lives); }

    // Shared with the application and kept by the fixture, so a test can end the app, start
    // another and find the wall clock where it left it.
    std::shared_ptr<Engine::ManualClock> clock = std::make_shared<Engine::ManualClock>();
    std::unique_ptr<Engine::Application> app;
    std::vector<float> raised;
};

// Covers a store without the "HealthTimer" key: the lives go to the limit of 5 and the key is
// written as 0, meaning nothing is on its way. The comparison of `raised` at the end is exact, so
// it also shows that neither timer start raised a value while the lives were full.
TEST_F(HealthTimerTest, TheFirstRunFillsTheLivesOnceAndMarksTheTimer) {
    EXPECT_FALSE(Engine::PlayerPrefs::HasKey("HealthTimer"));
    HealthTimer* timer = MakeTimer();
    EXPECT_EQ(Lives(), 5);
    EXPECT_EQ(HealthTimer::MaxHealth(), 5);
    EXPECT_EQ(Engine::PlayerPrefs::GetFloat("HealthTimer", -1), 0.0f);
    EXPECT_EQ(HealthTimer::TimeForHealth(), 0.0f);
    EXPECT_EQ(MakeView()->_timerText->GetText(), "FULL");

    // A second timer gives way: its object goes, the first stays the one instance.
    MakeTimer();
    EXPECT_EQ(HealthTimer::Instance(), timer);
    EXPECT_EQ(Engine::GameObject::FindObjectsOfType<HealthTimer>().size(), 1u);
    EXPECT_EQ(Lives(), 5);
    Spend(1);
    EXPECT_EQ(raised, std::vector<float>{30}) << "one countdown, not one per timer";
}

TEST_F(HealthTimerTest, ASpentLifeCountsDownInRealTimeAndComesBackAfterThePeriod) {
    MakeTimer();
    HealthTimerView* view = MakeView();
    Spend(1);
    EXPECT_EQ(Lives(), 4);
    EXPECT_EQ(raised, std::vector<float>{30});
    EXPECT_EQ(view->_timerText->GetText(), "00:30");
    // The countdown follows real time: a stopped game does not stop it.
    Engine::Time::SetTimeScale(0);
    Seconds(1);
    EXPECT_EQ(raised, (std::vector<float>{30, 29}));
    EXPECT_EQ(view->_timerText->GetText(), "00:29");
    EXPECT_EQ(Engine::PlayerPrefs::GetFloat("HealthTimer", -1), 30.0f) << "stored when the countdown began";

    // With the second already run this makes 29.75 s, or 119 frames. The next single frame is the
    // 120th and completes the 30 s, so the two checks pin the refill to one frame.
    Seconds(28.75f);
    EXPECT_EQ(Lives(), 4) << "not before the period is up";
    Seconds(0.25f);
    EXPECT_EQ(Lives(), 5);
    ASSERT_GE(raised.size(), 31u);
    // One value is raised per second starting at 30, so entry i holds 30 - i and entry 30 is the
    // closing 0. The size check allows for further entries, as reaching the limit may raise 0 once
    // more.
    EXPECT_EQ(raised[30], 0.0f);
    EXPECT_EQ(raised.back(), 0.0f);
    EXPECT_EQ(HealthTimer::TimeForHealth(), 0.0f);
    EXPECT_EQ(view->_timerText->GetText(), "FULL");
    raised.clear();
    Seconds(5);
    EXPECT_TRUE(raised.empty()) << "nothing counts at the limit";
    app->SetPaused(true);
    app->SetPaused(false);
    EXPECT_EQ(HealthTimer::TimeForHealth(), 0.0f) << "a pause while full leaves nothing on its way";

    // A life spent while a countdown runs waits its turn: one after the other, each a full period.
    Spend(1);
    // Lives go from 5 to 4, then to 3 after 5 s. The first comes back 25 s later and the second a
    // full 30 s after that, so both are back 55 s after the first was spent.
    Seconds(5);
    Spend(1);
    EXPECT_EQ(HealthTimer::TimeForHealth(), 25.0f) << "the running countdown goes on";
    Seconds(25);
    EXPECT_EQ(Lives(), 4);
    EXPECT_EQ(HealthTimer::TimeForHealth(), 30.0f) << "the next countdown began at once";
    Seconds(30);
    EXPECT_EQ(Lives(), 5);
}

// The first life is due when the stored time left has passed, each further one 30 s later. With 12
// s left, lives fall due after 12, 42, 72 and 102 s; 100 s away gives three of them, 1 + 3 = 4,
// and leaves 2 s. From 2 lives the same three reach the limit, so nothing is left to count. A
// clock set back 10 s lengthens the wait to 12 + 10 = 22 s.
TEST_F(HealthTimerTest, TimeAwayCatchesUpOneLifePerPeriod) {
    struct Case {
        const char* name;
        int lives;
        float left;
        std::chrono::seconds away;
        int expectLives;
        float expectLeft;
        // What the countdown on screen last heard.
        float expectShown;
    };
    const Case cases[] = {
        {"100 s away, 1 of 5, 12 s left", 1, 12, 100s, 4, 2, 2},
        {"100 s away, 2 of 5 fills up", 2, 12, 100s, 5, 0, 0},
        {"10 min away, 1 of 5", 1, 12, 600s, 5, 0, 0},
        {"5 s away, not yet", 1, 12, 5s, 1, 7, 7},
        // Nothing left to count: the countdown is a full period, not a life at once; the screen
        // hears the 0 it started from, and 29 at the next second.
        {"away exactly the time left", 1, 12, 12s, 1, 30, 0},
        {"the clock set back 10 s", 1, 12, -10s, 1, 22, 22},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The old app has to end before the next is built. Assigning over it directly would
        // construct the new one while the old one still existed.
        app.reset();
        app = std::make_unique<Engine::Application>(Engine::ApplicationOptions{.clock = clock});
        app->Start();
        // Cleared for each case, so the check that `raised` is not empty proves that this start
        // reported a value.
        raised.clear();
        HealthTimer::OnHealthTimerChanged += [this](float seconds) { raised.push_back(seconds); };
        StoreRefill(c.lives, c.left);
        clock->Advance(c.away);
        MakeTimer();
        EXPECT_EQ(Lives(), c.expectLives);
        EXPECT_FLOAT_EQ(HealthTimer::TimeForHealth(), c.expectLeft);
        ASSERT_FALSE(raised.empty());
        EXPECT_FLOAT_EQ(raised.back(), c.expectShown) << "the countdown on screen follows";
    }
}

// One life per period taken off the time away while anything is left, as the refill did a
// life at a time; the catch-up must come out the same for every sane store.
struct LoopOutcome {
    int lives;
    float left;
};
// The reference for the catch-up, kept simple enough to check by hand. With 1 life, 12 s left and
// 100 s away, `remaining` goes 88, 58, 28, -2: three lives are added and 2 s are left. A count
// already at or above the limit comes back unchanged with no countdown.
LoopOutcome OneLifeAtATime(int lives, float left, float away) {
    constexpr int kMax = 5;
    constexpr float kPeriod = 30;
    if (lives >= kMax) return {lives, 0};
    float remaining = away - left;
    while (remaining > 0 && lives < kMax) {
        ++lives;
        remaining -= kPeriod;
    }
    // The loop can also stop because the lives are full while `remaining` is still positive. That
    // surplus is no countdown, so it is dropped here; past this line `remaining` is 0 or negative
    // and its size is the time left.
    if (lives >= kMax) return {lives, 0};
    // A countdown of 0 becomes a full period.
    const float countdown = std::fabs(remaining);
    return {lives, countdown > 0 ? countdown : kPeriod};
}

// Runs all 264 combinations of 6 counts, 4 times left and 11 times away, each on its own app.
TEST_F(HealthTimerTest, TheCatchUpGivesWhatALifeAtATimeGave) {
    const int lives[] = {0, 1, 3, 4, 5, 6};
    const float lefts[] = {0.5f, 12, 29.75f, 30};
    // At, just before and just after the boundaries of 12 s left, several periods, the clock set back.
    const std::chrono::milliseconds aways[] = {0ms,     11500ms,  12000ms,  12250ms,  42000ms, 72000ms,
                                               72250ms, 100000ms, 130000ms, 600000ms, -10000ms};
    for (int count : lives) {
        for (float left : lefts) {
            for (auto away : aways) {
                // In a float as the refill reads the clock: 72 s comes out a little short.
                const float seconds =
                    std::chrono::duration<float>(std::chrono::system_clock::duration(away)).count();
                SCOPED_TRACE(std::to_string(count) + " lives, " + std::to_string(left) + " s left, " +
                             std::to_string(seconds) + " s away");
                app.reset();
                app = std::make_unique<Engine::Application>(Engine::ApplicationOptions{.clock = clock});
                app->Start();
                StoreRefill(count, left);
                clock->Advance(away);
                MakeTimer();
                // The reference gets the float seconds, not the exact duration. At 72 s away with
                // 12 s left, an exact value ends on 0 and gives a 30 s countdown, while a value
                // slightly short ends just below 0 and leaves almost nothing. Both sides must
                // round alike to agree.
                const LoopOutcome expected = OneLifeAtATime(count, left, seconds);
                EXPECT_EQ(Lives(), expected.lives);
                EXPECT_FLOAT_EQ(HealthTimer::TimeForHealth(), expected.left);
            }
        }
    }
}

TEST_F(HealthTimerTest, StoredLivesAndTimesOutOfRangeAreClampedAndCaughtUpAtOnce) {
    const float inf = std::numeric_limits<float>::infinity();
    // About 97 days.
    const float longest = 8388608.0f; // 2^23 s: a float still counts that down second by second
    struct Case {
        const char* name;
        int lives;
        float left;
        const char* lastExit; // nullptr: no time away
        std::chrono::seconds away;
        int expectLives;
        float expectLeft;
        bool warned;
    };
    // Counts below 0 start from 0 and then catch up: -7 with 12 s left and 42 s away gains one
    // life, and the remainder of exactly 0 becomes 30. Times left that are negative, infinite or
    // not a number count as a full period, so 10 s away leaves 20. Finite times that are too long
    // are cut to `longest`. Only damaged stored values warn; an exit date far in the past or
    // future does not.
    const Case cases[] = {
        // What the stored-preference fuzzing found: a refill of 889 million lives, one at a time.
        {"the fuzzing's finding", -889192457, -2.55e38f, nullptr, 0s, 0, 30, true},
        {"the most negative count", std::numeric_limits<int>::min(), 12, nullptr, 100s, 3, 2, true},
        {"a negative count catches up from 0", -7, 12, nullptr, 42s, 1, 30, true},
        {"above the limit stays", std::numeric_limits<int>::max(), 12, nullptr, 600s,
         std::numeric_limits<int>::max(), 0, false},
        {"not a number", 1, std::numeric_limits<float>::quiet_NaN(), nullptr, 10s, 1, 20, true},
        {"an endless countdown", 1, inf, nullptr, 10s, 1, 20, true},
        {"a countdown below 0", 1, -inf, nullptr, 10s, 1, 20, true},
        {"a countdown too long to end", 1, 1e30f, nullptr, 0s, 1, longest, true},
        {"a century away fills up at once", 0, 12, "1900-01-01T00:00:00.000Z", 0s, 5, 0, false},
        {"the clock set back a century", 1, 12, "2200-01-01T00:00:00.000Z", 0s, 1, longest, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        app.reset();
        app = std::make_unique<Engine::Application>(Engine::ApplicationOptions{.clock = clock});
        app->Start();
        // The very value: the store adds to what it holds.
        Engine::PlayerPrefs::SetInt("IntDataValue Health", c.lives);
        Engine::PlayerPrefs::SetFloat("HealthTimer", c.left);
        Engine::PlayerPrefs::SetString("LastExitTime", c.lastExit ? std::string(c.lastExit)
                                                                  : HealthDates::Format(clock->UtcNow()));
        clock->Advance(c.away);
        // Counts the changes to the lives. The most negative int needs two, because its distance
        // to 0 is 2^31 and the largest int is 2^31 - 1.
        int adds = 0;
        ResourceHandler::OnValueAdded += [&adds](ResourceType type, int, Engine::Vector3, bool) {
            // A refill that goes a life at a time is stopped here, so that the test ends.
            if (type == ResourceType::Health && ++adds > 10) ResourceHandler::SetInfinity(type, true, false);
        };
        // Capturing starts before the timer does, since the warnings come from its start-up. The
        // comparison with `warned` works both ways: cases with sound stored values must stay
        // silent.
        Engine::LogCapture logs;
        MakeTimer();
        EXPECT_EQ(Lives(), c.expectLives);
        EXPECT_FLOAT_EQ(HealthTimer::TimeForHealth(), c.expectLeft);
        // Two to bring the most negative count to 0, one for the lives due.
        EXPECT_LE(adds, 3) << "the catch-up is one change, not one per life";
        EXPECT_EQ(logs.Contains(Engine::LogLevel::Warning, "[HealthTimer]"), c.warned);
        if (c.expectLives < 5) {
            // Runs the countdown out plus one spare frame, for example 2.25 s for 2 s left, and
            // expects exactly one more life. The capped countdown of 97 days is not waited for.
            Seconds(c.expectLeft > 30 ? 0 : c.expectLeft + kFrame);
            if (c.expectLeft <= 30) {
                EXPECT_EQ(Lives(), c.expectLives + 1) << "the countdown ends";
            }
        }
    }
}

TEST_F(HealthTimerTest, ALastExitTimeInTheOlderLocalFormStillReads) {
    // Written before: the local wall time (here 90 minutes ahead) marked as universal.
    clock->SetUtcOffset(90min);
    StoreRefill(1, 12);
    // The clock starts at midnight UTC, so the local text reads 01:30:00. It has 20 characters
    // because it carries no milliseconds; the universal form has 24. Once the 90 minutes are taken
    // off, 100 s away with 12 s left gives three lives and leaves 2 s.
    const std::string old = Infrastructure::GameUtils::FormatUniversalSortable(clock->Now());
    ASSERT_EQ(old.size(), 20u);
    Engine::PlayerPrefs::SetString("LastExitTime", old);
    clock->Advance(100s);
    MakeTimer();
    EXPECT_EQ(Lives(), 4) << "100 s away, not 90 minutes and 100 s";
    EXPECT_FLOAT_EQ(HealthTimer::TimeForHealth(), 2);
    // Saved again in the universal form.
    EXPECT_EQ(Engine::PlayerPrefs::GetString("LastExitTime"), HealthDates::Format(clock->UtcNow()));
    EXPECT_EQ(HealthDates::Format(clock->UtcNow() + 1500ms), "2026-01-01T00:01:41.500Z");
}

// Pausing stores the exit time and resuming reads it back, with the offset changed in between.
// Measured in local time, 180 minutes forward would fill the lives, and 300 minutes back would
// stretch the countdown by hours. In universal time only the 10 s count, 25 - 10 = 15.
TEST_F(HealthTimerTest, ATimeZoneOrDaylightSavingChangeDoesNotShiftTheRefill) {
    const std::chrono::minutes offsets[] = {180min, -300min, 60min};
    for (auto offset : offsets) {
        SCOPED_TRACE(offset.count());
        app.reset();
        clock->SetUtcOffset(0min);
        app = std::make_unique<Engine::Application>(Engine::ApplicationOptions{.clock = clock});
        app->Start();
        HealthTimer* timer = MakeTimer();
        Spend(1);
        Seconds(5);
        ASSERT_FLOAT_EQ(HealthTimer::TimeForHealth(), 25);
        app->SetPaused(true);
        clock->SetUtcOffset(offset);
        clock->Advance(10s);
        app->SetPaused(false);
        EXPECT_EQ(Lives(), 4);
        EXPECT_FLOAT_EQ(HealthTimer::TimeForHealth(), 15) << "10 s away, whatever the local clock says";
        (void)timer;
    }
}

// The 100 s are ignored because their starting point cannot be read. The stored 12 s and the
// single life stay as they were, and the warning names the key.
TEST_F(HealthTimerTest, ADamagedLastExitTimeCountsAsNoTimeAway) {
    StoreRefill(1, 12);
    Engine::PlayerPrefs::SetString("LastExitTime", "yesterday");
    clock->Advance(100s);
    Engine::LogCapture logs;
    MakeTimer();
    EXPECT_EQ(Lives(), 1);
    EXPECT_FLOAT_EQ(HealthTimer::TimeForHealth(), 12);
    EXPECT_TRUE(logs.Contains(Engine::LogLevel::Warning, "LastExitTime"));
}

TEST_F(HealthTimerTest, DamagedStoredTimersStillEndTheirCountdowns) {
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* name;
        float left;
        bool unlimited;
        const char* lastExit = nullptr;
    };
    // From 1900 to the clock's 2026 is about 4 billion seconds, where neighbouring floats are 256
    // apart. Subtracting 30 rounds back to the same number, so a loop taking off one period at a
    // time would not end. Unlimited lives keep the count at 1, so reaching the limit would not
    // stop it either.
    const Case cases[] = {
        {"an endless countdown", inf, false},
        {"not a number", std::numeric_limits<float>::quiet_NaN(), false},
        // So long ago that taking a period off the time left changes nothing in a float.
        {"a catch-up without end while unlimited", 12, true, "1900-01-01T00:00:00.000Z"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        app.reset();
        app = std::make_unique<Engine::Application>(Engine::ApplicationOptions{.clock = clock});
        app->Start();
        StoreRefill(1, c.left);
        if (c.lastExit) Engine::PlayerPrefs::SetString("LastExitTime", c.lastExit);
        ResourceHandler::SetInfinity(ResourceType::Health, c.unlimited);
        clock->Advance(10s);
        MakeTimer();
        EXPECT_EQ(Lives(), 1);
        EXPECT_LE(HealthTimer::TimeForHealth(), 30.0f);
        if (!c.unlimited) {
            // Both damaged times become 30 s, less the 10 s away. The life due after 20 s arrives
            // within these 30 s, and the next would need 50.
            Seconds(30);
            EXPECT_EQ(Lives(), 2);
        }
    }
    // Unlimited lives stored for ever end at once.
    app.reset();
    app = std::make_unique<Engine::Application>(Engine::ApplicationOptions{.clock = clock});
    app->Start();
    StoreRefill(5, 0);
    // The flag and its remaining time are written straight to the store, as an earlier run would
    // have left them. An infinite time would not count down, so two frames must be enough to end
    // it.
    Engine::PlayerPrefs::SetInt("BoolDataValue InfinityHealthTemporary", 1);
    Engine::PlayerPrefs::SetFloat("TemporaryInfinityTimer", inf);
    ResourceHandler::SetInfinity(ResourceType::Health, true);
    MakeTimer();
    Step(2);
    EXPECT_FALSE(ResourceHandler::IsInfinity(ResourceType::Health));
}

TEST_F(HealthTimerTest, TheCountdownTextsAndTheTranslatedFull) {
    // Seconds are cut, not rounded: 59.5 gives 59. Hours are dropped and minutes wrap at 60, so
    // 3700 s, which is 1 h 1 min 40 s, shows as 01:40.
    const std::pair<float, const char*> spans[] = {
        {75, "01:15"}, {3700, "01:40"}, {12.4f, "00:12"}, {30, "00:30"}, {59.5f, "00:59"}, {0.4f, "00:00"},
    };
    for (const auto& [seconds, text] : spans)
        EXPECT_EQ(HealthTimerView::FormatCountdown(seconds), text) << seconds;

    MakeTimer();
    HealthTimerView* view = MakeView();
    const std::pair<float, const char*> shown[] = {{75, "01:15"}, {0, "FULL"}, {-0.6f, "FULL"}, {1, "00:01"}};
    for (const auto& [seconds, text] : shown) {
        // The view shows the value it is given, even though the lives are full here. 0 and below
        // read FULL, whereas FormatCountdown itself turns 0.4 into 00:00.
        view->RefreshTimer(seconds);
        EXPECT_EQ(view->_timerText->GetText(), text) << seconds;
    }

    // The shipped table's translation, shown again when the language changes.
    FelsorSDK::Localization::KitLocalizationSource::Install();
    view->RefreshTimer(0);
    EXPECT_EQ(view->_timerText->GetText(), "FULL");
    // No RefreshTimer call follows, so the view has to react to the language change by itself. The
    // second change happens with 75 s on show and must not replace the digits with the word for
    // full.
    FelsorSDK::Localization::LanguageController::ChangeLanguage(
        FelsorSDK::Localization::SystemLanguage::Russian);
    EXPECT_EQ(view->_timerText->GetText(), "ПОЛНО");
    view->RefreshTimer(75);
    FelsorSDK::Localization::LanguageController::ChangeLanguage(
        FelsorSDK::Localization::SystemLanguage::English);
    EXPECT_EQ(view->_timerText->GetText(), "01:15") << "a running countdown keeps its digits";

    ResourceHandler::SetInfinity(ResourceType::Health, true);
    view->RefreshTimer(75);
    EXPECT_EQ(view->_timerText->GetText(), "");
}

TEST_F(HealthTimerTest, PermanentUnlimitedLivesCountNothingDown) {
    HealthTimer* timer = MakeTimer();
    HealthTimerView* view = MakeView();
    timer->SetInfinityHealth(true);
    EXPECT_TRUE(ResourceHandler::IsInfinity(ResourceType::Health));
    EXPECT_EQ(Engine::PlayerPrefs::GetInt("BoolDataValue InfinityHealthForever"), 1);
    raised.clear();
    Spend(1);
    EXPECT_EQ(Lives(), 5);
    EXPECT_TRUE(raised.empty());
    view->RefreshTimer(HealthTimer::TimeForHealth());
    EXPECT_EQ(view->_timerText->GetText(), "");

    // Permanent unlimited lives win: a temporary grant on top sets neither its flag nor its time.
    timer->EnableTemporaryInfinityHealth(86400);
    EXPECT_FALSE(HealthTimer::TemporaryInfinityHealth().Value());
    EXPECT_EQ(HealthTimer::TemporaryInfinityTime(), 0.0f);

    timer->SetInfinityHealth(false);
    EXPECT_FALSE(ResourceHandler::IsInfinity(ResourceType::Health));
    Spend(1);
    // Compared against everything raised since the clear above, so switching unlimited lives on
    // and off with a full count raised nothing either.
    EXPECT_EQ(raised, std::vector<float>{30});
}

TEST_F(HealthTimerTest, TemporaryUnlimitedLivesLastTheirGameTimeThenTheRefillGoesOn) {
    HealthTimer* timer = MakeTimer();
    Spend(2);
    timer->EnableTemporaryInfinityHealth(60);
    EXPECT_TRUE(ResourceHandler::IsInfinity(ResourceType::Health));
    EXPECT_EQ(Engine::PlayerPrefs::GetInt("BoolDataValue InfinityHealthTemporary"), 1);
    EXPECT_FLOAT_EQ(HealthTimer::TemporaryInfinityTime(), 60);
    Spend(1);
    EXPECT_EQ(Lives(), 3) << "unlimited: spending takes nothing";

    // Game time: a stopped game keeps them on.
    Engine::Time::SetTimeScale(0);
    Seconds(90);
    EXPECT_TRUE(ResourceHandler::IsInfinity(ResourceType::Health));
    Engine::Time::SetTimeScale(1);
    Seconds(59);
    EXPECT_TRUE(ResourceHandler::IsInfinity(ResourceType::Health));
    // Brings the game time to 60.25 s, one frame past the grant.
    Seconds(1.25f);
    EXPECT_FALSE(ResourceHandler::IsInfinity(ResourceType::Health));
    EXPECT_FALSE(HealthTimer::TemporaryInfinityHealth().Value());
    EXPECT_NEAR(HealthTimer::TemporaryInfinityTime(), 0, 0.3f);

    // The lives still missing refill from here on.
    EXPECT_GT(HealthTimer::TimeForHealth(), 0.0f);
    // By now 150.25 s of real time have gone by under unlimited lives, enough for five refills.
    // Ending on 4, one more than the 3 left after spending, shows that none of that time was
    // credited.
    Seconds(30.25f);
    EXPECT_EQ(Lives(), 4);
}

TEST_F(HealthTimerTest, TemporaryUnlimitedLivesRunOutWhileAwayAndGiveWayToPermanentOnes) {
    HealthTimer* timer = MakeTimer();
    timer->EnableTemporaryInfinityHealth(60);
    app->SetPaused(true);
    // Time away does count against the grant, unlike time in a stopped game. 100 s exceeds the 60
    // s granted, and the frames after resuming let it end.
    clock->Advance(100s);
    app->SetPaused(false);
    Step(2);
    EXPECT_FALSE(ResourceHandler::IsInfinity(ResourceType::Health)) << "their 60 s went by away";

    // Made permanent while a temporary count runs: the count's end does not take them back.
    timer->EnableTemporaryInfinityHealth(10);
    timer->SetInfinityHealth(true);
    // Twice the temporary 10 s, so its end lies well inside this span.
    Seconds(20);
    EXPECT_TRUE(ResourceHandler::IsInfinity(ResourceType::Health));
    EXPECT_TRUE(HealthTimer::InfinityHealthForever().Value());
}

TEST_F(HealthTimerTest, TheLimitStopsTheCountdownAndAChangedLimitIsAppliedByUpdate) {
    HealthTimer* timer = MakeTimer();
    Spend(1);
    Seconds(3);
    // Returns the spent life from outside the refill. Being back at the limit must drop the 27 s
    // still to go, which is why the next spent life starts again at 30.
    ResourceHandler::AddResource(ResourceType::Health, 1);
    EXPECT_EQ(HealthTimer::TimeForHealth(), 0.0f);
    EXPECT_EQ(raised.back(), 0.0f);
    raised.clear();
    Seconds(3);
    EXPECT_TRUE(raised.empty()) << "the countdown stopped";
    Spend(1);
    EXPECT_EQ(raised, std::vector<float>{30}) << "a fresh period";

    HealthConfig::IncreaseMaxHealthNumber().SetValue(true);
    EXPECT_EQ(HealthTimer::MaxHealth(), 8);
    // The flag moves the limit from 5 to 8 at once, but the lives follow through this call. It
    // works in both directions: it fills 4 up to 8 here, and below it cuts 10 down to 5 once the
    // limit is back.
    timer->UpdateHealthMaxValue();
    EXPECT_EQ(Lives(), 8);
    EXPECT_EQ(HealthTimer::TimeForHealth(), 0.0f);
    HealthConfig::IncreaseMaxHealthNumber().SetValue(false);
    ResourceHandler::AddResource(ResourceType::Health, 2);
    EXPECT_EQ(Lives(), 10) << "the refill never takes lives away by itself";
    timer->UpdateHealthMaxValue();
    EXPECT_EQ(Lives(), 5);
}

} // namespace
