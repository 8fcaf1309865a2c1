#pragma once

#include <string>

namespace Infrastructure {

// Reward and booster kinds; the names are also parts of stored keys.
enum class RewardType : int {
    Unknown = 0,
    BonusLevel = 1,
    RemoveBolt = 2,
    AdditionalSocket = 3,
    RestartBonusLevel = 4,
    AddTime = 5,
    AddHealth = 6,
    FreezeTime = 7,
    RemovePlank = 8,
    MultiplyCoins = 9,
    RestartLevel = 10,
    Hammer = 11,
    CoinReward = 12,
};

// The member's name; a value outside the enumeration gives its decimal number.
std::string ToString(RewardType type);

} // namespace Infrastructure
