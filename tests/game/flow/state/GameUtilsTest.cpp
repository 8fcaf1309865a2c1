/*
 * Checks dates kept in PlayerPrefs as UTC text with whole seconds. Writing formats a time point
 * and reading parses it strictly; an absent key gives the caller's default, and unreadable text
 * gives the default plus a warning.
 */
#include "flow/state/GameUtils.h"

#include <chrono>
#include <string>

#include <gtest/gtest.h>

#include "Engine/PlayerPrefs.h"
#include "engine/EngineTesting.h"

using namespace Infrastructure;
using namespace std::chrono;
using Engine::PlayerPrefs;

namespace {

using GameUtilsTest = EngineTesting::EngineTest;

// Starts from sys_days, so the result is UTC and no time zone shifts it.
GameUtils::DateTime At(year_month_day day, int h, int m, int s) {
    return sys_days{day} + hours{h} + minutes{m} + seconds{s};
}

TEST_F(GameUtilsTest, ADateSurvivesTheStoreToTheSecond) {
    const auto written = At(2026y / March / 5, 7, 8, 9) + milliseconds{789};
    GameUtils::SetDateTime("LastExitTime", written);

    EXPECT_EQ(PlayerPrefs::GetString("LastExitTime"), "2026-03-05 07:08:09Z");
    // The empty default is the clock's epoch, so a failed read could not equal the expected date.
    const auto read = GameUtils::GetDateTime("LastExitTime", {});
    EXPECT_EQ(read, At(2026y / March / 5, 7, 8, 9)) << "fractions of a second are lost";
}

TEST_F(GameUtilsTest, AbsentOrUnreadableTextGivesTheDefault) {
    const auto fallback = At(2000y / January / 1, 0, 0, 0);
    EXPECT_EQ(GameUtils::GetDateTime("HealthTimer", fallback), fallback);

    // Near misses are refused, not repaired: a T separator, a missing Z, 30 February, hour 24. The
    // dates out of range must be caught before conversion, which would otherwise overflow.
    for (const char* text :
         {"", "2026-03-05T07:08:09Z", "2026-03-05 07:08:09", "2026-02-30 07:08:09Z", "2026-03-05 24:00:00Z",
          "garbage",
          // Beyond what the clock holds.
          "1012-02-29 00:00:00Z", "1677-09-21 00:12:43Z", "2262-04-11 23:47:17Z", "9999-12-31 23:59:59Z"}) {
        PlayerPrefs::SetString("HealthTimer", text);
        // Cleared for each text, so an earlier warning cannot satisfy the check below.
        logs.Clear();
        EXPECT_EQ(GameUtils::GetDateTime("HealthTimer", fallback), fallback) << text;
        EXPECT_TRUE(logs.Contains(Engine::LogLevel::Warning, "HealthTimer")) << text;
    }
}

TEST_F(GameUtilsTest, FormatsAndParsesTheUniversalSortablePattern) {
    struct Case {
        GameUtils::DateTime value;
        const char* text;
    };
    // The last two rows are the first and last whole seconds that fit a signed 64-bit count of
    // nanoseconds from 1970; one second further out is refused in the test above.
    const Case cases[] = {
        {At(2026y / January / 1, 0, 0, 0), "2026-01-01 00:00:00Z"},
        {At(1999y / December / 31, 23, 59, 59), "1999-12-31 23:59:59Z"},
        {At(2028y / February / 29, 12, 30, 5), "2028-02-29 12:30:05Z"},
        {At(1677y / September / 21, 0, 12, 44), "1677-09-21 00:12:44Z"},
        {At(2262y / April / 11, 23, 47, 16), "2262-04-11 23:47:16Z"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GameUtils::FormatUniversalSortable(c.value), c.text);
        EXPECT_EQ(GameUtils::ParseUniversalSortable(c.text), c.value) << c.text;
    }
}

TEST_F(GameUtilsTest, DatesAreEqualOnTheSameCalendarDay) {
    EXPECT_TRUE(GameUtils::AreDatesEqual(At(2026y / May / 4, 0, 0, 0), At(2026y / May / 4, 23, 59, 59)));
    // Only one second apart, yet on different days: the calendar day decides, not the distance.
    EXPECT_FALSE(GameUtils::AreDatesEqual(At(2026y / May / 4, 23, 59, 59), At(2026y / May / 5, 0, 0, 0)));
}

} // namespace
