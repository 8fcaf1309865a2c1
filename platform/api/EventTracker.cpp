/*
 * Counts the install's sessions and games in the preference store and reports session, level,
 * game, score and booster happenings to the game API and the analytics sink. A tracker's
 * constructor reads what the last run stored about its session before it opens a new one; Start
 * then reports the old session's end and the new one's start. Per-frame Update calls keep the
 * stored session length current and send a pending score once the cooldown has passed. Event
 * methods bump their counter first, where they have one, and then go through Send, which feeds
 * both receivers.
 */
#include "api/EventTracker.h"

#include <cmath>
#include <cstdio>

#include "Engine/Clock.h"
#include "Engine/GameObject.h"
#include "Engine/PlayerPrefs.h"
#include "Engine/Time.h"
#include "api/TNAPI.h"
#include "core/ids/Uuid.h"
#include "core/root/TessorinMeta.h"
#include "tessorin/gameapi/common.pb.h"
#include "tessorin/gameapi/game-events.pb.h"

namespace TessorinApi {

namespace gameapi = tessorin::gameapi;
using TessorinSDK::PlatformDuration;
using TessorinSDK::PlatformEventData;
using TessorinSDK::PlatformTimestamp;

// The events carry the schema's numbers, so the two enums must not drift apart.
static_assert(static_cast<int>(Difficulty::None) == tessorin::gameapi::NONE);
static_assert(static_cast<int>(Difficulty::Easy) == tessorin::gameapi::EASY);
static_assert(static_cast<int>(Difficulty::Medium) == tessorin::gameapi::MEDIUM);
static_assert(static_cast<int>(Difficulty::Hard) == tessorin::gameapi::HARD);
static_assert(static_cast<int>(Difficulty::Expert) == tessorin::gameapi::EXPERT);

namespace {

using TimePoint = std::chrono::system_clock::time_point;

// Wall-clock stamps and session lengths read the time here; the score cooldown runs on
// Engine::Time instead.
TimePoint Now() {
    return Engine::Clock::Current().UtcNow();
}

// These names are part of the preference keys, so changing one would make its stored count start
// again from 0. A value outside the enum is named by its number: 7 gives "7".
std::string DifficultyName(Difficulty difficulty) {
    switch (difficulty) {
    case Difficulty::None:
        return "None";
    case Difficulty::Easy:
        return "Easy";
    case Difficulty::Medium:
        return "Medium";
    case Difficulty::Hard:
        return "Hard";
    case Difficulty::Expert:
        return "Expert";
    }
    return std::to_string(static_cast<int>(difficulty));
}

// Part of the preference keys too, with the same cost of a change; a value outside the enum counts
// as Start.
const char* StateName(PlayerStatsController::GameState state) {
    switch (state) {
    case PlayerStatsController::GameState::Start:
        return "Start";
    case PlayerStatsController::GameState::Complete:
        return "Complete";
    case PlayerStatsController::GameState::Fail:
        return "Fail";
    }
    return "Start";
}

// Floors rather than truncates, so the nanoseconds stay between 0 and 999999999 for times before
// the epoch too: -0.25 s gives -1 s and 750000000 ns, where truncation would give 0 s and
// -250000000 ns.
std::pair<int64_t, int32_t> Split(std::chrono::system_clock::duration since) {
    const auto seconds = std::chrono::floor<std::chrono::seconds>(since);
    const auto nanos = std::chrono::duration_cast<std::chrono::nanoseconds>(since - seconds);
    return {seconds.count(), static_cast<int32_t>(nanos.count())};
}

PlatformTimestamp StampOf(TimePoint time) {
    auto [seconds, nanos] = Split(time.time_since_epoch());
    return {seconds, nanos};
}

void SetTimestamp(google::protobuf::Timestamp& target, TimePoint time) {
    const PlatformTimestamp stamp = StampOf(time);
    target.set_seconds(stamp.seconds);
    target.set_nanos(stamp.nanos);
}

// A plain cast is enough because the static_asserts pin the enum's values to the schema's numbers.
gameapi::Difficulty ToProto(Difficulty difficulty) {
    return static_cast<gameapi::Difficulty>(static_cast<int>(difficulty));
}

// A missing value becomes monostate, not 0, so the parameter keeps its key and an unknown score
// stays distinct from a score of 0.
TessorinSDK::PlatformValue Optional(std::optional<int> value) {
    if (!value) return std::monostate{};
    return static_cast<int32_t>(*value);
}

void StoreInt(const char* key, int value) {
    Engine::PlayerPrefs::SetInt(key, value);
    Engine::PlayerPrefs::Save();
}

} // namespace

// Loads what the last run left and writes nothing. The id and length therefore describe the
// previous session until OnSessionStart and UpdateSessionLength overwrite them; only the start
// time is new.
PlayerStatsController::PlayerStatsController()
    : totalSessionsPlayed(Engine::PlayerPrefs::GetInt(kTotalSessionsKey, 0)),
      totalGamesPlayed(Engine::PlayerPrefs::GetInt(kTotalGamesKey, 0)),
      sessionLength(Engine::PlayerPrefs::GetInt(kSessionLengthKey, 0)),
      sessiodId(Engine::PlayerPrefs::GetString(kSessionIdKey, "")), sessionStartTime(Now()) {}

// Replaces the stored id, so a caller that still needs the old one must read it first. The start
// time is not touched: a new object has it from the constructor, and a session change within a run
// calls ResetSessionStartTime.
std::string PlayerStatsController::OnSessionStart() {
    StoreInt(kTotalSessionsKey, ++totalSessionsPlayed);
    sessiodId = TessorinSDK::NewUuid();
    Engine::PlayerPrefs::SetString(kSessionIdKey, sessiodId);
    Engine::PlayerPrefs::Save();
    return sessiodId;
}

void PlayerStatsController::ResetSessionStartTime() {
    sessionStartTime = Now();
}

void PlayerStatsController::UpdateSessionLength() {
    const int length =
        static_cast<int>(std::chrono::duration_cast<std::chrono::seconds>(Now() - sessionStartTime).count());
    // Runs every frame: the store is touched (and written to disk) only when the whole seconds change.
    static const std::string key = kSessionLengthKey;
    // The HasKey test matters in the first second of a fresh install: both lengths are 0, yet the
    // key is written once so that it exists.
    if (length == sessionLength && Engine::PlayerPrefs::HasKey(key)) return;
    sessionLength = length;
    Engine::PlayerPrefs::SetInt(key, sessionLength);
    Engine::PlayerPrefs::Save();
}

// Bumps the overall counter and the one for the difficulty, and returns the second: if the 12th
// game overall is the 3rd on Hard, 3 comes back.
int PlayerStatsController::OnGameStart(Difficulty difficulty) {
    StoreInt(kTotalGamesKey, ++totalGamesPlayed);
    return GetTotalGamesByDifficulty(totalGamesStartedPlayedByDifficulty, difficulty, GameState::Start, true);
}

int PlayerStatsController::OnGameFail(Difficulty difficulty) {
    return GetTotalGamesByDifficulty(totalGamesFailedPlayedByDifficulty, difficulty, GameState::Fail, true);
}

int PlayerStatsController::OnGameComplete(Difficulty difficulty) {
    return GetTotalGamesByDifficulty(totalGamesCompletePlayedByDifficulty, difficulty, GameState::Complete,
                                     true);
}

int PlayerStatsController::TotalGamesPlayed(Difficulty difficulty) {
    return GetTotalGamesByDifficulty(totalGamesStartedPlayedByDifficulty, difficulty, GameState::Start,
                                     false);
}

int PlayerStatsController::TotalGamesFail(Difficulty difficulty) {
    return GetTotalGamesByDifficulty(totalGamesFailedPlayedByDifficulty, difficulty, GameState::Fail, false);
}

int PlayerStatsController::TotalGamesComplete(Difficulty difficulty) {
    return GetTotalGamesByDifficulty(totalGamesCompletePlayedByDifficulty, difficulty, GameState::Complete,
                                     false);
}

// Start and Easy give "TN_STATS_TOTAL_GAMES_Start_BY_DIFFICULTY_Easy".
std::string PlayerStatsController::BuildTotalGameByDifficultyPlayerPrefsKey(Difficulty difficulty,
                                                                            GameState state) {
    return std::string("TN_STATS_TOTAL_GAMES_") + StateName(state) + "_BY_DIFFICULTY_" +
           DifficultyName(difficulty);
}

// The store is read on a key's first use and the cache answers from then on, so a change made to
// the store elsewhere would go unnoticed. With 4 stored, an increment caches, saves and returns 5,
// and a later plain read returns 5 from the cache. A key not stored yet reads as 0 and is written
// only by an increment.
int PlayerStatsController::GetTotalGamesByDifficulty(std::map<std::string, int>& cache, Difficulty difficulty,
                                                     GameState state, bool isIncrement) {
    const std::string key = BuildTotalGameByDifficultyPlayerPrefsKey(difficulty, state);
    auto it = cache.find(key);
    if (it == cache.end()) it = cache.emplace(key, Engine::PlayerPrefs::GetInt(key, 0)).first;
    if (isIncrement) StoreInt(key.c_str(), ++it->second);
    return it->second;
}

// Opens the new session at once but sends no event; those wait for Start, which uses the previous
// id and length gathered here.
EventTracker::EventTracker(TNAPI* client, int cooldownSeconds, int keepAliveMinutes)
    : cooldown(cooldownSeconds), api(client), sessionKeepAliveIntervalInMinutes(keepAliveMinutes) {
    // Both reads must come before what overwrites them: OnSessionStart replaces the id, and the
    // first Update replaces the length.
    prevSessionId = stats.SessionId();
    prevSessionLength = stats.SessionLengthInSec();
    sessionId = stats.OnSessionStart();
    // Looked up, not made: a tracker must not conjure up an SDK root.
    if (auto* root = Engine::GameObject::FindObjectOfType<TessorinSDK::TessorinMeta>(true))
        analytics = root->_analytics;
}

EventTracker::~EventTracker() = default;

// `fill` runs before Send returns, so callers can capture their locals by reference. The session
// id is a parameter because a session's end is posted under the previous id. The two receivers are
// independent: without a client the analytics event still goes out, and the other way round.
void EventTracker::Send(const std::string& envelopeSessionId,
                        const std::function<void(gameapi::events::GameEvent&)>& fill, const std::string& name,
                        const PlatformEventData& parameters) {
    if (api) {
        gameapi::events::GameEvent event = api->BuildGameEvent(envelopeSessionId);
        fill(event);
        api->TrackEvent(event);
    }
    if (analytics) analytics->LogEvent(name, parameters, false);
}

// The old session's end goes out before the new session's start. The counter already went up in
// the constructor, so 1 here means the install's first session.
void EventTracker::Start() {
    // ResetSession measures its interval from this time until the first keep-alive, so Start has
    // to run before it.
    sessionKeepAliveTime = Now();
    TryTrackPreviosSessionEnd();
    TrackSessionStart();
    if (stats.TotalSessionsPlayed() == 1) TrackFirstLaunch();
    ResetScoreSendTimer();
}

// A pending score waits until `cooldown` seconds after the last send or timer reset. With a
// cooldown of 30 and a send at 100 s, scores left pending at 110 s and 120 s lead to one event,
// carrying the later score, at the first update from 130 s on.
void EventTracker::Update(float) {
    stats.UpdateSessionLength();
    if (needSendScoreUpdate &&
        Engine::Time::RealtimeSinceStartup() - timeSinceLastSending >= static_cast<float>(cooldown))
        TrackScore();
}

// Changes session only when the last keep-alive is further back than the interval. With 5 minutes
// and a keep-alive at 12:00:00, a call at 12:05:00 still returns and one at 12:05:01 starts a new
// session.
void EventTracker::ResetSession() {
    if (sessionKeepAliveTime + std::chrono::minutes(sessionKeepAliveIntervalInMinutes) >= Now()) return;
    // The old id and length are kept first: `sessionId` is about to be replaced, and the next
    // Update measures the length from the new start time.
    prevSessionId = sessionId;
    prevSessionLength = stats.SessionLengthInSec();
    stats.ResetSessionStartTime();
    sessionId = stats.OnSessionStart();
    TryTrackPreviosSessionEnd();
    TrackSessionStart();
    ResetScoreSendTimer();
}

// An empty id means that no earlier session was stored, so there is nothing to end. finished_at is
// the moment of this call, while the length is the last whole-second count that was kept.
void EventTracker::TryTrackPreviosSessionEnd() {
    if (prevSessionId.empty()) return;
    TessorinSDK::TessorinMeta::Log("[EventTracker] Trying to track previous session end: " + prevSessionId);
    const TimePoint now = Now();
    const PlatformDuration length{prevSessionLength, 0};
    Send(prevSessionId,
         [&](gameapi::events::GameEvent& event) {
             auto* end = event.mutable_session_end();
             end->mutable_length()->set_seconds(prevSessionLength);
             SetTimestamp(*end->mutable_finished_at(), now);
         },
         "session_end", {{"finished_at", StampOf(now)}, {"length", length}});
}

// started_at is the start time held by the stats, not the time of sending. The session count goes
// to analytics alone.
void EventTracker::TrackSessionStart() {
    const TimePoint started = stats.SessionStartTime();
    Send(sessionId,
         [&](gameapi::events::GameEvent& event) {
             SetTimestamp(*event.mutable_session_start()->mutable_started_at(), started);
         },
         "session_start",
         {{"started_at", StampOf(started)},
          {"total_sessions_played", static_cast<int32_t>(stats.TotalSessionsPlayed())}});
}

// The payload has no fields to set; calling mutable_first_launch is what marks it as present in
// the message.
void EventTracker::TrackFirstLaunch() {
    Send(sessionId, [](gameapi::events::GameEvent& event) { event.mutable_first_launch(); }, "first_launch",
         {});
}

// Also pushes back the session's expiry, since ResetSession counts its interval from the time
// stored here.
void EventTracker::TrackSessionKeepAlive() {
    sessionKeepAliveTime = Now();
    const TimePoint alive = sessionKeepAliveTime;
    Send(sessionId,
         [&](gameapi::events::GameEvent& event) {
             SetTimestamp(*event.mutable_session_keep_alive()->mutable_alive_at(), alive);
         },
         "session_keep_alive", {{"alive_at", StampOf(alive)}});
}

void EventTracker::TrackScore() {
    // A score of 0 is never sent; the update stays pending until there is one.
    if (currentScore == 0) return;
    const int score = currentScore;
    Send(sessionId,
         [&](gameapi::events::GameEvent& event) { event.mutable_score_update()->set_score(score); },
         "score_update", {{"score", static_cast<int32_t>(score)}});
    // A send forced by ReportScore restarts the cooldown too, so the next pending score waits a
    // full interval.
    timeSinceLastSending = Engine::Time::RealtimeSinceStartup();
    needSendScoreUpdate = false;
}

// Drops a pending score besides restarting the cooldown, so a score reported in the old session is
// not sent under the new id.
void EventTracker::ResetScoreSendTimer() {
    needSendScoreUpdate = false;
    timeSinceLastSending = Engine::Time::RealtimeSinceStartup();
}

// With a limit of 100, a score of 90 waits for the cooldown, the first score of 100 or more goes
// out at once, and 120 after it waits again. Falling back to 50 re-arms the flag, so the next
// crossing is sent at once too. A limit of 0 or less turns this off.
void EventTracker::ReportScore(int score, bool sendImmediately) {
    currentScore = score;
    needSendScoreUpdate = true;
    if (challengeLimit > 0) {
        if (score < challengeLimit) {
            challengeLimitAchivedReported = false;
        } else if (!challengeLimitAchivedReported) {
            challengeLimitAchivedReported = true;
            TrackScore();
            // The score has just gone out; without the return, sendImmediately would send it
            // twice.
            return;
        }
    }
    if (sendImmediately) TrackScore();
}

// remainingBoostTime is in seconds and keeps its fraction: 90.5 puts expires_at 90.5 s after
// started_at. One clock reading serves both stamps and both receivers, so they agree.
void EventTracker::CoinsBoosterStart(const std::string& coinBoosterSessionId, float remainingBoostTime) {
    const TimePoint started = Now();
    const TimePoint expires =
        started + std::chrono::duration_cast<std::chrono::system_clock::duration>(
                      std::chrono::duration<double>(static_cast<double>(remainingBoostTime)));
    Send(sessionId,
         [&](gameapi::events::GameEvent& event) {
             auto* start = event.mutable_coins_booster_session_start();
             start->set_session_id(coinBoosterSessionId);
             SetTimestamp(*start->mutable_started_at(), started);
             SetTimestamp(*start->mutable_expires_at(), expires);
         },
         "coins_booster_start",
         {{"coinbooster_session_id", coinBoosterSessionId},
          {"started_at", StampOf(started)},
          {"expires_at", StampOf(expires)}});
}

void EventTracker::CoinsBoosterEnd(const std::string& coinBoosterSessionId) {
    const TimePoint finished = Now();
    Send(sessionId,
         [&](gameapi::events::GameEvent& event) {
             auto* finish = event.mutable_coins_booster_session_finish();
             finish->set_session_id(coinBoosterSessionId);
             SetTimestamp(*finish->mutable_finished_at(), finished);
         },
         "coins_booster_end",
         {{"coinbooster_session_id", coinBoosterSessionId}, {"finished_at", StampOf(finished)}});
}

// `started` counts the games begun at this difficulty, this one included, not the overall total.
void EventTracker::GameStart(Difficulty difficulty) {
    const int started = stats.OnGameStart(difficulty);
    // Keeps a score still pending from the last game out of this one: TrackScore sends nothing
    // while the score is 0.
    currentScore = 0;
    Send(sessionId,
         [&](gameapi::events::GameEvent& event) {
             auto* game = event.mutable_game_start();
             game->set_difficulty(ToProto(difficulty));
             game->set_total_games_played(started);
         },
         "game_start",
         {{"difficulty", static_cast<int32_t>(difficulty)},
          {"total_games_played", static_cast<int32_t>(started)}});
}

namespace {

// GameWin and GameFail share their first four fields.
template <class Payload>
void FillGameResult(Payload& game, Difficulty difficulty, int score, bool isHighScore, int count) {
    game.set_difficulty(ToProto(difficulty));
    game.set_score(score);
    game.set_is_highscore(isHighScore);
    game.set_total_games_completed(count);
}

// The analytics counterpart of FillGameResult. The count goes under a different key for a win and
// a fail, so the caller names it.
PlatformEventData GameResultParameters(Difficulty difficulty, int score, bool isHighScore,
                                       const char* countKey, int count) {
    return {{"difficulty", static_cast<int32_t>(difficulty)},
            {"score", static_cast<int32_t>(score)},
            {"is_highscore", isHighScore},
            {countKey, static_cast<int32_t>(count)}};
}

} // namespace

// Counts before sending, so the reported number includes this game.
void EventTracker::GameFail(int score, bool isHighScore, Difficulty difficulty) {
    const int failed = stats.OnGameFail(difficulty);
    Send(
        sessionId,
        [&](gameapi::events::GameEvent& event) {
            FillGameResult(*event.mutable_game_fail(), difficulty, score, isHighScore, failed);
        },
        "game_fail", GameResultParameters(difficulty, score, isHighScore, "total_games_played", failed));
    // Cleared after the send: a pending update then waits for a new score instead of repeating
    // this game's.
    currentScore = 0;
}

void EventTracker::GameComplete(int score, bool isHighScore, Difficulty difficulty) {
    const int completed = stats.OnGameComplete(difficulty);
    Send(
        sessionId,
        [&](gameapi::events::GameEvent& event) {
            FillGameResult(*event.mutable_game_win(), difficulty, score, isHighScore, completed);
        },
        "game_win", GameResultParameters(difficulty, score, isHighScore, "total_games_completed", completed));
    currentScore = 0;
}

// Levels have no counters in the stats, and unlike GameStart this leaves currentScore alone.
void EventTracker::LevelStart(int levelIdx, bool isBoss, Difficulty difficulty) {
    Send(sessionId,
         [&](gameapi::events::GameEvent& event) {
             auto* level = event.mutable_level_start();
             level->set_index(levelIdx);
             level->set_is_boss(isBoss);
             level->set_difficulty(ToProto(difficulty));
         },
         "level_start",
         {{"level_idx", static_cast<int32_t>(levelIdx)},
          {"is_boss", isBoss},
          {"difficulty", static_cast<int32_t>(difficulty)}});
}

namespace {

// Score and stars are messages that wrap a value, so they are touched only when given; that way
// the receiver can tell a missing score from a 0.
template <class Payload>
void FillLevelResult(Payload& level, int levelIdx, bool isBoss, std::optional<int> score,
                     std::optional<int> stars, Difficulty difficulty) {
    level.set_index(levelIdx);
    level.set_is_boss(isBoss);
    if (score) level.mutable_score()->set_value(*score);
    if (stars) level.mutable_stars()->set_value(*stars);
    level.set_difficulty(ToProto(difficulty));
}

// A missing score or stars stays in the list as an empty value, whereas the posted payload leaves
// the field unset.
PlatformEventData LevelResultParameters(int levelIdx, bool isBoss, std::optional<int> score,
                                        std::optional<int> stars, Difficulty difficulty) {
    return {{"level_idx", static_cast<int32_t>(levelIdx)},
            {"is_boss", isBoss},
            {"score", Optional(score)},
            {"stars", Optional(stars)},
            {"difficulty", static_cast<int32_t>(difficulty)}};
}

} // namespace

// The score sent is the caller's, not currentScore. The latter is cleared afterwards, so a pending
// update cannot send the finished level's score.
void EventTracker::LevelComplete(int levelIdx, bool isBoss, std::optional<int> score,
                                 std::optional<int> stars, Difficulty difficulty) {
    Send(
        sessionId,
        [&](gameapi::events::GameEvent& event) {
            FillLevelResult(*event.mutable_level_complete(), levelIdx, isBoss, score, stars, difficulty);
        },
        "level_complete", LevelResultParameters(levelIdx, isBoss, score, stars, difficulty));
    currentScore = 0;
}

void EventTracker::LevelFailed(int levelIdx, bool isBoss, std::optional<int> score, std::optional<int> stars,
                               Difficulty difficulty) {
    Send(
        sessionId,
        [&](gameapi::events::GameEvent& event) {
            FillLevelResult(*event.mutable_level_fail(), levelIdx, isBoss, score, stars, difficulty);
        },
        "level_failed", LevelResultParameters(levelIdx, isBoss, score, stars, difficulty));
    currentScore = 0;
}

} // namespace TessorinApi
