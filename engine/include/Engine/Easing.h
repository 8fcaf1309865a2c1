#pragma once

namespace Engine {

// Easing curves: progress in [0, 1] mapped to eased progress (Back curves leave [0, 1]).
enum class Easing {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    OutQuint,
    InCirc,
    OutCirc,
    InBack,
    OutBack,
};

// What a tween uses when no curve is set.
inline constexpr Easing kDefaultEasing = Easing::OutQuad;

// Eased progress; t is clamped to [0, 1] first.
float Eased(Easing easing, float t);

} // namespace Engine
