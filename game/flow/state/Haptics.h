#pragma once

#include <memory>
#include <vector>

namespace Infrastructure {

// The presets of the device's haptics facility.
enum class HapticPreset : int {
    Selection,
    Success,
    Warning,
    Failure,
    LightImpact,
    MediumImpact,
    HeavyImpact,
    RigidImpact,
    SoftImpact,
};

// The device's haptics facility; a device build puts the real one in with SetCurrent.
class IHaptics {
public:
    virtual ~IHaptics() = default;
    virtual void PlayPreset(HapticPreset preset) = 0;
};

// The stand-in: remembers what was played, with the frame it was played in.
class RecordingHaptics final : public IHaptics {
public:
    struct Record {
        HapticPreset preset;
        int frame;
    };
    void PlayPreset(HapticPreset preset) override;
    const std::vector<Record>& Played() const { return _played; }
    void Clear() { _played.clear(); }

private:
    std::vector<Record> _played;
};

class Haptics {
public:
    Haptics() = delete;

    // The facility in use; a fresh recording stand-in after each reset.
    static IHaptics& Current();
    // nullptr restores a fresh recording stand-in.
    static void SetCurrent(std::shared_ptr<IHaptics> haptics);
    // The stand-in in use, or nullptr when a real facility was set.
    static RecordingHaptics* Recording();

private:
    static inline std::shared_ptr<IHaptics> _current;
};

} // namespace Infrastructure
