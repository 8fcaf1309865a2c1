/*
 * Provides clamping, linear interpolation and per-level growth for int, double and Decimal. The
 * functions are stateless, and the overloads differ in rounding and in what they do at the ends of
 * their range.
 */
#include "qdkit/MathfExt.h"

#include <cmath>
#include <limits>

namespace QDKit {

int MathfExt::Clamp(int value, int min, int max) {
    if (value < min) return min;
    if (value < max) return value;
    return max;
}

// NaN fails both comparisons and is returned unchanged.
double MathfExt::Clamp(double value, double min, double max) {
    if (value < min) return min;
    if (value > max) return max;
    return value;
}

Decimal MathfExt::Clamp(const Decimal& value, const Decimal& min, const Decimal& max) {
    if (value < min) return min;
    if (value > max) return max;
    return value;
}

double MathfExt::Lerp(double a, double b, double f) {
    return a + (b - a) * f;
}

Decimal MathfExt::Lerp(const Decimal& a, const Decimal& b, float f) {
    return a + Decimal::FromFloat(f) * (b - a);
}

// With coefficient 1.05, 10 would gain 0.5 and so goes to 11, while 100 gains 5. A coefficient
// below 1 still adds 1 per level. A level of 0 or less returns the base.
Decimal MathfExt::Grow(Decimal baseValue, int level, float coefficient) {
    const Decimal factor = Decimal::FromFloat(coefficient);
    const Decimal one(1);
    for (int i = 0; i < level; ++i) {
        const Decimal step = baseValue * factor - baseValue;
        baseValue += step < one ? one : step;
    }
    return baseValue;
}

int MathfExt::Grow(int baseValue, int level, float coefficient) {
    for (int i = 0; i < level; ++i) {
        // 10 at 1.15 gives 11.5 and becomes 12, and the next level gives 13.8 and becomes 14. The
        // negated comparison below also sends NaN to the maximum, as casting it would be
        // undefined.
        const float grown = std::ceil(static_cast<float>(baseValue) * coefficient);
        // A float past the int range has no int value: hold at the range's end instead.
        if (!(grown < 2147483648.0f))
            baseValue = std::numeric_limits<int>::max();
        else if (!(grown >= -2147483648.0f))
            baseValue = std::numeric_limits<int>::min();
        else
            baseValue = static_cast<int>(grown);
    }
    return baseValue;
}

double MathfExt::Grow(double baseValue, int level, float coefficient, bool isMoreThanOne) {
    for (int i = 0; i < level; ++i) {
        const double step = baseValue * coefficient - baseValue;
        // Without isMoreThanOne this is plain compounding, and a coefficient below 1 shrinks the
        // value.
        baseValue += (isMoreThanOne && step < 1) ? 1 : step;
    }
    return baseValue;
}

} // namespace QDKit
