#pragma once

#include <string>

#include "Engine/Behaviour.h"
#include "Engine/Object.h"
#include "Engine/UI/Text.h"

namespace Infrastructure::LoadingLogic {

// The preloader's label, letters hopping in a wave; picks the quality level on start.
class LoadingScreen : public Engine::Behaviour {
public:
    static constexpr int LOWEND_DEVICE_RAM_LIMIT = 4096;

    // Scene data.
    Engine::Ref<Engine::UI::Text> _textToAnimate;
    float _waveHeight = 1.0f;
    float _waveSpeed = 1.0f;

    // 1 above the low-end memory limit (in MB), else 0.
    static int QualityLevelFor(int systemMemoryMb);
    // The level chosen last (0 before any choice).
    static int QualityLevel() { return _qualityLevel; }
    // The device's memory in MB; 0 when it cannot be read.
    static int SystemMemorySize();
    void ApplyQualityPreset();
    // The label for `text` at `time` seconds.
    std::string WaveText(const std::string& text, float time) const;
    // The same into `out`, whose capacity is kept.
    void WaveText(const std::string& text, float time, std::string& out) const;
    static void Log(const std::string& message);

protected:
    void Start() override;
    void Update() override;

private:
    static inline int _qualityLevel = 0;
    int _textLength = 0;
    std::string _defaultString;
    std::string _animatedTextBuilder;
    bool _started = false;
};

} // namespace Infrastructure::LoadingLogic
