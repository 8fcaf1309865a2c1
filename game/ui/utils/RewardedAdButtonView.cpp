#include "ui/utils/RewardedAdButtonView.h"

#include <optional>
#include <string>

#include "Engine/Debug.h"
#include "flow/rewards/RewardTextGetter.h"

namespace Game::Scripts::Utils {

void RewardedAdButtonView::OnEnable() {
    using RewardConfig::RewardsConfig;
    RewardsConfig* config = RewardConfig::RewardsConfigLink::Get();
    Engine::UI::Text* label = rewardText.Get();
    if (!label || !config) {
        Engine::Debug::LogWarning("RewardText or iapButton is null");
        return;
    }
    // A reward the configuration lacks is logged there and leaves the label as it was.
    const std::optional<int> count =
        config->GetRewardCount(rewardType, RewardsConfig::RewardPackType::AdReward);
    if (!count) return;
    label->SetText(RewardConfig::FormatOne("x{0}", std::to_string(*count)));
}

} // namespace Game::Scripts::Utils
