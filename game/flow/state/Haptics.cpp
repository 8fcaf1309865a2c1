/*
 * Holds the process-wide haptics facility and supplies a recorder when no real one is set. Static
 * start-up registers a reset that drops whatever was set, so recordings do not carry over.
 */
#include "flow/state/Haptics.h"

#include "Engine/Application.h"
#include "Engine/Time.h"

namespace Infrastructure {

namespace {
struct Registration {
    Registration() {
        Engine::RegisterStaticReset([] { Haptics::SetCurrent(nullptr); });
    }
};
const Registration g_registration;
} // namespace

void RecordingHaptics::PlayPreset(HapticPreset preset) {
    _played.push_back({preset, Engine::Time::FrameCount()});
}

IHaptics& Haptics::Current() {
    // Created on first use, so the returned reference is valid even before any SetCurrent. Do not
    // keep that reference: SetCurrent replaces the object behind it.
    if (!_current) _current = std::make_shared<RecordingHaptics>();
    return *_current;
}

void Haptics::SetCurrent(std::shared_ptr<IHaptics> haptics) {
    _current = haptics ? std::move(haptics) : std::make_shared<RecordingHaptics>();
}

RecordingHaptics* Haptics::Recording() {
    return dynamic_cast<RecordingHaptics*>(&Current());
}

} // namespace Infrastructure
