/*
 * Draws from Random after fixing its seed and checks bounds, repeatability and spread. The
 * generator state is shared by all callers, so the tests whose assertions depend on chance seed it
 * first and then see the same draws on each run. The statistical tests count draws into buckets or
 * areas and compare the counts with the expected share.
 */
#include "Engine/Random.h"

#include <climits>
#include <cmath>
#include <set>
#include <vector>

#include <gtest/gtest.h>

using Engine::Random;

namespace {

// Reseeding on each call makes the result depend on the seed and count alone, whatever was drawn
// before.
std::vector<float> Draw(uint32_t seed, int count) {
    Random::InitState(seed);
    std::vector<float> values;
    for (int i = 0; i < count; ++i)
        values.push_back(Random::Value());
    return values;
}

TEST(RandomTest, SameSeedGivesTheSameSequenceAndOtherSeedsDiffer) {
    EXPECT_EQ(Draw(42, 100), Draw(42, 100));
    EXPECT_EQ(Draw(0, 100), Draw(0, 100));
    EXPECT_NE(Draw(42, 100), Draw(43, 100));
    EXPECT_NE(Draw(0, 100), Draw(1, 100));

    Random::InitState(7);
    std::vector<int> ints;
    for (int i = 0; i < 50; ++i)
        ints.push_back(Random::Range(0, 1000));
    Random::InitState(7);
    for (int i = 0; i < 50; ++i)
        EXPECT_EQ(Random::Range(0, 1000), ints[i]);
}

// At most five values are possible per row, so 2000 draws leave practically no chance of missing
// one.
TEST(RandomTest, IntRangeExcludesTheMaximumAndCoversEveryValue) {
    Random::InitState(1);
    struct Case {
        int min, max;
    };
    for (const auto& c : std::vector<Case>{{3, 8}, {-5, 0}, {-2, 3}, {0, 1}, {INT_MAX - 3, INT_MAX}}) {
        SCOPED_TRACE(testing::Message() << "[" << c.min << ", " << c.max << ")");
        std::set<int> seen;
        for (int i = 0; i < 2000; ++i) {
            int v = Random::Range(c.min, c.max);
            ASSERT_GE(v, c.min);
            ASSERT_LT(v, c.max);
            seen.insert(v);
        }
        // For [-5, 0) the set must hold 0 - (-5) = 5 values. Widening before the subtraction keeps
        // a wide row from overflowing int.
        EXPECT_EQ(static_cast<long long>(seen.size()), static_cast<long long>(c.max) - c.min);
    }
    // The width of this range is 2^32 - 1, which does not fit in an int, so a width computed in
    // int would overflow.
    for (int i = 0; i < 2000; ++i) {
        int v = Random::Range(INT_MIN, INT_MAX);
        ASSERT_LT(v, INT_MAX);
    }
}

TEST(RandomTest, EmptyIntRangeReturnsTheMinimum) {
    struct Case {
        int min, max;
    };
    // Reversed bounds count as empty too: {5, 2} gives 5, never a value between 2 and 5.
    for (const auto& c : std::vector<Case>{{5, 5}, {5, 2}, {INT_MAX, INT_MIN}, {-3, -3}})
        EXPECT_EQ(Random::Range(c.min, c.max), c.min) << c.min << ", " << c.max;
}

TEST(RandomTest, IntRangeIsEvenlySpread) {
    Random::InitState(99);
    constexpr int Buckets = 10, Draws = 100000;
    std::vector<int> counts(Buckets);
    for (int i = 0; i < Draws; ++i)
        ++counts[Random::Range(0, Buckets)];
    // Each bucket expects 10000 draws and may be off by 1000, roughly ten standard deviations.
    for (int count : counts)
        EXPECT_NEAR(count, Draws / Buckets, Draws / Buckets / 10);
}

TEST(RandomTest, ValueStaysInTheUnitIntervalAndIsEvenlySpread) {
    Random::InitState(12345);
    constexpr int Draws = 200000;
    double sum = 0;
    int low = 0;
    std::set<float> distinct;
    for (int i = 0; i < Draws; ++i) {
        float v = Random::Value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
        sum += v;
        low += v < 0.25f;
        distinct.insert(v);
    }
    EXPECT_NEAR(sum / Draws, 0.5, 0.01);
    EXPECT_NEAR(static_cast<double>(low) / Draws, 0.25, 0.01);
    // At least 180000 different values are required. A generator with 16 random bits could give
    // 65536 at most.
    EXPECT_GT(distinct.size(), Draws * 9 / 10) << "too few distinct values: not enough random bits";
}

TEST(RandomTest, FloatRangeStaysWithinBothEnds) {
    Random::InitState(3);
    struct Case {
        float min, max;
    };
    for (const auto& c : std::vector<Case>{{-2.5f, 4.0f}, {10.0f, 10.5f}, {-1.0f, -0.5f}}) {
        // Both trackers start at the opposite end, so the draws pull them apart.
        float lo = c.max, hi = c.min;
        for (int i = 0; i < 10000; ++i) {
            float v = Random::Range(c.min, c.max);
            ASSERT_GE(v, c.min);
            ASSERT_LE(v, c.max);
            lo = std::min(lo, v);
            hi = std::max(hi, v);
        }
        // The draws should span nearly the whole interval.
        EXPECT_LT(lo - c.min, (c.max - c.min) * 0.01f);
        // For -2.5 to 4 the span is 6.5, so the highest draw must come within 0.065 of the
        // maximum.
        EXPECT_LT(c.max - hi, (c.max - c.min) * 0.01f);
    }
    EXPECT_EQ(Random::Range(2.0f, 2.0f), 2.0f);
}

TEST(RandomTest, InsideUnitCircleIsUniformOverTheDisc) {
    Random::InitState(2024);
    constexpr int Draws = 100000;
    int inner = 0;
    int quadrants[4] = {};
    for (int i = 0; i < Draws; ++i) {
        // Starting outside the disc makes the next assertion fail if the call leaves the outputs
        // unwritten.
        float x = 2, y = 2;
        Random::InsideUnitCircle(x, y);
        ASSERT_LE(x * x + y * y, 1.0f);
        inner += x * x + y * y < 0.25f;
        // A negative x adds 1 and a negative y adds 2, so (-0.3, 0.4) counts in quadrant 1.
        ++quadrants[(x < 0 ? 1 : 0) + (y < 0 ? 2 : 0)];
    }
    // A disc of half the radius holds a quarter of the area.
    EXPECT_NEAR(static_cast<double>(inner) / Draws, 0.25, 0.01);
    for (int q : quadrants)
        EXPECT_NEAR(q, Draws / 4, Draws / 40);
}

} // namespace
