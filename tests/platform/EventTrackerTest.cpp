// The session and level tracker through the real client against the sandbox: the envelope of
// every game event, the session's start, end and keep-alive, the stored statistics, score
// updates and the coin-booster events; and the analytics events that go with them.

#include <chrono>
#include <regex>
#include <string>
#include <vector>

#include "Engine/Clock.h"
#include "EventsTesting.h"
#include "Externals/AppInfo.h"

namespace {

using EventsTesting::GameEvent;
using TessorinApi::Difficulty;
using TessorinApi::PlayerStatsController;
using Case = GameEvent::PayloadCase;

constexpr int64_t kStart = 1767225600; // 2026-01-01T00:00:00Z

// Wall time stands still at kStart until a test advances the manual clock, while app->Step moves
// game time. Event timestamps and the session length follow the first and the keep-alive timer the
// second, so a test that needs both must move both.
class EventTrackerTest : public EventsTesting::EventsTest {
protected:
    EventTrackerTest() {
        clock = std::make_shared<Engine::ManualClock>(Engine::Clock::TimePoint{std::chrono::seconds{kStart}});
        Engine::Clock::SetCurrent(clock);
        // This flag does not hold back the first_launch event. That one depends on the stored
        // session count: it goes out when no session was counted before and stays away when the
        // count is already 1.
        Engine::PlayerPrefs::SetInt("tn_first_launch_tracked", 1);
    }
    // The current clock is global, so the frozen one has to be taken out again or it would carry
    // over into later tests.
    ~EventTrackerTest() override { Engine::Clock::SetCurrent(nullptr); }

    // The count covers all game events received so far, so successive waits pass a running total:
    // 2 after start-up, then 5 after three more.
    bool WaitForGameEvents(size_t count) {
        return StepUntil([&] { return server.Events().GameEvents().size() >= count; });
    }

    std::shared_ptr<Engine::ManualClock> clock;
};

TEST_F(EventTrackerTest, AFirstRunStartsASessionThenLevelsCarryTheEnvelope) {
    Externals::AppInfo::SetIdentifier("com.example.bolts");
    Externals::AppInfo::SetVersion("2.1.0");
    root->_tessorinMetaSetting->VERSION = "0.1.2-beta";
    StartUpAndWaitForStatus();
    ASSERT_NE(Tracker(), nullptr);
    ASSERT_TRUE(WaitForGameEvents(2));
    // The two start-up events are not awaited one by one, so their cases are compared sorted and
    // not by arrival.
    EXPECT_EQ(SortedCases(), (std::vector<Case>{GameEvent::kFirstLaunch, GameEvent::kSessionStart}))
        << "no session end on the first run";
    EXPECT_EQ(Engine::PlayerPrefs::GetInt(PlayerStatsController::kTotalSessionsKey), 1);
    const std::string session = Tracker()->SessionId();
    EXPECT_EQ(Engine::PlayerPrefs::GetString(PlayerStatsController::kSessionIdKey), session);
    EXPECT_TRUE(
        std::regex_match(session, std::regex("[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}")))
        << session;

    clock->Advance(std::chrono::seconds(30));
    Tracker()->LevelStart(3, false, Difficulty::None);
    // Each transfer settles before the next event is sent. Arrival order then matches call order,
    // and the fixed indices 2, 3 and 4 used below hold.
    SettleTransfers();
    // A score and stars of 0 are real values and must travel as present fields; the nullopt passed
    // for the stars of the failed level must leave its field out.
    Tracker()->LevelComplete(3, false, 0, 0, Difficulty::None);
    SettleTransfers();
    Tracker()->LevelFailed(4, true, 7, std::nullopt, Difficulty::Hard);
    ASSERT_TRUE(WaitForGameEvents(5));
    const auto events = GameEvents();
    ASSERT_EQ(events.size(), 5u);
    EXPECT_EQ(Latest(GameEvent::kSessionStart).session_start().started_at().seconds(), kStart);
    for (const auto& event : events) {
        SCOPED_TRACE(event.ShortDebugString());
        EXPECT_EQ(event.package_id(), "com.example.bolts");
        EXPECT_EQ(event.game_version(), "2.1.0");
        EXPECT_EQ(event.sdk_version().value(), "0.1.2") << "the SDK version without -beta";
        EXPECT_EQ(event.session_id(), session);
        EXPECT_EQ(event.platform(), tessorin::gameapi::ANDROID);
        EXPECT_EQ(event.user().user_id().value(), client->UserId());
        EXPECT_EQ(event.user().idfa().value(), "ad-1");
        EXPECT_EQ(event.user().idfv().value(), "set-1");
        EXPECT_TRUE(event.has_event_timestamp());
    }
    EXPECT_EQ(events[2].event_timestamp().seconds(), kStart + 30);
    EXPECT_EQ(events[2].level_start().index(), 3);
    const auto& complete = events[3].level_complete();
    EXPECT_EQ(complete.index(), 3);
    EXPECT_TRUE(complete.has_score() && complete.has_stars()) << "a score and stars of 0 are present";
    EXPECT_EQ(complete.score().value(), 0);
    const auto& fail = events[4].level_fail();
    EXPECT_TRUE(fail.is_boss());
    EXPECT_EQ(fail.score().value(), 7);
    EXPECT_FALSE(fail.has_stars());
    EXPECT_EQ(fail.difficulty(), tessorin::gameapi::HARD);
    EXPECT_EQ(server.Events().GameEventsOf(client->UserId()).size(), 5u) << "recorded for the user";
}

TEST_F(EventTrackerTest, ALaterRunReportsThePreviousSessionsEndFirst) {
    // These values must be stored before start-up, which reads them to report the old session. A
    // count of 1 makes the new session the second.
    Engine::PlayerPrefs::SetString(PlayerStatsController::kSessionIdKey, "previous-session");
    Engine::PlayerPrefs::SetInt(PlayerStatsController::kSessionLengthKey, 42);
    Engine::PlayerPrefs::SetInt(PlayerStatsController::kTotalSessionsKey, 1);
    StartUpAndWaitForStatus();
    ASSERT_TRUE(WaitForGameEvents(2));
    app->Step(kFrame);
    EXPECT_EQ(SortedCases(), (std::vector<Case>{GameEvent::kSessionStart, GameEvent::kSessionEnd}))
        << "no first launch on the second session";
    const auto end = Latest(GameEvent::kSessionEnd);
    EXPECT_EQ(end.session_end().length().seconds(), 42);
    // The end is stamped with the time of the new start, since the clock has not moved, while the
    // length is the stored 42 s. The two are independent.
    EXPECT_EQ(end.session_end().finished_at().seconds(), kStart);
    EXPECT_EQ(end.session_id(), "previous-session");
    const auto start = Latest(GameEvent::kSessionStart);
    EXPECT_NE(start.session_id(), "previous-session");
    EXPECT_EQ(start.session_id(), Tracker()->SessionId());
    EXPECT_EQ(Engine::PlayerPrefs::GetInt(PlayerStatsController::kTotalSessionsKey), 2);
    EXPECT_TRUE(logs.Contains("[EventTracker] Trying to track previous session end: previous-session"));

    // The stored length follows the wall clock of the new session.
    clock->Advance(std::chrono::milliseconds(12900));
    // The length is stored as frames run, so the clock change needs a step to show; 12.9 s is cut
    // to 12 whole seconds.
    app->Step(kFrame);
    EXPECT_EQ(Engine::PlayerPrefs::GetInt(PlayerStatsController::kSessionLengthKey), 12);
}

TEST_F(EventTrackerTest, KeepAliveAfterTheIntervalAndASessionResetAfterALongGap) {
    StartUpAndWaitForStatus();
    ASSERT_TRUE(WaitForGameEvents(2));
    const std::string first = Tracker()->SessionId();
    // The engine caps the time one frame may add, and the default cap would shorten the frames of
    // 10 s and 650 s used here.
    Engine::Time::SetMaximumDeltaTime(1000.0f);
    clock->Advance(std::chrono::seconds(300));
    // The 30 frames of 10 s add up to the 300 s that the clock was advanced by. The frames set off
    // the keep-alive and the clock supplies its alive_at, kStart + 300.
    for (int i = 0; i < 30; ++i)
        app->Step(10.0f);
    ASSERT_TRUE(WaitForGameEvents(3));
    const auto alive = Latest(GameEvent::kSessionKeepAlive);
    EXPECT_EQ(alive.session_keep_alive().alive_at().seconds(), kStart + 300);
    EXPECT_EQ(alive.session_id(), first);

    // One frame carries the timer past twice the interval: a new session, its start and the old end.
    clock->Advance(std::chrono::seconds(700));
    app->Step(650.0f);
    ASSERT_TRUE(WaitForGameEvents(5));
    EXPECT_EQ(Latest(GameEvent::kSessionEnd).session_id(), first);
    EXPECT_NE(Tracker()->SessionId(), first);
    EXPECT_EQ(Latest(GameEvent::kSessionStart).session_id(), Tracker()->SessionId());
    EXPECT_EQ(Engine::PlayerPrefs::GetInt(PlayerStatsController::kTotalSessionsKey), 2);

    // A reset asked for within the tracker's interval of the last keep-alive changes nothing.
    const std::string second = Tracker()->SessionId();
    Tracker()->TrackSessionKeepAlive();
    Tracker()->ResetSession();
    EXPECT_EQ(Tracker()->SessionId(), second);
}

TEST_F(EventTrackerTest, ScoreUpdatesWaitForAScoreAndTheCooldownOrTheChallengeLimit) {
    StartUpAndWaitForStatus();
    ASSERT_TRUE(WaitForGameEvents(2));
    auto* tracker = Tracker();
    auto scores = [&] {
        std::vector<int> out;
        for (const auto& event : GameEvents())
            if (event.has_score_update()) out.push_back(event.score_update().score());
        return out;
    };
    // A pending update with a score of 0 never goes out.
    tracker->ReportScore(0, false);
    for (int i = 0; i < 40; ++i)
        app->Step(1.0f);
    SettleTransfers();
    EXPECT_TRUE(scores().empty());
    // The update stays pending and is not discarded, so the next positive score can go out in the
    // following frame.
    EXPECT_TRUE(tracker->NeedSendScoreUpdate());

    // A score goes out once the cooldown has passed since the last send.
    tracker->ReportScore(5, false);
    app->Step(kFrame);
    SettleTransfers();
    EXPECT_EQ(scores(), std::vector<int>{5}) << "more than 30 s of real time since the timer reset";
    tracker->ReportScore(6, false);
    for (int i = 0; i < 10; ++i)
        app->Step(1.0f);
    SettleTransfers();
    EXPECT_EQ(scores(), std::vector<int>{5}) << "within the cooldown";

    tracker->SetChallengeScoreLimit(100);
    // 120 reaches the limit of 100 and is sent at once; 130 is still above it and is not sent
    // again; 90 falls below and re-arms the limit; 100 meets it exactly and is sent. The held-back
    // 6 is replaced by these reports and never leaves.
    for (int score : {120, 130, 90, 100}) {
        tracker->ReportScore(score, false);
        SettleTransfers();
    }
    app->Step(kFrame);
    SettleTransfers();
    EXPECT_EQ(scores(), (std::vector<int>{5, 120, 100}))
        << "the limit sends at once; a lower score re-arms it";
}

TEST_F(EventTrackerTest, GameCountersByDifficultyAndCoinBoosterTimes) {
    StartUpAndWaitForStatus();
    auto* tracker = Tracker();
    tracker->GameStart(Difficulty::Easy);
    tracker->GameStart(Difficulty::Easy);
    tracker->GameFail(10, false, Difficulty::Easy);
    tracker->GameComplete(20, true, Difficulty::Easy);
    EXPECT_EQ(Engine::PlayerPrefs::GetInt("TN_STATS_TOTAL_GAMES_Start_BY_DIFFICULTY_Easy"), 2);
    EXPECT_EQ(Engine::PlayerPrefs::GetInt("TN_STATS_TOTAL_GAMES_Fail_BY_DIFFICULTY_Easy"), 1);
    EXPECT_EQ(Engine::PlayerPrefs::GetInt("TN_STATS_TOTAL_GAMES_Complete_BY_DIFFICULTY_Easy"), 1);
    EXPECT_EQ(Engine::PlayerPrefs::GetInt(PlayerStatsController::kTotalGamesKey), 2)
        << "fails and wins leave the games played alone";
    // 9 matches no named difficulty, so the key falls back to the number and stays distinct.
    EXPECT_EQ(PlayerStatsController::BuildTotalGameByDifficultyPlayerPrefsKey(
                  static_cast<Difficulty>(9), PlayerStatsController::GameState::Fail),
              "TN_STATS_TOTAL_GAMES_Fail_BY_DIFFICULTY_9");

    tracker->CoinsBoosterStart("boost-1", 90.5f);
    tracker->CoinsBoosterEnd("boost-1");
    // Eight is the sum of 2 start-up events, 4 game events (two starts, a fail and a win) and 2
    // booster events.
    ASSERT_TRUE(WaitForGameEvents(8));
    // The event is kept in a variable of its own because win is a reference into it.
    const auto winEvent = Latest(GameEvent::kGameWin);
    const auto& win = winEvent.game_win();
    EXPECT_EQ(win.total_games_completed(), 1);
    EXPECT_TRUE(win.is_highscore());
    EXPECT_FALSE(win.has_time_spent() || win.has_hints_used());
    const auto startEvent = Latest(GameEvent::kCoinsBoosterSessionStart);
    const auto& start = startEvent.coins_booster_session_start();
    EXPECT_EQ(start.session_id(), "boost-1");
    EXPECT_EQ(start.expires_at().seconds() - start.started_at().seconds(), 90);
    // 90.5 s splits into 90 seconds and 500000000 nanoseconds. Subtracting the parts separately
    // works because the start falls on a whole second, so no carry occurs.
    EXPECT_EQ(start.expires_at().nanos() - start.started_at().nanos(), 500000000);
    EXPECT_EQ(Latest(GameEvent::kCoinsBoosterSessionFinish).coins_booster_session_finish().session_id(),
              "boost-1");
}

// Each tracker event is also an analytics event with the schema's parameters, the common ones and the token.
TEST_F(EventTrackerTest, TrackerEventsReachTheEventsEndpointWithTheirSchema) {
    StartUpAndWaitForStatus();
    Tracker()->LevelStart(3, false, Difficulty::None);
    // Logging the level start wakes the pass, which sends the two waiting start-up events first.
    // The queue sends one at a time, so this order can be checked without sorting.
    ASSERT_TRUE(StepUntil([&] { return Messages().size() >= 3; }));
    EXPECT_EQ(MessageNames(), (std::vector<std::string>{"session_start", "first_launch", "level_start"}));
    const auto level = Messages()[2];
    EXPECT_EQ(level["level_idx"], 3);
    EXPECT_EQ(level["is_boss"], false);
    EXPECT_EQ(level["difficulty"], 0);
    EXPECT_EQ(level["event_type"], "level") << "the schema's type replaces the common one";
    EXPECT_EQ(level["session_id"], Tracker()->SessionId());
    EXPECT_EQ(level["user_id"], client->UserId());
    EXPECT_EQ(level["country"], "US");
    EXPECT_EQ(level["city"], "CA");
    // The flag travels as the text "false", unlike is_boss above, which is a JSON boolean.
    EXPECT_EQ(level["is_limited_ad_tracking"], "false");
    EXPECT_EQ(level["user_properties"]["user_id"], client->UserId());
    EXPECT_EQ(Messages()[0]["started_at"], "2026-01-01T00:00:00Z");
    for (const auto& request : server.RequestsTo(Sandbox::kEventsPath)) {
        EXPECT_EQ(request.Header("x-api-token"), std::optional<std::string>("sandbox-events"));
        EXPECT_FALSE(request.Header("Authorization").has_value()) << "no game-API credentials";
    }
    // This searches the whole log captured during the test, at every level, and not just the error
    // lines.
    for (const auto& entry : logs.Entries())
        EXPECT_EQ(entry.message.find("sandbox-events"), std::string::npos) << "the token is never logged";
}

} // namespace
