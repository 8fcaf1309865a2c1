#pragma once

#include <chrono>
#include <optional>
#include <string>

#include "Engine/Clock.h"

namespace TessorinSDK {

// Time elapsed on the wall clock (the engine's injected clock) since a moment; the game's
// time scale does not touch it.
class ElapsedTimeTracker {
public:
    using Duration = std::chrono::system_clock::duration;

    Engine::Clock::TimePoint startTime;

    ElapsedTimeTracker() { Start(); }
    void Start();
    Duration GetElapsedTime() const;
};

// Spans between two date-time texts in the round-trip (ISO 8601) form, "2025-03-01T12:00:00Z",
// with an optional fraction and a "Z" or "+hh:mm" zone. A text with a zone is that instant; one
// without is read as UTC.
class TimeUtils {
public:
    using Duration = std::chrono::system_clock::duration;

    TimeUtils() = delete;

    // to - from. Throws std::invalid_argument for a text that cannot be read.
    static Duration GetDuration(const std::string& fromTimestamp, const std::string& toTimestamp);
    // to - from, or nothing when a text is absent, empty or unreadable, or from is later than to.
    static std::optional<Duration> GetDurationSafe(const std::optional<std::string>& fromTimestamp,
                                                   const std::optional<std::string>& toTimestamp);
    // The instant a round-trip text names, or nothing.
    static std::optional<Engine::Clock::TimePoint> ParseRoundTrip(const std::string& text);
};

class DurationComparer {
public:
    DurationComparer() = delete;
    // -1, 0 or 1 as duration1 is shorter than, equal to or longer than duration2.
    static int CompareDurations(std::chrono::system_clock::duration duration1,
                                std::chrono::system_clock::duration duration2);
};

} // namespace TessorinSDK
