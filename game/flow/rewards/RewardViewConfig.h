#pragma once

#include <map>
#include <string>

#include "Engine/ScriptableObject.h"
#include "Engine/Serialization.h"
#include "Engine/UI/Graphic.h"
#include "flow/state/RewardType.h"
#include "kit/core/EngineSerializedDictionary.h"

namespace Infrastructure::Rewards {

// What an offer popup shows for a reward type. The icon is written as a sprite name.
class RewardViewElementData : public Engine::Serializable {
public:
    const std::string& Label() const { return _label; }
    const std::string& Description() const { return _description; }
    const std::string& ButtonText() const { return _buttonText; }
    Engine::UI::SpriteRef Icon() const;

    void DeclareFields(Engine::FieldRegistry& fields) override;

    std::string _label;
    std::string _description;
    std::string _buttonText;
    std::string _icon;
};

using RewardViewDictionary = Utils::EngineSerializedDictionary<RewardType, RewardViewElementData>;

// The offer popups' texts and icons per reward type; "_rewardViews" maps type names to entries.
class RewardViewConfig : public Engine::ScriptableObject {
public:
    static constexpr const char* TypeName = "RewardViewConfig";
    static constexpr const char* AssetPath = "game/RewardViewConfig";

    // Entries whose name is no reward type are left out.
    const RewardViewDictionary& RewardViews() const { return _rewardViews; }

    void OnEnable() override;
    void DeclareFields(Engine::FieldRegistry& fields) override;
    static void RegisterAssetType();

    std::map<std::string, RewardViewElementData> _rewardViewsByName;

private:
    RewardViewDictionary _rewardViews;
};

} // namespace Infrastructure::Rewards
