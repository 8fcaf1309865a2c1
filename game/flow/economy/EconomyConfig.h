#pragma once

#include <optional>
#include <string>

#include "flow/economy/CoinLevelReward.h"
#include "flow/state/EconomyModel.h"
#include "puzzle/resources/BoosterPrice.h"

namespace Infrastructure {

// The economy read once from the game's configuration table.
struct EconomyConfig {
    Infrastructure::EconomyModel EconomyModel{};
    Infrastructure::CoinLevelReward CoinLevelReward;
    // Absent when the "boosters" text does not parse.
    std::optional<Gameplay::BoosterPriceMap> BoosterPrices;

    // Reads "economy_model", "level_complition" and "boosters". Nothing, with *error saying
    // why, when a value has another type or "level_complition" does not parse; a "boosters"
    // text that does not parse only leaves the prices absent.
    static std::optional<EconomyConfig> Read(std::string* error);

    // 2 to the power (value - 1), as whole flags: 1, 2, 3 give 1, 2, 4; 0 and below give 0.
    static Infrastructure::EconomyModel ModelFromConfigValue(int value);
};

} // namespace Infrastructure
