/*
 * Binds the hammer settings to their serialized names and registers their asset type.
 */
#include "puzzle/boosters/HammerData.h"

#include "Engine/Serialization.h"

namespace Gameplay {

void HammerData::DeclareFields(Engine::FieldRegistry& fields) {
    ScriptableObject::DeclareFields(fields);
    // These strings are the names the values are stored under; renaming one separates it from
    // existing data.
    fields.Field("_hammerHitForce", _hammerHitForce)
        .Field("_amplitude", _amplitude)
        .Field("_shakeDuration", _shakeDuration)
        .Field("_shakeFrequency", _shakeFrequency);
}

void HammerData::RegisterAssetType() {
    if (!Engine::Assets::HasType(TypeName)) Engine::Assets::RegisterType<HammerData>(TypeName);
}

} // namespace Gameplay
