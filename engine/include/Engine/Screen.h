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
};

} // namespace Engine
