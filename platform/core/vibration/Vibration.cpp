/*
 * Turns haptic types and durations into calls on the device vibrator. The static entry points go
 * through one lazily made instance to its vibrator, which picks a duration or a pattern with
 * amplitudes, and then the effect call or the plain one by the system's API level. The level, the
 * patterns and the instance sit in one static block that a registered reset clears, so each is
 * worked out again on its next use.
 */
#include "core/vibration/Vibration.h"

#include <cctype>
#include <charconv>

#include "Engine/Application.h"
#include "Engine/Debug.h"
#include "Externals/DeviceInfo.h"
#include "Externals/DeviceVibrator.h"

namespace TessorinSDK::Vibrations {

namespace {

// The first API level whose vibrator takes effects with amplitudes.
constexpr int kEffectsLevel = 26;

// Timings are in milliseconds and alternate off and on, starting with off. Each amplitude list
// pairs with its timings entry by entry, so the two must keep equal lengths. Success reads: wait
// 0, buzz 20 at strength 40, pause 20, buzz 80 at 255.
struct Patterns {
    std::vector<int64_t> success = {0, 20, 20, 80};
    std::vector<int> successAmplitudes = {0, 40, 0, 255};
    std::vector<int64_t> warning = {0, 80, 20, 40};
    std::vector<int> warningAmplitudes = {0, 255, 0, 120};
    std::vector<int64_t> failure = {0, 40, 20, 40, 20, 80, 20, 20};
    std::vector<int> failureAmplitudes = {0, 120, 0, 120, 0, 255, 0, 40};
    std::vector<int64_t> notice = {0, 20, 60, 40};
    std::vector<int> noticeAmplitudes = {0, 40, 0, 120};
};

struct Statics {
    // -1 stands for a level not read yet.
    int sdkVersion = -1;
    std::unique_ptr<Patterns> patterns; // built on first use
    std::unique_ptr<Vibration> instance;
};

Statics& State() {
    static Statics state;
    // The comma expression registers the reset once, when this static is first initialized, and
    // gives the flag its value. The lambda needs no capture because `state` is static too.
    static const bool registered = (Engine::RegisterStaticReset([] {
                                        state.sdkVersion = -1;
                                        state.patterns.reset();
                                        state.instance.reset();
                                    }),
                                    true);
    (void)registered;
    return state;
}

// The reference points into the shared state and is good only until the next reset.
const Patterns& Setup() {
    auto& state = State();
    if (!state.patterns) state.patterns = std::make_unique<Patterns>();
    return *state.patterns;
}

bool IsBlank(char c) {
    // isspace is undefined for negative values other than EOF, which a plain char can hold for
    // non-ASCII bytes; hence the cast.
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}

// The three characters after the first '-', blanks around allowed: "Android OS 13 / API-33 (TP1A)".
bool ParseLevel(const std::string& description, int& level) {
    const size_t dash = description.find('-');
    if (dash == std::string::npos) return false;
    // For "API-33 (TP1A)" this takes "33 ", which the trimming below cuts to "33". A dash at the
    // very end gives an empty text, not an exception, and is refused after the trimming.
    std::string text = description.substr(dash + 1, 3);
    size_t begin = 0, end = text.size();
    while (begin < end && IsBlank(text[begin]))
        ++begin;
    while (end > begin && IsBlank(text[end - 1]))
        --end;
    if (begin == end) return false;
    const char* first = text.data() + begin;
    const char* last = text.data() + end;
    // from_chars does not accept a leading plus, so it is skipped here. A lone "+" leaves an empty
    // range, which from_chars reports as an error.
    if (*first == '+') ++first;
    auto [ptr, error] = std::from_chars(first, last, level);
    // The whole text has to be a number: for "3x" from_chars stores 3 but stops early, and the
    // result is false. So `level` counts only when true is returned.
    return error == std::errc() && ptr == last;
}

} // namespace

std::string ToString(HapticTypes type) {
    switch (type) {
    case HapticTypes::Selection:
        return "Selection";
    case HapticTypes::Success:
        return "Success";
    case HapticTypes::Warning:
        return "Warning";
    case HapticTypes::Failure:
        return "Failure";
    case HapticTypes::LightImpact:
        return "LightImpact";
    case HapticTypes::MediumImpact:
        return "MediumImpact";
    case HapticTypes::HeavyImpact:
        return "HeavyImpact";
    case HapticTypes::Notice:
        return "Notice";
    }
    return std::to_string(static_cast<int32_t>(type));
}

Vibration::Vibration() : _v(std::make_unique<VibratorAndroid>()) {}

Vibration& Vibration::Instance() {
    auto& state = State();
    // The constructor is private, so make_unique could not call it; hence the plain new.
    if (!state.instance) state.instance.reset(new Vibration());
    return *state.instance;
}

void Vibration::Vibrate(int64_t duration) {
    Instance().QDVibrate(duration);
}
void Vibration::Haptic(HapticTypes type) {
    Instance().QDHaptic(type);
}
void Vibration::Cancel() {
    Instance().QDCancel();
}
void Vibration::QDVibrate(int64_t duration) {
    _v->Vibrate(duration);
}
void Vibration::QDHaptic(HapticTypes type) {
    _v->Haptic(type);
}
void Vibration::QDCancel() {
    _v->Cancel();
}

int VibratorAndroid::AndroidSDKVersion() {
    auto& state = State();
    // The fallback is kept like a parsed level, so the description is read, and the warning
    // logged, once until the next reset.
    if (state.sdkVersion != -1) return state.sdkVersion;
    const std::string description = Externals::DeviceInfo::Current().operatingSystem;
    int level = 0;
    if (ParseLevel(description, level)) {
        state.sdkVersion = level;
    } else {
        // Not an Android description (a desktop host's): the vibrator is taken as a current one.
        Engine::Debug::LogWarning("[Vibration] No API level in the system description \"" + description +
                                  "\"; taken as " + std::to_string(kEffectsLevel));
        state.sdkVersion = kEffectsLevel;
    }
    return state.sdkVersion;
}

void VibratorAndroid::AndroidVibrate(int64_t milliseconds) {
    Setup();
    Externals::DeviceVibrator::Vibrate(milliseconds);
}

void VibratorAndroid::AndroidVibrate(int64_t milliseconds, int amplitude) {
    Setup();
    // The plain call has no strength, so the amplitude is dropped: at level 25, 40 ms at 120
    // becomes just 40 ms.
    if (AndroidSDKVersion() < kEffectsLevel) return AndroidVibrate(milliseconds);
    Externals::DeviceVibrator::Vibrate(Externals::VibrationEffect::CreateOneShot(milliseconds, amplitude));
}

void VibratorAndroid::AndroidVibrate(const std::vector<int64_t>& pattern, int repeat) {
    Setup();
    if (AndroidSDKVersion() < kEffectsLevel) return Externals::DeviceVibrator::Vibrate(pattern, repeat);
    Externals::DeviceVibrator::Vibrate(Externals::VibrationEffect::CreateWaveform(pattern, repeat));
}

void VibratorAndroid::AndroidVibrate(const std::vector<int64_t>& pattern, const std::vector<int>& amplitudes,
                                     int repeat) {
    Setup();
    // Older levels get the same timings without the amplitudes: Warning still buzzes for 80 and
    // then 40 ms, but without the change in strength.
    if (AndroidSDKVersion() < kEffectsLevel) return Externals::DeviceVibrator::Vibrate(pattern, repeat);
    Externals::DeviceVibrator::Vibrate(
        Externals::VibrationEffect::CreateWaveform(pattern, amplitudes, repeat));
}

void VibratorAndroid::_Haptic(HapticTypes type) {
    const Patterns& p = Setup();
    // There is no default case: a number outside the enum matches nothing and causes no vibration.
    switch (type) {
    case HapticTypes::Selection:
    case HapticTypes::LightImpact:
        // Selection and LightImpact feel the same: 20 ms at amplitude 40.
        return AndroidVibrate(LightDuration, LightAmplitude);
    case HapticTypes::MediumImpact:
        return AndroidVibrate(MediumDuration, MediumAmplitude);
    case HapticTypes::HeavyImpact:
        return AndroidVibrate(HeavyDuration, HeavyAmplitude);
    case HapticTypes::Success:
        // A repeat index of -1 plays the pattern once; 0 or more would loop from that entry until
        // cancelled.
        return AndroidVibrate(p.success, p.successAmplitudes, -1);
    case HapticTypes::Warning:
        return AndroidVibrate(p.warning, p.warningAmplitudes, -1);
    case HapticTypes::Failure:
        return AndroidVibrate(p.failure, p.failureAmplitudes, -1);
    case HapticTypes::Notice:
        return AndroidVibrate(p.notice, p.noticeAmplitudes, -1);
    }
}

void VibratorAndroid::Cancel() {
    Setup();
    Externals::DeviceVibrator::Cancel();
}

void VibratorDummy::Haptic(HapticTypes type) {
    Engine::Debug::Log("Bzzzzt! Bzzzzt! Bzzzzt! (as " + ToString(type) + " type)");
}

void VibratorDummy::Vibrate(int64_t duration) {
    Engine::Debug::Log("Bzzzzt! (for " + std::to_string(duration) + " ms)");
}

void VibratorDummy::Cancel() {
    Engine::Debug::Log("Vibration canceled");
}

} // namespace TessorinSDK::Vibrations
