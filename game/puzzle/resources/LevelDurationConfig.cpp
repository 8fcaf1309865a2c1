#include "puzzle/resources/LevelDurationConfig.h"

#include <stdexcept>

#include <nlohmann/json.hpp>

#include "flow/state/GameConfigTable.h"

namespace Gameplay {

LevelDurationConfig::LevelDurationConfig() {
    const std::string text = Infrastructure::GameConfigTable::GetString("level_duration", "{}");
    nlohmann::json json;
    try {
        json = nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception& e) {
        throw std::invalid_argument(std::string("level_duration: ") + e.what());
    }
    if (!json.is_object()) throw std::invalid_argument("level_duration: not a JSON object");
    for (const auto& [id, seconds] : json.items()) {
        if (!seconds.is_number()) throw std::invalid_argument("level_duration: " + id + " is not a number");
        LevelDurationMap[id] = seconds.get<float>();
    }
}

} // namespace Gameplay
