/*
 * Fills a label with a configured reward amount on enable, by putting the number into a text
 * template.
 */
#include "flow/rewards/RewardTextGetter.h"

#include <optional>

#include "Engine/Debug.h"

namespace RewardConfig {

std::string FormatOne(const std::string& format, const std::string& value) {
    std::string out;
    size_t from = 0;
    // The search resumes behind the placeholder in the format, so a "{0}" inside the value is not
    // expanded. For "x{0}" and "5", at is 1: "x" and "5" are appended, from becomes 4, and the
    // empty rest completes "x5".
    for (size_t at = format.find("{0}"); at != std::string::npos; at = format.find("{0}", from)) {
        out.append(format, from, at - from).append(value);
        from = at + 3;
    }
    return out.append(format, from, std::string::npos);
}

void RewardTextGetter::OnEnable() {
    RewardsConfig* config = RewardsConfigLink::Get();
    Engine::UI::Text* label = rewardText.Get();
    if (!label || !config) {
        Engine::Debug::LogWarning("RewardText or RewardsConfig is null");
        return;
    }
    std::optional<int> count = config->GetRewardCount(rewardType, packType);
    // Without an amount the label keeps its present text.
    if (!count) return;
    label->SetText(FormatOne(rewardTextTemplate, std::to_string(*count)));
}

} // namespace RewardConfig
