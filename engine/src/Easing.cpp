/*
 * Maps a progress value t to an eased one by evaluating the formula of the chosen Easing, after
 * clamping t to 0 to 1.
 */
#include "Engine/Easing.h"

#include <cmath>

#include "Engine/Math.h"

namespace Engine {

namespace {
// Sets how far the Back curves overshoot. InBack at 0.5 gives 2.70158 * 0.125 - 1.70158 * 0.25,
// about -0.088, so callers must accept results outside 0 to 1.
constexpr float kBack = 1.70158f;
float Cube(float v) { return v * v * v; }
} // namespace

float Eased(Easing easing, float t) {
    // Besides fixing the end points, the clamp keeps the square roots of the Circ curves real: t =
    // 1.5 would give InCirc a negative argument.
    t = Mathf::Clamp01(t);
    const float halfPi = Mathf::PI * 0.5f;
    switch (easing) {
        case Easing::Linear: return t;
        case Easing::InSine: return 1 - std::cos(t * halfPi);
        case Easing::OutSine: return std::sin(t * halfPi);
        case Easing::InOutSine: return -(std::cos(Mathf::PI * t) - 1) * 0.5f;
        case Easing::InQuad: return t * t;
        case Easing::OutQuad: return 1 - (1 - t) * (1 - t);
        // The halves meet at t = 0.5, where both formulas give 0.5.
        case Easing::InOutQuad: return t < 0.5f ? 2 * t * t : 1 - (2 - 2 * t) * (2 - 2 * t) * 0.5f;
        case Easing::InCubic: return Cube(t);
        case Easing::OutCubic: return 1 - Cube(1 - t);
        case Easing::InOutCubic: return t < 0.5f ? 4 * Cube(t) : 1 - Cube(2 - 2 * t) * 0.5f;
        case Easing::OutQuint: return 1 - Cube(1 - t) * (1 - t) * (1 - t);
        case Easing::InCirc: return 1 - std::sqrt(1 - t * t);
        case Easing::OutCirc: return std::sqrt(1 - (t - 1) * (t - 1));
        case Easing::InBack: return (kBack + 1) * Cube(t) - kBack * t * t;
        case Easing::OutBack: return 1 + (kBack + 1) * Cube(t - 1) + kBack * (t - 1) * (t - 1);
    }
    return t;
}

} // namespace Engine
