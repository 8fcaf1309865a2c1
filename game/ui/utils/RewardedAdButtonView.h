#pragma once

#include "Engine/Behaviour.h"
#include "Engine/Object.h"
#include "Engine/UI/Text.h"
#include "flow/rewards/RewardsConfig.h"

namespace Game::Scripts::Utils {

// Shows how much of its reward one rewarded video gives ("x3"), each time it is enabled.
class RewardedAdButtonView : public Engine::Behaviour {
public:
    // Scene data.
    RewardConfig::FelsorRewardType rewardType = RewardConfig::FelsorRewardType::Lives;
    Engine::Ref<Engine::UI::Text> rewardText;

protected:
    void OnEnable() override;
};

} // namespace Game::Scripts::Utils
