#pragma once

#include <optional>
#include <string>

namespace Externals {

struct MotionVector {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
};

// One sample of the device's motion sensors: accelerations and gravity in g, the rotation rate
// in radians per second.
struct MotionReadings {
    MotionVector userAcceleration; // gravity removed
    MotionVector gravity;
    MotionVector rotationRate;
    MotionVector acceleration; // the raw accelerometer
};

// The device's gyroscope and accelerometer. The simulated device lies still, face up, unless a
// test sets its readings or the desktop player holds the shake key, which tilts it back and
// forth every frame. The device profile's "motion" member: `gyroscope` (false: the device has
// none) and `enableError` (switching the gyroscope on fails with that text).
class MotionSensors {
public:
    // The key that shakes the simulated device while held.
    static constexpr char kShakeKey = 'm';

    static bool HasGyroscope();
    // Switches the gyroscope on; false with the failure's text in `error` when it cannot be.
    static bool EnableGyroscope(float updateIntervalSeconds, std::string* error);
    static void DisableGyroscope();
    static bool IsGyroscopeEnabled();
    static float UpdateInterval();
    // The current sample; false with the failure's text when the sensor cannot be read.
    static bool Read(MotionReadings& readings, std::string* error);

    // Tests: what the sensors report from now on (per frame, by calling it each frame).
    static void SetReadings(const MotionReadings& readings);
    static void SetHasGyroscope(bool has);
    static void SetEnableError(std::optional<std::string> error);
    static void SetReadError(std::optional<std::string> error);
    // A still device lying face up.
    static MotionReadings Still();
    static void Reset();
};

} // namespace Externals
