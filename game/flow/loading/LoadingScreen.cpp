/*
 * Chooses a quality level from the device memory, then animates the loading label. Start keeps the
 * label's original text, and each Update builds the wave from that copy, never from the label,
 * which already holds the tags of the last frame.
 */
#include "flow/loading/LoadingScreen.h"

#include <cmath>
#include <cstdio>
#include <fstream>

#include "Engine/Application.h"
#include "Engine/Debug.h"
#include "Engine/Time.h"

namespace Infrastructure::LoadingLogic {

int LoadingScreen::QualityLevelFor(int systemMemoryMb) {
    // Exactly 4096 MB still counts as low-end. Unreadable memory arrives as 0 and so gives level 0
    // too.
    return systemMemoryMb > LOWEND_DEVICE_RAM_LIMIT ? 1 : 0;
}

int LoadingScreen::SystemMemorySize() {
    std::ifstream meminfo("/proc/meminfo");
    std::string key;
    long kb = 0;
    // The first entry must be MemTotal, given in kB: 6291456 becomes 6144 MB.
    if (meminfo >> key >> kb && key == "MemTotal:") return static_cast<int>(kb / 1024);
    return 0;
}

void LoadingScreen::ApplyQualityPreset() {
    // The static local is initialised once, so repeated calls register a single reset.
    static const bool registered = (Engine::RegisterStaticReset([] { _qualityLevel = 0; }), true);
    (void)registered;
    _qualityLevel = QualityLevelFor(SystemMemorySize());
}

void LoadingScreen::Log(const std::string& message) {
    Engine::Debug::Log("[Splash] " + message);
}

void LoadingScreen::Start() {
    ApplyQualityPreset();
    _defaultString = _textToAnimate ? _textToAnimate->GetText() : std::string();
    _textLength = static_cast<int>(_defaultString.size());
    _animatedTextBuilder.reserve(static_cast<size_t>(30 * _textLength));
    _started = true;
}

std::string LoadingScreen::WaveText(const std::string& text, float time) const {
    std::string out;
    out.reserve(30 * text.size());
    WaveText(text, time, out);
    return out;
}

void LoadingScreen::WaveText(const std::string& text, float time, std::string& out) const {
    out.clear();
    char number[32];
    for (size_t i = 0; i < text.size(); ++i) {
        // Each letter trails the one before by 0.75 radians, and the negative half of the sine is
        // flattened so letters rest on the line. With time * speed at 1.571 and height 1, letters
        // 0 to 3 get about 1.000, 0.731, 0.071 and 0.000.
        float offset = std::sin(time * _waveSpeed + static_cast<float>(i) * -0.75f);
        offset = offset < 0 ? 0.0f : offset * _waveHeight;
        std::snprintf(number, sizeof number, "%.3f", offset);
        out += "<voffset=";
        out += number;
        out += "units>";
        out += text[i];
        out += "</voffset>";
    }
}

void LoadingScreen::Update() {
    if (!_started || !_textToAnimate) return;
    // Rewritten in place every frame: the label's text and this buffer keep their capacity.
    WaveText(_defaultString, Engine::Time::GameTime(), _animatedTextBuilder);
    _textToAnimate->SetText(_animatedTextBuilder);
}

} // namespace Infrastructure::LoadingLogic
