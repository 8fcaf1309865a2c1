/*
 * Steps an engine application by hand to check when a ConditionWaitActionQueue runs an action at
 * once, when it leaves it for a poll and when it drops it. The queue's condition returns `ready`
 * and counts its calls in `checks`, while recorded actions append their ids to `ran`. A test flips
 * the flag, steps frames and compares the ids. Turning `ready` true runs nothing by itself: a
 * waiting action also needs enough frames for a poll to fall due.
 */
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/dispatch/ConditionWaitActionQueue.h"
#include "engine/EngineTesting.h"

namespace {

using TessorinSDK::ConditionWaitActionQueue;

class Runner : public Engine::Behaviour {};

class ConditionWaitActionQueueTest : public EngineTesting::EngineTest {
protected:
    ConditionWaitActionQueueTest() {
        app->Start();
        runner = Engine::GameObject::Create("runner")->AddComponent<Runner>();
        queue = std::make_unique<ConditionWaitActionQueue>(runner, [this] {
            ++checks;
            return ready;
        });
    }

    // Frames of 0.05 s of game time: the 0.1 s poll falls due every second frame.
    void Frames(int count) {
        for (int i = 0; i < count; ++i)
            app->Step(0.05f);
    }
    ConditionWaitActionQueue::Action Record(int id) {
        return [this, id] { ran.push_back(id); };
    }

    Runner* runner = nullptr;
    bool ready = false;
    int checks = 0;
    std::vector<int> ran;
    // Declared last and so destroyed first, while the members that its condition and its actions
    // reach through `this` still exist.
    std::unique_ptr<ConditionWaitActionQueue> queue;
};

TEST_F(ConditionWaitActionQueueTest, ConstructionNamesTheMissingArgument) {
    struct Case {
        Engine::Behaviour* runner;
        std::function<bool()> condition;
        const char* missing;
    };
    // Each row lacks just one argument, and the message must name that one, so a general "invalid
    // argument" text would not pass.
    for (const Case& c : {Case{nullptr, [] { return true; }, "runner"}, Case{runner, nullptr, "condition"}}) {
        try {
            ConditionWaitActionQueue q(c.runner, c.condition);
            ADD_FAILURE() << "constructed without " << c.missing;
        } catch (const std::invalid_argument& e) {
            EXPECT_THAT(e.what(), ::testing::HasSubstr(c.missing));
        }
    }
}

TEST_F(ConditionWaitActionQueueTest, RunsAtOnceWhenTheConditionHolds) {
    ready = true;
    queue->EnqueueAction(Record(1));
    EXPECT_EQ(ran, std::vector<int>{1});
    EXPECT_EQ(queue->QueueCount(), 0);
    queue->EnqueueAction(nullptr);
    EXPECT_EQ(queue->QueueCount(), 0);
}

TEST_F(ConditionWaitActionQueueTest, QueuedActionsRunInOrderOnThePollAfterTheConditionTurnsThenPollingStops) {
    for (int id = 1; id <= 3; ++id)
        queue->EnqueueAction(Record(id));
    EXPECT_EQ(queue->QueueCount(), 3);
    ready = true;
    // One frame is 0.05 s, short of the 0.1 s interval; the two after it bring the total to 0.15
    // s, past the first poll.
    Frames(1);
    EXPECT_TRUE(ran.empty()) << "polled before the interval";
    Frames(2);
    EXPECT_EQ(ran, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(queue->QueueCount(), 0);

    // A poll of an empty queue would leave no trace in `ran`, so the condition's call count is
    // what shows that polling stopped.
    const int checksWhenStopped = checks;
    Frames(10);
    EXPECT_EQ(checks, checksWhenStopped);

    // A later wait starts polling again.
    ready = false;
    // Queued while `ready` is false, since otherwise the action would run at once and no polling
    // would be needed.
    queue->EnqueueAction(Record(4));
    ready = true;
    Frames(3);
    EXPECT_EQ(ran, (std::vector<int>{1, 2, 3, 4}));
}

TEST_F(ConditionWaitActionQueueTest, ANewActionOvertakesOlderOnesWhenTheConditionAlreadyHolds) {
    queue->EnqueueAction(Record(1));
    queue->EnqueueAction(Record(2));
    ready = true;
    // EnqueueAction tests the condition itself and runs only the new action, leaving 1 and 2 for
    // the next poll. Order is therefore kept among waiting actions, not between them and immediate
    // ones.
    queue->EnqueueAction(Record(3));
    EXPECT_EQ(ran, std::vector<int>{3});
    Frames(3);
    EXPECT_EQ(ran, (std::vector<int>{3, 1, 2}));
}

TEST_F(ConditionWaitActionQueueTest, PollingFollowsScaledGameTime) {
    queue->EnqueueAction(Record(1));
    ready = true;
    // At scale 0 no game time passes, so twenty frames bring no poll although the condition holds.
    Engine::Time::SetTimeScale(0.0f);
    Frames(20);
    EXPECT_TRUE(ran.empty());
    // The immediate path does not depend on the clock, so it still works while time is stopped.
    queue->EnqueueAction(Record(2));
    EXPECT_EQ(ran, std::vector<int>{2});
    Engine::Time::SetTimeScale(1.0f);
    Frames(3);
    EXPECT_EQ(ran, (std::vector<int>{2, 1}));
}

TEST_F(ConditionWaitActionQueueTest, FailingActionsAreLoggedAndTheRestStillRun) {
    auto fail = [] { throw std::runtime_error("broken callback"); };
    queue->EnqueueAction(fail);
    queue->EnqueueAction(Record(2));
    ready = true;
    Frames(3);
    EXPECT_EQ(ran, std::vector<int>{2});
    // The condition still holds, so this failure takes the immediate path. It is logged with
    // different wording and does not escape to the caller.
    queue->EnqueueAction(fail);
    EXPECT_EQ(logs.Messages(Engine::LogLevel::Error),
              (std::vector<std::string>{"Error executing queued action: broken callback",
                                        "Error executing immediate action: broken callback"}));
}

TEST_F(ConditionWaitActionQueueTest, ActionsMayQueueIntoTheirOwnQueue) {
    queue->EnqueueAction([this] {
        ran.push_back(1);
        queue->EnqueueAction(Record(2)); // condition holds: runs inside this one
    });
    ready = true;
    Frames(3);
    EXPECT_EQ(ran, (std::vector<int>{1, 2}));
}

TEST_F(ConditionWaitActionQueueTest, ClearingDropsTheWaitingActionsAndStopsPolling) {
    queue->EnqueueAction(Record(1));
    queue->ClearQueue();
    EXPECT_EQ(queue->QueueCount(), 0);
    ready = true;
    // Taken after the clear because EnqueueAction has already called the condition; only later
    // calls would mean polling went on.
    const int checksWhenCleared = checks;
    Frames(10);
    EXPECT_TRUE(ran.empty());
    EXPECT_EQ(checks, checksWhenCleared);
}

TEST_F(ConditionWaitActionQueueTest, PollingEndsWithTheQueueOrTheRunner) {
    queue->EnqueueAction(Record(1));
    queue.reset();
    ready = true;
    Frames(5);
    EXPECT_TRUE(ran.empty());

    // `ready` is still true here, so it has to be false again before the next action is queued, or
    // that action would run at once.
    queue = std::make_unique<ConditionWaitActionQueue>(runner, [this] { return ready; });
    ready = false;
    queue->EnqueueAction(Record(2));
    Engine::Object::Destroy(runner->GetGameObject());
    ready = true;
    Frames(5);
    EXPECT_TRUE(ran.empty());
    // The reverse order of teardown: this queue's destructor runs after its runner's object was
    // destroyed.
    queue.reset();
}

} // namespace
