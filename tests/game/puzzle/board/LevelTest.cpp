// The level's flow: loading, completion and loss in every order, the SDK calls at completion.
#include <gtest/gtest.h>

#include "BoardTesting.h"

namespace {

using namespace BoardTesting;

// The fixture counts how often each event of the level fires, so a test can tell one call from two
// or from none.
class LevelTest : public BoardTest {
protected:
    // The handlers are added before the first frame, in time for OnLevelLoaded, which fires during
    // the first Step. They capture the fixture, so it must outlive the level. A failed load gives
    // null, which the tests assert on.
    Gameplay::Level* Load(const std::string& id) {
        Gameplay::Level* level = LoadLevel(id);
        if (!level) return nullptr;
        level->OnLevelLoaded += [this] { ++loaded; };
        level->OnLevelStarted += [this] { ++starts; };
        level->OnLevelCompleted += [this] { ++completions; };
        level->OnLevelLosing += [this] { ++losses; };
        level->GetPlankHolder()->OnAllPlanksReleased += [this] { ++emptied; };
        return level;
    }
    // Rounds to the nearest whole frame. Without the added 0.5 a quotient such as 29.99 would be
    // cut to 29 and the test would stop a frame early.
    void StepSeconds(float seconds) { Step(static_cast<int>(seconds / kFrame + 0.5f)); }

    int loaded = 0, starts = 0, completions = 0, losses = 0, emptied = 0;
};

TEST_F(LevelTest, LoadedOnceBeforeItsFirstFrameThenStartedByTheFlow) {
    Gameplay::Level* level = Load("example_sockets");
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(loaded, 0);
    Step();
    EXPECT_EQ(loaded, 1);
    EXPECT_FALSE(level->LevelStarted());
    Step(10);
    // There is no Step between this call and the checks below, so starting must take effect at
    // once in the timer and in both holders.
    level->StartGameProcess();
    EXPECT_EQ(starts, 1);
    EXPECT_TRUE(level->LevelStarted());
    EXPECT_TRUE(level->GetLevelTimer()->TimerStarted());
    EXPECT_TRUE(level->GetSocketHolder()->LevelStarted());
    EXPECT_TRUE(level->GetPlankHolder()->ReadyForCount());
    EXPECT_EQ(loaded, 1);
}

TEST_F(LevelTest, TheFirstStartFlagIsStoredPerLevel) {
    Gameplay::Level* level = Load("example_sockets");
    ASSERT_NE(level, nullptr);
    EXPECT_FALSE(level->GetFirstStartState());
    level->SetFirstStartState(true);
    EXPECT_TRUE(level->GetFirstStartState());
    // The default of -1 tells a missing key from a stored false. The level id is part of the key,
    // so one level's flag does not touch another's.
    EXPECT_EQ(Engine::PlayerPrefs::GetInt("BoolDataValue IsFirstStart_example_sockets", -1), 1);
}

TEST_F(LevelTest, CompletingTwiceReportsOnce) {
    Gameplay::Level* level = Load("example_sockets");
    ASSERT_NE(level, nullptr);
    Step(10);
    level->StartGameProcess();
    level->CompleteLevel();
    // Half a second is still inside the delay before the completion is reported, which takes about
    // one second.
    StepSeconds(0.5f);
    level->CompleteLevel(); // the next-level command, say
    // Long enough for a second report to show up, had the second call started one.
    StepSeconds(3);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(PlayedCount("Win"), 1);
    // Completion also switches off taps on the sockets and the counting of planks.
    EXPECT_FALSE(level->GetSocketHolder()->LevelStarted());
    EXPECT_FALSE(level->GetPlankHolder()->ReadyForCount());
}

TEST_F(LevelTest, LosingDuringTheCompletionDelayIsIgnored) {
    Gameplay::Level* level = Load("example_sockets");
    ASSERT_NE(level, nullptr);
    Step(10);
    level->StartGameProcess();
    level->CompleteLevel();
    StepSeconds(0.5f);
    level->LoseLevel();
    EXPECT_EQ(losses, 0);
    // This makes 1.5 seconds since CompleteLevel, so the delay has passed and the completion must
    // have been reported despite the attempted loss.
    StepSeconds(1);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(PlayedCount("Lose"), 0);
}

// The timer is not stopped by the completion, so it can run out during the delay; that loss is ignored.
TEST_F(LevelTest, TheTimerRunningOutDuringTheCompletionDelayLosesNothing) {
    // The duration is set before the level is loaded, so the level starts with one second on its
    // timer.
    durations->LevelDurationMap["example_sockets"] = 1.0f;
    Gameplay::Level* level = Load("example_sockets");
    ASSERT_NE(level, nullptr);
    int timeOuts = 0;
    level->GetLevelTimer()->OnTimeIsOut += [&] { ++timeOuts; };
    Step(10);
    level->StartGameProcess();
    StepSeconds(0.6f);
    level->CompleteLevel();
    // 1.2 seconds after the start the one-second timer has run out, about 0.4 seconds into the
    // completion delay.
    StepSeconds(0.6f);
    EXPECT_EQ(timeOuts, 1);
    EXPECT_EQ(losses, 0);
    EXPECT_EQ(PlayedCount("Lose"), 0);
    EXPECT_FALSE(level->LevelLost());
    // Now 1.1 seconds have passed since CompleteLevel, just over the delay.
    StepSeconds(0.5f);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(PlayedCount("Win"), 1);
}

TEST_F(LevelTest, ABoardThatEmptiesWhileLostCompletesOnlyAfterBoughtTime) {
    Gameplay::Level* level = Load("example_sockets");
    ASSERT_NE(level, nullptr);
    Step(10);
    level->StartGameProcess();
    level->LoseLevel();
    level->LoseLevel();
    EXPECT_EQ(losses, 1) << "one loss until a restart";
    EXPECT_EQ(PlayedCount("Lose"), 1);

    level->CompleteLevel(); // the last plank left while the level was lost
    // Three seconds is well past the delay, so it is the loss that holds the report back. The
    // level does remember that it was completed.
    StepSeconds(3);
    EXPECT_EQ(completions, 0);
    EXPECT_TRUE(level->LevelCompleted());

    // Clearing the loss starts the delay afresh: nothing is reported after 0.9 seconds, and the
    // report is there after 1.1.
    level->RestartLevelByAdditionalTime();
    EXPECT_EQ(starts, 1) << "a completed level does not resume play";
    StepSeconds(0.9f);
    EXPECT_EQ(completions, 0);
    StepSeconds(0.2f);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(PlayedCount("Win"), 1);
}

// The timer runs out while the loose plank is still on its way down; the plank then leaves the board with
// counting off. The empty board must still be heard, or the bought time would never complete the level.
TEST_F(LevelTest, ThePlankThatFallsWhileLostCompletesTheLevelOnceTimeIsBought) {
    durations->LevelDurationMap["example_loose_plank"] = 0.3f;
    Gameplay::Level* level = Load("example_loose_plank");
    ASSERT_NE(level, nullptr);
    level->StartGameProcess();
    StepSeconds(0.4f);
    ASSERT_EQ(losses, 1) << "lost by time";
    ASSERT_FALSE(level->GetPlankHolder()->ReadyForCount());
    // The loss turns counting off but leaves the holder subscribed to its planks, and this is how
    // the fall below can still be noticed.
    ASSERT_TRUE(level->GetPlankHolder()->IsSubscribed());
    ASSERT_EQ(emptied, 0) << "the plank is still in view";

    // Stops after 200 frames at most, so a missing event fails the check that follows instead of
    // hanging the test.
    for (int i = 0; i < 200 && emptied == 0; ++i)
        Step();
    EXPECT_EQ(emptied, 1);
    EXPECT_TRUE(level->LevelCompleted());
    EXPECT_EQ(Planks(level).size(), 1u) << "not counted, so left alone";
    StepSeconds(2);
    EXPECT_EQ(completions, 0);

    level->RestartLevelByAdditionalTime();
    level->GetLevelTimer()->AddTime(30);
    StepSeconds(1.1f);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(starts, 1) << "play did not resume";
}

TEST_F(LevelTest, RestartClearsTheLossAndReEnablesTaps) {
    Gameplay::Level* level = Load("example_sockets");
    ASSERT_NE(level, nullptr);
    Step(10);
    level->StartGameProcess();
    level->LoseLevel();
    // A plain restart clears the loss and lets taps through, while planks are not counted yet.
    level->RestartLevel();
    EXPECT_FALSE(level->LevelLost());
    EXPECT_TRUE(level->GetSocketHolder()->LevelStarted());
    EXPECT_FALSE(level->GetPlankHolder()->ReadyForCount());
    // A second loss must be reported again, since the restart resets the rule of one loss.
    level->LoseLevel();
    EXPECT_EQ(losses, 2);
}

TEST_F(LevelTest, AFraudBlockedPlayerGetsNoCompletionReport) {
    fraud.blocked = true;
    Gameplay::PlatformServices::SetFraud(&fraud);
    Gameplay::PlatformServices::SetAudioAds(&audioAds);
    Gameplay::Level* level = Load("example_sockets");
    ASSERT_NE(level, nullptr);
    Step(10);
    level->StartGameProcess();
    level->CompleteLevel();
    StepSeconds(2);
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(PlayedCount("Win"), 0);
    // For a blocked player the check is not even made, and the audio ad hears nothing of the
    // level.
    EXPECT_EQ(fraud.checks, 0);
    EXPECT_TRUE(audioAds.levels.empty());
}

TEST_F(LevelTest, TheFraudCheckIsLoggedAndGatesNothing) {
    // This player is not blocked but fails the check; the result goes to the log and the
    // completion is reported all the same.
    fraud.passes = false;
    Gameplay::PlatformServices::SetFraud(&fraud);
    Gameplay::PlatformServices::SetAudioAds(&audioAds);
    Gameplay::Level* level = Load("example_sockets");
    ASSERT_NE(level, nullptr);
    Step(10);
    level->StartGameProcess();
    level->CompleteLevel();
    StepSeconds(2);
    EXPECT_EQ(fraud.checks, 1);
    EXPECT_TRUE(
        logs.Contains(Engine::LogLevel::Info, "[Level][InvokeOnLevelCompleted] Check fraud passed: False"));
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(audioAds.levels, std::vector<int>{1}) << "the stored player level, 1 when absent";
}

TEST_F(LevelTest, AnInactiveAudioAdHearsNothing) {
    audioAds.active = false;
    Gameplay::PlatformServices::SetAudioAds(&audioAds);
    Gameplay::Level* level = Load("example_sockets");
    ASSERT_NE(level, nullptr);
    Step(10);
    level->StartGameProcess();
    level->CompleteLevel();
    StepSeconds(2);
    // The completion itself does not depend on the ad being active.
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(audioAds.levels.empty());
}

TEST_F(LevelTest, TheRestartButtonPausesAndClosingItsPopupsResumes) {
    window.Install();
    Gameplay::Level* level = Load("example_sockets");
    ASSERT_NE(level, nullptr);
    Step(2);
    // Each of the three popups has its own closing event, and any one of them must end the pause.
    // The button is clicked again in every round, so no row relies on the one before.
    const struct {
        const char* popup;
        Engine::Event<>* closed;
    } popups[] = {{"restart", &window.restartClosed},
                  {"bonus restart", &window.bonusClosed},
                  {"health", &window.healthHidden}};
    for (const auto& row : popups) {
        SCOPED_TRACE(row.popup);
        window.restartClicked.Invoke();
        EXPECT_TRUE(pauseManager->IsPaused());
        row.closed->Invoke();
        EXPECT_FALSE(pauseManager->IsPaused());
    }

    // The window outlives the level: its events must not reach a destroyed one.
    Engine::Object::Destroy(level->GetGameObject());
    // The frame lets the destruction take effect before the window's events are fired again.
    Step();
    window.restartClicked.Invoke();
    window.restartClosed.Invoke();
    EXPECT_FALSE(pauseManager->IsPaused());
    // No handler may be left on the event, which shows that the level took its own away when it
    // was destroyed.
    EXPECT_EQ(window.restartClicked.Count(), 0u);
}

// A plank that falls out of view before the holder listens (four frames after start)
// must still count, or the board never empties.
TEST_F(LevelTest, APlankThatLeftTheScreenBeforeCountingBeganStillCounts) {
    Gameplay::Level* level = Load("example_loose_plank");
    ASSERT_NE(level, nullptr);
    level->StartGameProcess();
    // The plank has to be seen once before it can count as having left the screen.
    Step(); // seen once
    ASSERT_EQ(Planks(level).size(), 1u);
    ASSERT_TRUE(Planks(level)[0]->IsVisible());
    camera->GetTransform()->SetPosition({100, 0, -10}); // the view moves off it
    Step();
    ASSERT_TRUE(Planks(level)[0]->HasDroppedFromScreen());
    // The plank has dropped and the holder is not listening yet, which is the case this test is
    // about.
    ASSERT_FALSE(level->GetPlankHolder()->IsSubscribed());

    // Five more frames take the level past the wait, and the holder must pick up the plank that
    // had already gone.
    Step(5);
    ASSERT_TRUE(level->GetPlankHolder()->IsSubscribed());
    EXPECT_EQ(emptied, 1);
    EXPECT_TRUE(level->GetPlankHolder()->Planks().empty());
    StepSeconds(1.1f);
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(Planks(level).empty()) << "counted, so destroyed";
}

TEST_F(LevelTest, APlankBackInViewBeforeCountingBeganCountsOnceWhenItFalls) {
    Gameplay::Level* level = Load("example_loose_plank");
    ASSERT_NE(level, nullptr);
    level->StartGameProcess();
    Step();
    camera->GetTransform()->SetPosition({100, 0, -10});
    Step();
    // The plank is back in view before the holder subscribes, so its earlier exit must no longer
    // count.
    camera->GetTransform()->SetPosition({0, 0, -10});
    Step(5);
    ASSERT_TRUE(level->GetPlankHolder()->IsSubscribed());
    EXPECT_EQ(emptied, 0) << "still on screen";
    // Enough time for the plank to fall out of view and for the completion delay after it. A count
    // of two would mean that the first exit had been kept.
    StepSeconds(4);
    EXPECT_EQ(emptied, 1);
    EXPECT_EQ(completions, 1);
}

TEST_F(LevelTest, WithoutInjectionTheLevelStillPlays) {
    Engine::GameObject* root = Gameplay::LevelBuilder::Load("example_loose_plank");
    ASSERT_NE(root, nullptr);
    // The template is instantiated directly instead of through the fixture's LoadLevel, and the
    // level is started before it has had a single frame.
    auto* level = Engine::Instantiate(root)->GetComponent<Gameplay::Level>();
    level->OnLevelCompleted += [this] { ++completions; };
    level->StartGameProcess();
    StepSeconds(4);
    EXPECT_EQ(completions, 1);
    EXPECT_FLOAT_EQ(level->GetLevelTimer()->MaxTime(), 30);
}

} // namespace
