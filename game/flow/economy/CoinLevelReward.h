#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace Infrastructure {

// Coins one completed level pays, and the factor the victory window's rewarded video applies.
struct CoinLevelReward {
    int Standard = 0;
    int Multiplier = 0;

    // From a JSON object with "Standard" and "Multiplier"; a missing member stays 0. Nothing,
    // with *error saying why, for a text that is not JSON, not an object, or a member that is
    // no 32-bit integer.
    static std::optional<CoinLevelReward> FromJson(std::string_view json, std::string* error);
};

} // namespace Infrastructure
