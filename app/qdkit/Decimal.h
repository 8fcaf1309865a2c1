#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace QDKit {

// A result too large for a Decimal: raised, never wrapped.
class DecimalOverflow : public std::overflow_error {
public:
    using std::overflow_error::overflow_error;
};

// An exact base-10 number: a 96-bit unsigned mantissa, a sign and a scale of 0 to 28 (the value
// is mantissa / 10^scale). Results that need more digits are rounded half to even; results beyond
// 96 bits at scale 0 raise DecimalOverflow. Trailing zeros of the scale are kept (1.10 stays 1.10).
class Decimal {
public:
    static constexpr int kMaxScale = 28;

    constexpr Decimal() = default;
    Decimal(int64_t value);
    Decimal(int value) : Decimal(static_cast<int64_t>(value)) {}
    // 15 significant digits of a double, 7 of a float, as the runtime converts them; NaN, the
    // infinities and values of 2^96 and above raise DecimalOverflow.
    static Decimal FromDouble(double value);
    static Decimal FromFloat(float value);
    // Invariant text: an optional sign, digits, an optional '.' and digits; none for anything else
    // and for values out of range. More than 28 decimals are rounded.
    static std::optional<Decimal> Parse(std::string_view text);
    static Decimal MaxValue();

    double ToDouble() const;
    // Invariant text with the scale's digits ("1.10", "-3", "0.5").
    std::string ToString() const;
    int Scale() const { return _scale; }
    bool IsNegative() const { return _negative; }

    Decimal operator-() const;
    friend Decimal operator+(const Decimal& a, const Decimal& b);
    friend Decimal operator-(const Decimal& a, const Decimal& b);
    friend Decimal operator*(const Decimal& a, const Decimal& b);
    Decimal& operator+=(const Decimal& o) { return *this = *this + o; }
    Decimal& operator-=(const Decimal& o) { return *this = *this - o; }
    Decimal& operator*=(const Decimal& o) { return *this = *this * o; }
    // By value: 1.0 equals 1.
    friend std::strong_ordering operator<=>(const Decimal& a, const Decimal& b);
    friend bool operator==(const Decimal& a, const Decimal& b) { return (a <=> b) == 0; }

private:
    friend struct DecimalAccess;
    uint32_t _lo = 0, _mid = 0, _hi = 0;
    uint8_t _scale = 0;
    bool _negative = false;
};

} // namespace QDKit
