/*
 * Loads the offer texts and icons under reward type names and turns them into a dictionary keyed
 * by type. RewardViews() is filled by OnEnable, so the fields have to be loaded before that runs.
 */
#include "flow/rewards/RewardViewConfig.h"

#include "Engine/Debug.h"

namespace Infrastructure::Rewards {

Engine::UI::SpriteRef RewardViewElementData::Icon() const {
    // An entry without an icon name gives null, which callers have to expect.
    return _icon.empty() ? nullptr : Engine::UI::Sprite::Create(_icon, {});
}

void RewardViewElementData::DeclareFields(Engine::FieldRegistry& fields) {
    fields.Field("_label", _label)
        .Field("_description", _description)
        .Field("_buttonText", _buttonText)
        .Field("_icon", _icon);
}

void RewardViewConfig::DeclareFields(Engine::FieldRegistry& fields) {
    ScriptableObject::DeclareFields(fields);
    fields.Field("_rewardViews", _rewardViewsByName);
}

void RewardViewConfig::OnEnable() {
    // Starting empty keeps entries of an earlier enable from surviving when the object is enabled
    // again.
    _rewardViews.clear();
    for (const auto& [name, view] : _rewardViewsByName) {
        bool known = false;
        // Compares the name with each type from 0 to CoinReward. This relies on CoinReward being
        // the highest value: a type numbered above it would be reported as unknown.
        for (int i = 0; i <= static_cast<int>(RewardType::CoinReward); ++i) {
            const auto type = static_cast<RewardType>(i);
            if (ToString(type) != name) continue;
            _rewardViews.insert_or_assign(type, view);
            known = true;
        }
        if (!known) Engine::Debug::LogWarning("[RewardViewConfig] '" + name + "' is no reward type");
    }
}

void RewardViewConfig::RegisterAssetType() {
    // The check makes repeated calls harmless, as the type is registered once.
    if (!Engine::Assets::HasType(TypeName)) Engine::Assets::RegisterType<RewardViewConfig>(TypeName);
}

} // namespace Infrastructure::Rewards
