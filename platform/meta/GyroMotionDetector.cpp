/*
 * Samples four motion vectors and reports motion when one of them has moved further than its
 * threshold since the saved sample. The caller sets the pace and the order: UpdateReadings, then
 * HasMotionDetected, then SavePreviousReadings. Saving before the comparison would make both
 * samples equal and hide the motion.
 */
#include "meta/GyroMotionDetector.h"

#include <cmath>
#include <string>

#include "Engine/Debug.h"
#include "core/root/TessorinMeta.h"

namespace TessorinSDK {

namespace {

float Distance(const GyroMotionDetector::Vector& a, const GyroMotionDetector::Vector& b) {
    const float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// Only a pair with a previous sample counts: the first sample after a reset is no motion.
bool Moved(const GyroMotionDetector::Vector& now, const GyroMotionDetector::Vector& before, float threshold) {
    // Gravity going from (0, 0, 1) to (0, 0.08, 1) is a distance of 0.08, which passes its
    // threshold of 0.06.
    return !GyroMotionDetector::IsZero(before) && Distance(now, before) > threshold;
}

} // namespace

bool GyroMotionDetector::IsZero(const Vector& v) {
    // Compares the squared length, which needs no root: a vector shorter than 0.00001 counts as
    // zero.
    return v.x * v.x + v.y * v.y + v.z * v.z < 1e-10f;
}

void GyroMotionDetector::Initialize() {
    if (!Externals::MotionSensors::HasGyroscope()) {
        Engine::Debug::LogWarning("GyroMotionDetector: Device does not support gyroscope");
        IsEnabled = false;
        return;
    }
    std::string error;
    if (!Externals::MotionSensors::EnableGyroscope(UPDATE_INTERVAL, &error)) {
        TessorinMeta::Log("GyroMotionDetector: Failed to initialize gyroscope - " + error, "error");
        IsEnabled = false;
        return;
    }
    IsEnabled = true;
}

void GyroMotionDetector::UpdateReadings() {
    if (!IsEnabled || !Externals::MotionSensors::IsGyroscopeEnabled()) return;
    Externals::MotionReadings readings;
    std::string error;
    // A failed read leaves the last values in place, so compared with a saved copy of them they
    // show no motion.
    if (!Externals::MotionSensors::Read(readings, &error)) {
        TessorinMeta::Log("GyroMotionDetector: Error reading gyro data - " + error, "warning");
        return;
    }
    accel = readings.userAcceleration;
    grav = readings.gravity;
    rotRate = readings.rotationRate;
    iaccel = readings.acceleration;
}

bool GyroMotionDetector::HasPreviousReadings() const {
    // One vector is enough: a device lying still can read zero rotation while gravity does not.
    return !IsZero(accelPrev) || !IsZero(gravPrev) || !IsZero(rotPrev) || !IsZero(iaccelPrev);
}

bool GyroMotionDetector::HasMotionDetected() const {
    return Moved(accel, accelPrev, THRESHOLD_ACCEL) || Moved(grav, gravPrev, THRESHOLD_GRAV) ||
           Moved(rotRate, rotPrev, THRESHOLD_ROT) || Moved(iaccel, iaccelPrev, THRESHOLD_IACCEL);
}

void GyroMotionDetector::SavePreviousReadings() {
    accelPrev = accel;
    gravPrev = grav;
    rotPrev = rotRate;
    iaccelPrev = iaccel;
}

void GyroMotionDetector::Cleanup() {
    // Asks the sensor itself and not IsEnabled, so a gyroscope left on is turned off whatever the
    // flag says. The samples are kept.
    if (Externals::MotionSensors::IsGyroscopeEnabled()) Externals::MotionSensors::DisableGyroscope();
    IsEnabled = false;
}

} // namespace TessorinSDK
