// The level timer: its text, its alert, the time-out and bought time.
#include <gtest/gtest.h>

#include "BoardTesting.h"

namespace {

using namespace BoardTesting;
using Gameplay::LevelTimer;

// The parts are cut, not rounded, once the milliseconds are whole: 9.99 s is 9990 ms and reads
// 0:09, while 59.9996 s is 60000 ms and reads 1:00. 3725 s is 1 h 2 min 5 s, hence 2:05.
TEST(LevelTimerText, MinutesAndSecondsOfTheRoundedTime) {
    const struct {
        float seconds;
        const char* text;
    } rows[] = {
        {180.0f, "3:00"},   {65.5f, "1:05"},   {9.99f, "0:09"},
        {0.0f, "0:00"},     {-0.02f, "0:00"},  {59.9996f, "1:00"}, // rounded to whole milliseconds first
        {3599.6f, "59:59"}, {3600.0f, "0:00"},                     // hours are dropped
        {3725.0f, "2:05"},
    };
    for (const auto& row : rows)
        EXPECT_EQ(LevelTimer::FormatTime(row.seconds), row.text) << row.seconds;
}

class LevelTimerTest : public BoardTest {
protected:
    // example_sockets: nothing falls unless bolts move, so only the timer ends it.
    Gameplay::Level* Load(float seconds) {
        // The entry goes in before the load, because the level takes its limit from this table.
        durations->LevelDurationMap["example_sockets"] = seconds;
        Gameplay::Level* level = LoadLevel("example_sockets");
        // A gtest ASSERT cannot end a function that returns a value, so null goes back and each
        // test asserts on it.
        if (!level) return nullptr;
        timer = level->GetLevelTimer();
        timer->OnTimeIsOut += [this] { ++timeOuts; };
        level->OnLevelLosing += [this] { ++losses; };
        level->OnLevelStarted += [this] { ++starts; };
        // These frames cost no time: the count stands still until StartGameProcess.
        Step(10);
        return level;
    }

    LevelTimer* timer = nullptr;
    int timeOuts = 0;
    int losses = 0;
    // Counts the first start and a restart alike, so it reads 2 after time was bought.
    int starts = 0;
};

TEST_F(LevelTimerTest, TheDurationTableSetsTheLimitElseTheFileDoes) {
    Gameplay::Level* level = Load(42);
    ASSERT_NE(level, nullptr);
    EXPECT_FLOAT_EQ(level->GetLevelTimer()->MaxTime(), 42);
    EXPECT_FLOAT_EQ(level->GetLevelTimer()->CurrentTime(), 42);

    // With the table empty, the second level has to fall back on the limit in its own file.
    durations->LevelDurationMap.clear();
    Gameplay::Level* other = LoadLevel("example_two_moves");
    ASSERT_NE(other, nullptr);
    EXPECT_FLOAT_EQ(other->GetLevelTimer()->MaxTime(), 120) << "the file's time";
}

TEST_F(LevelTimerTest, CountsOnlyOncePlayHasStartedAndWritesTheWindowsText) {
    // Installed before the load, or the ShowTimer call made while the level starts up would be
    // missed.
    window.Install();
    Gameplay::Level* level = Load(11);
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(window.Count("ShowTimer"), 1);
    EXPECT_EQ(window.text, "0:11");
    EXPECT_FLOAT_EQ(timer->CurrentTime(), 11) << "not started yet";

    level->StartGameProcess();
    // 50 frames of 0.02 s make one second. A float sum a hair under 10 still reads 0:10, as the
    // text rounds to milliseconds first.
    Step(50);
    EXPECT_NEAR(timer->CurrentTime(), 10.0f, 1e-3f);
    EXPECT_EQ(window.text, "0:10");
    EXPECT_EQ(window.Count("StartAlert"), 0);
    // Two more frames bring the time to about 9.96 s, which crosses the alert time.
    Step(2);
    EXPECT_EQ(window.Count("StartAlert"), 1) << "at or below the alert time";
    EXPECT_TRUE(timer->IsAlert());
    // Another second leaves about 8.96 s; the alert was raised on crossing and is not repeated
    // while the time stays low.
    Step(50);
    EXPECT_EQ(window.Count("StartAlert"), 1);
    EXPECT_EQ(window.text, "0:08");
}

TEST_F(LevelTimerTest, TimeOutLosesTheLevelOnce) {
    window.Install();
    Gameplay::Level* level = Load(0.5f);
    ASSERT_NE(level, nullptr);
    level->StartGameProcess();
    // 25 frames use up the 0.5 s. The other frames show that neither the time-out nor the loss is
    // raised again.
    Step(200);
    EXPECT_EQ(timeOuts, 1);
    EXPECT_EQ(losses, 1);
    EXPECT_EQ(PlayedCount("Lose"), 1);
    EXPECT_TRUE(timer->TimeIsOut());
    EXPECT_FALSE(timer->IsAlert());
    EXPECT_NEAR(timer->CurrentTime(), -kFrame, 1e-5f) << "the time-out frame still subtracts its delta";
    EXPECT_EQ(window.text, "0:00");
    EXPECT_TRUE(level->LevelLost());
    // Losing also takes the sockets and planks out of play; the restart in the next test has to
    // bring both back.
    EXPECT_FALSE(level->GetSocketHolder()->LevelStarted());
    EXPECT_FALSE(level->GetPlankHolder()->ReadyForCount());
}

TEST_F(LevelTimerTest, BoughtTimeRestartsPlayFromTheRemainingTime) {
    Gameplay::Level* level = Load(0.5f);
    ASSERT_NE(level, nullptr);
    level->StartGameProcess();
    Step(100);
    ASSERT_EQ(timeOuts, 1);

    // The restart comes first and the time second. The clock still holds about -0.02 s from the
    // time-out, so adding 30 gives 29.98, not 30.
    level->RestartLevelByAdditionalTime();
    timer->AddTime(30);
    EXPECT_EQ(starts, 2);
    EXPECT_FALSE(timer->TimeIsOut());
    EXPECT_NEAR(timer->CurrentTime(), 30 - kFrame, 1e-4f);
    EXPECT_TRUE(level->GetSocketHolder()->LevelStarted());
    EXPECT_TRUE(level->GetPlankHolder()->ReadyForCount());
    Step(50);
    EXPECT_NEAR(timer->CurrentTime(), 29 - kFrame, 1e-3f);
    // Still one of each: the bought time neither repeats the old time-out nor counts as a new
    // loss.
    EXPECT_EQ(timeOuts, 1);
    EXPECT_EQ(losses, 1);

    // Play goes on: a bolt can be picked up again.
    Tap(Sockets(level)[0]);
    EXPECT_NE(level->GetSocketHolder()->CurrentBolt(), nullptr);
}

TEST_F(LevelTimerTest, BoughtTimeAtOrBelowTheAlertTimeAlertsAgain) {
    window.Install();
    Gameplay::Level* level = Load(0.5f);
    ASSERT_NE(level, nullptr);
    level->StartGameProcess();
    Step(100);
    // The 0.5 s limit is itself below the alert time, so earlier alerts may be counted already;
    // only the difference matters.
    const int alertsBefore = window.Count("StartAlert");
    level->RestartLevelByAdditionalTime();
    timer->AddTime(5);
    Step();
    EXPECT_EQ(window.Count("StartAlert"), alertsBefore + 1);
}

TEST_F(LevelTimerTest, PauseAndFreezeHoldTheCount) {
    window.Install();
    Gameplay::Level* level = Load(60);
    ASSERT_NE(level, nullptr);
    level->StartGameProcess();
    Step(10);
    const float held = timer->CurrentTime();
    pauseManager->SetPaused(true);
    Step(20);
    EXPECT_FLOAT_EQ(timer->CurrentTime(), held);
    // The pause is lifted before the freeze is set, so the second stretch shows that the freeze
    // alone holds the count.
    pauseManager->SetPaused(false);
    pauseManager->SetFrozen(true);
    EXPECT_EQ(window.Count("Freeze"), 1);
    Step(20);
    EXPECT_FLOAT_EQ(timer->CurrentTime(), held);
    pauseManager->SetFrozen(false);
    EXPECT_EQ(window.Count("Unfreeze"), 1);
    Step(10);
    EXPECT_LT(timer->CurrentTime(), held);
}

TEST_F(LevelTimerTest, AStoredTimerOffFlagHidesTheTimerAndNeverLoses) {
    window.Install();
    // Stored before the load, since the choice between HideTimer and ShowTimer has been made by
    // the time Load returns.
    Engine::PlayerPrefs::SetInt("BoolDataValue TimerOff", 1);
    Gameplay::Level* level = Load(0.5f);
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(window.Count("HideTimer"), 1);
    EXPECT_EQ(window.Count("ShowTimer"), 0);
    level->StartGameProcess();
    // 100 frames are 2 s, four times the limit, and still the time has not moved.
    Step(100);
    EXPECT_EQ(timeOuts, 0);
    EXPECT_FLOAT_EQ(timer->CurrentTime(), 0.5f);
    pauseManager->SetFrozen(true);
    EXPECT_EQ(window.Count("Freeze"), 0) << "a hidden timer listens to nothing";
}

// No window is installed here, so the time-out must not depend on having one to write to.
TEST_F(LevelTimerTest, WithoutAGameWindowTheTimerStillCounts) {
    Gameplay::Level* level = Load(0.5f);
    ASSERT_NE(level, nullptr);
    level->StartGameProcess();
    Step(100);
    EXPECT_EQ(timeOuts, 1);
}

} // namespace
