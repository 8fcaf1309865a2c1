/*
 * Checks the player's switch when the pulse is requested, then leaves choosing and playing to the
 * handler.
 */
#include "flow/state/MyVibration.h"

#include "flow/state/Settings.h"
#include "flow/state/VibrationHandler.h"

namespace Infrastructure {

void MyVibration::Haptic(MyHapticTypes hapticType) {
    if (!Settings::VibrationEnabled()) return;
    if (auto* handler = VibrationHandler::Instance()) handler->AddVibration(hapticType);
}

} // namespace Infrastructure
