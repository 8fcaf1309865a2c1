/*
 * Turns large numbers into short text such as "12.3K". _Shorten divides by 1000 until the value is
 * below 1000, picks a suffix from the number of divisions and chooses how many decimals to show.
 * FormatHashes then does the rounding on decimal digits as text and drops the zeros that carry no
 * value.
 */
#include "qdkit/NumbersShorteningExt.h"

#include <cmath>
#include <cstdio>

namespace QDKit {

// Zeros at either end are optional: 0.05 with two decimals gives ".05", and a value that rounds to
// zero gives an empty string. `decimals` must not be negative.
std::string NumbersShorteningExt::FormatHashes(double value, int decimals) {
    // The runtime formats a double from its 15 significant digits, rounding halves away from zero.
    char text[64];
    std::snprintf(text, sizeof(text), "%.14e", std::fabs(value));
    std::string digits;
    const char* p = text;
    for (; *p && *p != 'e'; ++p)
        if (*p >= '0' && *p <= '9') digits += *p;
    const int exponent = std::atoi(p + 1);
    // digits d0 d1 ... stand for d0.d1d2... * 10^exponent; keep those down to 10^-decimals.
    const int keep = exponent + 1 + decimals;
    std::string whole; // the kept digits as an integer count of 10^-decimals
    if (keep <= 0) {
        // With keep at 0 the first digit is the one just past the cut and decides alone: 0.6
        // without decimals gives 1. Below 0 the value is under a tenth of the last place and gives
        // 0.
        whole = (keep == 0 && digits[0] >= '5') ? "1" : "0";
    } else {
        if (static_cast<size_t>(keep) < digits.size()) {
            whole = digits.substr(0, static_cast<size_t>(keep));
            if (digits[static_cast<size_t>(keep)] >= '5') {
                // Carries through trailing nines: 9.996 with two decimals keeps "999", which turns
                // to "000" and gains a leading 1, giving "1000" and finally "10".
                int i = static_cast<int>(whole.size()) - 1;
                for (; i >= 0 && whole[static_cast<size_t>(i)] == '9'; --i)
                    whole[static_cast<size_t>(i)] = '0';
                if (i < 0)
                    whole.insert(0, "1");
                else
                    ++whole[static_cast<size_t>(i)];
            }
        } else {
            // Places beyond the 15 known digits are filled with zeros: 1e15 needs 16 digits and
            // gets one.
            whole = digits + std::string(static_cast<size_t>(keep) - digits.size(), '0');
        }
    }
    // Guarantees at least one digit before the split, so the substring positions below cannot go
    // negative.
    if (whole.size() <= static_cast<size_t>(decimals)) whole.insert(0, decimals - whole.size() + 1, '0');
    std::string integer = whole.substr(0, whole.size() - static_cast<size_t>(decimals));
    std::string fraction = whole.substr(whole.size() - static_cast<size_t>(decimals));
    while (!fraction.empty() && fraction.back() == '0')
        fraction.pop_back();
    while (!integer.empty() && integer.front() == '0')
        integer.erase(0, 1);
    if (integer.empty() && fraction.empty()) return "";
    std::string out = (value < 0 ? "-" : "") + integer;
    if (!fraction.empty()) out += "." + fraction;
    return out;
}

std::string NumbersShorteningExt::_Shorten(double value) {
    // Dividing NaN or an infinity by 1000 never ends: they are written as the runtime names them.
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    if (value < 1000) return FormatHashes(value, 0);
    int e = 0;
    // 1234567 is divided twice, leaving 1.234567 and e = 2, which gives "1.23M".
    while (value >= 1000) {
        value /= 1000;
        ++e;
    }
    static const char* const suffixes[] = {"",   "K",  "M",  "G",  "T",  "P",  "E",  "Z",   "Y",  "KY",
                                           "MY", "GY", "TY", "PY", "EY", "ZY", "YY", "KYY", "MYY"};
    std::string suffix;
    if (e <= 18)
        suffix = suffixes[e];
    else if (e == 100)
        suffix = "Googol";
    else
        suffix = "x10^" + std::to_string(e);
    // Aims at three significant digits: 1.23, 12.3 or 123.
    const int decimals = value < 10 ? 2 : (value < 100 ? 1 : 0);
    return FormatHashes(value, decimals) + suffix;
}

} // namespace QDKit
