/*
 * Pairs the current sample of four motion vectors with the previous one and gives each pair its
 * own threshold, so that a caller who samples at intervals can tell a moving device from a still
 * one.
 */
#pragma once

#include "Externals/MotionSensors.h"

namespace TessorinSDK {

// Whether the device moved between two samples of its motion sensors.
class GyroMotionDetector {
public:
    using Vector = Externals::MotionVector;

    // Distances between two samples, each in its vector's own unit; a change of exactly the
    // threshold is not motion.
    static constexpr float THRESHOLD_ACCEL = 0.12f;
    static constexpr float THRESHOLD_GRAV = 0.06f;
    static constexpr float THRESHOLD_ROT = 0.18f;
    static constexpr float THRESHOLD_IACCEL = 0.35f;
    static constexpr float UPDATE_INTERVAL = 1.0f;

    Vector accel, grav, rotRate, iaccel;
    Vector accelPrev, gravPrev, rotPrev, iaccelPrev;
    bool IsEnabled = false;

    void Initialize();
    void UpdateReadings();
    bool HasPreviousReadings() const;
    bool HasMotionDetected() const;
    void SavePreviousReadings();
    void Cleanup();

    static bool IsZero(const Vector& v);
};

} // namespace TessorinSDK
