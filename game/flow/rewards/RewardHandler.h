#pragma once

#include <optional>
#include <utility>

#include "flow/rewards/RewardsConfig.h"
#include "flow/state/RewardType.h"

namespace RewardConfig {

// Grants a reward of a type and pack: lives through the resource store, boosters through the
// stored booster counts, in the amounts of the game's reward configuration.
class RewardHandler {
public:
    RewardHandler() = delete;

    // False (logged) when nothing was granted: a type without a reward of its own, or no reward
    // or pack for it in the configuration.
    static bool TryGiveReward(Infrastructure::RewardType rewardType, RewardsConfig::RewardPackType packType);

    static std::optional<FelsorRewardType> ConvertToFelsorRewardType(Infrastructure::RewardType rewardType);
    static Infrastructure::RewardType ConvertToRewardType(FelsorRewardType felsorRewardType);

private:
    static bool TryGiveReward(FelsorRewardType felsorRewardType, RewardsConfig::RewardPackType packType);

    static constexpr std::pair<FelsorRewardType, Infrastructure::RewardType> _rewardTypeMap[] = {
        {FelsorRewardType::Lives, Infrastructure::RewardType::AddHealth},
        {FelsorRewardType::Hammer, Infrastructure::RewardType::Hammer},
        {FelsorRewardType::Restarter, Infrastructure::RewardType::RestartLevel},
        {FelsorRewardType::BoltRemover, Infrastructure::RewardType::RemoveBolt},
        {FelsorRewardType::PlankRemover, Infrastructure::RewardType::RemovePlank},
        {FelsorRewardType::TimeFreeze, Infrastructure::RewardType::FreezeTime},
    };
};

} // namespace RewardConfig
