#pragma once

#include <functional>
#include <string>
#include <vector>

namespace Externals {

// The in-game debug console: commands registered by name, each form by its number of
// arguments, run from a typed line ("add.money 500"). Main thread only.
class DebugConsole {
public:
    // The handler reads its arguments; false, with the reason in `error`, when one does not parse.
    using Handler = std::function<bool(const std::vector<std::string>& arguments, std::string& error)>;

    struct Command {
        std::string name;
        std::string description;
        // The parameters' names, in order, as the console's help lists them.
        std::vector<std::string> parameters;
        Handler handler;
    };

    DebugConsole() = delete;

    // A form with the same name and number of parameters replaces the earlier one.
    static void AddCommand(Command command);
    // The registered forms in the order they were first added.
    static const std::vector<Command>& Commands();
    // Runs the line's command with its blank-separated arguments; false, with the reason in
    // `error`, when there is no such command, no form of that many arguments, or an argument fails.
    static bool Execute(const std::string& line, std::string& error);
};

} // namespace Externals
