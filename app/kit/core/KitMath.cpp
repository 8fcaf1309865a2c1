/*
 * Reads formula coefficients from JSON text and evaluates the formula for an integer, giving
 * defined results even where the value fits no int.
 */
#include "kit/core/KitMath.h"

#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

#include "Engine/Debug.h"

namespace FelsorSDK::MathUtils {

FormulaCoefs FormulaCoefs::FromJson(std::string_view source) {
    FormulaCoefs coefs;
    // With exceptions turned off, malformed text yields a discarded value, which is not an object
    // and so takes the error branch.
    const nlohmann::json json = nlohmann::json::parse(source, nullptr, false);
    if (!json.is_object()) {
        Engine::Debug::LogError("[FormulaCoefs] Not a JSON object: " + Engine::EscapeForLog(source));
        return coefs;
    }
    const auto read = [&](const char* name, float& field) {
        auto it = json.find(name);
        // A member that is not a number, such as "2" in quotes, leaves the field at 0.
        if (it != json.end() && it->is_number()) field = it->get<float>();
    };
    read("a", coefs.a);
    read("b", coefs.b);
    read("c", coefs.c);
    read("d", coefs.d);
    return coefs;
}

int FormulaCalculator::Calculate(int x) const {
    const float inner = _a * static_cast<float>(x) + _b;
    const double value = std::pow(static_cast<double>(inner), static_cast<double>(_c)) + _d;
    // A negative base with a fractional power gives NaN, for example -4 to the power 0.5.
    if (std::isnan(value)) return 0;
    const double truncated = std::trunc(value);
    // Converting an out-of-range double to int is undefined, so both limits are tested before the
    // cast.
    if (truncated >= 2147483647.0) return std::numeric_limits<int>::max();
    if (truncated <= -2147483648.0) return std::numeric_limits<int>::min();
    return static_cast<int>(truncated);
}

} // namespace FelsorSDK::MathUtils
