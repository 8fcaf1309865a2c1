#include <limits>

#include <gtest/gtest.h>

#include "Engine/Math.h"

namespace {

TEST(MathTest, RoundToIntSendsHalvesToTheEvenNeighbour) {
    struct Case {
        float value;
        int expected;
    };
    const Case cases[] = {
        {0.5f, 0},
        {1.5f, 2},
        {2.5f, 2},
        {3.5f, 4},
        {-0.5f, 0},
        {-1.5f, -2},
        {-2.5f, -2},
        {2.4999f, 2},
        {2.5001f, 3},
        {25.0f, 25},
        {-7.6f, -8},
        {1e10f, std::numeric_limits<int>::max()},
        {-1e10f, std::numeric_limits<int>::min()},
        {std::numeric_limits<float>::quiet_NaN(), 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Engine::Mathf::RoundToInt(c.value), c.expected) << c.value;
}

} // namespace
