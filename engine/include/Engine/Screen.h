#pragma once

namespace Engine {

// The screen in pixels. Headless runs set it; each Application starts at 1080x1920 (portrait).
class Screen {
public:
    static int Width();
    static int Height();
    // Sizes below 1 pixel are refused (logged).
    static void SetSize(int width, int height);
};

} // namespace Engine
