/*
 * Binds the reward time to its asset field and registers the asset type once, so a repeated call
 * changes nothing.
 */
#include "flow/data/AdditionalTime.h"

namespace Infrastructure {

void AdditionalTime::DeclareFields(Engine::FieldRegistry& fields) {
    ScriptableObject::DeclareFields(fields);
    fields.Field("_rewardAdditionalTime", _rewardAdditionalTime);
}

void AdditionalTime::RegisterAssetType() {
    if (!Engine::Assets::HasType(TypeName)) Engine::Assets::RegisterType<AdditionalTime>(TypeName);
}

} // namespace Infrastructure
