/*
 * Checks that MainThreadDispatcher keeps actions queued by the main thread or by workers until
 * InitializeService has made an instance, then runs them in order on a step. The queue is static,
 * so it fills without an instance, and a new Application empties it.
 */
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "core/dispatch/MainThreadDispatcher.h"
#include "engine/EngineTesting.h"

namespace {

using TessorinSDK::MainThreadDispatcher;

class MainThreadDispatcherTest : public EngineTesting::EngineTest {
protected:
    MainThreadDispatcherTest() { app->Start(); }
    void Step() { app->Step(0.02f); }
    std::vector<int> ran;
};

TEST_F(MainThreadDispatcherTest, DrainsInOrderOnlyOnceTheInstanceExists) {
    MainThreadDispatcher::Enqueue([this] { ran.push_back(1); });
    MainThreadDispatcher::Enqueue(nullptr);
    MainThreadDispatcher::Enqueue([this] {
        ran.push_back(2);
        // Queued from inside the drain: same lock, same frame.
        MainThreadDispatcher::Enqueue([this] { ran.push_back(3); });
    });
    Step();
    Step();
    EXPECT_TRUE(ran.empty());

    MainThreadDispatcher::InitializeService();
    Step();
    EXPECT_EQ(ran, (std::vector<int>{1, 2, 3}));
    Step();
    EXPECT_EQ(ran.size(), 3u);
}

TEST_F(MainThreadDispatcherTest, KeepsEverythingQueuedFromManyThreads) {
    MainThreadDispatcher::InitializeService();
    // A plain int is enough: workers only queue the increments, which all run on the main thread
    // during the step.
    int count = 0;
    std::vector<std::thread> workers;
    for (int t = 0; t < 4; ++t)
        workers.emplace_back([&count] {
            for (int i = 0; i < 500; ++i)
                MainThreadDispatcher::Enqueue([&count] { ++count; });
        });
    // All workers must finish before the step, so that the full 4 × 500 = 2000 actions are queued
    // for one drain.
    for (auto& worker : workers)
        worker.join();
    Step();
    EXPECT_EQ(count, 2000); // unbounded: nothing dropped
}

TEST_F(MainThreadDispatcherTest, ANewApplicationDropsLastOnesQueue) {
    MainThreadDispatcher::Enqueue([this] { ran.push_back(1); });
    Restart();
    app->Start();
    // Without an instance nothing would drain, and an empty `ran` would prove nothing about the
    // old queue.
    MainThreadDispatcher::InitializeService();
    Step();
    EXPECT_TRUE(ran.empty());
}

} // namespace
