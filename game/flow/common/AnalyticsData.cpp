/*
 * Binds both id lists to their field names after the base class's own fields, and registers the
 * asset type at most once.
 */
#include "flow/common/AnalyticsData.h"

namespace Infrastructure {

void AnalyticsData::DeclareFields(Engine::FieldRegistry& fields) {
    ScriptableObject::DeclareFields(fields);
    fields.Field("_levelIdsForAdjust", _levelIdsForAdjust).Field("_playTimeIds", _playTimeIds);
}

void AnalyticsData::RegisterAssetType() {
    if (!Engine::Assets::HasType(TypeName)) Engine::Assets::RegisterType<AnalyticsData>(TypeName);
}

} // namespace Infrastructure
