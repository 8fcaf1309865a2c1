#include "flow/common/DebugConsoleCommands.h"

#include "Engine/Debug.h"
#include "Engine/GameObject.h"
#include "puzzle/level/Level.h"
#include "puzzle/resources/ResourceHandler.h"

namespace Infrastructure {

const std::vector<DebugConsoleCommands::Command>& DebugConsoleCommands::Commands() {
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

Gameplay::Level* DebugConsoleCommands::TheLevel() {
    const auto levels = Engine::GameObject::FindObjectsOfType<Gameplay::Level>();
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
