#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace FelsorSDK::Runtime::Utils::RemoteConfig {

// Numbers as remote values write them, whatever the machine's locale: '.' is the only
// decimal point and there are no thousands separators.

// Blanks around, an optional sign, digits with an optional point, an optional exponent.
// Finite values only.
std::optional<double> ParseInvariantDouble(std::string_view text);
// Blanks around, an optional sign, decimal digits; nothing outside the type's range.
std::optional<int64_t> ParseInvariantInt64(std::string_view text);
std::optional<int32_t> ParseInvariantInt32(std::string_view text);

// The shortest text that reads back as the same double, in general form: fixed notation for
// exponents from -4 up to 14, else "1.5E+20" and "1E-05".
std::string FormatInvariantDouble(double value);

// Blanks as the runtime trims them (space, tab, line breaks, vertical tab, form feed).
std::string_view TrimBlanks(std::string_view text);
bool IsBlank(std::string_view text);
bool EqualsIgnoreCase(std::string_view a, std::string_view b);

} // namespace FelsorSDK::Runtime::Utils::RemoteConfig
