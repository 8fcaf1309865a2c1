/*
 * Drives the command checker and the executor's queue by hand: the tests fire the success and
 * error callbacks themselves, so no server or clock takes part. A lone checker shows which errors
 * end a command and which leave it running. Through the executor, the current checker is fetched
 * and fed a result, and its end, by success or by final error, is what brings the next queued
 * command forward.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "api/commands/CommandsExecutor.h"

namespace {

using namespace TessorinApi::CommandId;

// The balance lets the success test recognise its own reply; the queue tests pass a default one,
// since only the order of callbacks matters there.
struct Reply {
    int balance = 0;
};

// Gives null when nothing is current, or when the current command was queued with another reply
// type.
std::shared_ptr<CommandChecker<Reply>> CurrentChecker(const CommandsExecutor& executor) {
    return std::dynamic_pointer_cast<CommandChecker<Reply>>(executor.Current());
}

TEST(CommandChecker, ErrorTable) {
    struct Case {
        std::vector<std::string> errors;
        CommandIdStatus status;
        int attempt;
        int fails;
    };
    // The attempt count grows only on retryable errors. Four timeouts leave the command running at
    // 4 and the fifth ends it at 5, while a 404 after two timeouts ends it at once with the count
    // still 2.
    const Case cases[] = {
        {{"HTTP/1.1 404 Not Found"}, CommandIdStatus::FAILED, 0, 1},
        {{"HTTP/1.1 400 Bad Request"}, CommandIdStatus::FAILED, 0, 1},
        {{"HTTP/1.1 500 Internal Server Error"}, CommandIdStatus::FAILED, 0, 1},
        {{"HTTP/1.1 425 Too Early"}, CommandIdStatus::RUNNING, 1, 0},
        {{"timeout", "timeout", "timeout", "timeout"}, CommandIdStatus::RUNNING, 4, 0},
        {{"timeout", "timeout", "timeout", "timeout", "timeout"}, CommandIdStatus::FAILED, 5, 1},
        {{"timeout", "timeout", "HTTP/1.1 404 Not Found"}, CommandIdStatus::FAILED, 2, 1},
    };
    for (const auto& c : cases) {
        int fails = 0, completions = 0, successes = 0;
        CommandChecker<Reply> checker(
            "cmd", [&](Reply) { ++successes; }, [&] { ++fails; }, [&] { ++completions; });
        EXPECT_EQ(checker.Status(), CommandIdStatus::WAITING);
        checker.Run();
        for (const auto& error : c.errors)
            checker.OnErrorCallback(error);
        EXPECT_EQ(checker.Status(), c.status) << c.errors.back();
        EXPECT_EQ(checker.attempt, c.attempt) << c.errors.back();
        EXPECT_EQ(fails, c.fails) << c.errors.back();
        // Completion is expected once with a failure and not at all while the command still runs,
        // hence the same number as the fails.
        EXPECT_EQ(completions, c.fails) << c.errors.back();
        EXPECT_EQ(successes, 0);
    }
}

TEST(CommandChecker, SuccessHandsOverTheReplyThenCompletes) {
    std::vector<std::string> order;
    CommandChecker<Reply> checker(
        "cmd", [&](Reply r) { order.push_back("success " + std::to_string(r.balance)); },
        [&] { order.push_back("fail"); }, [&] { order.push_back("completed"); });
    checker.Run();
    checker.OnSuccessCallback(Reply{42});
    EXPECT_EQ(checker.Status(), CommandIdStatus::DONE);
    EXPECT_EQ(order, (std::vector<std::string>{"success 42", "completed"}));
}

TEST(CommandsExecutor, RunsOneCommandAtATimeInArrivalOrder) {
    CommandsExecutor executor;
    std::vector<std::string> order;
    for (const char* id : {"a", "b", "c"})
        executor.Execute<Reply>(
            id, [&order, id](Reply) { order.push_back(std::string(id) + " done"); },
            [&order, id] { order.push_back(std::string(id) + " failed"); });

    // Holding the shared pointer keeps this checker alive when its own callback makes the executor
    // move on.
    auto first = CurrentChecker(executor);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->commandId, "a");
    EXPECT_EQ(first->Status(), CommandIdStatus::RUNNING);
    EXPECT_EQ(executor.QueuedCount(), 2u);

    // A retryable error keeps "a" current.
    first->OnErrorCallback("timeout");
    EXPECT_EQ(CurrentChecker(executor), first);

    // A final error runs the failed callback and starts "b" within the same call; no frame has to
    // pass.
    first->OnErrorCallback("HTTP/1.1 404 Not Found");
    auto second = CurrentChecker(executor);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->commandId, "b");
    EXPECT_EQ(second->Status(), CommandIdStatus::RUNNING);
    EXPECT_EQ(executor.QueuedCount(), 1u);

    second->OnSuccessCallback(Reply{});
    auto third = CurrentChecker(executor);
    ASSERT_TRUE(third);
    EXPECT_EQ(third->commandId, "c");
    third->OnSuccessCallback(Reply{});
    EXPECT_FALSE(executor.Current());
    EXPECT_EQ(order, (std::vector<std::string>{"a failed", "b done", "c done"}));
}

TEST(CommandsExecutor, NothingAsksAboutACommandSoTheFirstStaysCurrent) {
    CommandsExecutor executor;
    int callbacks = 0;
    executor.Execute<Reply>(
        "a", [&](Reply) { ++callbacks; }, [&] { ++callbacks; });
    executor.Execute<Reply>(
        "b", [&](Reply) { ++callbacks; }, [&] { ++callbacks; });
    executor.OnCommandDone(); // not done yet: nothing moves
    EXPECT_EQ(CurrentChecker(executor)->commandId, "a");
    EXPECT_EQ(executor.QueuedCount(), 1u);
    EXPECT_EQ(callbacks, 0);
}

} // namespace
