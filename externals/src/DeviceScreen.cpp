/*
 * Copies the screen density and safe area from the device profile's "device" section into the
 * engine, and leaves alone whatever the profile lacks or gives in the wrong type.
 */
#include "Externals/DeviceScreen.h"

#include "Engine/Screen.h"
#include "Externals/DeviceProfile.h"

namespace Externals {

void DeviceScreen::ApplyProfile() {
    auto device = DeviceProfile::Section("device");
    if (!device || !device->is_object()) return;
    if (auto dpi = device->find("dpi"); dpi != device->end() && dpi->is_number())
        Engine::Screen::SetDpi(dpi->get<float>());
    auto area = device->find("safeArea");
    if (area == device->end() || !area->is_object()) return;
    // Starting from the engine's current area makes a partial profile work: with only "y" given,
    // x, width and height keep their values.
    Engine::Rect rect = Engine::Screen::SafeArea();
    auto read = [&](const char* name, float& into) {
        if (auto it = area->find(name); it != area->end() && it->is_number()) into = it->get<float>();
    };
    read("x", rect.x);
    read("y", rect.y);
    read("width", rect.width);
    read("height", rect.height);
    Engine::Screen::SetSafeArea(rect);
}

} // namespace Externals
