/*
 * Picks the lives limit from two asset fields by one saved flag, which is static and therefore
 * shared by all config instances.
 */
#include "puzzle/resources/HealthConfig.h"

#include "Engine/Application.h"
#include "Engine/Serialization.h"
#include "flow/state/Constants.h"

namespace Gameplay {

Infrastructure::BoolDataValueSavable& HealthConfig::IncreaseMaxHealthNumber() {
    static const bool registered =
        (Engine::RegisterStaticReset([] { _increaseMaxHealthNumber.reset(); }), true);
    (void)registered;
    // Made on first use and again after a static reset has dropped it, so a reference taken before
    // a reset must not be kept.
    if (!_increaseMaxHealthNumber)
        _increaseMaxHealthNumber = std::make_unique<Infrastructure::BoolDataValueSavable>(
            Infrastructure::Constants::PlayerPrefsKeyNames::PREMIUM_HEALTH_LIMIT);
    return *_increaseMaxHealthNumber;
}

int HealthConfig::MaxHealthNumber() const {
    // With the default fields, a set flag gives 8 and a clear one 5.
    return IncreaseMaxHealthNumber().Value() ? _premiumHealthLimit : _defaultHealthLimit;
}

void HealthConfig::DeclareFields(Engine::FieldRegistry& fields) {
    Engine::ScriptableObject::DeclareFields(fields);
    fields.Field("_healthRestoreTime", _healthRestoreTime)
        .Field("_defaultHealthLimit", _defaultHealthLimit)
        .Field("_premiumHealthLimit", _premiumHealthLimit);
}

void HealthConfig::RegisterAssetType() {
    if (!Engine::Assets::HasType(TypeName)) Engine::Assets::RegisterType<HealthConfig>(TypeName);
}

} // namespace Gameplay
