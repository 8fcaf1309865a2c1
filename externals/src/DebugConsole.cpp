/*
 * Holds the registered commands and runs one from a typed line. The first word picks the name and
 * the number of words after it picks the form, so one name can have several commands that differ
 * in parameter count. Handlers get the words as plain texts and report through their result and
 * `error`.
 */
#include "Externals/DebugConsole.h"

#include <algorithm>
#include <sstream>

#include "Engine/Application.h"

namespace Externals {

namespace {

std::vector<DebugConsole::Command>& Registered() {
    static std::vector<DebugConsole::Command> commands;
    static const bool registered = (Engine::RegisterStaticReset([] { commands.clear(); }), true);
    (void)registered;
    return commands;
}

} // namespace

void DebugConsole::AddCommand(Command command) {
    auto& commands = Registered();
    // Adding the same name and parameter count again replaces the command in its place, so at most
    // one entry fits a line in Execute.
    const auto same = std::find_if(commands.begin(), commands.end(), [&](const Command& c) {
        return c.name == command.name && c.parameters.size() == command.parameters.size();
    });
    if (same != commands.end())
        *same = std::move(command);
    else
        commands.push_back(std::move(command));
}

const std::vector<DebugConsole::Command>& DebugConsole::Commands() {
    return Registered();
}

bool DebugConsole::Execute(const std::string& line, std::string& error) {
    std::istringstream words(line);
    std::string name;
    words >> name;
    std::vector<std::string> arguments;
    // Words are split at whitespace alone and quotes have no meaning: say "a b" passes two
    // arguments, each with its quote mark.
    for (std::string word; words >> word;)
        arguments.push_back(word);
    bool named = false;
    for (const Command& command : Registered()) {
        if (command.name != name) continue;
        named = true;
        if (command.parameters.size() != arguments.size()) continue;
        // A command without a handler counts as run, and `error` is left untouched.
        if (!command.handler) return true;
        return command.handler(arguments, error);
    }
    error = named ? "no form of \"" + name + "\" takes " + std::to_string(arguments.size()) + " arguments"
                  : "unknown command \"" + name + "\"";
    return false;
}

} // namespace Externals
