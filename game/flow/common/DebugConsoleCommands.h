#pragma once

#include <string>
#include <vector>

#include "Engine/Behaviour.h"
#include "Engine/Object.h"
#include "puzzle/resources/ResourceType.h"

namespace Gameplay {
class Level;
}

namespace Infrastructure {

// The debug console's game commands; the console calls them by name.
class DebugConsoleCommands : public Engine::Behaviour {
public:
    struct Command {
        const char* name;
        const char* description;
    };
    // The commands in the order the console lists them (two forms share "add.resource").
    static const std::vector<Command>& Commands();

    // Scene data: the console's template (the console facility uses it).
    Engine::Ref<Engine::GameObject> _consolePrefab;

    static void AddResources(Gameplay::ResourceType type, int count);
    // Adds 1000.
    static void AddResources(Gameplay::ResourceType type);
    static void AddMoney(int count);
    static void AddMoney();
    static void CompleteLevel();
    static void LoseLevel();

    // Puts the six forms into the debug console, each calling the method above with its typed
    // arguments (a resource by its name, a count as a decimal integer); again replaces them.
    static void RegisterCommands();

protected:
    void Awake() override;

private:
    // The one level among the loaded scenes; null, with a warning, when there is not exactly one.
    static Gameplay::Level* TheLevel();
};

} // namespace Infrastructure
