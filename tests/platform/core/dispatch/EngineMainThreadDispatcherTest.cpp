/*
 * Checks how EngineMainThreadDispatcher carries work from the main thread and from workers into a
 * drain that runs as the application steps. Work queued before a dispatcher exists waits in a
 * pending queue, and afterwards it goes to an execution queue, each with a limit of 1000. Only the
 * main thread can create the dispatcher. The queues and the instance are shared static state that
 * a new Application clears, which keeps one test's work out of the next.
 */
#include <atomic>
#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/dispatch/EngineMainThreadDispatcher.h"
#include "engine/EngineTesting.h"

namespace {

using TessorinSDK::EngineMainThreadDispatcher;

// The two texts differ in the queue they name, which is how the flood test tells which limit was
// hit.
constexpr const char* kPendingFull =
    "[EngineMainThreadDispatcher] Pending actions queue size limit (1000) reached. Dropping action.";
constexpr const char* kExecutionFull =
    "[EngineMainThreadDispatcher] Execution queue size limit (1000) reached. Dropping action.";

class EngineMainThreadDispatcherTest : public EngineTesting::EngineTest {
protected:
    EngineMainThreadDispatcherTest() { app->Start(); }

    void Step() { app->Step(0.02f); }

    // Joins before returning, so work may capture the caller's locals by reference, and the caller
    // can read them afterwards without a lock.
    template <class F> static void OnWorker(F&& work) {
        std::thread worker(std::forward<F>(work));
        worker.join();
    }

    std::vector<int> ran;
};

// `dispatcherFirst` picks the queue that is flooded: without a dispatcher actions collect in the
// pending queue, with one they go to the execution queue.
struct FloodCase {
    const char* name;
    bool dispatcherFirst;
    const char* warning;
};

class DispatcherFloodTest : public EngineMainThreadDispatcherTest,
                            public ::testing::WithParamInterface<FloodCase> {};

// 1,001 actions from a worker: the newest is dropped with its queue's warning and
// the first 1,000 run in order in the first drain; room is made again afterwards.
TEST_P(DispatcherFloodTest, KeepsTheFirstThousandInOrderAndDropsTheNewest) {
    if (GetParam().dispatcherFirst) EngineMainThreadDispatcher::EnsureInitialized();
    std::vector<bool> taken;
    OnWorker([this, &taken] {
        for (int i = 0; i < 1001; ++i)
            taken.push_back(EngineMainThreadDispatcher::EnqueueStatic([this, i] { ran.push_back(i); }));
    });
    // Comparing the whole list also proves there was one warning: 1,001 actions less 1,000 places
    // leaves one drop.
    EXPECT_EQ(logs.Messages(Engine::LogLevel::Warning), std::vector<std::string>{GetParam().warning});
    // The caller learns which one was dropped.
    std::vector<bool> expected(1000, true);
    expected.push_back(false);
    EXPECT_EQ(taken, expected);
    EXPECT_TRUE(ran.empty());

    // In the pending case this creates the dispatcher that takes over the waiting actions; in the
    // execution case one exists already.
    EngineMainThreadDispatcher::EnsureInitialized();
    Step();
    // Stops the test on a short result, as the loop below would otherwise index past the end of
    // `ran`.
    ASSERT_EQ(ran.size(), 1000u);
    for (int i = 0; i < 1000; ++i)
        ASSERT_EQ(ran[i], i);

    EngineMainThreadDispatcher::EnqueueStatic([this] { ran.push_back(-1); });
    Step();
    EXPECT_EQ(ran.back(), -1);
    // Still the single warning from the flood, so the action queued after the drain was accepted
    // without complaint.
    EXPECT_EQ(logs.Messages(Engine::LogLevel::Warning).size(), 1u);
}

// The last argument supplies the suffix of each test's name, so every case name must be unique and
// made of characters valid in an identifier.
INSTANTIATE_TEST_SUITE_P(Queues, DispatcherFloodTest,
                         ::testing::Values(FloodCase{"Pending", false, kPendingFull},
                                           FloodCase{"Execution", true, kExecutionFull}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(EngineMainThreadDispatcherTest, CreatesOnePersistentObjectAndIgnoresNullActions) {
    auto* dispatcher = EngineMainThreadDispatcher::Instance();
    ASSERT_NE(dispatcher, nullptr);
    EXPECT_EQ(EngineMainThreadDispatcher::Instance(), dispatcher);
    EngineMainThreadDispatcher::EnsureInitialized();
    EXPECT_EQ(EngineMainThreadDispatcher::Instance(), dispatcher);

    auto* object = Engine::GameObject::Find("EngineMainThreadDispatcher");
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->GetComponent<EngineMainThreadDispatcher>(), dispatcher);
    EXPECT_EQ(object->GetScene(), Engine::SceneManager::PersistentScene());

    EngineMainThreadDispatcher::EnqueueStatic(nullptr);
    dispatcher->Enqueue(nullptr);
    Step();
    // Null actions are ignored silently through both entry points, with no log entry at any level.
    EXPECT_TRUE(logs.Entries().empty());
}

TEST_F(EngineMainThreadDispatcherTest, MainThreadWorkQueuedDuringTheDrainRunsInTheSameFrame) {
    auto* dispatcher = EngineMainThreadDispatcher::Instance();
    dispatcher->Enqueue([this, dispatcher] {
        ran.push_back(1);
        // Both ways of queueing take the execution lock the drain already holds.
        dispatcher->Enqueue([this] {
            ran.push_back(2);
            EngineMainThreadDispatcher::EnqueueStatic([this] { ran.push_back(3); });
        });
    });
    // One step runs all three, so the drain has to look at the queue again after each action, and
    // its lock must let the thread that owns it lock again.
    Step();
    EXPECT_EQ(ran, (std::vector<int>{1, 2, 3}));
}

TEST_F(EngineMainThreadDispatcherTest, WorkerWorkQueuedDuringTheDrainRunsNextFrame) {
    EngineMainThreadDispatcher::EnsureInitialized();
    // Lives outside the action so that it can be joined after the step. Joining inside the action
    // would hang, because the worker waits for the lock that the drain holds.
    std::thread worker;
    std::atomic<bool> queueing{false};
    EngineMainThreadDispatcher::EnqueueStatic([&] {
        ran.push_back(1);
        worker = std::thread([&] {
            // Set before queueing, which blocks until the drain ends. Set afterwards, it would
            // leave the action spinning for a flag that never comes.
            queueing = true;
            EngineMainThreadDispatcher::EnqueueStatic([this] { ran.push_back(2); });
        });
        while (!queueing)
            std::this_thread::yield();
        // Give the worker time to reach the queue while this drain still runs.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    });
    Step();
    // Makes sure that action 2 is in the queue before the next step, and that the worker is
    // finished before the test goes on.
    worker.join();
    EXPECT_EQ(ran, (std::vector<int>{1}));
    Step();
    EXPECT_EQ(ran, (std::vector<int>{1, 2}));
}

TEST_F(EngineMainThreadDispatcherTest, ThrowingActionEndsTheFramesDrainAndTheRestWait) {
    EngineMainThreadDispatcher::EnsureInitialized();
    EngineMainThreadDispatcher::EnqueueStatic([this] { ran.push_back(1); });
    EngineMainThreadDispatcher::EnqueueStatic([] { throw std::runtime_error("callback failed"); });
    EngineMainThreadDispatcher::EnqueueStatic([this] { ran.push_back(3); });
    Step();
    EXPECT_EQ(ran, (std::vector<int>{1}));
    EXPECT_TRUE(logs.Contains(Engine::LogLevel::Exception, "callback failed"));
    // The throwing action was removed before it ran; had it stayed at the front, it would throw
    // again here and 3 would never run.
    Step();
    EXPECT_EQ(ran, (std::vector<int>{1, 3}));
}

TEST_F(EngineMainThreadDispatcherTest, EnqueueOnAStaleDispatcherReachesTheLiveOneOrThePendingQueue) {
    auto* live = EngineMainThreadDispatcher::Instance();
    auto* stale = Engine::GameObject::Create("stray")->AddComponent<EngineMainThreadDispatcher>();
    stale->SetEnabled(false); // its own drain never runs
    ASSERT_NE(stale, live);

    // The stale component never drains, so 1 can only run if Enqueue passes it on to the live
    // dispatcher.
    stale->Enqueue([this] { ran.push_back(1); });
    Step();
    EXPECT_EQ(ran, (std::vector<int>{1}));

    Engine::Object::Destroy(live->GetGameObject());
    Step();
    // With the live dispatcher gone the action falls back to the pending queue, where the next
    // step leaves it.
    stale->Enqueue([this] { ran.push_back(2); });
    Step();
    EXPECT_EQ(ran, (std::vector<int>{1}));

    // Creates a new dispatcher instead of adopting the stale component, and the new one then
    // drains the pending action.
    auto* next = EngineMainThreadDispatcher::Instance();
    ASSERT_NE(next, nullptr);
    EXPECT_NE(next, stale);
    Step();
    EXPECT_EQ(ran, (std::vector<int>{1, 2}));
}

TEST_F(EngineMainThreadDispatcherTest, WorkerThreadsCannotCreateTheDispatcher) {
    EngineMainThreadDispatcher* seen = nullptr;
    OnWorker([&] {
        seen = EngineMainThreadDispatcher::Instance();
        EngineMainThreadDispatcher::EnsureInitialized();
    });
    EXPECT_EQ(seen, nullptr);
    EXPECT_EQ(Engine::GameObject::Find("EngineMainThreadDispatcher"), nullptr);
    // ElementsAre also requires that this is the only warning, while StartsWith leaves room for
    // text after the fixed part.
    EXPECT_THAT(
        logs.Messages(Engine::LogLevel::Warning),
        ::testing::ElementsAre(::testing::StartsWith(
            "[EngineMainThreadDispatcher] Instance() called from worker thread. Dispatcher must be "
            "initialized on main thread first. Use EnsureInitialized() from main thread. Action will be "
            "queued for later execution.")));
    EXPECT_EQ(logs.Messages(Engine::LogLevel::Error),
              std::vector<std::string>{
                  "[EngineMainThreadDispatcher] EnsureInitialized() must be called from the main thread!"});

    auto* made = EngineMainThreadDispatcher::Instance();
    // Once the main thread has made the dispatcher, a worker gets the same pointer without a
    // warning.
    OnWorker([&] { seen = EngineMainThreadDispatcher::Instance(); });
    EXPECT_NE(made, nullptr);
    EXPECT_EQ(seen, made);
}

TEST_F(EngineMainThreadDispatcherTest, MainThreadTestRemembersOnlyTheMainThread) {
    // Starts as true so that the false expected below must come from the worker. The worker also
    // asks before this test's main thread does, so a rule of "first caller is the main thread"
    // would fail.
    bool onWorker = true;
    OnWorker([&] { onWorker = EngineMainThreadDispatcher::IsMainThread(); });
    EXPECT_FALSE(onWorker);
    EXPECT_TRUE(EngineMainThreadDispatcher::IsMainThread());
    OnWorker([&] { onWorker = EngineMainThreadDispatcher::IsMainThread(); });
    EXPECT_FALSE(onWorker);
    EXPECT_TRUE(EngineMainThreadDispatcher::IsMainThread());
}

TEST(EngineMainThreadDispatcherWithoutApplication, NoThreadIsTheMainThread) {
    Engine::Debug::SetStderrEnabled(false);
    { Engine::Application app; } // clears what earlier tests remembered
    // These are EXPECTs, not ASSERTs, so a failure still reaches the line that turns stderr output
    // back on for later tests.
    EXPECT_FALSE(EngineMainThreadDispatcher::IsMainThread());
    EXPECT_EQ(EngineMainThreadDispatcher::Instance(), nullptr);
    Engine::Debug::SetStderrEnabled(true);
}

TEST_F(EngineMainThreadDispatcherTest, ANewApplicationStartsWithoutLastOnesWork) {
    // No dispatcher exists yet, so this waits in the pending queue, which has to be emptied when
    // the Application is replaced.
    EngineMainThreadDispatcher::EnqueueStatic([this] { ran.push_back(1); });
    Restart();
    app->Start();
    EngineMainThreadDispatcher::EnqueueStatic([this] { ran.push_back(2); });
    EngineMainThreadDispatcher::EnsureInitialized();
    Step();
    EXPECT_EQ(ran, (std::vector<int>{2}));

    // Its dispatcher went with the old Application too.
    Restart();
    app->Start();
    EngineMainThreadDispatcher::EnqueueStatic([this] { ran.push_back(3); });
    // Nothing has created a dispatcher for this Application, so 3 stays pending. A leftover
    // instance that still drained would have run it.
    Step();
    EXPECT_EQ(ran, (std::vector<int>{2}));
}

} // namespace
