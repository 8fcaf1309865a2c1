/*
 * Checks delayed actions, plain coroutines and the restartable coroutine handle by stepping an
 * Engine::Application by hand. Each test builds and starts its own application, schedules work
 * through Coroutines, then advances in 0.02 s frames, so what should have run is known after each
 * step. Counting routines write into a shared log that shows how far they got and whether a stop
 * or restart took effect.
 */
#include "kit/core/Coroutines.h"

#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "Engine/Application.h"
#include "Engine/Debug.h"
#include "Engine/GameObject.h"
#include "Engine/Scene.h"
#include "Engine/Time.h"
#include "kit/core/EngineBehaviourEvents.h"

using Engine::GameObject;
using Engine::Ref;
using Engine::Routine;
using Engine::SceneManager;
using FelsorSDK::TessoMeta::EngineBehaviourEvents;

namespace {

class CoroutinesTest : public ::testing::Test {
protected:
    void SetUp() override { Engine::Debug::SetStderrEnabled(false); }
    void TearDown() override { Engine::Debug::SetStderrEnabled(true); }
};

// Records one step per frame, `steps` times.
Routine Counting(std::shared_ptr<std::vector<int>> log, int steps) {
    // The coroutine keeps its own copy of the shared pointer, so the log stays alive for as long
    // as the routine is suspended.
    for (int i = 0; i < steps; ++i) {
        log->push_back(i);
        // After logging the last number the routine is still suspended here and needs one more
        // resume to end: with steps = 1 it logs 0 when started and finishes on the next frame.
        co_yield nullptr;
    }
}

void EmptyScene(Engine::Scene) {}

TEST_F(CoroutinesTest, ZeroDelayRunsOnNextFrame) {
    // An explicit zero delay and an omitted one must behave alike.
    const std::vector<void (*)(std::function<void()>)> schedules = {
        [](std::function<void()> a) { Coroutines::ActionDelayed(std::move(a), 0.0f); },
        [](std::function<void()> a) { Coroutines::ActionDelayed(std::move(a)); },
    };
    for (size_t i = 0; i < schedules.size(); ++i) {
        SCOPED_TRACE(i);
        Engine::Application app;
        app.Start();
        int calls = 0;
        schedules[i]([&calls] { ++calls; });
        // Even a zero delay must not run the action inside the scheduling call.
        EXPECT_EQ(calls, 0);
        app.Step(0.02f);
        EXPECT_EQ(calls, 1);
        app.RunFrames(3, 0.02f);
        EXPECT_EQ(calls, 1);
    }
}

TEST_F(CoroutinesTest, DelayWaitsForGameTimeAndHoldsAtTimeScaleZero) {
    Engine::Application app;
    app.Start();
    Engine::Time::SetTimeScale(0.0f);
    bool done = false;
    Coroutines::ActionDelayed([&done] { done = true; }, 0.5f);
    // At time scale zero these 100 frames add no game time, so the 0.5 s delay makes no progress.
    app.RunFrames(100, 0.02f);
    EXPECT_FALSE(done);

    Engine::Time::SetTimeScale(1.0f);
    // 20 frames give 0.4 s of game time, still short of 0.5 s; the 10 after them bring it to 0.6
    // s.
    app.RunFrames(20, 0.02f);
    EXPECT_FALSE(done);
    app.RunFrames(10, 0.02f);
    EXPECT_TRUE(done);
}

TEST_F(CoroutinesTest, FirstUseCreatesRelayThatSurvivesSceneLoad) {
    Engine::Application app;
    SceneManager::SetBuildList({{"A", EmptyScene}, {"B", EmptyScene}});
    app.Start();
    ASSERT_EQ(GameObject::FindObjectOfType<EngineBehaviourEvents>(true), nullptr);

    bool done = false;
    Coroutines::ActionDelayed([&done] { done = true; }, 0.1f);
    // Taken before the scene load, so the later checks can tell whether this very object survived.
    Ref<GameObject> relay = Coroutines::Helper();
    ASSERT_NE(relay, nullptr);
    EXPECT_NE(relay->GetComponent<EngineBehaviourEvents>(), nullptr);

    SceneManager::LoadScene("B");
    // Scene B is active once this frame has run, while most of the 0.1 s delay is still ahead and
    // has to carry on across the load.
    app.Step(0.02f);
    ASSERT_EQ(SceneManager::GetActiveScene().GetName(), "B");
    EXPECT_NE(relay, nullptr);
    EXPECT_EQ(Coroutines::Helper(), relay.Get());
    app.RunFrames(10, 0.02f);
    EXPECT_TRUE(done);
}

TEST_F(CoroutinesTest, StopCoroutineStopsRoutineStartedWithThatObject) {
    Engine::Application app;
    app.Start();
    auto log = std::make_shared<std::vector<int>>();
    Routine routine = Counting(log, 10);
    Engine::Coroutine running = Coroutines::StartCoroutine(routine);
    EXPECT_TRUE(running.IsRunning());
    app.Step(0.02f);
    // The routine object itself identifies what to stop. Starting logged 0 and the one step logged
    // 1, so 2 must not appear.
    Coroutines::StopCoroutine(routine);
    app.RunFrames(3, 0.02f);
    EXPECT_EQ(*log, (std::vector<int>{0, 1}));
    EXPECT_FALSE(running.IsRunning());
}

TEST_F(CoroutinesTest, ExtendedHandleStopsAndContinuesSameRoutine) {
    Engine::Application app;
    app.Start();
    Engine::LogCapture capture;
    auto log = std::make_shared<std::vector<int>>();
    // Passing true starts the routine during construction and runs it to its first yield, so 0 is
    // logged before any frame.
    Coroutines::CoroutineExtended handle(Counting(log, 4), true);
    EXPECT_TRUE(handle.isRunning());
    EXPECT_EQ(*log, (std::vector<int>{0}));

    handle.Start();
    EXPECT_TRUE(capture.Contains(Engine::LogLevel::Info, "Coroutine is running now! Can't start!"));

    app.Step(0.02f);
    handle.Stop();
    EXPECT_TRUE(capture.Contains(Engine::LogLevel::Info, "Coroutine stopped!"));
    EXPECT_FALSE(handle.isRunning());
    app.RunFrames(3, 0.02f);
    EXPECT_EQ(*log, (std::vector<int>{0, 1}));

    handle.Stop();
    EXPECT_TRUE(capture.Contains(Engine::LogLevel::Info, "Coroutine is not running! Can't stop!"));

    // Start resumes the suspended routine instead of beginning again: 2 is logged at once, the
    // next frame logs 3 and the frame after that ends the loop.
    handle.Start();
    EXPECT_TRUE(handle.isRunning());
    EXPECT_EQ(*log, (std::vector<int>{0, 1, 2}));
    app.RunFrames(3, 0.02f);
    EXPECT_EQ(*log, (std::vector<int>{0, 1, 2, 3}));
    EXPECT_FALSE(handle.isRunning());
}

TEST_F(CoroutinesTest, ExtendedHandleOfFinishedRoutineEndsAtOnce) {
    Engine::Application app;
    app.Start();
    auto log = std::make_shared<std::vector<int>>();
    Coroutines::CoroutineExtended handle(Counting(log, 1), false);
    EXPECT_FALSE(handle.isRunning());
    EXPECT_TRUE(log->empty());
    handle.Start();
    app.RunFrames(3, 0.02f);
    ASSERT_FALSE(handle.isRunning());

    // The routine has already run to its end, so another start has nothing to replay and the log
    // keeps its single 0.
    handle.Start();
    app.RunFrames(2, 0.02f);
    EXPECT_FALSE(handle.isRunning());
    EXPECT_EQ(*log, (std::vector<int>{0}));
}

} // namespace
