// Tasks: eager start, awaiting a finished or a pending task, several awaiters of one task,
// errors carried to the awaiter, and completion from another thread resumed on the main thread.

#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "Engine/Application.h"
#include "Engine/MainThread.h"
#include "Engine/Task.h"

namespace {

using Engine::Task;
using Engine::TaskCompletionSource;

// Records when it starts and when it gets past its wait. The task is taken by value, so the
// coroutine frame keeps its own handle; the trace is a bare pointer and must outlive the
// coroutine.
Task<int> Twice(Task<int> input, std::vector<std::string>* trace) {
    trace->push_back("started");
    const int value = co_await input;
    trace->push_back("resumed");
    co_return value * 2;
}

// Fails only after its input completes, so the error arises on resumption and not in the call that
// created the task.
Task<> Fail(Task<int> input) {
    co_await input;
    throw std::runtime_error("broken");
}

// Turns the outcome of its input into text, showing that a stored error is thrown again at the
// co_await, where an ordinary catch can take it.
Task<std::string> Catch(Task<> input) {
    try {
        co_await input;
    } catch (const std::exception& e) {
        co_return std::string(e.what());
    }
    co_return std::string("no error");
}

TEST(TaskTest, StartsAtOnceAndGoesOnWhenWhatItAwaitsCompletes) {
    Engine::Application app;
    std::vector<std::string> trace;
    TaskCompletionSource<int> source;
    // Two tasks wait on the same source, and one completion has to resume both.
    Task<int> first = Twice(source.GetTask(), &trace);
    Task<int> second = Twice(source.GetTask(), &trace);
    EXPECT_EQ(trace, (std::vector<std::string>{"started", "started"})) << "runs until its first wait";
    EXPECT_FALSE(first.IsCompleted());

    // Resumes both waiting coroutines inside this call, so no drain is needed before the checks
    // below.
    EXPECT_TRUE(source.TrySetResult(21));
    EXPECT_FALSE(source.TrySetResult(5)) << "the first completion wins";
    ASSERT_TRUE(first.IsCompleted() && second.IsCompleted()) << "on the main thread, at once";
    // The value 21 is doubled to 42; the refused 5 would have given 10.
    EXPECT_EQ(first.Result(), 42);
    EXPECT_EQ(second.Result(), 42);

    // A finished task is awaited without a pause.
    Task<int> late = Twice(source.GetTask(), &trace);
    ASSERT_TRUE(late.IsCompleted());
    EXPECT_EQ(late.Result(), 42);
}

TEST(TaskTest, AnErrorFailsTheTaskAndIsThrownToItsAwaiter) {
    Engine::Application app;
    TaskCompletionSource<int> source;
    Task<> failing = Fail(source.GetTask());
    Task<std::string> caught = Catch(failing);
    // One completion runs the whole chain: Fail resumes and throws, its task stores the error, and
    // Catch resumes with it.
    source.TrySetResult(1);
    EXPECT_TRUE(failing.IsFaulted());
    EXPECT_THROW(failing.Result(), std::runtime_error);
    ASSERT_TRUE(caught.IsCompleted());
    EXPECT_EQ(caught.Result(), "broken");

    TaskCompletionSource<int> refused;
    // The lambda is a temporary that is gone after this statement, so the source's task comes in
    // as a parameter, which the coroutine frame keeps, and not as a capture.
    Task<int> doubled = [](Task<int> input) -> Task<int> { co_return co_await input; }(refused.GetTask());
    refused.TrySetException(std::make_exception_ptr(std::logic_error("refused")));
    EXPECT_THROW(doubled.Result(), std::logic_error);
}

TEST(TaskTest, ACompletionFromAnotherThreadGoesOnOnTheMainThreadAtTheNextDrain) {
    Engine::Application app;
    std::vector<std::string> trace;
    TaskCompletionSource<int> source;
    Task<int> task = Twice(source.GetTask(), &trace);
    // The thread works on a copy of the source, and completing the copy completes the task handed
    // out by the original. The lambda is mutable because captured copies are otherwise const.
    std::thread other([source]() mutable { source.TrySetResult(4); });
    // Joining first means the completion has already been queued when the checks run.
    other.join();
    EXPECT_FALSE(task.IsCompleted()) << "nothing of the task ran on the other thread";
    EXPECT_EQ(Engine::MainThread::Pending(), 1u);
    // Runs the queued continuation on this thread, giving 4 * 2 = 8.
    Engine::MainThread::Drain();
    ASSERT_TRUE(task.IsCompleted());
    EXPECT_EQ(task.Result(), 8);
}

TEST(TaskTest, ACompletionFromAnotherThreadAfterTheProgramIsGoneWaitsForADrain) {
    auto app = std::make_unique<Engine::Application>();
    app->Start();
    std::vector<std::string> trace;
    TaskCompletionSource<int> late;
    Task<int> orphan = Twice(late.GetTask(), &trace);
    // The application is destroyed while the task is still suspended; the task and its source must
    // live on without it.
    app.reset();
    std::thread after([late]() mutable { late.TrySetResult(1); });
    after.join();
    EXPECT_FALSE(orphan.IsCompleted()) << "nothing of the task ran on the other thread";
    // The queue still holds the continuation and can be drained with no application present.
    Engine::MainThread::Drain();
    ASSERT_TRUE(orphan.IsCompleted());
    EXPECT_EQ(orphan.Result(), 2);
}

} // namespace
