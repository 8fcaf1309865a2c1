/*
 * Ties the rate-us settings to their keys in the asset file, the popup as a template reference and
 * the rest as plain fields, and registers the asset type.
 */
#include "flow/data/RateUsData.h"

namespace Tindalwick::GameData {

void RateUsData::DeclareFields(Engine::FieldRegistry& fields) {
    ScriptableObject::DeclareFields(fields);
    fields.Reference("_rateUsPopUpPrefab", Engine::TemplateReference(_rateUsPopUpPrefab))
        .Field("_showAtLevelComplete", _showAtLevelComplete)
        .Field("_numberOfSessionsToShow", _numberOfSessionsToShow)
        .Field("_numberOfSessionsAfterDecline", _numberOfSessionsAfterDecline)
        .Field("_showAfterTime", _showAfterTime)
        .Field("_timePeriodToShow", _timePeriodToShow)
        .Field("_timePeriodAfterDecline", _timePeriodAfterDecline)
        .Field("_directMethod", _directMethod)
        .Field("_maxOfferNumber", _maxOfferNumber)
        .Field("_minStarCountToCallbackStore", _minStarCountToCallbackStore)
        .Field("_showType", _showType);
}

void RateUsData::RegisterAssetType() {
    // The check lets several callers register the type; a call that finds it registered changes
    // nothing.
    if (!Engine::Assets::HasType(TypeName)) Engine::Assets::RegisterType<RateUsData>(TypeName);
}

} // namespace Tindalwick::GameData
