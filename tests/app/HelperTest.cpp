/*
 * Exercises the static Helper functions: money text, shared waits, delays, pointer and
 * localization queries, shuffling, random points, the cached camera and the scale animation. Tests
 * that need frames build an Engine::Application and step it by hand, while random results are
 * checked by seeding the generator again and repeating the draws. Pointer and localization
 * services are static hooks that tests fill with fakes, and the fixture empties them afterwards.
 * One delay path involves a timer thread, so its tests wait for a hand-over before checking.
 */
#include "kit/core/Helper.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <future>
#include <map>
#include <memory>
#include <numeric>
#include <thread>

#include <gtest/gtest.h>

#include "Engine/Application.h"
#include "Engine/Behaviour.h"
#include "Engine/Camera.h"
#include "Engine/Debug.h"
#include "Engine/GameObject.h"
#include "Engine/MainThread.h"
#include "Engine/Random.h"
#include "Engine/Scene.h"
#include "Engine/Time.h"
#include "kit/core/LocalizationSource.h"
#include "kit/core/UIRaycaster.h"

using Utils::Helper;

namespace {

class HelperTest : public ::testing::Test {
protected:
    void SetUp() override { Engine::Debug::SetStderrEnabled(false); }
    void TearDown() override {
        // The hooks are static and the test lambdas capture locals by reference, so they must be
        // cleared before another test can call them. Tests that expect no service also rely on
        // this.
        Utils::UIRaycaster::PointerPosition = nullptr;
        Utils::UIRaycaster::RaycastAll = nullptr;
        Utils::LocalizationSource::Current.reset();
        Engine::Debug::SetStderrEnabled(true);
    }
};

struct MoneyCase {
    int value;
    const char* text;
};

class MoneyStringTest : public ::testing::TestWithParam<MoneyCase> {};

// Digits below the unit are cut off: 12345 gives 12K, and 999999 gives 999K instead of rounding up
// to 1M.
TEST_P(MoneyStringTest, FormatsCutNotRounded) {
    EXPECT_EQ(Helper::MoneyString(GetParam().value), GetParam().text);
}

// The rows sit on both sides of each unit change. Numbers up to 9999 are written in full, K begins
// at 10000, and negative values give 0.
INSTANTIATE_TEST_SUITE_P(Rows, MoneyStringTest,
                         ::testing::Values(MoneyCase{-5, "0"}, MoneyCase{INT_MIN, "0"}, MoneyCase{0, "0"},
                                           MoneyCase{9999, "9999"}, MoneyCase{10000, "10K"},
                                           MoneyCase{12345, "12K"}, MoneyCase{100500, "100K"},
                                           MoneyCase{999999, "999K"}, MoneyCase{1000000, "1M"},
                                           MoneyCase{12345678, "12M"}, MoneyCase{999999999, "999M"},
                                           MoneyCase{1000000000, "1B"}, MoneyCase{INT_MAX, "2B"}));

TEST_F(HelperTest, GetWaitSharesOneWaitPerExactDurationUntilTheNextApplication) {
    // Held outside the inner scope so the first wait stays alive. Otherwise a later allocation
    // could reuse its address and the final pointer comparison would mean nothing.
    std::shared_ptr<const Engine::WaitForSeconds> first;
    {
        Engine::Application app;
        first = Helper::GetWait(1.5f);
        EXPECT_EQ(Helper::GetWait(1.5f), first);
        EXPECT_FLOAT_EQ(first->Seconds(), 1.5f);
        // A nearby duration must get its own wait: 1.50001 is a different float from 1.5, so the
        // lookup may not round or merge them.
        auto other = Helper::GetWait(1.50001f);
        EXPECT_NE(other, first);
        EXPECT_FLOAT_EQ(other->Seconds(), 1.50001f);
    }
    Engine::Application app;
    EXPECT_NE(Helper::GetWait(1.5f), first);
}

// Nothing but a component on which a test can start coroutines.
class RoutineHost : public Engine::Behaviour {};

TEST_F(HelperTest, WaitCoroutineRunsTheActionAfterTheGameTimeElapsed) {
    Engine::Application app;
    app.Start();
    auto* host = Engine::GameObject::Create("Host")->AddComponent<RoutineHost>();
    int calls = 0;
    host->StartCoroutine(Helper::WaitCoroutine(0.1f, [&] { ++calls; }));
    // A null action is allowed: the routine still waits and then ends normally.
    auto withoutAction = host->StartCoroutine(Helper::WaitCoroutine(0.1f, nullptr));

    // 3 frames make 0.06 s of the 0.1 s wait. The 10 frames at scale zero add nothing, and the
    // last 5 bring the total to 0.16 s.
    app.RunFrames(3, 0.02f);
    EXPECT_EQ(calls, 0);
    Engine::Time::SetTimeScale(0.0f);
    app.RunFrames(10, 0.02f);
    EXPECT_EQ(calls, 0) << "the wait follows game time";
    Engine::Time::SetTimeScale(1.0f);
    app.RunFrames(5, 0.02f);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(withoutAction.IsRunning());
}

// Waits for the timer thread to hand its work over; a guard, not a measurement.
bool WaitForPosted(size_t count) {
    // The limit only keeps a broken hand-over from hanging the test; normally the loop ends much
    // sooner.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (Engine::MainThread::Pending() < count) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::yield();
    }
    return true;
}

TEST_F(HelperTest, DelayForSecondsFromTheMainThreadRunsTheActionInALaterFrame) {
    Engine::Application app;
    app.Start();
    std::thread::id ranOn;
    int calls = 0;
    Helper::DelayForSeconds(0.0f, [&] {
        ++calls;
        ranOn = std::this_thread::get_id();
    });
    Helper::DelayForSeconds(0.0f, nullptr);
    // Even with a zero delay the action must not run inside the call.
    EXPECT_EQ(calls, 0);
    // Stepping before the timer thread has posted the work would find nothing to run, so the test
    // waits for it first.
    ASSERT_TRUE(WaitForPosted(1));
    app.Step(0.02f);
    EXPECT_EQ(calls, 1);
    // The action was posted back, so it ran on the thread that steps the application.
    EXPECT_EQ(ranOn, std::this_thread::get_id());
}

TEST_F(HelperTest, DelayForSecondsFromAnotherThreadRunsTheActionOnTheTimer) {
    Engine::Application app;
    app.Start();
    std::promise<std::thread::id> ranOn;
    std::thread::id caller;
    std::thread([&] {
        caller = std::this_thread::get_id();
        Helper::DelayForSeconds(0.0f, [&] { ranOn.set_value(std::this_thread::get_id()); });
    }).join();
    auto future = ranOn.get_future();
    ASSERT_EQ(future.wait_for(std::chrono::seconds(10)), std::future_status::ready);
    const auto timer = future.get();
    EXPECT_NE(timer, std::this_thread::get_id());
    EXPECT_NE(timer, caller);
    // When the caller is not the main thread, the action runs directly on the timer thread and
    // nothing is queued for the main one.
    EXPECT_EQ(Engine::MainThread::Pending(), 0u);
}

TEST_F(HelperTest, IsPointerOverUICountsTheHitsAtThePointer) {
    EXPECT_FALSE(Helper::IsPointerOverUI()) << "no event system";

    std::vector<Engine::Vector2> asked;
    int hits = 0;
    Utils::UIRaycaster::PointerPosition = [] { return Engine::Vector2(12, 34); };
    // Reads hits by reference, so the test can change the answer between calls without installing
    // a new hook.
    Utils::UIRaycaster::RaycastAll = [&](float x, float y) {
        asked.emplace_back(x, y);
        return hits;
    };
    EXPECT_FALSE(Helper::IsPointerOverUI());
    hits = 2;
    EXPECT_TRUE(Helper::IsPointerOverUI());
    // Two entries for three calls: the first call came before the hooks were set, and each later
    // one cast once at the pointer position.
    EXPECT_EQ(asked, (std::vector<Engine::Vector2>{{12, 34}, {12, 34}}));
}

// A source with one translated term and two languages, starting in English.
class FakeLocalization : public Utils::ILocalizationSource {
public:
    std::map<std::string, std::string> terms{{"Play", "Jouer"}};
    std::vector<std::string> languages{"French", "English"};
    std::string current = "English";

    std::optional<std::string> TryGetTranslation(const std::string& term) override {
        auto it = terms.find(term);
        if (it == terms.end()) return std::nullopt;
        return it->second;
    }
    bool HasLanguage(const std::string& language) override {
        return std::find(languages.begin(), languages.end(), language) != languages.end();
    }
    // Accepts any name without checking, so the refusal of an unknown language has to come from
    // Helper::SetLanguage.
    void SetCurrentLanguage(const std::string& language) override { current = language; }
};

TEST_F(HelperTest, TryGetLocalizeFallsBackToTheDefaultTextThenTheTerm) {
    // Without a source the default text is returned if one was given, otherwise the term itself.
    EXPECT_EQ(Helper::TryGetLocalize("Play"), "Play");
    EXPECT_EQ(Helper::TryGetLocalize("Play", "Start"), "Start");

    Utils::LocalizationSource::Current = std::make_shared<FakeLocalization>();
    EXPECT_EQ(Helper::TryGetLocalize("Play", "Start"), "Jouer");
    EXPECT_EQ(Helper::TryGetLocalize("Missing"), "Missing");
    EXPECT_EQ(Helper::TryGetLocalize("Missing", "Fallback"), "Fallback");
    EXPECT_EQ(Helper::TryGetLocalize("Missing", ""), "") << "an empty default still counts as given";
}

TEST_F(HelperTest, SetLanguageSwitchesOnlyToAKnownLanguage) {
    Helper::SetLanguage("French"); // no package: nothing to do
    auto localization = std::make_shared<FakeLocalization>();
    Utils::LocalizationSource::Current = localization;
    // The source does not list this language, so the current one must stay as it was.
    Helper::SetLanguage("Klingon");
    EXPECT_EQ(localization->current, "English");
    Helper::SetLanguage("French");
    EXPECT_EQ(localization->current, "French");
}

TEST_F(HelperTest, ShuffleListPermutesWithOneDrawPerSwap) {
    for (int size : {0, 1, 2, 7}) {
        std::vector<int> list(size);
        std::iota(list.begin(), list.end(), 0);
        Engine::Random::InitState(42);
        auto& result = Helper::ShuffleList(list);
        // The list is shuffled in place and returned by reference, not copied.
        EXPECT_EQ(&result, &list);
        // The next draw after the shuffle shows how far the generator has moved. Repeating size -
        // 1 draws from the same seed must lead to the same number, so a list of 7 uses 6 draws and
        // lists of 0 or 1 use none.
        const int next = Engine::Random::Range(0, 1000000);

        Engine::Random::InitState(42);
        for (int i = 1; i < size; ++i)
            Engine::Random::Range(0, 2);
        EXPECT_EQ(next, Engine::Random::Range(0, 1000000)) << "size " << size;

        auto sorted = list;
        std::sort(sorted.begin(), sorted.end());
        std::vector<int> expected(size);
        std::iota(expected.begin(), expected.end(), 0);
        // Sorting must give back 0 to size - 1, which shows that no element was lost or
        // duplicated.
        EXPECT_EQ(sorted, expected);
        if (size < 2) {
            EXPECT_EQ(list, expected);
        }
    }
}

TEST_F(HelperTest, GetRandomPointOnPlaneScalesADiscPointAroundTheTarget) {
    Engine::Application app;
    app.Start();
    auto* target = Engine::GameObject::Create("Target")->GetTransform();
    target->SetPosition({1, 2, 3});

    Engine::Random::InitState(7);
    float u = 0, v = 0;
    Engine::Random::InsideUnitCircle(u, v);
    // Seeding again makes the helper draw the same disc point that was just taken.
    Engine::Random::InitState(7);
    const Engine::Vector3 point = Helper::GetRandomPointOnPlane(*target, 4.0f);
    // The disc's two coordinates go to x and z, scaled by the radius 4 and added to the target's
    // position; y stays at the target's height.
    EXPECT_FLOAT_EQ(point.x, 1 + u * 4);
    EXPECT_FLOAT_EQ(point.y, 2);
    EXPECT_FLOAT_EQ(point.z, 3 + v * 4);
}

// The tag is what makes this camera count as the scene's main one.
Engine::Camera* AddMainCamera(const std::string& name) {
    auto* object = Engine::GameObject::Create(name);
    object->SetTag("MainCamera");
    return object->AddComponent<Engine::Camera>();
}

TEST_F(HelperTest, CameraIsCachedUntilASceneLoadDestroysIt) {
    Engine::Application app;
    Engine::SceneManager::SetBuildList({{"First", [](Engine::Scene) { AddMainCamera("First camera"); }},
                                        {"Second", [](Engine::Scene) { AddMainCamera("Second camera"); }}});
    app.Start();
    Engine::Camera* first = Helper::Camera();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetName(), "First camera");

    // Another camera that the scene would now call main does not replace the cached one.
    first->SetEnabled(false);
    AddMainCamera("Extra camera");
    EXPECT_EQ(Helper::Camera(), first);

    Engine::SceneManager::LoadScene("Second");
    // The switch happens during this frame. It destroys the first camera, so the cached pointer
    // must be dropped and the lookup repeated in the new scene.
    app.Step(0.02f);
    ASSERT_NE(Helper::Camera(), nullptr);
    EXPECT_EQ(Helper::Camera()->GetName(), "Second camera");
}

} // namespace

// The animation passes beyond the larger of the two scales and then settles on the end scale: from
// 0 to 1 it peaks at 1.45, and from 2 to 0 at 2 * 1.45 = 2.9.
TEST_F(HelperTest, PerformCuteScaleOvershootsThenSettlesThenCompletes) {
    Engine::Application app;
    app.Start();
    auto* object = Engine::GameObject::Create("pop");
    Engine::Transform* t = object->GetTransform();
    int done = 0;
    float peak = 0;
    Utils::Helper::PerformCuteScale(
        Engine::Vector3(0, 0, 0), Engine::Vector3(1, 1, 1), t, 0.4f, [&] { ++done; }, Engine::Easing::Linear);
    EXPECT_EQ(t->GetLocalScale().x, 0.0f) << "the start scale is set at once";
    // 30 frames make 0.6 s, enough for the 0.4 s animation to finish. The peak is sampled once per
    // frame, so a frame has to land on the top within the tolerance.
    for (int i = 0; i < 30; ++i) {
        app.Step(0.02f);
        peak = std::max(peak, t->GetLocalScale().x);
    }
    EXPECT_NEAR(peak, 1.45f, 1e-3f);
    EXPECT_NEAR(t->GetLocalScale().x, 1.0f, 1e-4f);
    // The callback runs once for the whole animation, not once for each phase.
    EXPECT_EQ(done, 1);

    // Towards zero, the overshoot is taken from the start scale.
    Utils::Helper::PerformCuteScale(Engine::Vector3(2, 2, 2), Engine::Vector3(0, 0, 0), t, 0.4f, nullptr,
                                    Engine::Easing::Linear);
    peak = 0;
    for (int i = 0; i < 30; ++i) {
        app.Step(0.02f);
        peak = std::max(peak, t->GetLocalScale().x);
    }
    EXPECT_NEAR(peak, 2.9f, 1e-3f);
    EXPECT_NEAR(t->GetLocalScale().x, 0.0f, 1e-4f);
}
