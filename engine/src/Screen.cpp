#include "Engine/Screen.h"

#include "Engine/Application.h"
#include "Engine/Debug.h"

namespace Engine {

namespace {
struct Size {
    int width = 1080;
    int height = 1920;
};
Size& TheSize() {
    static Size size;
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
    TheSize() = {width, height};
}

} // namespace Engine
