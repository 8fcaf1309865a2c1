#pragma once

#include <memory>

#include "kit/events/TypedGameEvents.h"

namespace Infrastructure {

// The studio kit's game events that the game raises: a game (one play of a level, from its tap to
// play) began, a main level began (its number), and a move (a bolt screwed into a socket). Assets
// under data/assets/kit/events; a data folder without them raises nothing.
class KitGameEvents {
public:
    static constexpr const char* GameStartedPath = "kit/events/GameStarted";
    static constexpr const char* LevelStartedPath = "kit/events/LevelStarted";
    static constexpr const char* MovePerformedPath = "kit/events/MovePerformed";

    static std::shared_ptr<FelsorSDK::Events::Game_Events::GameEvent> GameStarted();
    static std::shared_ptr<FelsorSDK::Events::Game_Events::IntGameEvent> LevelStarted();
    static std::shared_ptr<FelsorSDK::Events::Game_Events::GameEvent> MovePerformed();

    static void RaiseGameStarted();
    static void RaiseLevelStarted(int level);
    static void RaiseMovePerformed();
};

} // namespace Infrastructure
