#pragma once

#include <string_view>

#include "Engine/Math.h"
#include "kit/variables/ValueTypes.h"

namespace FelsorSDK::Extensions {

struct QuaternionExtensions {
    static Vector4 ToVector4(Engine::Quaternion q) { return {q.x, q.y, q.z, q.w}; }
};

struct Vector4Extensions {
    // Not normalised.
    static Engine::Quaternion ToQuaternion(Vector4 v) { return {v.x, v.y, v.z, v.w}; }
};

} // namespace FelsorSDK::Extensions

namespace FelsorSDK::MathUtils {

struct FormulaCoefs {
    float a = 0, b = 0, c = 0, d = 0;

    FormulaCoefs() = default;
    FormulaCoefs(float a_, float b_, float c_, float d_) : a(a_), b(b_), c(c_), d(d_) {}
    // Members "a" to "d"; missing ones stay 0. Text that is not a JSON object is logged and gives
    // all zeros.
    static FormulaCoefs FromJson(std::string_view source);
    float A() const { return a; }
    float B() const { return b; }
    float C() const { return c; }
    float D() const { return d; }
};

// (a·x + b)^c + d, truncated toward zero.
class FormulaCalculator {
public:
    FormulaCalculator(float a, float b, float c, float d) : _a(a), _b(b), _c(c), _d(d) {}
    explicit FormulaCalculator(const FormulaCoefs& coefs)
        : FormulaCalculator(coefs.a, coefs.b, coefs.c, coefs.d) {}
    // a·x + b in single precision, the power and d in double; out of the int range saturates,
    // NaN gives 0.
    int Calculate(int x) const;

private:
    float _a, _b, _c, _d;
};

} // namespace FelsorSDK::MathUtils
