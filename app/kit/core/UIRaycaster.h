#pragma once

#include <functional>

#include "Engine/Math.h"

namespace Utils {

// What the kit needs of the UI event system. The UI fills these at start-up;
// while they are empty there is no event system, so nothing is under the pointer.
struct UIRaycaster {
    // The pointer's current screen position.
    static inline std::function<Engine::Vector2()> PointerPosition;
    // How many UI elements every ray-caster of the current event system hits at (x, y).
    static inline std::function<int(float x, float y)> RaycastAll;
};

} // namespace Utils
