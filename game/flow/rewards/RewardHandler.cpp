/*
 * Grants configured rewards. The game's reward type is translated through one table, the amount is
 * read from the linked RewardsConfig, and the grant goes either to the resource store or to the
 * booster statistics. A configuration has to be set through RewardsConfigLink first, or nothing is
 * granted.
 */
#include "flow/rewards/RewardHandler.h"

#include "Engine/Debug.h"
#include "flow/state/Statistics.h"
#include "puzzle/resources/ResourceHandler.h"

namespace RewardConfig {

std::optional<FelsorRewardType>
RewardHandler::ConvertToFelsorRewardType(Infrastructure::RewardType rewardType) {
    // A linear search of the table; the first matching pair wins. A type missing from it gives
    // nullopt, which the caller must handle.
    for (const auto& [felsor, game] : _rewardTypeMap)
        if (game == rewardType) return felsor;
    return std::nullopt;
}

Infrastructure::RewardType RewardHandler::ConvertToRewardType(FelsorRewardType felsorRewardType) {
    for (const auto& [felsor, game] : _rewardTypeMap)
        if (felsor == felsorRewardType) return game;
    return Infrastructure::RewardType::Unknown;
}

bool RewardHandler::TryGiveReward(Infrastructure::RewardType rewardType,
                                  RewardsConfig::RewardPackType packType) {
    // A type with no reward of its own is a wrong call, not a request for lives.
    std::optional<FelsorRewardType> felsor = ConvertToFelsorRewardType(rewardType);
    if (!felsor) {
        Engine::Debug::LogError("[RewardHandler] no reward for " + Infrastructure::ToString(rewardType) +
                                "; nothing granted");
        return false;
    }
    // The unwrapped value selects the private overload, which does the granting.
    return TryGiveReward(*felsor, packType);
}

bool RewardHandler::TryGiveReward(FelsorRewardType felsorRewardType, RewardsConfig::RewardPackType packType) {
    RewardsConfig* config = RewardsConfigLink::Get();
    if (!config) {
        Engine::Debug::LogError("[RewardHandler] no reward configuration; nothing granted");
        return false;
    }
    std::optional<int> amount = config->GetRewardCount(felsorRewardType, packType);
    // GetRewardCount has already logged the reason, so this stays silent.
    if (!amount) return false;
    if (felsorRewardType == FelsorRewardType::Lives) {
        Gameplay::ResourceHandler::AddResource(Gameplay::ResourceType::Health, *amount, true, {}, true);
        return true;
    }
    // Statistics counts by the game's own type, so the type is mapped back: Restarter, for
    // example, is counted as RestartLevel.
    Infrastructure::Statistics::AddBoosterCount(ConvertToRewardType(felsorRewardType), *amount);
    return true;
}

} // namespace RewardConfig
