#include "flow/config/RewardPurchaseConfig.h"

#include "flow/state/Constants.h"
#include "flow/state/GameConfigTable.h"

namespace Infrastructure {

RewardPurchaseConfig RewardPurchaseConfig::Read() {
    RewardPurchaseConfig config;
    // A value of another type is an invalid cast, logged by the table; the reward keeps its default.
    config.CoinNumberReward =
        GameConfigTable::GetInt(Constants::RemoteConfigKeys::REWARD_PURCHASE, DefaultCoinNumberReward)
            .value_or(DefaultCoinNumberReward);
    return config;
}

} // namespace Infrastructure
