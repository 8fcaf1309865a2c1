/*
 * Builds random UUIDs from two 64-bit halves, which RandomBits stamps with the version and variant
 * and the two public functions print with or without dashes.
 */
#include "core/ids/Uuid.h"

#include <cstdint>
#include <cstdio>
#include <random>

namespace TessorinSDK {

namespace {
struct Bits {
    uint64_t high;
    uint64_t low;
};

// Version 4, variant 1.
Bits RandomBits() {
    // One generator per thread, so concurrent callers share no state and need no lock.
    static thread_local std::mt19937_64 generator{std::random_device{}()};
    uint64_t high = generator(), low = generator();
    // Forces the third group to start with 4, so abcd becomes 4bcd; the next line limits the
    // fourth group's first digit to 8, 9, a or b, so ffff becomes bfff.
    high = (high & ~0xF000ull) | 0x4000ull;
    low = (low & ~(0xC000ull << 48)) | (0x8000ull << 48);
    return {high, low};
}
} // namespace

std::string NewUuid() {
    const Bits bits = RandomBits();
    char text[40];
    std::snprintf(text, sizeof text, "%08llx-%04llx-%04llx-%04llx-%012llx",
                  static_cast<unsigned long long>(bits.high >> 32),
                  static_cast<unsigned long long>((bits.high >> 16) & 0xFFFF),
                  static_cast<unsigned long long>(bits.high & 0xFFFF),
                  static_cast<unsigned long long>(bits.low >> 48),
                  static_cast<unsigned long long>(bits.low & 0xFFFFFFFFFFFFull));
    return text;
}

std::string NewUuidHex() {
    const Bits bits = RandomBits();
    char text[33];
    std::snprintf(text, sizeof text, "%016llx%016llx", static_cast<unsigned long long>(bits.high),
                  static_cast<unsigned long long>(bits.low));
    return text;
}

} // namespace TessorinSDK
