#include "tessorin/gameapi/DecimalValueCodec.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace tessorin::gameapi {

namespace {

// Two's-complement negation in place, least significant byte first.
void Negate(std::vector<std::uint8_t>& bytes) {
    unsigned carry = 1;
    for (std::uint8_t& b : bytes) {
        const unsigned v = static_cast<std::uint8_t>(~b) + carry;
        b = static_cast<std::uint8_t>(v);
        carry = v >> 8;
    }
}

} // namespace

std::optional<std::string> DecodeUnscaled(std::string_view bytes) {
    if (bytes.empty()) return "0";
    // Top bytes that only repeat the sign carry no value: leave them out before the bound.
    const bool signBit = (static_cast<std::uint8_t>(bytes.back()) & 0x80) != 0;
    const char extension = signBit ? '\xFF' : '\0';
    size_t length = bytes.size();
    while (length > 1 && bytes[length - 1] == extension &&
           ((static_cast<std::uint8_t>(bytes[length - 2]) & 0x80) != 0) == signBit)
        --length;
    if (length > kMaxUnscaledBytes) return std::nullopt;
    std::vector<std::uint8_t> magnitude(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(length));
    const bool negative = (magnitude.back() & 0x80) != 0;
    if (negative) Negate(magnitude);

    // Base 256 to base 10^9 by repeated division, most significant byte first.
    std::vector<std::uint8_t> digits(magnitude.rbegin(), magnitude.rend());
    std::vector<std::uint32_t> groups;
    while (!digits.empty()) {
        std::uint64_t remainder = 0;
        std::vector<std::uint8_t> quotient;
        quotient.reserve(digits.size());
        for (std::uint8_t d : digits) {
            const std::uint64_t v = (remainder << 8) | d;
            const auto q = static_cast<std::uint8_t>(v / 1000000000u);
            remainder = v % 1000000000u;
            if (!quotient.empty() || q != 0) quotient.push_back(q);
        }
        groups.push_back(static_cast<std::uint32_t>(remainder));
        digits = std::move(quotient);
    }

    std::string text = std::to_string(groups.back());
    for (auto it = groups.rbegin() + 1; it != groups.rend(); ++it) {
        const std::string group = std::to_string(*it);
        text += std::string(9 - group.size(), '0') + group;
    }
    return negative && text != "0" ? "-" + text : text;
}

std::optional<std::string> EncodeUnscaled(std::string_view decimal) {
    const bool negative = !decimal.empty() && decimal.front() == '-';
    std::string_view digits = negative ? decimal.substr(1) : decimal;
    if (digits.empty() ||
        !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return std::nullopt;
    }
    digits.remove_prefix(std::min(digits.find_first_not_of('0'), digits.size()));
    // 256^n > 10^(2.408n): more digits than this can never fit, and the loop below stays short.
    if (digits.size() > kMaxUnscaledBytes * 2409 / 1000 + 1) return std::nullopt;

    std::vector<std::uint8_t> bytes; // magnitude, least significant first
    for (char c : digits) {
        unsigned carry = static_cast<unsigned>(c - '0');
        for (std::uint8_t& b : bytes) {
            const unsigned v = b * 10u + carry;
            b = static_cast<std::uint8_t>(v);
            carry = v >> 8;
        }
        if (carry != 0) bytes.push_back(static_cast<std::uint8_t>(carry));
    }
    if (bytes.empty()) return std::string(1, '\0');

    // Room for the sign bit: a positive amount whose top bit is set takes a further 00 byte.
    if (negative) {
        Negate(bytes);
        if ((bytes.back() & 0x80) == 0) bytes.push_back(0xFF);
    } else if ((bytes.back() & 0x80) != 0) {
        bytes.push_back(0x00);
    }
    if (bytes.size() > kMaxUnscaledBytes) return std::nullopt;
    return std::string(bytes.begin(), bytes.end());
}

} // namespace tessorin::gameapi
