/*
 * Records vibration requests in a list instead of driving hardware. Calls of every kind land in
 * that one list in call order; Calls() hands out a copy, and both Reset() and the engine's static
 * reset empty it.
 */
#include "Externals/DeviceVibrator.h"

#include <utility>

#include "Engine/Application.h"

namespace Externals {

namespace {

std::vector<VibratorCall>& Recorded() {
    static std::vector<VibratorCall> calls;
    // The initializer of a static runs once, so the reset hook is registered on first use only.
    static const bool registered = (Engine::RegisterStaticReset([] { calls.clear(); }), true);
    (void)registered;
    return calls;
}

} // namespace

VibrationEffect VibrationEffect::CreateOneShot(int64_t milliseconds, int amplitude) {
    // A one-shot is kept as a waveform of one step, so 200 ms at amplitude 80 becomes {200}, {80},
    // -1, where -1 means no repeat.
    return {{milliseconds}, {amplitude}, -1};
}

VibrationEffect VibrationEffect::CreateWaveform(std::vector<int64_t> timings, int repeat) {
    return {std::move(timings), {}, repeat};
}

VibrationEffect VibrationEffect::CreateWaveform(std::vector<int64_t> timings, std::vector<int> amplitudes,
                                                int repeat) {
    return {std::move(timings), std::move(amplitudes), repeat};
}

void DeviceVibrator::Vibrate(int64_t milliseconds) {
    Recorded().push_back({"vibrate", {milliseconds}, {}, -1});
}

void DeviceVibrator::Vibrate(std::vector<int64_t> pattern, int repeat) {
    Recorded().push_back({"vibrate", std::move(pattern), {}, repeat});
}

void DeviceVibrator::Vibrate(const VibrationEffect& effect) {
    Recorded().push_back({"effect", effect.timings, effect.amplitudes, effect.repeat});
}

void DeviceVibrator::Cancel() {
    Recorded().push_back({"cancel", {}, {}, -1});
}

std::vector<VibratorCall> DeviceVibrator::Calls() {
    return Recorded();
}

void DeviceVibrator::Reset() {
    Recorded().clear();
}

} // namespace Externals
