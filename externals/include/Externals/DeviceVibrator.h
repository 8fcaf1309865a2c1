#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Externals {

// An effect as the device's vibration-effect class builds it (API level 26 on).
struct VibrationEffect {
    std::vector<int64_t> timings; // a one-shot has one
    std::vector<int> amplitudes;  // empty: the device's default strength
    int repeat = -1;

    static VibrationEffect CreateOneShot(int64_t milliseconds, int amplitude);
    static VibrationEffect CreateWaveform(std::vector<int64_t> timings, int repeat);
    static VibrationEffect CreateWaveform(std::vector<int64_t> timings, std::vector<int> amplitudes,
                                          int repeat);
};

// What the device's vibrator was asked, in order: "vibrate" (a duration or a pattern, no
// strength), "effect" (an effect built from 26 on) or "cancel".
struct VibratorCall {
    std::string kind;
    std::vector<int64_t> timings;
    std::vector<int> amplitudes;
    int repeat = -1;
};

// The vibrator service of the device. Nothing shakes here: every call is recorded for the
// program's log and tests. Main thread only; every new Application starts with none recorded.
class DeviceVibrator {
public:
    static void Vibrate(int64_t milliseconds);
    static void Vibrate(std::vector<int64_t> pattern, int repeat);
    static void Vibrate(const VibrationEffect& effect);
    static void Cancel();

    static std::vector<VibratorCall> Calls();
    static void Reset();
};

} // namespace Externals
