/*
 * Runs the same tests against two singleton bases that are not components but still receive frame,
 * focus, pause and quit calls from the application. The probe appends a word to g_calls in each
 * hook, and the tests compare the whole list, so order and number of calls both count.
 * InitializeService creates and registers an instance, instance() merely reads it, and Dispose
 * ends it.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Engine/Application.h"
#include "Engine/Debug.h"
#include "Engine/Routine.h"
#include "kit/core/SingletonMonoless.h"
#include "qdkit/SingletonMonoless.h"

namespace {

// Shared by both probe types, so SetUp empties it, and tests clear it again to look at a single
// phase.
std::vector<std::string> g_calls;

// One probe per base; both bases must behave the same.
template <template <class> class Base> class MonolessProbe : public Base<MonolessProbe<Base>> {
protected:
    void Awake() override { g_calls.push_back("awake"); }
    void AwakeSingleton() override { g_calls.push_back("awakeSingleton"); }
    void Start() override { g_calls.push_back("start"); }
    void Update() override { g_calls.push_back("update"); }
    void FixedUpdate() override { g_calls.push_back("fixed"); }
    void OnApplicationFocus(bool focus) override { g_calls.push_back(focus ? "focus:on" : "focus:off"); }
    void OnApplicationPause(bool paused) override { g_calls.push_back(paused ? "pause:on" : "pause:off"); }
    void OnApplicationQuit() override { g_calls.push_back("quit"); }
    void OnDestroy() override { g_calls.push_back("destroy"); }
};

template <class Probe> class SingletonMonolessTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Debug::SetStderrEnabled(false);
        g_calls.clear();
    }
    void TearDown() override { Engine::Debug::SetStderrEnabled(true); }
};

using Probes = ::testing::Types<MonolessProbe<QDKit::SingletonMonoless>,
                                MonolessProbe<FelsorSDK::TessoMeta::SingletonMonoless>>;
// Repeats each TYPED_TEST once per listed probe, with TypeParam standing for the probe type.
TYPED_TEST_SUITE(SingletonMonolessTest, Probes);

// Takes the shared_ptr by value, so the coroutine frame owns a share of the counter. The loop has
// no end; a tick is counted on the first run and after each yield.
Engine::Routine Ticking(std::shared_ptr<int> ticks) {
    for (;;) {
        ++*ticks;
        co_yield nullptr;
    }
}

TYPED_TEST(SingletonMonolessTest, WakesThenAwakeSingletonThenStartsNextFrame) {
    Engine::Application app;
    app.Start();
    EXPECT_EQ(TypeParam::instance(), nullptr);

    TypeParam::InitializeService();
    EXPECT_NE(TypeParam::instance(), nullptr);
    // Both hooks run inside InitializeService itself, before any frame.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"awake", "awakeSingleton"}));

    g_calls.clear();
    app.Step(0.02f);
    // The start is a delayed action, so it follows the frame's update.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"fixed", "update", "start"}));

    g_calls.clear();
    // The second frame shows no "start", so that hook runs once.
    app.Step(0.02f);
    app.SetFocus(false);
    app.SetPaused(true);
    app.Quit();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"fixed", "update", "focus:off", "pause:on", "quit"}));
}

TYPED_TEST(SingletonMonolessTest, DisposeDestroysDetachesAndClearsInstance) {
    Engine::Application app;
    app.Start();
    TypeParam::InitializeService();
    app.Step(0.02f);
    g_calls.clear();

    TypeParam::instance()->Dispose();
    // OnDestroy runs within Dispose. The list stays the same after three frames and a pause, so
    // the instance is detached from those calls.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"destroy"}));
    EXPECT_EQ(TypeParam::instance(), nullptr);
    app.RunFrames(3, 0.02f);
    app.SetPaused(true);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"destroy"}));
}

TYPED_TEST(SingletonMonolessTest, ReplacedInstanceKeepsItsCalls) {
    Engine::Application app;
    app.Start();
    TypeParam::InitializeService();
    TypeParam* first = TypeParam::instance();
    // Registers a second instance without disposing the first. Both stay attached, so each phase
    // appears twice in the next frame, grouped by phase and not by instance.
    TypeParam::InitializeService();
    EXPECT_NE(TypeParam::instance(), first);
    app.Step(0.02f);
    g_calls.clear();

    app.Step(0.02f);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"fixed", "fixed", "update", "update"}));
}

TYPED_TEST(SingletonMonolessTest, RoutineRunsOnRelayPastDispose) {
    Engine::Application app;
    app.Start();
    TypeParam::InitializeService();
    auto ticks = std::make_shared<int>(0);
    EXPECT_TRUE(TypeParam::instance()->StartCoroutine(Ticking(ticks)).IsRunning());
    TypeParam::instance()->Dispose();
    app.RunFrames(2, 0.02f);
    // The first tick comes from StartCoroutine, which runs up to the first yield, and two frames
    // after Dispose add one each: 1 + 2 = 3.
    EXPECT_EQ(*ticks, 3);
}

} // namespace
