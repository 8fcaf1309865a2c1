/*
 * Implements base-10 arithmetic by widening to big integers and narrowing the exact result back to
 * 96 bits. The operators read each operand as a signed mantissa, bring the scales together where
 * needed and compute without loss. Make is the common way back: it fits the scale, rounds and
 * raises DecimalOverflow when the number cannot fit. Conversions from floating point and text also
 * reduce their input to a mantissa and a scale for Make.
 */
#include "qdkit/Decimal.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include <boost/multiprecision/cpp_int.hpp>

namespace QDKit {

using boost::multiprecision::cpp_int;

// Friend of Decimal that holds the big-integer helpers, which keeps cpp_int out of the header.
struct DecimalAccess {
    // Joins the three 32-bit words, highest first, and applies the sign; the scale is left to the
    // caller.
    static cpp_int Mantissa(const Decimal& d) {
        cpp_int m = d._hi;
        m <<= 32;
        m |= d._mid;
        m <<= 32;
        m |= d._lo;
        return d._negative ? cpp_int(-m) : m;
    }
    // The first magnitude that no longer fits, so range tests use >= and MaxValue is one less.
    static const cpp_int& Limit() {
        static const cpp_int limit = cpp_int(1) << 96;
        return limit;
    }
    static cpp_int Pow10(int n) {
        cpp_int p = 1;
        for (int i = 0; i < n; ++i)
            p *= 10;
        return p;
    }
    // Divides by 10^n, rounding half to even.
    static cpp_int DivRound(const cpp_int& value, int n) {
        if (n <= 0) return value;
        const cpp_int divisor = Pow10(n);
        cpp_int magnitude = abs(value);
        cpp_int quotient = magnitude / divisor;
        // Comparing twice the remainder with the divisor finds a tie without fractions: 25 / 10
        // leaves 5, a tie, and stays at the even 2, while 35 / 10 goes from 3 to 4. The sign is
        // put back afterwards, so negative values round symmetrically.
        const cpp_int twice = (magnitude % divisor) * 2;
        if (twice > divisor || (twice == divisor && (quotient & 1) != 0)) ++quotient;
        return value < 0 ? cpp_int(-quotient) : quotient;
    }
    // The Decimal nearest value / 10^scale, with as few digits dropped as the range allows.
    static Decimal Make(cpp_int value, int scale) {
        // A negative scale means trailing zeros that the type cannot express, so they move into
        // the mantissa: 5 at scale -2 becomes 500 at scale 0.
        if (scale < 0) {
            value *= Pow10(-scale);
            scale = 0;
        }
        if (scale > Decimal::kMaxScale) {
            value = DivRound(value, scale - Decimal::kMaxScale);
            scale = Decimal::kMaxScale;
        }
        // Decimals are given up until the mantissa fits; at scale 0 there are none left and the
        // value is out of range.
        while (abs(value) >= Limit() && scale > 0) {
            // One digit at a time from the exact value: rounding twice could round wrongly.
            --scale;
            value = DivRound(value, 1);
        }
        if (abs(value) >= Limit())
            throw DecimalOverflow("Value was either too large or too small for a Decimal.");
        Decimal d;
        d._negative = value < 0 && value != 0;
        // The words store a magnitude, so the sign comes off before the value is split.
        cpp_int m = abs(value);
        d._lo = static_cast<uint32_t>(m & 0xFFFFFFFFu);
        d._mid = static_cast<uint32_t>((m >> 32) & 0xFFFFFFFFu);
        d._hi = static_cast<uint32_t>((m >> 64) & 0xFFFFFFFFu);
        d._scale = static_cast<uint8_t>(scale);
        return d;
    }
    // Prints the value with the given number of significant digits and reads back digits and
    // exponent. 1234.5 gives the digits 12345 and exponent 3, hence scale 4 - 3 = 1.
    static Decimal FromDigits(double value, int significant) {
        if (!std::isfinite(value))
            throw DecimalOverflow("Value was either too large or too small for a Decimal.");
        // Zero leaves early and so loses the sign of a negative zero.
        if (value == 0) return Decimal();
        char text[64];
        std::snprintf(text, sizeof(text), "%.*e", significant - 1, value);
        // d.ddddde±x: the digits and the exponent.
        std::string digits;
        const char* p = text;
        bool negative = false;
        if (*p == '-') {
            negative = true;
            ++p;
        }
        // Collecting just digit characters skips the decimal point, whatever character the locale
        // uses for it.
        for (; *p && *p != 'e'; ++p)
            if (*p >= '0' && *p <= '9') digits += *p;
        const int exponent = std::atoi(p + 1);
        // The runtime keeps no trailing zeros: 0.2 is 0.2, not 0.200000000000000.
        while (digits.size() > 1 && digits.back() == '0')
            digits.pop_back();
        cpp_int mantissa(digits);
        if (negative) mantissa = -mantissa;
        // value = mantissa * 10^(exponent - (digits - 1)).
        const int scale = static_cast<int>(digits.size()) - 1 - exponent;
        return Make(mantissa, scale);
    }
};

Decimal::Decimal(int64_t value) {
    *this = DecimalAccess::Make(cpp_int(value), 0);
}

Decimal Decimal::FromDouble(double value) {
    return DecimalAccess::FromDigits(value, 15);
}

// Widening the float to double is exact; the 7 digits then hide its binary error, so 0.1f becomes
// 0.1.
Decimal Decimal::FromFloat(float value) {
    return DecimalAccess::FromDigits(value, 7);
}

Decimal Decimal::MaxValue() {
    return DecimalAccess::Make(DecimalAccess::Limit() - 1, 0);
}

// Digits are gathered without the point while scale counts those after it: "1.10" becomes 110 at
// scale 2. ".5" and "5." are accepted, but at least one digit is required, so "-" is not.
std::optional<Decimal> Decimal::Parse(std::string_view text) {
    size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
    std::string digits;
    int scale = 0;
    bool point = false, any = false;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c >= '0' && c <= '9') {
            digits += c;
            any = true;
            if (point) ++scale;
        } else if (c == '.' && !point) {
            point = true;
        } else {
            return std::nullopt;
        }
    }
    if (!any) return std::nullopt;
    // A leading zero would make the digits octal.
    const size_t first = digits.find_first_not_of('0');
    cpp_int value(first == std::string::npos ? std::string("0") : digits.substr(first));
    if (negative) value = -value;
    try {
        return DecimalAccess::Make(value, scale);
    } catch (const DecimalOverflow&) {
        return std::nullopt;
    }
}

std::string Decimal::ToString() const {
    cpp_int m = abs(DecimalAccess::Mantissa(*this));
    std::string digits = m.str();
    if (_scale > 0) {
        // Pads so that one digit stands before the point: mantissa 5 at scale 2 becomes "005",
        // then "0.05".
        if (digits.size() <= _scale) digits.insert(0, _scale - digits.size() + 1, '0');
        digits.insert(digits.size() - _scale, ".");
    }
    return (_negative && m != 0 ? "-" : "") + digits;
}

// Goes through the text so that from_chars picks the nearest double, independent of locale.
double Decimal::ToDouble() const {
    const std::string text = ToString();
    double out = 0;
    std::from_chars(text.data(), text.data() + text.size(), out);
    return out;
}

Decimal Decimal::operator-() const {
    Decimal d = *this;
    // Zero keeps a positive sign, so negating it does not make IsNegative true.
    d._negative = !d._negative && (d._lo | d._mid | d._hi) != 0;
    return d;
}

// Both mantissas are raised to the larger scale, which the result keeps: 1.10 + 2 is 110 + 200 at
// scale 2, or 3.10.
Decimal operator+(const Decimal& a, const Decimal& b) {
    const int scale = std::max(a._scale, b._scale);
    const cpp_int sum = DecimalAccess::Mantissa(a) * DecimalAccess::Pow10(scale - a._scale) +
                        DecimalAccess::Mantissa(b) * DecimalAccess::Pow10(scale - b._scale);
    return DecimalAccess::Make(sum, scale);
}

Decimal operator-(const Decimal& a, const Decimal& b) {
    return a + (-b);
}

// Scales add up, so 1.5 * 0.20 is 300 at scale 3, or 0.300; a sum above 28 is rounded down to size
// by Make.
Decimal operator*(const Decimal& a, const Decimal& b) {
    return DecimalAccess::Make(DecimalAccess::Mantissa(a) * DecimalAccess::Mantissa(b), a._scale + b._scale);
}

// Compares the aligned big integers directly, without Make, so no pair of values can overflow
// here.
std::strong_ordering operator<=>(const Decimal& a, const Decimal& b) {
    const int scale = std::max(a._scale, b._scale);
    const cpp_int x = DecimalAccess::Mantissa(a) * DecimalAccess::Pow10(scale - a._scale);
    const cpp_int y = DecimalAccess::Mantissa(b) * DecimalAccess::Pow10(scale - b._scale);
    if (x < y) return std::strong_ordering::less;
    if (x > y) return std::strong_ordering::greater;
    return std::strong_ordering::equal;
}

} // namespace QDKit
