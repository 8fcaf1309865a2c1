#pragma once

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "core/analytics/Analytics.h"

namespace tessorin::gameapi::events {
class GameEvent;
}

namespace TessorinApi {

class TNAPI;

// The level difficulty the game API carries; the numbers are those of the schema's enum.
enum class Difficulty { None = 0, Easy = 1, Medium = 2, Hard = 3, Expert = 4 };

// The install's session and game counters in the preference store; every write is saved at once.
class PlayerStatsController {
public:
    enum class GameState { Start = 0, Complete = 1, Fail = 2 };
    using TimePoint = std::chrono::system_clock::time_point;

    static constexpr const char* kTotalSessionsKey = "TN_STATS_TOTAL_SESSIONS_PLAYED";
    static constexpr const char* kTotalGamesKey = "TN_STATS_TOTAL_GAMES_PLAYED";
    static constexpr const char* kSessionIdKey = "TN_SESSION_ID";
    static constexpr const char* kSessionLengthKey = "TN_SESSION_LENGTH";

    PlayerStatsController();

    // Counts the session and stores a new id, which it returns.
    std::string OnSessionStart();
    void ResetSessionStartTime();
    // Whole seconds since the session's start, stored.
    void UpdateSessionLength();
    // The count after the increment.
    int OnGameStart(Difficulty difficulty);
    int OnGameFail(Difficulty difficulty);
    int OnGameComplete(Difficulty difficulty);
    int TotalGamesPlayed(Difficulty difficulty);
    int TotalGamesFail(Difficulty difficulty);
    int TotalGamesComplete(Difficulty difficulty);
    // "TN_STATS_TOTAL_GAMES_{state}_BY_DIFFICULTY_{difficulty}".
    static std::string BuildTotalGameByDifficultyPlayerPrefsKey(Difficulty difficulty, GameState state);

    TimePoint SessionStartTime() const { return sessionStartTime; }
    int TotalSessionsPlayed() const { return totalSessionsPlayed; }
    int SessionLengthInSec() const { return sessionLength; }
    const std::string& SessionId() const { return sessiodId; }

private:
    int GetTotalGamesByDifficulty(std::map<std::string, int>& cache, Difficulty difficulty, GameState state,
                                  bool isIncrement);

    int totalSessionsPlayed = 0;
    int totalGamesPlayed = 0;
    std::map<std::string, int> totalGamesFailedPlayedByDifficulty;
    std::map<std::string, int> totalGamesCompletePlayedByDifficulty;
    std::map<std::string, int> totalGamesStartedPlayedByDifficulty;
    int sessionLength = 0;
    std::string sessiodId;
    TimePoint sessionStartTime;
};

// Turns session, level, game, score and coin-booster happenings into platform events: each
// one a game event posted through the client and an analytics event on the platform sink.
// The client makes one when its status call ends; making it starts a new session.
class EventTracker {
public:
    using TimePoint = std::chrono::system_clock::time_point;

    // With no client nothing is posted (test probes); analytics still hears the events.
    explicit EventTracker(TNAPI* api = nullptr, int cooldown = 30, int sessionKeepAliveIntervalInMinutes = 5);
    virtual ~EventTracker();

    const std::string& SessionId() const { return sessionId; }

    virtual void Start();
    virtual void Update(float deltaTime);
    virtual void ResetSession();
    virtual void TrackSessionKeepAlive();
    // The client's direct setting of the challenge limit from the status reply.
    virtual void SetChallengeLimit(int limit) { challengeLimit = limit; }

    virtual void LevelStart(int levelIdx, bool isBoss, Difficulty difficulty);
    virtual void LevelComplete(int levelIdx, bool isBoss, std::optional<int> score, std::optional<int> stars,
                               Difficulty difficulty);
    virtual void LevelFailed(int levelIdx, bool isBoss, std::optional<int> score, std::optional<int> stars,
                             Difficulty difficulty);
    void GameStart(Difficulty difficulty);
    void GameFail(int score, bool isHighScore, Difficulty difficulty);
    void GameComplete(int score, bool isHighScore, Difficulty difficulty);
    void ReportScore(int score, bool sendImmediately);
    void SetChallengeScoreLimit(int limit) { challengeLimit = limit; }
    void CoinsBoosterStart(const std::string& coinBoosterSessionId, float remainingBoostTime);
    void CoinsBoosterEnd(const std::string& coinBoosterSessionId);

    PlayerStatsController& Stats() { return stats; }
    int Cooldown() const { return cooldown; }
    int ChallengeLimit() const { return challengeLimit; }
    int CurrentScore() const { return currentScore; }
    bool NeedSendScoreUpdate() const { return needSendScoreUpdate; }
    TimePoint SessionKeepAliveTime() const { return sessionKeepAliveTime; }

private:
    void TryTrackPreviosSessionEnd();
    void TrackSessionStart();
    void TrackFirstLaunch();
    void TrackScore();
    void ResetScoreSendTimer();
    // Builds the envelope for the session, lets `fill` set its payload, posts it and logs the analytics
    // event.
    void Send(const std::string& envelopeSessionId,
              const std::function<void(tessorin::gameapi::events::GameEvent&)>& fill, const std::string& name,
              const TessorinSDK::PlatformEventData& parameters);

    int cooldown = 30;
    std::string sessionId;
    std::string prevSessionId;
    int prevSessionLength = 0;
    PlayerStatsController stats;
    TNAPI* api = nullptr;
    bool needSendScoreUpdate = false;
    float timeSinceLastSending = 0.0f;
    int currentScore = 0;
    bool challengeLimitAchivedReported = false;
    int challengeLimit = 0;
    std::shared_ptr<TessorinSDK::AnalyticsBase> analytics;
    int sessionKeepAliveIntervalInMinutes = 5;
    TimePoint sessionKeepAliveTime;
};

} // namespace TessorinApi
