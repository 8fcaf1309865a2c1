/*
 * Reads the store on each call and caches nothing, so a change takes effect at the next read. A
 * stored value other than 1 reads as off.
 */
#include "flow/state/Settings.h"

#include "Engine/PlayerPrefs.h"

using Engine::PlayerPrefs;

namespace Infrastructure {

bool Settings::SoundEnabled() {
    return PlayerPrefs::GetInt("Sound", 1) == 1;
}
void Settings::SetSoundEnabled(bool enabled) {
    PlayerPrefs::SetInt("Sound", enabled ? 1 : 0);
}
bool Settings::VibrationEnabled() {
    return PlayerPrefs::GetInt("Vibration", 1) == 1;
}
void Settings::SetVibrationEnabled(bool enabled) {
    PlayerPrefs::SetInt("Vibration", enabled ? 1 : 0);
}

} // namespace Infrastructure
