#pragma once

#include <string>

#include "Engine/Behaviour.h"
#include "Engine/Object.h"
#include "Engine/UI/Text.h"
#include "flow/rewards/RewardsConfig.h"

namespace RewardConfig {

// Writes a configured reward amount into a label each time it is enabled.
class RewardTextGetter : public Engine::Behaviour {
public:
    // Scene data.
    FelsorRewardType rewardType = FelsorRewardType::Lives;
    RewardsConfig::RewardPackType packType = RewardsConfig::RewardPackType::AdReward;
    Engine::Ref<Engine::UI::Text> rewardText;
    // A composite format with one placeholder, {0}.
    std::string rewardTextTemplate = "{0}";

protected:
    void OnEnable() override;
};

// `format` with every "{0}" replaced by `value`.
std::string FormatOne(const std::string& format, const std::string& value);

} // namespace RewardConfig
