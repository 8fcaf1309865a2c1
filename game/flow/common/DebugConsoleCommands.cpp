/*
 * Runs typed debug console commands against the game. On Awake, each entry of the command table is
 * paired with a lambda that parses its text arguments and calls one of the static methods. The
 * resource and money forms all end in the two-argument AddResources, so "add.money.10000" passes
 * through AddMoney(10000) to a Coin grant of 10000 and one log line. The level forms first look up
 * the single loaded Level and do nothing without it.
 */
#include "flow/common/DebugConsoleCommands.h"

#include <cctype>
#include <charconv>

#include "Engine/Debug.h"
#include "Engine/GameObject.h"
#include "Externals/DebugConsole.h"
#include "puzzle/level/Level.h"
#include "puzzle/resources/ResourceHandler.h"

namespace Infrastructure {

const std::vector<DebugConsoleCommands::Command>& DebugConsoleCommands::Commands() {
    // RegisterCommands picks entries by position, so a reordered or inserted row needs its indices
    // changed to match.
    static const std::vector<Command> commands = {
        {"add.resource", "Add resources"},    {"add.resource", "Add 10000 resources"},
        {"add.money", "Add Money"},           {"add.money.10000", "Add Money 10.000"},
        {"level.complete", "Complete Level"}, {"level.lose", "Lose Level"},
    };
    return commands;
}

void DebugConsoleCommands::AddResources(Gameplay::ResourceType type, int count) {
    Gameplay::ResourceHandler::AddResource(type, count, true, {}, true);
    Engine::Debug::Log("Added " + std::to_string(count) + " " + Gameplay::ToString(type));
}

void DebugConsoleCommands::AddResources(Gameplay::ResourceType type) {
    AddResources(type, 1000);
}

void DebugConsoleCommands::AddMoney(int count) {
    AddResources(Gameplay::ResourceType::Coin, count);
}

void DebugConsoleCommands::AddMoney() {
    AddMoney(10000);
}

namespace {

bool ParseType(const std::string& text, Gameplay::ResourceType& type, std::string& error) {
    auto lower = [](std::string s) {
        for (char& c : s)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return s;
    };
    // Compares whole names with case folded on both sides; type is written only on a match, error
    // only when none is found.
    for (Gameplay::ResourceType candidate : Gameplay::AllResourceTypes)
        if (lower(Gameplay::ToString(candidate)) == lower(text)) {
            type = candidate;
            return true;
        }
    error = "not a resource: " + text;
    return false;
}

bool ParseCount(const std::string& text, int& count, std::string& error) {
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), count);
    // The end check refuses trailing text: "12x" parses 12 but stops before the x. Empty text, a
    // leading space or plus sign, and values beyond int fail too, while "-5" passes as a negative
    // count.
    if (ec == std::errc() && end == text.data() + text.size()) return true;
    error = "not a whole number: " + text;
    return false;
}

} // namespace

void DebugConsoleCommands::Awake() {
    RegisterCommands();
}

void DebugConsoleCommands::RegisterCommands() {
    using Arguments = std::vector<std::string>;
    const auto& c = Commands();
    Externals::DebugConsole::AddCommand(
        {c[0].name, c[0].description, {"type", "count"}, [](const Arguments& a, std::string& error) {
             Gameplay::ResourceType type{};
             int count = 0;
             // The type is parsed first, so when both arguments are bad the error names the
             // resource. Reading a[1] relies on one argument arriving for each name listed above.
             if (!ParseType(a[0], type, error) || !ParseCount(a[1], count, error)) return false;
             AddResources(type, count);
             return true;
         }});
    Externals::DebugConsole::AddCommand(
        {c[1].name, c[1].description, {"type"}, [](const Arguments& a, std::string& error) {
             Gameplay::ResourceType type{};
             if (!ParseType(a[0], type, error)) return false;
             AddResources(type);
             return true;
         }});
    Externals::DebugConsole::AddCommand(
        {c[2].name, c[2].description, {"count"}, [](const Arguments& a, std::string& error) {
             int count = 0;
             if (!ParseCount(a[0], count, error)) return false;
             AddMoney(count);
             return true;
         }});
    // Wraps an action without arguments as a handler that reports success regardless, so
    // "level.complete" without a single level still returns true and leaves only the warning.
    auto plain = [](void (*action)()) {
        return [action](const Arguments&, std::string&) {
            action();
            return true;
        };
    };
    Externals::DebugConsole::AddCommand({c[3].name, c[3].description, {}, plain([] { AddMoney(); })});
    Externals::DebugConsole::AddCommand({c[4].name, c[4].description, {}, plain(&CompleteLevel)});
    Externals::DebugConsole::AddCommand({c[5].name, c[5].description, {}, plain(&LoseLevel)});
}

Gameplay::Level* DebugConsoleCommands::TheLevel() {
    const auto levels = Engine::GameObject::FindObjectsOfType<Gameplay::Level>();
    // Two loaded levels are refused just as none is; past this check front() has exactly one
    // element to return.
    if (levels.size() != 1) {
        Engine::Debug::LogWarning("The Number of Levels is Not One in Scene !");
        return nullptr;
    }
    return levels.front();
}

void DebugConsoleCommands::CompleteLevel() {
    if (Gameplay::Level* level = TheLevel()) level->CompleteLevel();
}

void DebugConsoleCommands::LoseLevel() {
    if (Gameplay::Level* level = TheLevel()) level->LoseLevel();
}

} // namespace Infrastructure
