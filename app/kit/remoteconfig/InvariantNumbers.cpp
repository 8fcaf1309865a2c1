/*
 * Turns text into numbers and back with rules that are fixed in code. Both parsers trim blanks,
 * set the sign aside and hand the bare digits to from_chars, then insist that the whole text was
 * used, so trailing characters make the result empty instead of being ignored. The 32-bit parser
 * is a range check on top of the 64-bit one. Formatting takes the shortest round-trip digits and
 * exponent from to_chars and lays them out again by hand.
 */
#include "kit/remoteconfig/InvariantNumbers.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace FelsorSDK::Runtime::Utils::RemoteConfig {

namespace {

// The range from tab to carriage return is codes 9 to 13 in ASCII. Other Unicode spaces, such as
// the no-break space, are not trimmed.
bool IsBlankChar(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

} // namespace

// The result is a view into the caller's characters, so it must not outlive them.
std::string_view TrimBlanks(std::string_view text) {
    while (!text.empty() && IsBlankChar(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsBlankChar(text.back()))
        text.remove_suffix(1);
    return text;
}

bool IsBlank(std::string_view text) {
    return TrimBlanks(text).empty();
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        // The casts are required: tolower is undefined for negative values, which a plain char can
        // hold for bytes above 127. Comparison goes byte by byte, so multi-byte characters are not
        // folded as units.
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

std::optional<double> ParseInvariantDouble(std::string_view text) {
    text = TrimBlanks(text);
    std::string_view body = text;
    if (!body.empty() && (body.front() == '+' || body.front() == '-')) body.remove_prefix(1);
    // from_chars would also take "inf", "nan" and hexadecimal digits: check the shape first.
    size_t i = 0, mantissaDigits = 0;
    while (i < body.size() && IsDigit(body[i]))
        ++i, ++mantissaDigits;
    if (i < body.size() && body[i] == '.') {
        ++i;
        while (i < body.size() && IsDigit(body[i]))
            ++i, ++mantissaDigits;
    }
    // One digit on either side of the point is enough, so ".5" and "5." pass while "", "+" and "."
    // stop here. This also guarantees that text.front() below has a character to read.
    if (mantissaDigits == 0) return std::nullopt;
    if (i < body.size() && (body[i] == 'e' || body[i] == 'E')) {
        ++i;
        if (i < body.size() && (body[i] == '+' || body[i] == '-')) ++i;
        size_t exponentDigits = 0;
        while (i < body.size() && IsDigit(body[i]))
            ++i, ++exponentDigits;
        // An exponent mark without digits, as in "1e" or "1e+", is refused.
        if (exponentDigits == 0) return std::nullopt;
    }
    if (i != body.size()) return std::nullopt;
    // The sign was taken off above: from_chars takes no leading '+'.
    const bool negative = text.front() == '-';
    double value = 0;
    auto [end, error] = std::from_chars(body.data(), body.data() + body.size(), value);
    // On this error from_chars leaves value untouched, so strtod tells the two cases apart:
    // "1e-400" gives 0 and is kept, "1e400" gives infinity and is refused.
    if (error == std::errc::result_out_of_range) {
        // Too small rounds to zero as the runtime does; too large is no number.
        value = std::strtod(std::string(body).c_str(), nullptr);
        if (!std::isfinite(value)) return std::nullopt;
    } else if (error != std::errc() || end != body.data() + body.size()) {
        return std::nullopt;
    }
    // Negating at the end also keeps the sign of zero, so "-0" reads as negative zero.
    return negative ? -value : value;
}

std::optional<int64_t> ParseInvariantInt64(std::string_view text) {
    text = TrimBlanks(text);
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    // Just one sign was removed, so a second one, as in "+-5", fails here.
    if (text.empty() || !IsDigit(text.front())) return std::nullopt;
    uint64_t magnitude = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), magnitude);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    // The negative side reaches one further: 9223372036854775808 is accepted with a minus and
    // refused without.
    const uint64_t limit = static_cast<uint64_t>(std::numeric_limits<int64_t>::max()) + (negative ? 1 : 0);
    if (magnitude > limit) return std::nullopt;
    // Subtracting in unsigned arithmetic wraps by definition, which lets the lowest int64 value
    // through. Negating it as a signed number would overflow.
    return negative ? static_cast<int64_t>(0 - magnitude) : static_cast<int64_t>(magnitude);
}

std::optional<int32_t> ParseInvariantInt32(std::string_view text) {
    auto wide = ParseInvariantInt64(text);
    if (!wide || *wide < std::numeric_limits<int32_t>::min() || *wide > std::numeric_limits<int32_t>::max())
        return std::nullopt;
    return static_cast<int32_t>(*wide);
}

std::string FormatInvariantDouble(double value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    if (value == 0) return std::signbit(value) ? "-0" : "0";
    char buffer[64];
    // The longest shortest-form double takes 24 characters, so the buffer cannot run out and the
    // error needs no check.
    auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
    // "-d.ddde+XX": the shortest digits that read back the same, and the decimal exponent.
    std::string_view scientific(buffer, end - buffer);
    const bool negative = scientific.front() == '-';
    if (negative) scientific.remove_prefix(1);
    const size_t e = scientific.find('e');
    std::string digits;
    for (char c : scientific.substr(0, e))
        if (c != '.') digits += c;
    // atoi accepts the sign and the leading zero, so "+20" gives 20 and "-05" gives -5.
    const int exponent = std::atoi(std::string(scientific.substr(e + 1)).c_str());

    std::string out = negative ? "-" : "";
    if (exponent >= 15 || exponent < -4) {
        out += digits.substr(0, 1);
        if (digits.size() > 1) out += "." + digits.substr(1);
        const int magnitude = exponent < 0 ? -exponent : exponent;
        out += exponent < 0 ? "E-" : "E+";
        if (magnitude < 10) out += '0';
        out += std::to_string(magnitude);
    } else if (exponent < 0) {
        // For 0.0015 the digits are "15" and the exponent is -3, so two zeros go between the point
        // and the digits.
        out += "0." + std::string(static_cast<size_t>(-exponent - 1), '0') + digits;
    } else if (static_cast<size_t>(exponent) + 1 >= digits.size()) {
        // For 1500 the digits "15" with exponent 3 need four places, so two zeros are appended and
        // no point is written.
        out += digits + std::string(static_cast<size_t>(exponent) + 1 - digits.size(), '0');
    } else {
        // For 12.5 the digits "125" with exponent 1 split after the second one.
        out += digits.substr(0, exponent + 1) + "." + digits.substr(exponent + 1);
    }
    return out;
}

} // namespace FelsorSDK::Runtime::Utils::RemoteConfig
