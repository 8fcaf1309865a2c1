/*
 * Keeps the simulated screen's size, dpi, safe area and sleep timeout in one static record that
 * the getters read and the setters change. The record starts from its defaults and goes back to
 * them when the registered static reset runs.
 */
#include "Engine/Screen.h"

#include "Engine/Application.h"
#include "Engine/Debug.h"

namespace Engine {

namespace {
struct Size {
    int width = 1080;
    int height = 1920;
    float dpi = 480.0f;
    bool hasSafeArea = false;
    Rect safeArea;
    int sleepTimeout = Engine::SleepTimeout::SystemSetting;
};
Size& TheSize() {
    static Size size;
    // The comma expression registers the reset once, on first use. The reset assigns to the record
    // in place, so references to it stay valid.
    static bool registered = (RegisterStaticReset([] { size = Size{}; }), true);
    (void)registered;
    return size;
}
} // namespace

int Screen::Width() {
    return TheSize().width;
}
int Screen::Height() {
    return TheSize().height;
}

void Screen::SetSize(int width, int height) {
    if (width < 1 || height < 1) {
        Debug::LogError("Screen.SetSize: width and height must be at least 1 pixel.");
        return;
    }
    auto& size = TheSize();
    size.width = width;
    size.height = height;
    // A safe area belongs to the old size, so SetSafeArea has to be called after SetSize.
    size.hasSafeArea = false;
}

float Screen::Dpi() {
    return TheSize().dpi;
}

void Screen::SetDpi(float dpi) {
    // Written as a negation so that NaN, which fails every comparison, is refused too.
    if (!(dpi > 0)) {
        Debug::LogError("Screen.SetDpi: the dpi must be above 0.");
        return;
    }
    TheSize().dpi = dpi;
}

Rect Screen::SafeArea() {
    const auto& size = TheSize();
    if (size.hasSafeArea) return size.safeArea;
    // Without an area of its own the whole screen counts: 0, 0, 1080, 1920 for the defaults.
    return {0, 0, static_cast<float>(size.width), static_cast<float>(size.height)};
}

void Screen::SetSafeArea(Rect area) {
    auto& size = TheSize();
    size.safeArea = area;
    size.hasSafeArea = true;
}

int Screen::SleepTimeout() {
    return TheSize().sleepTimeout;
}

void Screen::SetSleepTimeout(int timeout) {
    TheSize().sleepTimeout = timeout;
}

} // namespace Engine
