// The unscaled integers of money amounts. An input's first byte picks the direction (its value
// modulo 2): 0 decodes the rest as the integer's bytes, 1 encodes it as decimal text.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "tessorin/gameapi/DecimalValueCodec.h"

using namespace tessorin::gameapi;

namespace {

// The bytes without the top ones that only repeat the sign; zero is one zero byte.
std::string Shortest(std::string_view bytes) {
    if (bytes.empty()) return std::string(1, '\0');
    size_t length = bytes.size();
    auto negative = [&](size_t i) { return (static_cast<std::uint8_t>(bytes[i]) & 0x80) != 0; };
    while (length > 1 &&
           static_cast<std::uint8_t>(bytes[length - 1]) == (negative(length - 1) ? 0xFF : 0x00) &&
           negative(length - 2) == negative(length - 1))
        --length;
    return std::string(bytes.substr(0, length));
}

// The text without leading zeros, and "0" for minus zero.
std::string Canonical(std::string_view text) {
    const bool minus = !text.empty() && text.front() == '-';
    std::string_view digits = minus ? text.substr(1) : text;
    const size_t first = digits.find_first_not_of('0');
    if (first == std::string_view::npos) return "0";
    return (minus ? "-" : "") + std::string(digits.substr(first));
}

void Decode(std::string_view bytes) {
    auto text = DecodeUnscaled(bytes);
    if (!text) {
        if (Shortest(bytes).size() <= kMaxUnscaledBytes) __builtin_trap();
        return;
    }
    if (*text != Canonical(*text)) __builtin_trap();
    auto again = EncodeUnscaled(*text);
    if (!again || *again != Shortest(bytes)) __builtin_trap();
}

void Encode(std::string_view text) {
    auto bytes = EncodeUnscaled(text);
    if (!bytes) return;
    if (bytes->empty() || bytes->size() > kMaxUnscaledBytes || *bytes != Shortest(*bytes)) __builtin_trap();
    auto again = DecodeUnscaled(*bytes);
    if (!again || *again != Canonical(text)) __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
    if (data[0] % 2 == 0)
        Decode(rest);
    else
        Encode(rest);
    return 0;
}
