#pragma once

#include <memory>

#include "Engine/ScriptableObject.h"
#include "flow/state/DataValueSavable.h"

namespace Gameplay {

// The lives refill: how long one life takes and how many lives the refill stops at.
class HealthConfig : public Engine::ScriptableObject {
public:
    static constexpr const char* TypeName = "HealthConfig";

    // Seconds to refill one life.
    float _healthRestoreTime = 30.0f;
    int _defaultHealthLimit = 5;
    int _premiumHealthLimit = 8;

    // Selects the raised limit; stored under "BoolDataValue PremiumHealthLimit".
    static Infrastructure::BoolDataValueSavable& IncreaseMaxHealthNumber();

    float HealthRestoreTime() const { return _healthRestoreTime; }
    int MaxHealthNumber() const;

    void DeclareFields(Engine::FieldRegistry& fields) override;
    static void RegisterAssetType();

private:
    static inline std::unique_ptr<Infrastructure::BoolDataValueSavable> _increaseMaxHealthNumber;
};

} // namespace Gameplay
