#include "Engine/Random.h"

#include <mutex>

namespace Engine {

namespace {

// xorshift128: small, fast and identical on every platform for a given seed.
struct Xorshift128 {
    uint32_t x, y, z, w;

    void Seed(uint32_t seed) {
        // Spreads the seed over all four words so the state is never all zero.
        x = seed;
        y = x * 1812433253u + 1u;
        z = y * 1812433253u + 1u;
        w = z * 1812433253u + 1u;
    }

    uint32_t Next() {
        uint32_t t = x ^ (x << 11);
        x = y;
        y = z;
        z = w;
        w = w ^ (w >> 19) ^ t ^ (t >> 8);
        return w;
    }
};

struct RandomState {
    std::mutex mutex;
    Xorshift128 generator;
    RandomState() { generator.Seed(0x2545F491u); }
};

RandomState& State() {
    static RandomState state;
    return state;
}

uint32_t NextBits() {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    return state.generator.Next();
}

constexpr uint32_t UnitBits = 23;
constexpr float UnitMax = static_cast<float>((1u << UnitBits) - 1u);

} // namespace

void Random::InitState(uint32_t seed) {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    state.generator.Seed(seed);
}

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    // Redraws the low values that would make some results more likely than others.
    const uint64_t threshold = (uint64_t{1} << 32) % span;
    uint64_t bits;
    do {
        bits = NextBits();
    } while (bits < threshold);
    return static_cast<int>(static_cast<int64_t>(minInclusive) + static_cast<int64_t>(bits % span));
}

float Random::Range(float minInclusive, float maxInclusive) {
    return minInclusive + (maxInclusive - minInclusive) * Value();
}

float Random::Value() {
    // 23 bits divided by their maximum reaches both 0 and 1 exactly.
    return static_cast<float>(NextBits() >> (32 - UnitBits)) / UnitMax;
}

void Random::InsideUnitCircle(float& x, float& y) {
    float px, py;
    do {
        px = Range(-1.0f, 1.0f);
        py = Range(-1.0f, 1.0f);
    } while (px * px + py * py > 1.0f);
    x = px;
    y = py;
}

} // namespace Engine
