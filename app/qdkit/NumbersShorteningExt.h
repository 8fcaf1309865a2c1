#pragma once

#include <cstdint>
#include <string>

#include "qdkit/Decimal.h"

namespace QDKit {

// Numbers with metric-like suffixes and no blank: 1234 gives "1.23K", 999,999 gives "1000K".
struct NumbersShorteningExt {
    static std::string ToStringShorten(const Decimal& value) { return _Shorten(value.ToDouble()); }
    static std::string ToStringShorten(double value) { return _Shorten(value); }
    static std::string ToStringShorten(int64_t value) { return _Shorten(static_cast<double>(value)); }
    static std::string ToStringShorten(int value) { return _Shorten(static_cast<double>(value)); }

    static std::string _Shorten(double value);
    // The custom formats "#", "#.#", "#.##": at most `decimals` digits after the point, trailing
    // zeros and a bare point dropped, no leading zero ("" for a value that rounds to 0).
    static std::string FormatHashes(double value, int decimals);
};

} // namespace QDKit
