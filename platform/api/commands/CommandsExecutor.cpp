#include "api/commands/CommandsExecutor.h"

namespace TessorinApi::CommandId {

void CommandsExecutor::CheckAndClean() {
    if (!current) return;
    const auto status = current->Status();
    if (status != CommandIdStatus::DONE && status != CommandIdStatus::FAILED) return;
    // Kept until this returns: the finished checker is still on the call stack.
    auto finished = std::move(current);
    current.reset();
    if (commands.empty()) return;
    current = std::move(commands.front());
    commands.pop_front();
    current->Run();
}

} // namespace TessorinApi::CommandId
