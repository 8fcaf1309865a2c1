#pragma once

#include <string>
#include <vector>

#include "Engine/ScriptableObject.h"

namespace Infrastructure {

// Analytics id lists: the play-time counters' ids and the level ids kept for attribution.
class AnalyticsData : public Engine::ScriptableObject {
public:
    static constexpr const char* TypeName = "AnalyticsData";

    std::vector<std::string> _levelIdsForAdjust;
    std::vector<std::string> _playTimeIds;

    const std::vector<std::string>& LevelIdsForAdjust() const { return _levelIdsForAdjust; }
    const std::vector<std::string>& PlayTimeIds() const { return _playTimeIds; }

    void DeclareFields(Engine::FieldRegistry& fields) override;
    static void RegisterAssetType();
};

} // namespace Infrastructure
