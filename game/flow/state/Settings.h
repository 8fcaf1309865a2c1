#pragma once

namespace Infrastructure {

// The player's sound and vibration switches: "Sound" and "Vibration", absent = on.
// Writes store 1 or 0 without flushing the store.
class Settings {
public:
    Settings() = delete;

    static bool SoundEnabled();
    static void SetSoundEnabled(bool enabled);
    static bool VibrationEnabled();
    static void SetVibrationEnabled(bool enabled);
};

} // namespace Infrastructure
