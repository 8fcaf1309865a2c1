#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "Engine/Clock.h"

// The kit's time spans; the utility kit's copies of these classes are the same ones.
namespace FelsorSDK::Time {

// A span in ticks of 100 ns, as the runtime's time spans count.
using TimeSpan = std::chrono::duration<int64_t, std::ratio<1, 10000000>>;

// A date and time text that does not parse.
class FormatException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct DurationComparer {
    // -1, 0 or 1 as the first is shorter than, equal to or longer than the second.
    static int CompareDurations(TimeSpan duration1, TimeSpan duration2);
};

// Time since Start, on the engine's wall clock (UTC).
class ElapsedTimer {
public:
    Engine::Clock::TimePoint startTime;

    ElapsedTimer() { Start(); }
    void Start();
    TimeSpan GetElapsedTime() const;
};

struct TimeUtils {
    // The second moment minus the first. Raises FormatException for a text that does not parse.
    static TimeSpan GetDuration(std::string_view fromTimestamp, std::string_view toTimestamp);
    // None for a missing or empty text (with a line on standard output), for a text that does not
    // parse and for a first moment after the second.
    static std::optional<TimeSpan> GetDurationSafe(const std::optional<std::string>& fromTimestamp,
                                                   const std::optional<std::string>& toTimestamp);
    // A date and time in the invariant culture: "2026-01-31", "2026-01-31T10:00:00.5",
    // "2026-01-31 10:00:00Z", "2026-01-31T10:00:00+02:00", "1/31/2026 10:00:00 PM". The result is
    // the wall time the text states, kept as written when it names no zone, as UTC for "Z", and as
    // local time (the engine clock's offset) for an offset. None when it does not parse.
    static std::optional<Engine::Clock::TimePoint> ParseDateTime(std::string_view text);
};

} // namespace FelsorSDK::Time
