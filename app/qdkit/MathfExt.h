#pragma once

#include "qdkit/Decimal.h"

namespace QDKit {

// Clamping, interpolation and level growth. The decimal forms raise DecimalOverflow on a result
// out of the decimal range.
struct MathfExt {
    static int Clamp(int value, int min, int max);
    static double Clamp(double value, double min, double max);
    static Decimal Clamp(const Decimal& value, const Decimal& min, const Decimal& max);
    // Not clamped: f outside [0, 1] extrapolates.
    static double Lerp(double a, double b, double f);
    static Decimal Lerp(const Decimal& a, const Decimal& b, float f);
    // Each level adds base * coefficient - base, or 1 when that step is below 1.
    static Decimal Grow(Decimal baseValue, int level, float coefficient);
    // Each level multiplies in single precision and rounds up; saturates at the int range.
    static int Grow(int baseValue, int level, float coefficient);
    static double Grow(double baseValue, int level, float coefficient, bool isMoreThanOne);
};

} // namespace QDKit
