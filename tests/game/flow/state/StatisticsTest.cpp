/*
 * Treats Statistics as a static front for PlayerPrefs and the engine clock. Levels, flags and
 * booster counts live under named keys with defaults for absent ones, dates are worked out from
 * the current clock, and one bonus level number is held in memory only. The listed property
 * setters flush the store to disk, while booster counts change only the copy in memory until
 * something saves it.
 */
#include "flow/state/Statistics.h"

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>

#include <gtest/gtest.h>
#include <unistd.h>

#include "Engine/Clock.h"
#include "Engine/PlayerPrefs.h"
#include "engine/EngineTesting.h"

using namespace Infrastructure;
using Engine::PlayerPrefs;

namespace {

using StatisticsTest = EngineTesting::EngineTest;

TEST_F(StatisticsTest, AFreshInstallReadsTheDefaults) {
    EXPECT_EQ(Statistics::PlayerLevel(), 1);
    EXPECT_EQ(Statistics::CurrentLevelIndex(), 0);
    EXPECT_EQ(Statistics::CurrentBonusLevelIndex(), 0);
    EXPECT_TRUE(Statistics::IsFirstStart());
    EXPECT_EQ(Statistics::CurrentGroupCapacity(), 1);
    EXPECT_FALSE(Statistics::AllLevelsCompleted());
    EXPECT_FALSE(Statistics::TutorialCompleted());
    EXPECT_FALSE(Statistics::BoosterTutorialCompleted());
    EXPECT_EQ(Statistics::GetBoosterCount(RewardType::Hammer), 0);
}

TEST_F(StatisticsTest, FlagsReadTrueOnlyForExactlyOne) {
    PlayerPrefs::SetInt("TutorialCompleted", 2);
    EXPECT_FALSE(Statistics::TutorialCompleted());
    // This flag defaults to true, so only a stored value other than 1 can make it read false.
    PlayerPrefs::SetInt("IsFirstStart", 0);
    EXPECT_FALSE(Statistics::IsFirstStart());
    Statistics::SetTutorialCompleted(true);
    EXPECT_EQ(PlayerPrefs::GetInt("TutorialCompleted"), 1);
}

TEST_F(StatisticsTest, BonusCompletionSharesTheMainFlag) {
    // Both properties use the same flag, so writing either one changes what the other reads; they
    // cannot be tracked apart.
    Statistics::SetAllBonusLevelsCompleted(true);
    EXPECT_TRUE(Statistics::AllLevelsCompleted());
    Statistics::SetAllLevelsCompleted(false);
    EXPECT_FALSE(Statistics::AllBonusLevelsCompleted());
}

TEST_F(StatisticsTest, BoosterCountsLiveUnderTheKindsNameAndNeverGoNegative) {
    // The key is the kind's name plus a suffix, so renaming a kind would leave counts already
    // stored under the old key.
    Statistics::SetBoosterCount(RewardType::RemoveBolt, 2);
    EXPECT_EQ(PlayerPrefs::GetInt("RemoveBolt_CountKey", -1), 2);

    // 2 - 5 would be -3; the count stops at 0.
    Statistics::AddBoosterCount(RewardType::RemoveBolt, -5);
    EXPECT_EQ(Statistics::GetBoosterCount(RewardType::RemoveBolt), 0);

    Statistics::SetBoosterCount(RewardType::FreezeTime, -3);
    // Reading the raw key shows that the limit is applied before storing, not on reading.
    EXPECT_EQ(PlayerPrefs::GetInt("FreezeTime_CountKey", -1), 0);

    Statistics::AddBoosterCount(RewardType::Hammer, 3);
    Statistics::AddBoosterCount(RewardType::Hammer, 2);
    EXPECT_EQ(Statistics::GetBoosterCount(RewardType::Hammer), 5);
    // A value without a name falls back to its number, so the key is still distinct.
    EXPECT_EQ(Statistics::BoosterCountKey(static_cast<RewardType>(42)), "42_CountKey");
}

TEST_F(StatisticsTest, PropertyWritesFlushTheStoreAndBoosterCountsDoNot) {
    const auto dir = std::filesystem::temp_directory_path() / ("stats_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    Engine::ApplicationOptions options;
    options.dataDir = dir;
    // The restart gives the store a file of its own, which the loop can then open again.
    Restart(options);
    const auto file = dir / "prefs.sqlite";

    struct Case {
        const char* key;
        std::function<void()> write;
        bool flushed;
    };
    // The last column says whether the write alone reaches the disk. It is false just for the two
    // booster rows, one for setting and one for adding.
    const Case cases[] = {
        {"Level", [] { Statistics::SetPlayerLevel(7); }, true},
        {"CurrentLevelNumber", [] { Statistics::SetCurrentLevelIndex(3); }, true},
        {"CurrentBonusLevelNumber", [] { Statistics::SetCurrentBonusLevelIndex(2); }, true},
        {"AllLevelsCompleted", [] { Statistics::SetAllLevelsCompleted(true); }, true},
        {"TutorialCompleted", [] { Statistics::SetTutorialCompleted(true); }, true},
        {"BoosterTutorialCompleted", [] { Statistics::SetBoosterTutorialCompleted(true); }, true},
        {"IsFirstStart", [] { Statistics::SetIsFirstStart(false); }, true},
        {"CurrentGroupCapacity", [] { Statistics::SetCurrentGroupCapacity(4); }, true},
        {"Hammer_CountKey", [] { Statistics::SetBoosterCount(RewardType::Hammer, 1); }, false},
        {"AddTime_CountKey", [] { Statistics::AddBoosterCount(RewardType::AddTime, 1); }, false},
    };
    for (const auto& c : cases) {
        c.write();
        // The key has to be present in memory first; otherwise its absence after reopening could
        // mean that it was never written.
        ASSERT_TRUE(PlayerPrefs::HasKey(c.key)) << c.key;
        // Reopening drops what was not saved.
        ASSERT_TRUE(PlayerPrefs::Open(file));
        EXPECT_EQ(PlayerPrefs::HasKey(c.key), c.flushed) << c.key;
    }
    // Dropped before the directory is removed, so the application no longer uses the files.
    app.reset();
    std::filesystem::remove_all(dir);
}

TEST_F(StatisticsTest, DatesFollowTheEngineClocksLocalTime) {
    using namespace std::chrono;
    struct Case {
        sys_days utcDay;
        int offsetMinutes;
        int date;
        int daysInMonth;
    };
    // February has 29 days in 2028 and 28 in 2027, so the year has to enter into the month's
    // length.
    const Case cases[] = {
        {sys_days{2028y / February / 29}, 0, 29, 29},
        {sys_days{2027y / February / 10}, 0, 10, 28},
        // 23:00 UTC on 31 January is already 1 February two hours east.
        {sys_days{2026y / January / 31}, 120, 1, 28},
        {sys_days{2026y / April / 30}, 0, 30, 30},
    };
    for (const auto& c : cases) {
        // Each case is set to 23:00 UTC. With an offset of 120 minutes 31 January becomes 1
        // February at 01:00, so the length has to be February's 28, not January's 31.
        auto clock = std::make_shared<Engine::ManualClock>(c.utcDay + hours{23}, minutes{c.offsetMinutes});
        Engine::Clock::SetCurrent(clock);
        EXPECT_EQ(Statistics::CurrentDate(), c.date);
        EXPECT_EQ(Statistics::DayInMonth(), c.daysInMonth);
    }
    // The clock is global; without this the manual one would stay in place for later tests.
    Engine::Clock::SetCurrent(nullptr);
}

TEST_F(StatisticsTest, BonusLevelNumberIsMemoryOnlyAndResetByANewApplication) {
    Statistics::SetCurrentBonusLevelNumber(12);
    EXPECT_EQ(Statistics::CurrentBonusLevelNumber(), 12);
    EXPECT_FALSE(PlayerPrefs::HasKey("CurrentBonusLevelNumber"));
    // The number is static yet does not outlive the application: a new one starts again from 0.
    Restart();
    EXPECT_EQ(Statistics::CurrentBonusLevelNumber(), 0);
}

} // namespace
