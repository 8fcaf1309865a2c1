/*
 * Fills the level-to-seconds map in one pass while constructing; unusable input throws, so a
 * half-filled config never reaches the caller.
 */
#include "puzzle/resources/LevelDurationConfig.h"

#include <stdexcept>

#include <nlohmann/json.hpp>

#include "Engine/JsonText.h"
#include "flow/state/GameConfigTable.h"

namespace Gameplay {

LevelDurationConfig::LevelDurationConfig() {
    const auto read = Infrastructure::GameConfigTable::GetString("level_duration", "{}");
    if (!read) throw std::invalid_argument("level_duration: invalid cast");
    const std::string& text = *read;
    std::string error;
    auto parsed = Engine::ParseJsonText(text, error);
    if (!parsed) throw std::invalid_argument("level_duration: " + error);
    const nlohmann::json& json = *parsed;
    // Valid JSON such as [60] parses but has no level ids, so it is refused here.
    if (!json.is_object()) throw std::invalid_argument("level_duration: not a JSON object");
    for (const auto& [id, seconds] : json.items()) {
        if (!seconds.is_number()) throw std::invalid_argument("level_duration: " + id + " is not a number");
        // Ids stay text and numbers become float: {"7": 90} stores 90.0f under "7".
        LevelDurationMap[id] = seconds.get<float>();
    }
}

} // namespace Gameplay
