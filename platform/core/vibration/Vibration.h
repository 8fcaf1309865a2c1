#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace TessorinSDK::Vibrations {

enum class HapticTypes : int32_t {
    Selection = 0,
    Success = 1,
    Warning = 2,
    Failure = 3,
    LightImpact = 4,
    MediumImpact = 5,
    HeavyImpact = 6,
    Notice = 7,
};

std::string ToString(HapticTypes type);

class IVibrator {
public:
    virtual ~IVibrator() = default;
    virtual void Haptic(HapticTypes type) = 0;
    virtual void Vibrate(int64_t duration) = 0;
    virtual void Cancel() = 0;
};

// The process-wide entry point; it always acts (the remote switch sits in VibrationEvent).
class Vibration {
public:
    static void Vibrate(int64_t duration);
    static void Haptic(HapticTypes type);
    static void Cancel();

    static Vibration& Instance();

private:
    Vibration();
    void QDVibrate(int64_t duration);
    void QDHaptic(HapticTypes type);
    void QDCancel();

    std::unique_ptr<IVibrator> _v;
};

// The device's vibrator; all its state is static and set up on first use.
class VibratorAndroid : public IVibrator {
public:
    static constexpr int64_t LightDuration = 20;
    static constexpr int64_t MediumDuration = 40;
    static constexpr int64_t HeavyDuration = 80;
    // On the device's scale 1-255.
    static constexpr int LightAmplitude = 40;
    static constexpr int MediumAmplitude = 120;
    static constexpr int HeavyAmplitude = 255;

    void Haptic(HapticTypes type) override { _Haptic(type); }
    void Vibrate(int64_t duration) override { AndroidVibrate(duration); }
    void Cancel() override;

    static void AndroidVibrate(int64_t milliseconds);
    static void AndroidVibrate(int64_t milliseconds, int amplitude);
    static void AndroidVibrate(const std::vector<int64_t>& pattern, int repeat);
    static void AndroidVibrate(const std::vector<int64_t>& pattern, const std::vector<int>& amplitudes,
                               int repeat);
    // From the operating-system description; text that does not parse counts as 26.
    static int AndroidSDKVersion();
    static void _Haptic(HapticTypes type);
};

// Writes what it would play to the log; nothing selects it.
class VibratorDummy : public IVibrator {
public:
    void Haptic(HapticTypes type) override;
    void Vibrate(int64_t duration) override;
    void Cancel() override;
};

} // namespace TessorinSDK::Vibrations

namespace TessorinSDK {
using Vibrations::HapticTypes;
}
