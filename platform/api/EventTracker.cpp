#include "api/EventTracker.h"

#include "tessorin/gameapi/common.pb.h"

namespace TessorinApi {

// The events carry the schema's numbers, so the two enums must not drift apart.
static_assert(static_cast<int>(Difficulty::None) == tessorin::gameapi::NONE);
static_assert(static_cast<int>(Difficulty::Easy) == tessorin::gameapi::EASY);
static_assert(static_cast<int>(Difficulty::Medium) == tessorin::gameapi::MEDIUM);
static_assert(static_cast<int>(Difficulty::Hard) == tessorin::gameapi::HARD);
static_assert(static_cast<int>(Difficulty::Expert) == tessorin::gameapi::EXPERT);

void EventTracker::LevelStart(int levelIdx, bool isBoss, Difficulty difficulty) {}

void EventTracker::LevelComplete(int levelIdx, bool isBoss, std::optional<int> score,
                                 std::optional<int> stars, Difficulty difficulty) {}

void EventTracker::LevelFailed(int levelIdx, bool isBoss, std::optional<int> score, std::optional<int> stars,
                               Difficulty difficulty) {}

} // namespace TessorinApi
