#include "flow/config/RewardPurchaseConfig.h"

#include "flow/state/Constants.h"
#include "flow/state/GameConfigTable.h"

namespace Infrastructure {

RewardPurchaseConfig RewardPurchaseConfig::Read() {
    RewardPurchaseConfig config;
    config.CoinNumberReward =
        GameConfigTable::GetInt(Constants::RemoteConfigKeys::REWARD_PURCHASE, DefaultCoinNumberReward);
    return config;
}

} // namespace Infrastructure
