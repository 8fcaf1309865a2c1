#pragma once

#include <cstdint>

#include "core/root/TNMetaComponent.h"
#include "core/vibration/Vibration.h"

namespace TessorinSDK {

class VibrationHandler;

// The SDK's vibration behind its remote switch: acts only with a live handler and `enabled`.
class VibrationEvent : public TNMetaComponentScriptableObject {
public:
    VibrationEvent() { componentName = "VibrationEvent"; }

    bool enabled = true;

    VibrationHandler* GetHandler() const;
    void Vibrate(int64_t duration);
    void Haptic(HapticTypes type);
    // Whatever `enabled` says: a vibration already playing can always be stopped.
    void Cancel();

    void DeclareFields(Engine::FieldRegistry& fields) override;
};

class VibrationHandler : public TNMetaComponentT<VibrationEvent> {
public:
    void Initialize() override { OnInitializationSuccess(); }

    void Vibrate(int64_t duration) { Vibrations::Vibration::Vibrate(duration); }
    void Haptic(HapticTypes type) { Vibrations::Vibration::Haptic(type); }
    void Cancel() { Vibrations::Vibration::Cancel(); }
};

} // namespace TessorinSDK
