#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace tessorin::gameapi {

// The `value` bytes of a DecimalValue: the unscaled integer, signed two's complement, least
// significant byte first, of any length. The amount is that integer divided by 10^scale.
// Conversion to decimal takes time quadratic in the integer's size, so integers are bounded:
// at most this many bytes once the sign-extension bytes at the top are left out, which is
// far beyond any amount of money; text is bounded alike.
inline constexpr std::size_t kMaxUnscaledBytes = 256;

// Decimal text of the unscaled integer ("-12345"); no bytes is "0". Nothing when the integer
// is longer than kMaxUnscaledBytes.
std::optional<std::string> DecodeUnscaled(std::string_view bytes);

// The shortest bytes of a decimal integer text (an optional '-' and digits), 0 as one zero byte;
// nothing when the text is not such an integer or its bytes would be more than kMaxUnscaledBytes.
std::optional<std::string> EncodeUnscaled(std::string_view decimal);

} // namespace tessorin::gameapi
