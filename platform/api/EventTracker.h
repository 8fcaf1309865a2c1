#pragma once

#include <optional>

namespace TessorinApi {

// The level difficulty the game API carries; the numbers are those of the schema's enum.
enum class Difficulty { None = 0, Easy = 1, Medium = 2, Hard = 3, Expert = 4 };

// The API client's session and level event tracker. The client makes it when its status
// call ends; until the event stream exists a report goes nowhere.
class EventTracker {
public:
    virtual ~EventTracker() = default;

    // The session's start-up sends, the per-frame clock and the keep-alive: no event stream yet.
    virtual void Start() {}
    virtual void Update(float deltaTime) {}
    virtual void ResetSession() {}
    virtual void TrackSessionKeepAlive() {}
    virtual void SetChallengeLimit(int limit) {}

    virtual void LevelStart(int levelIdx, bool isBoss, Difficulty difficulty);
    virtual void LevelComplete(int levelIdx, bool isBoss, std::optional<int> score, std::optional<int> stars,
                               Difficulty difficulty);
    virtual void LevelFailed(int levelIdx, bool isBoss, std::optional<int> score, std::optional<int> stars,
                             Difficulty difficulty);
};

} // namespace TessorinApi
