// The automation detector: the press rhythm on a still device arms the check, motion clears every
// state, a wrong answer blocks until motion or the cool-down, and the block outlives restarts.

#include <string>
#include <vector>

#include "FraudTesting.h"
#include "meta/FraudDetectorPersistence.h"

namespace {

using namespace TessorinSDK;
using FraudTesting::FraudTest;

// Start makes a new handler over whatever the store holds. A test that wants a fresh detector
// wipes PlayerPrefs first, and one that plays a restart leaves them alone. The base's calls list
// tells what was done to the ads.
class FraudDetectorTest : public FraudTest {
protected:
    std::vector<std::string> Lines() const { return SdkTesting::SdkLines(log); }
    // Compares the whole line, prefix included, so only plain log entries with exactly this
    // message count. Tests that look for a warning, an error or part of a message search the lines
    // themselves.
    bool Logged(const std::string& message) const {
        const auto lines = Lines();
        return std::find(lines.begin(), lines.end(), "log: FraudDetectorHandler: " + message) != lines.end();
    }
};

TEST_F(FraudDetectorTest, StillDevicePressedEveryThreeSecondsArmsTheCheckAfterTenMinutes) {
    struct Case {
        float gap;
        bool arms;
    };
    // Presses count as a machine's while at most 4 s apart.
    const Case cases[] = {{5.0f, false}, {4.5f, false}, {3.5f, true}, {3.0f, true}};
    for (const auto& c : cases) {
        // Without this the next Start would take over the no-motion time, and perhaps the pending
        // check, of the case before.
        Engine::PlayerPrefs::DeleteAll();
        log.Clear();
        Start();
        // Stops 3 s short of the ten-minute limit of 600 s, so even the rows that will arm must
        // not have done so yet.
        TapEvery(c.gap, 597.0f);
        EXPECT_FALSE(handler->IsBlockerEnabled()) << c.gap;
        EXPECT_NEAR(Engine::PlayerPrefs::GetFloat("AccumNoMotionTime"), handler->NoMotionTime(), 1.0f)
            << "stored every second";
        // 597 and 24 make 621 s, past the limit, so the press rhythm has been tested by now: gaps
        // of 3 and 3.5 s pass as a machine's, 4.5 and 5 s do not.
        TapEvery(c.gap, 24.0f);
        EXPECT_EQ(handler->IsBlockerEnabled(), c.arms) << c.gap;
        // Arming is also written to the store, so both answers must agree in each row.
        EXPECT_EQ(FraudDetectorPersistence::IsPopupPending(), c.arms) << c.gap;
        EXPECT_FALSE(PanelOpen()) << "the default waits for the next DoCheck";
        EXPECT_FALSE(handler->IsBlocked());
        if (c.arms) {
            EXPECT_TRUE(Logged("Automation check triggered! Blocker (check) enabled!"));
        } else {
            // Each failed test takes 4 s off the timer, so it stays just past the limit.
            EXPECT_TRUE(Logged("GYRO: no motion, but probably OK."));
            // At 600 s the test fails and the timer falls to 596, then climbs to the limit again.
            // After 621 s it can stand anywhere between the two, with a little room at the top for
            // the frame that crosses it.
            EXPECT_GT(handler->NoMotionTime(), 596.0f);
            EXPECT_LE(handler->NoMotionTime(), 600.1f);
        }
    }
    // The armed check opens on the next DoCheck, whose callback hears the answer first.
    std::vector<std::string> seen;
    // Uses the handler of the last row, so that row has to be one that arms.
    handler->DoCheck([&](bool passed) {
        // Notes whether the check was still armed at the moment of the call, which shows the
        // order: callback first, then the detector's own clearing.
        seen.push_back(std::string(passed ? "passed" : "failed") +
                       (handler->IsBlockerEnabled() ? " armed" : ""));
    });
    // The check counts as open as soon as DoCheck returns, but the panel is looked for only after
    // a frame.
    EXPECT_TRUE(handler->IsCheckOpen());
    Frame();
    EXPECT_TRUE(PanelOpen());
    EXPECT_EQ(Queued("automation_check_triggered").size(), 1u);
    Answer(true);
    EXPECT_EQ(seen, std::vector<std::string>{"passed armed"}) << "called before the detector handles it";
    EXPECT_FALSE(PanelOpen());
    EXPECT_FALSE(handler->IsBlockerEnabled());
    EXPECT_EQ(FraudDetectorPersistence::FraudCaseId(), "") << "a clean pass closes the case";
    EXPECT_LT(Engine::PlayerPrefs::GetFloat("AccumNoMotionTime", -1), 0.1f);
    // The default of -1 tells a stored zero from a missing key, which would pass the upper bound
    // but fail here.
    EXPECT_GE(Engine::PlayerPrefs::GetFloat("AccumNoMotionTime", -1), 0.0f);
}

TEST_F(FraudDetectorTest, NoMotionTimeCarriesOverARestart) {
    Start();
    Seconds(100.0f);
    // Starts again without wiping the store, which is how these tests play a restart.
    Start();
    EXPECT_NEAR(handler->NoMotionTime(), 100.0f, 1.0f);
    const auto lines = Lines();
    EXPECT_NE(std::find_if(lines.begin(), lines.end(),
                           [](const std::string& l) {
                               // The time is stored once a second, so up to a second may be lost.
                               // After 100 s the stored value may therefore begin with 99 or with
                               // 100.
                               return l.find("Accumulated no-motion time from previous session: 99") !=
                                          std::string::npos ||
                                      l.find("Accumulated no-motion time from previous session: 100") !=
                                          std::string::npos;
                           }),
              lines.end());
}

// Motion in each state, and the state it leaves the detector in.
TEST_F(FraudDetectorTest, MotionClearsEveryState) {
    // Armed means that the check is due but its panel has not been opened. Blocked is a block
    // whose panel a correct answer has closed; Held is a block with the panel still up.
    enum class State { Watching, Armed, ArmedOpen, Blocked, Held };
    struct Case {
        const char* name;
        State state;
        // True only for the two rows with an open panel, since those are the ones that call Chain.
        bool chainedAnswered; // a second DoCheck's callback heard true
        // What motion alone does to the ads: banner and sound are brought back from each state
        // except plain watching, where nothing is called.
        std::vector<std::string> ads;
    };
    const Case cases[] = {
        {"watching", State::Watching, false, {}},
        {"armed", State::Armed, false, {"show banner", "resume audio"}},
        {"armed, panel open", State::ArmedOpen, true, {"show banner", "resume audio"}},
        {"blocked", State::Blocked, false, {"show banner", "resume audio"}},
        {"blocked, panel open", State::Held, true, {"show banner", "resume audio"}},
    };
    for (const auto& c : cases) {
        Engine::PlayerPrefs::DeleteAll();
        // Five seconds in place of ten minutes. The 3 s of the watching row stay below it, while 8
        // s of taps one second apart go past it and arm the check.
        std::string json = R"({"automationDetectionTimeSeconds": 5})";
        std::vector<std::string> chained;
        auto Chain = [&] {
            handler->DoCheck([&](bool passed) { chained.push_back(passed ? "true" : "false"); });
        };
        switch (c.state) {
        case State::Watching:
            Start(json);
            Seconds(3.0f);
            break;
        case State::Armed:
            Start(json);
            TapEvery(1.0f, 8.0f);
            ASSERT_TRUE(handler->IsBlockerEnabled()) << c.name;
            break;
        case State::ArmedOpen:
            StartWithCheckOpen(json);
            Chain();
            break;
        case State::Blocked:
            StartHeld(json);
            // The correct answer closes the panel but does not lift the block.
            Answer(true);
            break;
        case State::Held:
            // Chained while the check was armed; the wrong answer leaves it waiting.
            StartWithCheckOpen(json);
            // Has to come before the wrong answer. Once blocked, DoCheck answers true at once and
            // leaves nothing waiting for the motion to release.
            Chain();
            Answer(false);
            break;
        }
        Frame();
        // Drops the ad calls made while the state was set up, so that the comparison below sees
        // only those caused by motion.
        calls.clear();
        // Nothing may have been answered yet, or the true expected below could not be put down to
        // the motion.
        EXPECT_TRUE(chained.empty()) << c.name;
        Move();
        EXPECT_FALSE(handler->IsBlocked()) << c.name;
        EXPECT_FALSE(handler->IsBlockerEnabled()) << c.name;
        EXPECT_FALSE(handler->IsCheckOpen()) << c.name;
        EXPECT_FALSE(FraudDetectorPersistence::IsPopupPending()) << c.name;
        EXPECT_EQ(FraudDetectorPersistence::AccumulatedNoMotionTime(), 0.0f) << c.name;
        EXPECT_EQ(FraudDetectorPersistence::FraudCaseId(), "") << c.name;
        EXPECT_EQ(chained, c.chainedAnswered ? std::vector<std::string>{"true"} : std::vector<std::string>{})
            << c.name;
        EXPECT_EQ(calls, c.ads) << c.name;
        Frame();
        EXPECT_FALSE(PanelOpen()) << c.name;
        // Watching again: the still device gathers no-motion time from zero.
        Seconds(1.0f);
        // One second after the motion the time must be near 1. If the old time had been kept, the
        // watching row alone would stand above 4 s.
        EXPECT_GT(handler->NoMotionTime(), 0.5f) << c.name;
        EXPECT_LT(handler->NoMotionTime(), 1.5f) << c.name;
    }
}

TEST_F(FraudDetectorTest, WithoutAWorkingGyroscopeMotionIsNeverSeen) {
    struct Case {
        const char* name;
        bool hasGyroscope;
        const char* enableError;
        std::string line;
    };
    const Case cases[] = {
        {"no gyroscope", false, nullptr, ""},
        {"fails to start", true, "sensor busy",
         "error: GyroMotionDetector: Failed to initialize gyroscope - sensor busy"},
    };
    for (const auto& c : cases) {
        log.Clear();
        // Set before Start, so that the new detector already meets the missing or failing sensor
        // when it begins.
        Externals::MotionSensors::SetHasGyroscope(c.hasGyroscope);
        if (c.enableError) Externals::MotionSensors::SetEnableError(std::string(c.enableError));
        Start();
        Seconds(2.0f);
        Move();
        // Motion that was seen would have cleared the time. Here it goes on past the 2 s waited.
        EXPECT_GT(handler->NoMotionTime(), 2.0f) << c.name;
        if (!c.line.empty()) {
            const auto lines = Lines();
            EXPECT_NE(std::find(lines.begin(), lines.end(), c.line), lines.end()) << c.name;
        } else {
            EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning,
                                     "GyroMotionDetector: Device does not support gyroscope"));
        }
        // The sensor settings are static and outlive the handler, so they are put back before the
        // next row or test.
        Externals::MotionSensors::Reset();
        Still();
    }
}

// A wrong answer blocks; a correct one then closes the panel but the block stands, and its
// cool-down counts from the close, not from the wrong answer.
TEST_F(FraudDetectorTest, WrongThenCorrectAnswerKeepsTheBlockWithItsCooldownFromTheClose) {
    StartWithCheckOpen();
    Answer(false);
    EXPECT_TRUE(handler->IsBlocked());
    EXPECT_TRUE(PanelOpen()) << "blocked with the panel open";
    EXPECT_TRUE(Logged("BLOCKED!"));
    EXPECT_EQ(calls, (std::vector<std::string>{"hide banner", "pause audio"}));
    EXPECT_EQ(FraudDetectorPersistence::BlocksCount(), 1);

    Seconds(100.0f); // the panel stays open: the block time follows the clock
    Answer(true);
    EXPECT_TRUE(handler->IsBlocked());
    EXPECT_FALSE(PanelOpen());
    EXPECT_TRUE(Logged("Fraud case remains open - user is still blocked (punishment active)"));
    // The case keeps its id while the block stands, unlike after a clean pass, which empties it.
    EXPECT_NE(FraudDetectorPersistence::FraudCaseId(), "");

    // The cool-down lasts 300 s. Counted from the wrong answer it would be over at 100 + 290 = 390
    // s; counted from the close, 10 s are still to go.
    Seconds(290.0f); // 390 s after the wrong answer, 290 s after the close
    EXPECT_TRUE(handler->IsBlocked());
    EXPECT_FALSE(handler->IsBlockerEnabled());
    // 290 + 12 = 302 s after the close, which leaves room for a test that runs once a second.
    Seconds(12.0f);
    EXPECT_FALSE(handler->IsBlocked()) << "the cool-down ran out";
    // The end of the cool-down does not lead back to watching: the check is armed again and must
    // be passed, or cleared by motion.
    EXPECT_TRUE(handler->IsBlockerEnabled());
    EXPECT_TRUE(FraudDetectorPersistence::IsPopupPending());
    EXPECT_TRUE(PanelOpen()) << "the check is shown again";
    EXPECT_TRUE(Logged("---COOLDOWN ENDED - POPUP SHOWN---"));

    // The events of the case, one id throughout; the wrong answer carries its running count.
    const auto triggered = Queued("automation_check_triggered");
    const auto wrong = Queued("automation_blocker_false_input");
    const auto right = Queued("automation_blocker_true_input");
    // One for the first opening and one for the check shown again after the cool-down.
    ASSERT_EQ(triggered.size(), 2u);
    ASSERT_EQ(wrong.size(), 1u);
    ASSERT_EQ(right.size(), 1u);
    // Read after the cool-down, so a match with the earliest event shows that the id lasted
    // through the block and the second check.
    const std::string id = FraudDetectorPersistence::FraudCaseId();
    for (const auto* text : {&triggered[0], &triggered[1], &wrong[0], &right[0]})
        EXPECT_NE(text->find("\"fraud_case_id\":\"" + id + "\""), std::string::npos) << *text;
    EXPECT_NE(wrong[0].find("\"misclick_count\":1"), std::string::npos) << wrong[0];
    // The correct answer carries zero although one wrong answer came before it: the running count
    // has been reset by then.
    EXPECT_NE(right[0].find("\"misclick_count\":0"), std::string::npos) << right[0];
}

TEST_F(FraudDetectorTest, AWrongAnswerWhileBlockedRestartsTheCooldownAndMayCloseThePanel) {
    struct Case {
        bool closeOnFail;
        std::vector<std::string> chained;
    };
    for (const Case& c : {Case{false, {}}, Case{true, {"false"}}}) {
        Engine::PlayerPrefs::DeleteAll();
        // With an empty text the defaults hold, and the panel stays open after a wrong answer.
        StartHeld(c.closeOnFail ? R"({"isDisableCheckerPopupOnFail": true})" : "");
        std::vector<std::string> chained;
        handler->DoCheck([&](bool passed) { chained.push_back(passed ? "true" : "false"); });
        EXPECT_EQ(chained, std::vector<std::string>{"true"}) << "blocked: not armed, true at once";
        chained.clear();
        Answer(false);
        EXPECT_TRUE(Logged("Wrong button pressed again while blocked - restarting cooldown!"));
        // The wrong answer inside StartHeld was the first, this is the second: a wrong answer
        // given while already blocked is counted too.
        EXPECT_EQ(FraudDetectorPersistence::BlocksCount(), 2);
        EXPECT_EQ(PanelOpen(), !c.closeOnFail);
        EXPECT_TRUE(handler->IsBlocked());
    }
}

TEST_F(FraudDetectorTest, ChainedCallbacksAreAnsweredOnceEach) {
    StartWithCheckOpen();
    std::vector<std::string> heard;
    // Kept in a variable so that the very same callback can be handed in twice. The detector
    // recognises it and calls it once.
    Handler::CheckCallback first(
        [&](bool passed) { heard.push_back(std::string("first ") + (passed ? "true" : "false")); });
    handler->DoCheck(first);
    handler->DoCheck(first);
    handler->DoCheck(
        [&](bool passed) { heard.push_back(std::string("second ") + (passed ? "true" : "false")); });
    EXPECT_TRUE(heard.empty());
    Answer(true);
    // The answers come in the order in which the callbacks were first handed in.
    EXPECT_EQ(heard, (std::vector<std::string>{"first true", "second true"}));
}

// What a restart finds in the store: a block whose cool-down ran out while the app was closed
// opens the check at once; one still running keeps the ads silenced; a broken block time clears it.
TEST_F(FraudDetectorTest, ARestartResumesTheStoredBlock) {
    struct Case {
        const char* name;
        // Moves the clock while no detector exists. With a cool-down of 300 s, 301 is just over
        // and 100 is well inside; a negative value sets the clock back, and the block then still
        // counts as running.
        float closedSeconds;
        const char* blockTime; // nullptr: as the wrong answer stored it
        bool blocked;
        bool checkOpen;
        std::string line;
    };
    const Case cases[] = {
        {"cool-down over while closed", 301.0f, nullptr, false, true,
         "Cooldown already expired while app was closed (301."},
        {"cool-down still running", 100.0f, nullptr, true, false, ""},
        {"clock set back before the block", -1000.0f, nullptr, true, false, ""},
        {"unreadable block time", 0.0f, "yesterday", false, false,
         "WARNING: IsBlocked is true but BlockedTime is invalid. Resetting blocked state."},
        {"block time as date-time text", 0.0f, "2020-01-01T00:00:00Z", false, true,
         "Cooldown already expired while app was closed"},
    };
    for (const auto& c : cases) {
        Engine::PlayerPrefs::DeleteAll();
        StartHeld();
        // Leaves a block with its panel closed, so a panel seen after the restart was opened by
        // the restart.
        Answer(true);
        ASSERT_TRUE(handler->IsBlocked()) << c.name;
        // Destroyed before the clock moves, otherwise the running handler could end the cool-down
        // itself.
        Engine::Object::DestroyImmediate(handler->GetGameObject());
        // The destroyed object must not be reached through the old pointer.
        handler = nullptr;
        Engine::PlayerPrefs::Save();
        // Written once the handler is gone, so no running detector can store its own value over
        // it.
        if (c.blockTime) Engine::PlayerPrefs::SetString("ClBlockDT", c.blockTime);
        clock->Advance(std::chrono::milliseconds(static_cast<int64_t>(c.closedSeconds * 1000)));
        log.Clear();
        calls.clear();
        Start();
        Frame();
        EXPECT_EQ(handler->IsBlocked(), c.blocked) << c.name;
        EXPECT_EQ(PanelOpen(), c.checkOpen) << c.name;
        if (!c.line.empty()) {
            const auto lines = Lines();
            // Searches for part of a line, because the expired message goes on with a fraction of
            // a second that the table leaves open.
            EXPECT_NE(std::find_if(lines.begin(), lines.end(),
                                   [&](const std::string& l) { return l.find(c.line) != std::string::npos; }),
                      lines.end())
                << c.name;
        }
        if (c.blocked) {
            // The banner the ad manager shows after its start is hidden again.
            Seconds(1.0f);
            EXPECT_EQ(calls, (std::vector<std::string>{"hide banner", "pause audio", "hide banner"}))
                << c.name;
        }
    }
}

TEST_F(FraudDetectorTest, ATimeScaleOfZeroHoldsTheBlocksCooldownTest) {
    StartHeld();
    Answer(true);
    // The frames go on and the clock passes the 300 s, but with no game time the test that would
    // lift the block does not come round.
    Engine::Time::SetTimeScale(0.0f);
    Seconds(400.0f);
    EXPECT_TRUE(handler->IsBlocked()) << "the once-a-second test runs on game time";
    Engine::Time::SetTimeScale(1.0f);
    // Two seconds of game time let the once-a-second test run, and it finds the cool-down long
    // over.
    Seconds(2.0f);
    EXPECT_FALSE(handler->IsBlocked());
}

TEST_F(FraudDetectorTest, TheFrameAfterFocusReturnsIsSkipped) {
    Start();
    Seconds(1.0f);
    app->SetFocus(false);
    app->SetFocus(true);
    const float before = handler->NoMotionTime();
    // This short frame adds its kDt as usual. The skip waits for a long frame.
    Frame(); // a short frame runs and keeps the skip
    app->Step(30.0f);
    EXPECT_NEAR(handler->NoMotionTime(), before + kDt, 1e-4f) << "the long frame is skipped";
    // The skip is used up by the 30 s frame, so half a second counts in full again: the total is
    // before + kDt + 0.5, with nothing of the 30 s in it.
    app->Step(0.5f);
    EXPECT_NEAR(handler->NoMotionTime(), before + kDt + 0.5f, 1e-4f);
}

TEST_F(FraudDetectorTest, StoredTimesReadAsTicksOrDateTimeText) {
    using P = FraudDetectorPersistence;
    const auto at = Engine::Clock::TimePoint(std::chrono::seconds(1767225600)); // 2026-01-01T00:00:00Z
    // Ticks are steps of 100 ns from the start of year 1. 1767225600 s are 17672256000000000
    // ticks, and the 621355968000000000 up to 1970 make the sum expected here.
    EXPECT_EQ(P::ToTicksText(at), "639028224000000000");
    struct Case {
        const char* text;
        std::optional<Engine::Clock::TimePoint> read;
    };
    // 03:00 at an offset of +03:00 is midnight UTC, so the first three rows name one instant. Zero
    // and negative numbers count as no time, and digits followed by letters are refused as a
    // whole.
    const Case cases[] = {
        {"639028224000000000", at}, {"2026-01-01T00:00:00Z", at}, {"2026-01-01T03:00:00+03:00", at},
        {"", std::nullopt},         {"0", std::nullopt},          {"12abc", std::nullopt},
        {"-5", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(P::ParseStoredTime(c.text), c.read) << c.text;
}

} // namespace
