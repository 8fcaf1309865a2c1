/*
 * Answers gyroscope and motion queries from values set by the program. Availability and the enable
 * error fall back to the device profile's "motion" section, while readings fall back to a device
 * at rest. The setters fill one static state, and HasGyroscope, EnableGyroscope and Read consult
 * it first. Reset clears all overrides together with the enabled flag and the interval.
 */
#include "Externals/MotionSensors.h"

#include "Engine/Application.h"
#include "Engine/Input.h"
#include "Engine/Time.h"
#include "Externals/DeviceProfile.h"

namespace Externals {

namespace {

struct State {
    std::optional<bool> hasGyroscope;
    // The outer optional tells whether an override was set, the inner one whether it is an error.
    // SetEnableError with nullopt therefore forces success past a profile that names an error.
    std::optional<std::optional<std::string>> enableError;
    std::optional<std::string> readError;
    std::optional<MotionReadings> readings;
    bool enabled = false;
    float interval = 0.0f;
};

State& TheState() {
    static State state;
    static const bool registered = (Engine::RegisterStaticReset([] { state = State{}; }), true);
    (void)registered;
    return state;
}

// Returns a copy of the member, since the section it is found in is local to this function. A
// missing section, a section that is not an object and a missing name all give nullopt.
std::optional<nlohmann::json> ProfileValue(const char* name) {
    auto motion = DeviceProfile::Section("motion");
    if (!motion || !motion->is_object()) return std::nullopt;
    auto it = motion->find(name);
    if (it == motion->end()) return std::nullopt;
    return *it;
}

// Tilted one way on even frames and back on odd ones, so each sample differs from the last.
MotionReadings Shaken() {
    const float side = Engine::Time::FrameCount() % 2 == 0 ? 1.0f : -1.0f;
    MotionReadings r = MotionSensors::Still();
    r.userAcceleration = {0.3f * side, 0.0f, 0.0f};
    r.gravity = {0.2f * side, 0.0f, -0.98f};
    r.rotationRate = {0.0f, 0.6f * side, 0.0f};
    // This is the sum of the two vectors above: 0.3 plus 0.2 gives 0.5 on x, with the sign of
    // side. Keep the three in step when changing one.
    r.acceleration = {0.5f * side, 0.0f, -0.98f};
    return r;
}

} // namespace

bool MotionSensors::HasGyroscope() {
    auto& s = TheState();
    if (s.hasGyroscope) return *s.hasGyroscope;
    auto value = ProfileValue("gyroscope");
    // Only an explicit false in the profile means there is no gyroscope; a missing or non-boolean
    // value counts as having one.
    return !(value && value->is_boolean()) || value->get<bool>();
}

bool MotionSensors::EnableGyroscope(float updateIntervalSeconds, std::string* error) {
    auto& s = TheState();
    std::optional<std::string> failure;
    if (s.enableError) {
        failure = *s.enableError;
    } else if (auto value = ProfileValue("enableError"); value && value->is_string()) {
        failure = value->get<std::string>();
    }
    // Comes last so that a missing gyroscope replaces any other error text.
    if (!HasGyroscope()) failure = "no gyroscope";
    if (failure) {
        // The caller may pass null when it does not want the text. A failed call leaves the
        // enabled flag and interval as they were.
        if (error) *error = *failure;
        return false;
    }
    s.enabled = true;
    s.interval = updateIntervalSeconds;
    return true;
}

void MotionSensors::DisableGyroscope() {
    TheState().enabled = false;
}

bool MotionSensors::IsGyroscopeEnabled() {
    return TheState().enabled;
}

float MotionSensors::UpdateInterval() {
    return TheState().interval;
}

// A read error wins over everything and leaves readings untouched. Otherwise the held shake key
// beats the readings that were set.
bool MotionSensors::Read(MotionReadings& readings, std::string* error) {
    auto& s = TheState();
    if (s.readError) {
        if (error) *error = *s.readError;
        return false;
    }
    if (Engine::Input::GetKey(kShakeKey))
        readings = Shaken();
    else
        readings = s.readings ? *s.readings : Still();
    return true;
}

void MotionSensors::SetReadings(const MotionReadings& readings) {
    TheState().readings = readings;
}

void MotionSensors::SetHasGyroscope(bool has) {
    TheState().hasGyroscope = has;
}

void MotionSensors::SetEnableError(std::optional<std::string> error) {
    TheState().enableError = std::move(error);
}

void MotionSensors::SetReadError(std::optional<std::string> error) {
    TheState().readError = std::move(error);
}

// At rest the acceleration is gravity alone, so both vectors are the same.
MotionReadings MotionSensors::Still() {
    MotionReadings r;
    r.gravity = {0.0f, 0.0f, -1.0f};
    r.acceleration = {0.0f, 0.0f, -1.0f};
    return r;
}

void MotionSensors::Reset() {
    TheState() = State{};
}

} // namespace Externals
