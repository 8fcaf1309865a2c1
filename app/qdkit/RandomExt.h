#pragma once

#include "Engine/Math.h"

namespace QDKit {

// Coin flips and colours from the engine's random numbers.
struct RandomExt {
    static bool Random();
    static bool RandomBool();
    // Red, green and blue each in [0, 1]; alpha 1.
    static Engine::Color RandomColor();
};

} // namespace QDKit
