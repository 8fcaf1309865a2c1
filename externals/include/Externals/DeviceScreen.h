#pragma once

namespace Externals {

// The screen facts of the device profile's "device" member: "safeArea" ({x, y, width, height}
// in pixels from the bottom left) and "dpi". Members it does not name keep the engine's values.
class DeviceScreen {
public:
    // After the screen's size is set: setting the size resets the safe area.
    static void ApplyProfile();
};

} // namespace Externals
