#pragma once

#include "Engine/Math.h"

namespace Engine {

// The screen in pixels. Headless runs set it; each Application starts at 1080x1920 (portrait).
class Screen {
public:
    static int Width();
    static int Height();
    // Sizes below 1 pixel are refused (logged).
    static void SetSize(int width, int height);

    // Dots per inch of the display; each Application starts at 480 (a 1080x1920 phone).
    // Values not above 0 are refused (logged).
    static float Dpi();
    static void SetDpi(float dpi);
    // The part of the screen clear of notches and rounded corners, in pixels from the
    // bottom left. The whole screen until set; SetSize resets it to the whole new screen.
    static Rect SafeArea();
    static void SetSafeArea(Rect area);

    // Seconds of no input before the screen dims, or one of SleepTimeout's values; each
    // Application starts at SleepTimeout::SystemSetting.
    static int SleepTimeout();
    static void SetSleepTimeout(int timeout);
};

struct SleepTimeout {
    static constexpr int NeverSleep = -1;
    static constexpr int SystemSetting = -2;
};

} // namespace Engine
