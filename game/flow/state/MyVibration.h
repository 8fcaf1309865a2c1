#pragma once

namespace Infrastructure {

enum class MyHapticTypes : int {
    LightImpact = 0,
    MediumImpact = 1,
    HeavyImpact = 2,
    RigidImpact = 3,
    SoftImpact = 4,
    Selection = 5,
    Failure = 6,
    Success = 7,
    Warning = 8,
};

// The game's one entry for a haptic pulse.
class MyVibration {
public:
    MyVibration() = delete;

    // Queues the pulse on the vibration handler when vibration is switched on.
    static void Haptic(MyHapticTypes hapticType);
};

} // namespace Infrastructure
