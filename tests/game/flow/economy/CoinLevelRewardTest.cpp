/*
 * Checks that a level's coin reward is read from JSON text, with absent members as 0 and
 * unreadable text refused with an error message.
 */
#include "flow/economy/CoinLevelReward.h"

#include <gtest/gtest.h>

using Infrastructure::CoinLevelReward;

namespace {

TEST(CoinLevelRewardTest, ReadsStandardAndMultiplierWithMissingMembersZero) {
    const struct {
        const char* text;
        int standard, multiplier;
    } cases[] = {
        {"{}", 0, 0},
        {R"({"Standard": 25})", 25, 0},
        {R"({"Standard": 10, "Multiplier": 3, "Other": true})", 10, 3},
    };
    for (const auto& c : cases) {
        // The error pointer is optional, so null is passed where reading succeeds.
        auto reward = CoinLevelReward::FromJson(c.text, nullptr);
        ASSERT_TRUE(reward) << c.text;
        EXPECT_EQ(reward->Standard, c.standard) << c.text;
        EXPECT_EQ(reward->Multiplier, c.multiplier) << c.text;
    }
    // The refused texts are an empty string, a non-object, a string in place of a number, and
    // 2147483648, which is one more than a 32-bit int holds.
    for (const char* bad : {"", "[1]", "{\"Standard\": \"1\"}", "{\"Multiplier\": 2147483648}"}) {
        std::string error;
        EXPECT_FALSE(CoinLevelReward::FromJson(bad, &error)) << bad;
        EXPECT_FALSE(error.empty());
    }
}

} // namespace
