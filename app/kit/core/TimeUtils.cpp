#include "kit/core/TimeUtils.h"

#include <cstdlib>

namespace FelsorSDK::Utils {

namespace {
constexpr int64_t kTicksPerSecond = 10'000'000;
constexpr int64_t kTicksPerMinute = 60 * kTicksPerSecond;
constexpr int64_t kTicksPerHour = 60 * kTicksPerMinute;

// At least two digits, the sign before them ("-05").
std::string D2(int64_t value) {
    std::string digits = std::to_string(value < 0 ? -value : value);
    if (digits.size() < 2) digits.insert(0, 2 - digits.size(), '0');
    return (value < 0 ? "-" : "") + digits;
}

// The parts as the runtime's spans give them: truncated toward zero, signed like the span.
int64_t TotalHours(int64_t ticks) {
    return ticks / kTicksPerHour;
}
int64_t MinutesPart(int64_t ticks) {
    return (ticks / kTicksPerMinute) % 60;
}
int64_t SecondsPart(int64_t ticks) {
    return (ticks / kTicksPerSecond) % 60;
}
} // namespace

std::string TimeUtils::FormatHHMMSS(int totalSeconds) {
    return FormatHHMMSS(std::chrono::duration_cast<Time::TimeSpan>(std::chrono::seconds(totalSeconds)));
}

std::string TimeUtils::FormatHHMMSS(Time::TimeSpan span) {
    const int64_t ticks = span.count();
    return D2(TotalHours(ticks)) + ":" + D2(MinutesPart(ticks)) + ":" + D2(SecondsPart(ticks));
}

std::string TimeUtils::FormatCompact(int totalSeconds) {
    const int64_t ticks = static_cast<int64_t>(totalSeconds) * kTicksPerSecond;
    if (ticks < kTicksPerHour) return D2(MinutesPart(ticks)) + ":" + D2(SecondsPart(ticks));
    return FormatHHMMSS(totalSeconds);
}

} // namespace FelsorSDK::Utils
