/*
 * Maps each reward kind to fixed text. Statistics builds its booster count keys from this text, so
 * changing a string here detaches the counts players have already stored under the old one.
 */
#include "flow/state/RewardType.h"

namespace Infrastructure {

std::string ToString(RewardType type) {
    switch (type) {
    case RewardType::Unknown:
        return "Unknown";
    case RewardType::BonusLevel:
        return "BonusLevel";
    case RewardType::RemoveBolt:
        return "RemoveBolt";
    case RewardType::AdditionalSocket:
        return "AdditionalSocket";
    case RewardType::RestartBonusLevel:
        return "RestartBonusLevel";
    case RewardType::AddTime:
        return "AddTime";
    case RewardType::AddHealth:
        return "AddHealth";
    case RewardType::FreezeTime:
        return "FreezeTime";
    case RewardType::RemovePlank:
        return "RemovePlank";
    case RewardType::MultiplyCoins:
        return "MultiplyCoins";
    case RewardType::RestartLevel:
        return "RestartLevel";
    case RewardType::Hammer:
        return "Hammer";
    case RewardType::CoinReward:
        return "CoinReward";
    }
    // Reached only by values cast from outside the enumeration: 99 gives "99".
    return std::to_string(static_cast<int>(type));
}

} // namespace Infrastructure
