#pragma once

#include <string>
#include <unordered_map>

namespace Gameplay {

// Per-level time limits from the game's configuration table ("level_duration",
// a JSON object of level id to seconds; "{}" when the table has none).
class LevelDurationConfig {
public:
    // Throws std::invalid_argument when the text is not a JSON object of numbers.
    LevelDurationConfig();

    std::unordered_map<std::string, float> LevelDurationMap;
};

} // namespace Gameplay
