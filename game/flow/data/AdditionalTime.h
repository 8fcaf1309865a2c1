#pragma once

#include "Engine/ScriptableObject.h"

namespace Infrastructure {

// The seconds that the time-for-a-video and time-for-coins buttons add to the level timer.
class AdditionalTime : public Engine::ScriptableObject {
public:
    static constexpr const char* TypeName = "AdditionalTime";
    static constexpr const char* AssetPath = "game/AdditionalTime";

    float RewardAdditionalTime() const { return _rewardAdditionalTime; }

    void DeclareFields(Engine::FieldRegistry& fields) override;
    static void RegisterAssetType();

    float _rewardAdditionalTime = 30.0f;
};

} // namespace Infrastructure
