/*
 * Passes vibration requests on to the process-wide vibration while a live handler exists; starting
 * one also needs `enabled`, stopping does not. The handler is only tested for presence: the calls
 * go to the static entry points, not through its methods.
 */
#include "core/vibration/VibrationEvent.h"

namespace TessorinSDK {

VibrationHandler* VibrationEvent::GetHandler() const {
    return dynamic_cast<VibrationHandler*>(handler.Get());
}

void VibrationEvent::Vibrate(int64_t duration) {
    // The switch is read on each call, so a change applies from the next request on.
    if (auto* live = GetHandler(); live && enabled) Vibrations::Vibration::Vibrate(duration);
}

void VibrationEvent::Haptic(HapticTypes type) {
    if (auto* live = GetHandler(); live && enabled) Vibrations::Vibration::Haptic(type);
}

void VibrationEvent::Cancel() {
    if (GetHandler()) Vibrations::Vibration::Cancel();
}

void VibrationEvent::DeclareFields(Engine::FieldRegistry& fields) {
    TNMetaComponentScriptableObject::DeclareFields(fields);
    fields.Field("enabled", enabled);
}

} // namespace TessorinSDK
