#pragma once

#include <cstdint>

namespace Engine {

// The engine's random generator: one seedable stream shared by all callers.
class Random {
public:
    static void InitState(uint32_t seed);
    // Integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
    static int Range(int minInclusive, int maxExclusive);
    // Float in [minInclusive, maxInclusive].
    static float Range(float minInclusive, float maxInclusive);
    // Float in [0, 1], both ends included.
    static float Value();
    // A point inside the unit circle, uniformly distributed.
    static void InsideUnitCircle(float& x, float& y);
};

} // namespace Engine
