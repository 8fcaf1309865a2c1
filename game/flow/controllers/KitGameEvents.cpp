/*
 * Finds the kit's event assets by path and raises them. Each raise looks its event up again, and a
 * missing asset turns the raise into a no-op, so callers need no check of their own.
 */
#include "flow/controllers/KitGameEvents.h"

#include <string>

#include "Engine/Resources.h"
#include "Engine/ScriptableObject.h"

namespace Infrastructure {

namespace {

using FelsorSDK::Events::Game_Events::GameEvent;
using FelsorSDK::Events::Game_Events::IntGameEvent;

// Loaded assets are shared, so every reader of a path holds the same event.
template <class T> std::shared_ptr<T> LoadEvent(const char* path) {
    // Resolve takes the file name and Load the bare path: "kit/events/GameStarted" is checked as
    // "assets/kit/events/GameStarted.json". Checking first keeps an absent file from reaching
    // Load.
    if (!Engine::Resources::Resolve("assets/" + std::string(path) + ".json")) return nullptr;
    return Engine::Assets::Load<T>(path);
}

} // namespace

std::shared_ptr<GameEvent> KitGameEvents::GameStarted() {
    return LoadEvent<GameEvent>(GameStartedPath);
}

std::shared_ptr<IntGameEvent> KitGameEvents::LevelStarted() {
    return LoadEvent<IntGameEvent>(LevelStartedPath);
}

std::shared_ptr<GameEvent> KitGameEvents::MovePerformed() {
    return LoadEvent<GameEvent>(MovePerformedPath);
}

void KitGameEvents::RaiseGameStarted() {
    if (auto event = GameStarted()) event->Raise();
}

void KitGameEvents::RaiseLevelStarted(int level) {
    if (auto event = LevelStarted()) event->Raise(level);
}

void KitGameEvents::RaiseMovePerformed() {
    if (auto event = MovePerformed()) event->Raise();
}

} // namespace Infrastructure
