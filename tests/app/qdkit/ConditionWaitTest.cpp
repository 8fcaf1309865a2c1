/*
 * Tests the qdkit helpers for waiting by driving a fresh Engine::Application frame by frame. They
 * cover a list of conditions, a queue that holds actions until its condition is true, waits with a
 * time limit, and calls to optional callbacks. Time passes only when a test steps the app, so the
 * usual course is to set a captured flag, step to a chosen time and compare what ran. The lambdas
 * hold those flags and lists by reference.
 */
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Engine/Application.h"
#include "Engine/Debug.h"
#include "Engine/Routine.h"
#include "Engine/Task.h"
#include "Engine/Time.h"
#include "kit/core/Coroutines.h"
#include "qdkit/ConditionChecker.h"
#include "qdkit/ConditionWaitActionQueue.h"
#include "qdkit/EventActionExt.h"
#include "qdkit/WaitWithTimeout.h"

using QDKit::ConditionChecker;
using QDKit::ConditionWaitActionQueue;

namespace {

class ConditionWaitTest : public ::testing::Test {
protected:
    // Each test gets its own application, so the game clock starts near zero and the tests can
    // state absolute times.
    void SetUp() override {
        Engine::Debug::SetStderrEnabled(false);
        app = std::make_unique<Engine::Application>();
        app->Start();
    }
    void TearDown() override {
        // The app goes first, while stderr is still off, so messages logged during its destruction
        // stay out of the test output.
        app.reset();
        Engine::Debug::SetStderrEnabled(true);
    }
    // Frames of a quarter second until the game clock reads `seconds`.
    void RunUntil(float seconds) {
        // The margin keeps a clock that rounding left just under the target from costing another
        // frame.
        while (Engine::Time::GameTime() < seconds - 0.001f)
            app->Step(0.25f);
    }
    static void ExpectTimes(const std::vector<float>& actual, const std::vector<float>& expected) {
        // ASSERT_EQ leaves this function when the sizes differ, so the loop can't read past the
        // end of actual; the calling test still goes on. The tolerance of 0.3 covers one frame of
        // 0.25 s.
        ASSERT_EQ(actual.size(), expected.size());
        for (size_t i = 0; i < expected.size(); ++i)
            EXPECT_NEAR(actual[i], expected[i], 0.3f) << "check " << i;
    }

    std::unique_ptr<Engine::Application> app;
};

TEST_F(ConditionWaitTest, CheckerStopsAtTheFirstFalseConditionAndRefusesAMissingOne) {
    ConditionChecker checker("Test");
    std::vector<int> asked;
    checker.AddCondition(ConditionChecker::Condition([&] { return asked.push_back(1), true; }));
    const ConditionChecker::Condition second([&] { return asked.push_back(2), false; });
    checker.AddCondition(second);
    checker.AddCondition(ConditionChecker::Condition([&] { return asked.push_back(3), true; }));
    EXPECT_EQ(checker.Count(), 3);
    EXPECT_FALSE(checker.AreAllConditionsMet());
    EXPECT_EQ(asked, (std::vector<int>{1, 2}));

    checker.RemoveCondition(second);
    // An empty condition is accepted here and removes nothing: the count falls from 3 to 2 by the
    // line above alone. AddCondition throws for the same argument.
    checker.RemoveCondition(ConditionChecker::Condition{});
    EXPECT_EQ(checker.Count(), 2);
    EXPECT_TRUE(checker.AreAllConditionsMet());

    try {
        checker.AddCondition(ConditionChecker::Condition{});
        FAIL() << "a missing condition was taken";
    } catch (const std::invalid_argument& e) {
        EXPECT_NE(std::string(e.what()).find("condition"), std::string::npos);
    }
    checker.Clear();
    EXPECT_EQ(checker.Count(), 0);
    EXPECT_TRUE(checker.AreAllConditionsMet());
}

TEST_F(ConditionWaitTest, QueueChecksEveryDelayAndRunsInOrderOnceTheConditionHolds) {
    std::vector<float> checks;
    std::vector<std::string> ran;
    ConditionWaitActionQueue queue(
        [&] {
            checks.push_back(Engine::Time::GameTime());
            return Engine::Time::GameTime() >= 12.0f;
        },
        5.0f);
    queue.InvokeOnReady([&] { ran.push_back("first"); });
    RunUntil(1.0f);
    queue.InvokeOnReady([&] { ran.push_back("second"); });
    // A null action still costs a check, the second one at 1, but adds nothing to run.
    queue.InvokeOnReady(nullptr);
    EXPECT_TRUE(queue.IsWaiting());

    // The condition holds from 12 on, but the check at 10 came too early and the next is due at
    // 15, so nothing has run at 14.5.
    RunUntil(14.5f);
    EXPECT_TRUE(ran.empty());
    RunUntil(20.0f);
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "second"}));
    // Each InvokeOnReady asks once (at 0 and twice at 1); the routine asks at 0, 5, 10 and 15.
    ExpectTimes(checks, {0, 0, 1, 1, 5, 10, 15});
    EXPECT_FALSE(queue.IsWaiting());
    EXPECT_EQ(queue.QueuedCount(), 0);
}

TEST_F(ConditionWaitTest, WithoutCheckEveryTimeAnActionThatTurnsTheConditionOffDoesNotStopTheRest) {
    bool ready = false;
    std::vector<int> ran;
    ConditionWaitActionQueue queue([&] { return ready; }, 0.0f);
    queue.InvokeOnReady([&] { ran.push_back(1), ready = false; });
    queue.InvokeOnReady([&] { ran.push_back(2); });
    app->Step(0.25f);
    ready = true;
    // One check lets the whole queue go: action 1 clears the flag, yet 2 runs in the same step
    // because its turn does not depend on a new check.
    app->Step(0.25f);
    EXPECT_EQ(ran, (std::vector<int>{1, 2}));
    EXPECT_FALSE(queue.IsWaiting());
}

TEST_F(ConditionWaitTest, ACheckEveryTimeDrainThatStopsWaitsAgainByItself) {
    bool online = false;
    std::vector<int> ran;
    ConditionWaitActionQueue queue([&] { return online; }, 5.0f);
    EXPECT_EQ(&queue.CheckConditionEverytime(), &queue);
    queue.InvokeOnReady([&] { ran.push_back(1), online = false; });
    queue.InvokeOnReady([&] { ran.push_back(2); });
    queue.InvokeOnReady([&] { ran.push_back(3); });
    RunUntil(6.0f);
    online = true;
    // The flag set at 6 is seen by the check at 10. Action 1 clears it, so 2 and 3 stay queued and
    // the wait starts again.
    RunUntil(11.0f);
    EXPECT_EQ(ran, (std::vector<int>{1}));
    EXPECT_EQ(queue.QueuedCount(), 2);
    EXPECT_TRUE(queue.IsWaiting());

    online = true;
    // The next check falls at 15. Neither 2 nor 3 clears the flag, so both run in one go.
    RunUntil(16.0f);
    EXPECT_EQ(ran, (std::vector<int>{1, 2, 3}));
    EXPECT_FALSE(queue.IsWaiting());
}

TEST_F(ConditionWaitTest, AnActionOfferedWhileTheConditionHoldsRunsAtOnceAheadOfQueuedOnes) {
    bool ready = false;
    std::vector<int> ran;
    ConditionWaitActionQueue queue([&] { return ready; }, 5.0f);
    queue.InvokeOnReady([&] { ran.push_back(1); });
    RunUntil(1.0f);
    ready = true;
    // Action 2 runs inside this call without joining the queue. It does not release action 1,
    // which waits for the check at 5.
    queue.InvokeOnReady([&] { ran.push_back(2); });
    EXPECT_EQ(ran, (std::vector<int>{2}));
    RunUntil(5.5f);
    EXPECT_EQ(ran, (std::vector<int>{2, 1}));
}

TEST_F(ConditionWaitTest, AFailingActionIsLoggedAndTheQueueGoesOn) {
    bool ready = false;
    std::vector<int> ran;
    ConditionWaitActionQueue queue([&] { return ready; }, 0.0f);
    // If this exception escaped the queue, action 2 would be lost with it.
    queue.InvokeOnReady([] { throw std::runtime_error("boom"); });
    queue.InvokeOnReady([&] { ran.push_back(2); });
    ready = true;
    app->Step(0.25f);
    EXPECT_EQ(ran, (std::vector<int>{2}));
    ready = false;
    queue.InvokeOnReady([&] { ran.push_back(3); });
    EXPECT_TRUE(queue.IsWaiting());
}

// The parameters are taken by value because the coroutine frame outlives the call that creates it,
// and a reference to a temporary would dangle on resuming. Through the shared pointer the test
// reads the time written here.
Engine::Routine WaitingOn(QDKit::WaitUntilWithTimeout wait, std::shared_ptr<float> resumedAt) {
    auto until = wait.Wait();
    co_yield until;
    *resumedAt = Engine::Time::RealtimeSinceStartup();
}

TEST_F(ConditionWaitTest, WaitUntilWithTimeoutTimesOutOnceThenWaitsForThePredicateAlone) {
    int timeouts = 0;
    bool ready = false;
    QDKit::WaitUntilWithTimeout wait([&] { return ready; }, 2.0f, [&] { ++timeouts; });
    auto resumedAt = std::make_shared<float>(-1.0f);
    // The routine gets a copy of wait, yet the test questions its own object below, so the copies
    // have to share the timed-out state.
    Coroutines::StartCoroutine(WaitingOn(wait, resumedAt));
    // 7 frames make 1.75 s, short of the 2 s limit; the 4 after them reach 2.75 s.
    app->RunFrames(7, 0.25f);
    EXPECT_EQ(timeouts, 0);
    EXPECT_LT(*resumedAt, 0.0f);
    app->RunFrames(4, 0.25f);
    EXPECT_EQ(timeouts, 1);
    EXPECT_TRUE(wait.isTimedOut());
    EXPECT_NEAR(*resumedAt, 2.0f, 0.3f);

    EXPECT_TRUE(wait.keepWaiting());
    EXPECT_TRUE(wait.keepWaiting());
    EXPECT_EQ(timeouts, 1);
    ready = true;
    EXPECT_FALSE(wait.keepWaiting());

    EXPECT_THROW(QDKit::WaitUntilWithTimeout(nullptr, 1.0f), std::invalid_argument);
}

TEST_F(ConditionWaitTest, WaitForTaskReportsCompletionNotSuccessAndAStuckTaskAsFalse) {
    struct Outcome {
        bool called = false;
        bool completed = false;
        int value = -1;
    };
    auto record = [](Outcome& o) {
        // o is itself a reference, so the lambda refers to the caller's Outcome and stays valid
        // after record returns.
        return [&o](bool completed, int value) {
            o.called = true;
            o.completed = completed;
            o.value = value;
        };
    };

    Engine::TaskCompletionSource<int> succeeds, fails, stuck;
    Outcome ok, failed, never;
    QDKit::WaitForTaskWithTimeout<int> waitOk(succeeds.GetTask(), 3.0f, record(ok));
    QDKit::WaitForTaskWithTimeout<int> waitFailed(fails.GetTask(), 3.0f, record(failed));
    QDKit::WaitForTaskWithTimeout<int> waitStuck(stuck.GetTask(), 3.0f, record(never));
    succeeds.TrySetResult(7);
    fails.TrySetException(std::make_exception_ptr(std::runtime_error("failed")));

    // No frame has run since the tasks ended: a finished task is reported without using up the 3
    // s.
    EXPECT_FALSE(waitOk.keepWaiting());
    EXPECT_FALSE(waitFailed.keepWaiting());
    EXPECT_TRUE(waitStuck.keepWaiting());
    EXPECT_TRUE(ok.called && ok.completed);
    EXPECT_EQ(ok.value, 7);
    EXPECT_TRUE(failed.called && failed.completed);
    EXPECT_EQ(failed.value, 0);
    EXPECT_FALSE(never.called);

    app->RunFrames(13, 0.25f);
    EXPECT_FALSE(waitStuck.keepWaiting());
    EXPECT_TRUE(never.called);
    EXPECT_FALSE(never.completed);
    EXPECT_EQ(never.value, 0);
    // Done: a late result changes nothing.
    stuck.TrySetResult(9);
    never.called = false;
    EXPECT_FALSE(waitStuck.keepWaiting());
    EXPECT_FALSE(never.called);
}

TEST_F(ConditionWaitTest, SafeInvokeSkipsAMissingCallback) {
    int calls = 0;
    // Calling an empty std::function throws std::bad_function_call, so the missing ones have to be
    // skipped. The other two add 1 and 3.
    QDKit::EventActionExt::SafeInvoke(std::function<void()>{});
    QDKit::EventActionExt::SafeInvoke(std::function<void()>([&] { ++calls; }));
    QDKit::EventActionExt::SafeInvoke<int>(std::function<void(int)>{}, 3);
    QDKit::EventActionExt::SafeInvoke<int>(std::function<void(int)>([&](int v) { calls += v; }), 3);
    EXPECT_EQ(calls, 4);
}

} // namespace
