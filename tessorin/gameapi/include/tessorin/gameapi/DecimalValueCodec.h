#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tessorin::gameapi {

// The `value` bytes of a DecimalValue: the unscaled integer, signed two's complement, least
// significant byte first, of any length. The amount is that integer divided by 10^scale.

// Decimal text of the unscaled integer ("-12345"); no bytes is "0".
std::string DecodeUnscaled(std::string_view bytes);

// The shortest bytes of a decimal integer text (an optional '-' and digits), 0 as one zero byte;
// nothing when the text is not such an integer.
std::optional<std::string> EncodeUnscaled(std::string_view decimal);

} // namespace tessorin::gameapi
