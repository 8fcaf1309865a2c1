/*
 * Turns whole amounts of unlimited size into text and such text back into amounts. FormatNumber
 * uses a double logarithm just to choose the form and the unit; the shown digits come from integer
 * division, so they stay exact beyond double precision. Both directions share the table from
 * Units(), where an entry's index sets its power of a thousand.
 */
#include "meta/numbers/GSUINumberFormatter.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <regex>

#include "Engine/Debug.h"

namespace VereRider {

namespace {

// Index of the last unit: 5 short units plus 2 * 26 * 26 letter pairs make 1357 entries, numbered
// from 0.
constexpr int kLastUnit = 1356;

// The exponent must not be negative, as it is cast to unsigned. Callers pass 3 * unit - 2 with
// unit at least 1, so the smallest is 1.
BigInteger PowerOfTen(int exponent) {
    return boost::multiprecision::pow(BigInteger(10), static_cast<unsigned>(exponent));
}

// q / 100 written with the pattern "0", "0.0" or "0.00" by size, halves away from zero.
std::string FormatHundredths(const BigInteger& q, const NumberCulture& culture) {
    // Keeps about three significant digits: 45678 gives "457", 4567 gives "45.7" and 105 gives
    // "1.05" with a point as separator.
    if (q >= 10000) {
        BigInteger whole = (q + 50) / 100;
        return whole.str();
    }
    if (q >= 1000) {
        const int tenths = static_cast<int>((q + 5) / 10);
        return std::to_string(tenths / 10) + culture.numberDecimalSeparator + std::to_string(tenths % 10);
    }
    const int hundredths = static_cast<int>(q);
    const int fraction = hundredths % 100;
    return std::to_string(hundredths / 100) + culture.numberDecimalSeparator + (fraction < 10 ? "0" : "") +
           std::to_string(fraction);
}

} // namespace

std::vector<std::string> GSUINumberFormatter::GenerateUnits() {
    std::vector<std::string> units = {"", "K", "M", "B", "T"};
    units.reserve(kLastUnit + 1);
    // The order is the scale: "aa" at index 5 is 10^15, and "AA" follows "zz" at index 681. Moving
    // an entry changes the value of texts already written with it.
    for (const char first : {'a', 'A'}) {
        for (int i = 0; i < 26; ++i) {
            for (int j = 0; j < 26; ++j)
                units.push_back(std::string{static_cast<char>(first + i), static_cast<char>(first + j)});
        }
    }
    return units;
}

const std::vector<std::string>& GSUINumberFormatter::Units() {
    static const std::vector<std::string> units = GenerateUnits();
    return units;
}

double GSUINumberFormatter::Log10(const BigInteger& number) {
    // Every amount a double can hold is taken to the nearest double first, then ln(n) / ln(10):
    // the digit count and the unit follow that logarithm. Only beyond the double range the
    // top 64 bits and the bit length stand in.
    const auto msb = static_cast<int64_t>(boost::multiprecision::msb(number));
    // The amount fits a signed 64-bit integer, so the detour through decimal text isn't needed.
    if (msb < 63) return std::log(static_cast<double>(static_cast<int64_t>(number))) / std::log(10.0);
    if (msb < 1024) {
        // strtod rounds correctly to nearest; a value that rounds past the largest double is inf.
        const double value = std::strtod(number.str().c_str(), nullptr);
        if (std::isfinite(value)) return std::log(value) / std::log(10.0);
    }
    // Splits the number into top * 2^(bits - 64) and adds the two logarithms. For 2^1100, bits is
    // 1101 and top is 2^63, so the sum is (63 + 1037) * log10(2), about 331.1.
    const int64_t bits = msb + 1;
    const auto top = static_cast<uint64_t>(BigInteger(number >> (bits - 64)));
    return std::log(static_cast<double>(top)) / std::log(10.0) +
           static_cast<double>(bits - 64) / (std::log(10.0) / std::log(2.0));
}

std::string GSUINumberFormatter::FormatNumber(const BigInteger& number, int maxDigit,
                                              const NumberCulture* culture) {
    const NumberCulture& use = culture ? *culture : NumberCulture::Current();
    // No display passes a negative amount; the magnitude's text with a sign is the sound reading.
    if (number < 0) return "-" + FormatNumber(BigInteger(-number), maxDigit, &use);

    // Zero has no logarithm and is counted as one digit, so Log10 is called with positive amounts
    // here.
    const double log10 = number == 0 ? 0.0 : Log10(number);
    const int64_t digits = number == 0 ? 1 : static_cast<int64_t>(log10) + 1;
    // A maxDigit of 0 turns the full form off. With 7, 1234567 still comes out in full; 12345678
    // goes on to the compact form.
    if (maxDigit > 0 && digits <= maxDigit)
        return AddThousandSeparator(number.str(), use.numberGroupSeparator);
    if (number <= 1000) return number.str();

    // Amounts past the last unit stay on it, and their whole part simply grows longer.
    int unit = static_cast<int>(std::min<double>(log10 / 3.0, kLastUnit));
    if (unit < 1) unit = 1;
    // q is the amount in hundredths of the unit, cut down: 1234567 has unit 2, is divided by 10^4
    // to 123, and reads "1.23M".
    const BigInteger q = number / PowerOfTen(3 * unit - 2);
    return FormatHundredths(q, use) + Units()[static_cast<size_t>(unit)];
}

std::string GSUINumberFormatter::AddThousandSeparator(const std::string& text, const std::string& separator) {
    if (text.size() <= 3) return text;
    // The first group takes the leftover digits: "1234567" splits into 1, 234 and 567. The text
    // must be digits alone, since a sign would be counted as one; FormatNumber takes it off
    // beforehand.
    const size_t first = text.size() % 3;
    std::string out;
    out.reserve(text.size() + (text.size() / 3) * separator.size());
    size_t pos = 0;
    if (first != 0) {
        out.append(text, 0, first);
        pos = first;
    }
    for (; pos < text.size(); pos += 3) {
        if (pos != 0) out += separator;
        out.append(text, pos, 3);
    }
    return out;
}

std::optional<BigInteger> GSUINumberFormatter::GetBigIntegerFromString(const std::string& text,
                                                                       std::string* error) {
    auto fail = [&](std::string message) -> std::optional<BigInteger> {
        if (error) *error = std::move(message);
        return std::nullopt;
    };
    std::string normalized = text;
    for (char& ch : normalized) {
        // A comma counts as a decimal mark, so "1,5K" reads like "1.5K"; std::from_chars accepts
        // just the point, whatever the locale.
        if (ch == ',') ch = '.';
    }
    static const std::regex pattern(R"((\d+(\.\d+)?)(\D*))");
    std::smatch match;
    if (!std::regex_search(normalized, match, pattern)) return fail("Invalid format " + text);

    const std::string numberPart = match[1].str();
    // Group 2 is the fraction nested inside group 1, so the unit is group 3.
    const std::string unitPart = match[3].str();
    double value = 0;
    const auto [end, ec] = std::from_chars(numberPart.data(), numberPart.data() + numberPart.size(), value);
    // Hundreds of digits overflow the double; no amount can be made of that.
    if (ec != std::errc() || !std::isfinite(value)) return fail("Invalid format " + text);

    const auto& units = Units();
    size_t unit = 0;
    // The match is exact and case-sensitive, as "aa" and "AA" are different units. An empty unit
    // matches index 0.
    while (unit < units.size() && units[unit] != unitPart)
        ++unit;
    if (unit == units.size()) {
        Engine::Debug::LogError("Invalid number " + text + "|" + numberPart + "|" + unitPart);
        return fail("Invalid number " + text + "|" + numberPart);
    }
    if (unit == 0) return BigInteger(std::trunc(value));
    // Two decimals are kept and the rest is cut: "1.5K" becomes 150 * 10 = 1500, and "1.239K"
    // becomes 123 * 10 = 1230.
    const BigInteger hundredths(std::trunc(value * 100.0));
    return hundredths * PowerOfTen(3 * static_cast<int>(unit) - 2);
}

} // namespace VereRider
