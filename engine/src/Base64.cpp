/*
 * Turns bytes into padded Base64 text and back, three bytes to four 6-bit symbols, with whitespace
 * ignored on decoding and malformed text reported as an empty optional.
 */
#include "Engine/Base64.h"

#include <cstdint>

namespace Engine {

namespace {
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int ValueOf(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}
} // namespace

std::string Base64::Encode(std::string_view bytes) {
    std::string out;
    // Rounds up to whole groups: 4 bytes reserve (4 + 2) / 3 * 4 = 8 characters.
    out.reserve((bytes.size() + 2) / 3 * 4);
    size_t i = 0;
    for (; i + 2 < bytes.size(); i += 3) {
        // Without the uint8_t casts, bytes from 0x80 up would be sign-extended where char is
        // signed and spoil the higher bits.
        uint32_t n = (uint8_t(bytes[i]) << 16) | (uint8_t(bytes[i + 1]) << 8) | uint8_t(bytes[i + 2]);
        for (int shift : {18, 12, 6, 0})
            out += kAlphabet[(n >> shift) & 63];
    }
    // One byte left over gives two symbols and "==", two give three symbols and "=".
    if (size_t rest = bytes.size() - i; rest > 0) {
        uint32_t n = uint8_t(bytes[i]) << 16;
        if (rest == 2) n |= uint8_t(bytes[i + 1]) << 8;
        out += kAlphabet[(n >> 18) & 63];
        out += kAlphabet[(n >> 12) & 63];
        out += rest == 2 ? kAlphabet[(n >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

std::optional<std::string> Base64::Decode(std::string_view text) {
    std::string symbols;
    symbols.reserve(text.size());
    for (char c : text)
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n') symbols += c;
    // Padding is required, so "TQ" is refused while "TQ==" is accepted.
    if (symbols.size() % 4 != 0) return std::nullopt;
    size_t end = symbols.size();
    // At most two '=' are dropped from the end; one anywhere else fails in ValueOf.
    while (end > 0 && symbols.size() - end < 2 && symbols[end - 1] == '=')
        --end;
    std::string out;
    out.reserve(symbols.size() / 4 * 3);
    uint32_t accumulator = 0;
    int bits = 0;
    for (size_t i = 0; i < end; ++i) {
        int value = ValueOf(symbols[i]);
        if (value < 0) return std::nullopt;
        accumulator = (accumulator << 6) | static_cast<uint32_t>(value);
        bits += 6;
        // "TQ" brings in 12 bits: the top 8 are 77, 'M', and the remaining 4 are dropped.
        if (bits >= 8) {
            bits -= 8;
            out += static_cast<char>((accumulator >> bits) & 0xFF);
        }
    }
    return out;
}

} // namespace Engine
