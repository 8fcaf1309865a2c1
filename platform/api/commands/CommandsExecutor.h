/*
 * Wraps each command in a checker whose completion hook calls back into the executor, so finishing
 * one checker is what starts the next.
 */
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <string>

#include "api/commands/CommandChecker.h"

namespace TessorinApi::CommandId {

// Runs one command checker at a time; later ones wait in arrival order until the current one
// is DONE or FAILED.
class CommandsExecutor {
public:
    CommandsExecutor() = default;
    // Each hook holds this executor's address, so a copy's checkers would report to the original.
    CommandsExecutor(const CommandsExecutor&) = delete;
    CommandsExecutor& operator=(const CommandsExecutor&) = delete;

    template <class T>
    void Execute(std::string commandId, std::function<void(T)> onSuccess, std::function<void()> onFail) {
        auto checker = std::make_shared<CommandChecker<T>>(std::move(commandId), std::move(onSuccess),
                                                           std::move(onFail), [this] { OnCommandDone(); });
        // current is still set while onSuccess or onFail runs, so a command issued there is queued
        // and then started by the same checker's hook.
        if (current) {
            commands.push_back(std::move(checker));
            return;
        }
        current = std::move(checker);
        current->Run();
    }

    void OnCommandDone() { CheckAndClean(); }

    const std::shared_ptr<ICommandChecker>& Current() const { return current; }
    size_t QueuedCount() const { return commands.size(); }

private:
    std::deque<std::shared_ptr<ICommandChecker>> commands;
    std::shared_ptr<ICommandChecker> current;

    void CheckAndClean();
};

} // namespace TessorinApi::CommandId
