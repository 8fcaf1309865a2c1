/*
 * Covers the kit's small helpers: time texts and timers, a coroutine wait, scene and animator
 * actions, object switches, a loading bar, screen views, particles, a formula and enum parsing.
 * Cases that need frames build an Application and step it by hand. Time comes from a manual clock
 * where durations matter, and the fixture puts back the global clock and log output after each
 * test.
 */
#include <sstream>

#include <gtest/gtest.h>

#include "Engine/Animator.h"
#include "Engine/Application.h"
#include "Engine/Clock.h"
#include "Engine/Debug.h"
#include "Engine/GameObject.h"
#include "Engine/ParticleSystem.h"
#include "Engine/Scene.h"
#include "Engine/Time.h"
#include "Externals/SystemUrl.h"
#include "kit/core/EnumUtils.h"
#include "kit/core/KitActions.h"
#include "kit/core/KitMath.h"
#include "kit/core/SceneObjectUtils.h"
#include "kit/core/TimeSpans.h"
#include "kit/core/TimeUtils.h"
#include "kit/core/WaitCondition.h"

using Engine::GameObject;
using Engine::LogLevel;
using Engine::Ref;
using FelsorSDK::Time::TimeSpan;
using namespace std::chrono_literals;

namespace KitUtilityProbes {
// The gap between 1 and 4 is used below: the text "2" is a valid number that names no member.
enum class Mode { Off = 0, On = 1, Auto = 4 };
}

// Gives EnumUtils the names and values of Mode, since C++ cannot list the members of an enum by
// itself. A member left out here would not be found by name.
template <> struct FelsorSDK::Utils::EnumMembers<KitUtilityProbes::Mode> {
    using Mode = KitUtilityProbes::Mode;
    static constexpr std::pair<std::string_view, Mode> members[] = {
        {"Off", Mode::Off}, {"On", Mode::On}, {"Auto", Mode::Auto}};
};

namespace {

using KitUtilityProbes::Mode;

class KitUtilitiesTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Debug::SetStderrEnabled(false);
        Externals::SystemUrl::Reset();
    }
    // The clock is global, so a manual clock set by one test would otherwise freeze time for those
    // after it.
    void TearDown() override {
        Engine::Clock::SetCurrent(nullptr);
        Engine::Debug::SetStderrEnabled(true);
    }
    Engine::LogCapture logs;
};

TEST_F(KitUtilitiesTest, ClockTextsOfSpans) {
    using FelsorSDK::Utils::TimeUtils;
    // Hours do not wrap into days: 90061 is 25 * 3600 + 61, hence "25:01:01". A negative span
    // keeps the sign in each part that is not zero, so -61 becomes -1 minute and -1 second.
    const std::pair<int, const char*> hhmmss[] = {{90061, "25:01:01"},   {0, "00:00:00"},
                                                  {59, "00:00:59"},      {3600, "01:00:00"},
                                                  {360000, "100:00:00"}, {-61, "00:-01:-01"}};
    for (const auto& [seconds, text] : hhmmss)
        EXPECT_EQ(TimeUtils::FormatHHMMSS(seconds), text) << seconds;
    // The hours part appears from 3600 seconds on; 3599 still prints as "59:59".
    const std::pair<int, const char*> compact[] = {
        {59, "00:59"}, {3599, "59:59"}, {3600, "01:00:00"}, {90061, "25:01:01"}, {0, "00:00"}};
    for (const auto& [seconds, text] : compact)
        EXPECT_EQ(TimeUtils::FormatCompact(seconds), text) << seconds;
    // Parts of a second are dropped, not rounded.
    EXPECT_EQ(TimeUtils::FormatHHMMSS(TimeSpan(1s) + TimeSpan(999ms)), "00:00:01");
}

TEST_F(KitUtilitiesTest, SpansCompareAndTimersFollowTheEngineClock) {
    using FelsorSDK::Time::DurationComparer;
    EXPECT_EQ(DurationComparer::CompareDurations(TimeSpan(1s), TimeSpan(2s)), -1);
    EXPECT_EQ(DurationComparer::CompareDurations(TimeSpan(2s), TimeSpan(2s)), 0);
    EXPECT_EQ(DurationComparer::CompareDurations(TimeSpan(3s), TimeSpan(2s)), 1);

    auto clock = std::make_shared<Engine::ManualClock>();
    Engine::Clock::SetCurrent(clock);
    // The timer takes its start time on construction, so the clock has to be installed first.
    FelsorSDK::Time::ElapsedTimer timer;
    EXPECT_EQ(timer.startTime, clock->UtcNow());
    clock->Advance(90s);
    EXPECT_EQ(timer.GetElapsedTime(), TimeSpan(90s));
    // Start moves the start time to now. Without that, the next reading would be 95 seconds rather
    // than 5.
    timer.Start();
    clock->Advance(5s);
    EXPECT_EQ(timer.GetElapsedTime(), TimeSpan(5s));
}

TEST_F(KitUtilitiesTest, DurationsBetweenTimestampTexts) {
    using FelsorSDK::Time::TimeUtils;
    // Fixes the local offset at 60 minutes, so that the case with a written offset gives the same
    // span on every machine.
    auto clock = std::make_shared<Engine::ManualClock>(Engine::Clock::TimePoint{}, std::chrono::minutes(60));
    Engine::Clock::SetCurrent(clock);
    struct Case {
        const char* from;
        const char* to;
        TimeSpan span;
    };
    const Case cases[] = {
        {"2026-01-31T10:00:00", "2026-01-31T10:01:30", TimeSpan(90s)},
        {"2026-01-31", "2026-02-01", TimeSpan(24h)},
        {"2026-01-31 10:00:00.25", "2026-01-31 10:00:01", TimeSpan(750ms)},
        {"1/31/2026 10:00:00 PM", "2/1/2026 1:00 AM", TimeSpan(3h)},
        {"2026-01-31T10:00:00Z", "2026-01-31T10:00:00Z", TimeSpan(0)},
        // An offset makes local time (UTC+1 here): 10:00+02:00 is 09:00 local; "Z" stays as written.
        {"2026-01-31T10:00:00+02:00", "2026-01-31T10:00:00Z", TimeSpan(1h)},
        {"2026-01-31T10:00:00", "2026-01-31T09:00:00", -TimeSpan(1h)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.from) + " -> " + c.to);
        EXPECT_EQ(TimeUtils::GetDuration(c.from, c.to), c.span);
        auto safe = TimeUtils::GetDurationSafe(std::string(c.from), std::string(c.to));
        // The two calls differ on reversed order: GetDuration returns the negative span, while the
        // safe form returns nothing. Equal timestamps are not reversed and still give a zero span.
        if (c.span < TimeSpan(0)) {
            EXPECT_FALSE(safe);
        } else {
            ASSERT_TRUE(safe);
            EXPECT_EQ(*safe, c.span);
        }
    }
    EXPECT_THROW(TimeUtils::GetDuration("yesterday", "2026-01-31"), FelsorSDK::Time::FormatException);
    // Well formed but not a real date; the parser has to reject it rather than roll over into
    // March.
    EXPECT_THROW(TimeUtils::GetDuration("2026-02-30", "2026-03-01"), FelsorSDK::Time::FormatException);
}

TEST_F(KitUtilitiesTest, SafeDurationWritesItsLineOnlyForMissingTexts) {
    using FelsorSDK::Time::TimeUtils;
    const std::string line = "Error: One or both timestamps are null or empty.\n";
    struct Case {
        std::optional<std::string> from, to;
        bool writes;
    };
    // Missing or empty texts print the line; a reversed pair and an unreadable text also yield no
    // value, but silently.
    const Case cases[] = {
        {"", "2026-01-31", true},
        {std::nullopt, "2026-01-31", true},
        {"2026-01-31", std::nullopt, true},
        {"2026-02-01", "2026-01-31", false}, // first after second
        {"not a date", "2026-01-31", false},
    };
    for (const Case& c : cases) {
        testing::internal::CaptureStdout();
        EXPECT_FALSE(TimeUtils::GetDurationSafe(c.from, c.to));
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.writes ? line : "");
    }
    // The message goes to standard output and not through the engine log.
    EXPECT_TRUE(logs.Entries().empty());
}

class RoutineHost : public Engine::Behaviour {};

// A plain function, not a capturing lambda: the routine outlives the expression that starts it.
Engine::Routine WaitThenMark(FelsorSDK::Utils::CustomYieldInstructions::WaitCondition condition,
                             bool* resumed) {
    auto wait = condition.Wait();
    co_yield wait;
    *resumed = true;
}

TEST_F(KitUtilitiesTest, WaitConditionTestsEachFrameAndCompletesOnce) {
    using FelsorSDK::Utils::CustomYieldInstructions::WaitCondition;
    Engine::Application app;
    app.Start();
    int tests = 0, completions = 0;
    bool ready = false, resumed = false;
    auto* host = GameObject::Create("Host")->AddComponent<RoutineHost>();
    host->StartCoroutine(WaitThenMark(WaitCondition(
                                          [&] {
                                              ++tests;
                                              return ready;
                                          },
                                          [&] { ++completions; }),
                                      &resumed));
    app.RunFrames(3, 0.02f);
    EXPECT_FALSE(resumed);
    // A lower bound, because the predicate may also be tested when the coroutine starts; what
    // matters is at least one test per frame.
    EXPECT_GE(tests, 3);
    ready = true;
    app.Step(0.02f);
    EXPECT_TRUE(resumed);
    EXPECT_EQ(completions, 1);
    // Further frames show that the completion callback does not run again after the wait has
    // ended.
    app.RunFrames(2, 0.02f);
    EXPECT_EQ(completions, 1);

    // Without a predicate the wait ends rather than holding the routine for ever.
    EXPECT_FALSE(WaitCondition(nullptr).KeepWaiting());
    EXPECT_TRUE(WaitCondition([] { return false; }).KeepWaiting());
}

TEST_F(KitUtilitiesTest, ActionsLoadScenesOpenLinksAndDriveAnimators) {
    Engine::Application app;
    Engine::SceneManager::SetBuildList({{"A", [](Engine::Scene) {}}, {"B", [](Engine::Scene) {}}});
    app.Start();
    auto* object = GameObject::Create("Actions");
    auto* animator = object->AddComponent<Engine::Animator>();
    animator->AddParameter("open", Engine::AnimatorParameterType::Bool);
    animator->AddParameter("pulse", Engine::AnimatorParameterType::Trigger);
    auto* setBool = object->AddComponent<FelsorSDK::Actions::ActionSetAnimatorBoolParam>();
    setBool->animator = animator;
    setBool->variableName = "open";
    setBool->SetValue(true);
    EXPECT_TRUE(animator->GetBool("open"));
    auto* trigger = object->AddComponent<FelsorSDK::Actions::ActionSetAnimatorTrigger>();
    trigger->animator = animator;
    trigger->SetTrigger("pulse");
    EXPECT_TRUE(animator->IsTriggerSet("pulse"));
    // Without an animator the call fails to its caller as a missing reference.
    trigger->animator = nullptr;
    EXPECT_THROW(trigger->SetTrigger("pulse"), Engine::MissingReferenceException);

    auto* url = object->AddComponent<FelsorSDK::Actions::ActionOpenURL>();
    url->url = "https://example.org/help";
    url->Do();
    // Externals::SystemUrl keeps a record of opened addresses, which SetUp clears, so exactly one
    // entry is expected.
    EXPECT_EQ(Externals::SystemUrl::Opened(), std::vector<std::string>{"https://example.org/help"});

    object->AddComponent<FelsorSDK::Actions::LoadSceneByName>()->Do("B");
    // The new scene is checked after a step, which gives the requested load a frame to take
    // effect.
    app.Step(0.02f);
    EXPECT_EQ(Engine::SceneManager::GetActiveScene().GetName(), "B");
}

TEST_F(KitUtilitiesTest, SceneObjectSwitchesAndListDestruction) {
    Engine::Application app;
    app.Start();
    auto* switches =
        GameObject::Create("Switch")->AddComponent<FelsorSDK::Extensions::SceneObjectExtensions>();
    // The argument is inverted: true switches the object off and false switches it on.
    switches->SetInactive(true);
    EXPECT_FALSE(switches->GetGameObject()->ActiveSelf());
    switches->SwitchActive();
    EXPECT_TRUE(switches->GetGameObject()->ActiveSelf());
    switches->SetInactive(false);
    EXPECT_TRUE(switches->GetGameObject()->ActiveSelf());

    Ref<GameObject> a = GameObject::Create("A"), b = GameObject::Create("B");
    std::vector<Ref<Engine::Transform>> list = {a->GetTransform(), nullptr, b->GetTransform()};
    // Destroyed before the list is processed, so the list holds one live entry, one null and one
    // whose object is gone. The helper has to get past the last two and still destroy the first.
    Engine::Object::Destroy(b.Get());
    app.Step(0.02f);
    FelsorSDK::Utils::SceneObjectUtils::DestroySceneObjectsInListAndClear(list);
    EXPECT_TRUE(list.empty());
    app.Step(0.02f);
    EXPECT_EQ(a, nullptr);
}

TEST_F(KitUtilitiesTest, ExperimentSelectorShowsTheStyleOrTheFirstEntry) {
    Engine::Application app;
    app.Start();
    struct Case {
        std::string style;
        std::vector<bool> shown;
    };
    // A style shows each entry that carries it, so "blue" turns on both of its targets. When
    // nothing matches, the first entry is shown instead; matching is case-sensitive, so "Blue"
    // falls back just as "green" does.
    const Case cases[] = {{"blue", {false, true, true}},
                          {"red", {true, false, false}},
                          {"green", {true, false, false}},
                          {"Blue", {true, false, false}}};
    auto* selector =
        GameObject::Create("Selector")->AddComponent<FelsorSDK::Experiments::TestableEntrySelector>();
    std::vector<GameObject*> targets;
    for (const char* style : {"red", "blue", "blue"}) {
        targets.push_back(GameObject::Create(style));
        selector->entries.push_back({style, targets.back()});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        // Starts each case with the targets active, so an entry expected to be hidden must have
        // been switched off by this Init and not by an earlier one.
        for (auto* target : targets)
            target->SetActive(true);
        selector->Init(c.style);
        for (size_t i = 0; i < targets.size(); ++i)
            EXPECT_EQ(targets[i]->ActiveSelf(), c.shown[i]) << i;
    }
    EXPECT_EQ(selector->entries[1].Style(), "blue");
    EXPECT_EQ(selector->entries[1].Target(), targets[1]);
    selector->entries.clear();
    // With no entries there is no first one to fall back to, so Init warns instead.
    selector->Init("red");
    EXPECT_TRUE(logs.Contains(LogLevel::Warning, "[TestableEntrySelector][Init] Entries list is empty"));
}

TEST_F(KitUtilitiesTest, FakeLoadingBarGrowsOneStepAtATimeAndEndsOnOne) {
    Engine::Application app;
    auto* bar = GameObject::Create("Bar")->AddComponent<FelsorSDK::Preloader::FakeLoadingBar>();
    EXPECT_FLOAT_EQ(bar->maxExpectedLoadingTime, 10.0f);
    std::vector<float> reports;
    bar->onProgressUpdate += [&](float value) { reports.push_back(value); };
    app.Start();
    // Each frame adds 0.02 / 10 = 0.002, so about 500 reports reach 1; float rounding may cost one
    // more. The 600 frames run past that point, and the upper bound on the count shows that
    // reports stop once the bar is full.
    app.RunFrames(600, 0.02f);
    ASSERT_GE(reports.size(), 500u);
    EXPECT_LE(reports.size(), 501u);
    EXPECT_NEAR(reports[0], 0.002f, 1e-6f);
    EXPECT_NEAR(reports[1] - reports[0], 0.002f, 1e-5f);
    // An exact comparison on purpose: the last report is 1 itself, not a sum that lands near it.
    EXPECT_EQ(reports.back(), 1.0f);
    for (size_t i = 1; i < reports.size(); ++i)
        EXPECT_GT(reports[i], reports[i - 1]);
}

class ShowProbe : public FelsorSDK::UI::ScreenView {
public:
    int shows = 0, hides = 0;

protected:
    void OnShow() override { ++shows; }
    void OnHide() override { ++hides; }
};

TEST_F(KitUtilitiesTest, ScreenViewTogglesOnlyOnChangeAndAnimatorStateExitDeactivates) {
    Engine::Application app;
    auto* object = GameObject::Create("Screen");
    auto* animator = object->AddComponent<Engine::Animator>();
    animator->AddParameter("active", Engine::AnimatorParameterType::Bool);
    auto* view = object->AddComponent<ShowProbe>();
    view->animator = animator;
    EXPECT_EQ(view->animatorActiveParameterName, "active");
    EXPECT_FALSE(view->IsVisible());
    view->Toggle(true);
    // Repeats the current state, so OnShow must not run a second time.
    view->Toggle(true);
    EXPECT_EQ(view->shows, 1);
    EXPECT_TRUE(animator->GetBool("active"));
    view->Toggle(false);
    EXPECT_EQ(view->hides, 1);
    EXPECT_FALSE(animator->GetBool("active"));
    view->Toggle(false);
    EXPECT_EQ(view->hides, 1);

    auto* popup = GameObject::Create("Popup");
    auto* popupAnimator = popup->AddComponent<Engine::Animator>();
    popupAnimator->AddParameter("close", Engine::AnimatorParameterType::Trigger);
    popupAnimator->AddStateBehaviour("Open", std::make_shared<FelsorSDK::Analytics::DeactivateOnExit>());
    popupAnimator->AddTransition("Open", "Closed", {{Engine::AnimatorCondition::Mode::Trigger, "close"}});
    app.Start();
    // Lets the animator run a frame in "Open" first. The popup is still active afterwards, so the
    // later deactivation comes from leaving the state.
    app.Step(0.02f);
    EXPECT_TRUE(popup->ActiveSelf());
    popupAnimator->SetTrigger("close");
    app.Step(0.02f);
    EXPECT_FALSE(popup->ActiveSelf());
}

TEST_F(KitUtilitiesTest, PlayParticlesRestartsALiveSystemOnly) {
    Engine::Application app;
    app.Start();
    auto* object = GameObject::Create("Fx");
    auto* particles = object->AddComponent<Engine::ParticleSystem>();
    // Longer than the steps taken here, so the first burst would still be alive at the count below
    // had the action not cleared it.
    particles->lifetime = 5;
    auto* action = object->AddComponent<FelsorSDK::Utils::ActionPlayParticles>();
    action->Do(); // no system wired
    EXPECT_EQ(particles->PlayCount(), 0);
    action->vfx = particles;
    particles->Play();
    app.Step(0.02f);
    action->Do();
    // One play from the test and one from the action; the call made before a system was wired
    // added none.
    EXPECT_EQ(particles->PlayCount(), 2);
    // The earlier burst was cleared: one burst in flight.
    EXPECT_EQ(particles->LiveParticles().size(), static_cast<size_t>(particles->burstCount));
    Engine::Object::Destroy(particles);
    app.Step(0.02f);
    // The action still refers to the destroyed system, and the call has to pass without throwing.
    action->Do();
}

TEST_F(KitUtilitiesTest, FormulaEnumsAndConversions) {
    using FelsorSDK::MathUtils::FormulaCalculator;
    using FelsorSDK::MathUtils::FormulaCoefs;
    // The formula is (a * x + b)^c + d with the fraction dropped: 3^2 + 0.5 = 9.5 gives 9, and 8.5
    // gives 8.
    EXPECT_EQ(FormulaCalculator(1, 0, 2, 0.5f).Calculate(3), 9);
    EXPECT_EQ(FormulaCalculator(1, 0, 2, -0.5f).Calculate(3), 8);
    EXPECT_EQ(FormulaCalculator(2, 1, 1, 0).Calculate(-3), -5);
    // 100^20 is 10^40, far beyond int, so the result is held at the largest int instead of
    // overflowing in the conversion.
    EXPECT_EQ(FormulaCalculator(10, 0, 20, 0).Calculate(10), std::numeric_limits<int>::max());
    FormulaCoefs coefs = FormulaCoefs::FromJson(R"({"a": 2, "c": 1.5, "d": 4})");
    EXPECT_EQ(coefs.A(), 2);
    // "b" is absent from the JSON and reads as 0. Text that cannot be parsed, below, gives zero
    // coefficients and an error in the log rather than an exception.
    EXPECT_EQ(coefs.B(), 0);
    EXPECT_EQ(coefs.C(), 1.5f);
    EXPECT_EQ(coefs.D(), 4);
    EXPECT_EQ(FormulaCalculator(coefs).Calculate(2), 12); // 4^1.5 + 4
    FormulaCoefs bad = FormulaCoefs::FromJson("{not json");
    EXPECT_EQ(bad.A(), 0);
    EXPECT_TRUE(logs.Contains(LogLevel::Error, "[FormulaCoefs]"));

    using FelsorSDK::Utils::EnumUtils;
    // Names match by exact case after outer spaces are trimmed, and whole numbers match by value.
    // "on", "2", the empty text and "1.0" fall back to the default.
    const std::pair<const char*, Mode> table[] = {{"On", Mode::On}, {"Auto", Mode::Auto}, {"4", Mode::Auto},
                                                  {"1", Mode::On},  {"on", Mode::Off},    {"2", Mode::Off},
                                                  {"", Mode::Off},  {"1.0", Mode::Off},   {" On ", Mode::On}};
    for (const auto& [name, value] : table)
        EXPECT_EQ(EnumUtils::GetEnumValueOrDefault(name, Mode::Off), value) << name;
    // A default other than the zero member shows that the fallback is the argument passed in, not
    // simply value 0.
    EXPECT_EQ(EnumUtils::GetEnumValueOrDefault("x", Mode::Auto), Mode::Auto);

    using namespace FelsorSDK::Extensions;
    // Not of unit length, so a conversion that normalized the values would fail the comparisons.
    const Engine::Quaternion q{0.1f, 0.2f, 0.3f, 2.0f};
    EXPECT_EQ(QuaternionExtensions::ToVector4(q), (FelsorSDK::Vector4{0.1f, 0.2f, 0.3f, 2.0f}));
    EXPECT_EQ(Vector4Extensions::ToQuaternion({0.1f, 0.2f, 0.3f, 2.0f}), q);
}

} // namespace
