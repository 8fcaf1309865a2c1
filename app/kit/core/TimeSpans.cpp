/*
 * Measures time spans and parses date texts into clock time points. ParseDateTime moves a Cursor
 * once from left to right through date, optional time and optional zone, and gives up at the first
 * part that does not fit. GetDuration and GetDurationSafe both build on it and differ in how they
 * report failure: the first throws, the second returns none.
 */
#include "kit/core/TimeSpans.h"

#include <cctype>
#include <iostream>

namespace FelsorSDK::Time {

int DurationComparer::CompareDurations(TimeSpan duration1, TimeSpan duration2) {
    return duration1 < duration2 ? -1 : (duration1 > duration2 ? 1 : 0);
}

void ElapsedTimer::Start() {
    startTime = Engine::Clock::Current().UtcNow();
}

TimeSpan ElapsedTimer::GetElapsedTime() const {
    // The wall clock can be set back while the timer runs, so the result can be negative.
    return std::chrono::duration_cast<TimeSpan>(Engine::Clock::Current().UtcNow() - startTime);
}

namespace {

struct Cursor {
    std::string_view text;
    size_t at = 0;
    bool Done() const { return at >= text.size(); }
    // Yields a null character at the end of the text, so callers can test the next character
    // without a bounds check.
    char Peek() const { return Done() ? '\0' : text[at]; }
    bool Take(char c) {
        if (Peek() != c) return false;
        ++at;
        return true;
    }
    // 1 to maxDigits digits (exactly `exact` when given).
    std::optional<int> Number(int minDigits, int maxDigits) {
        // Stops at maxDigits and leaves further digits for the next step; the callers' limit of
        // four keeps value far from overflow. With minDigits 0, no digits at all gives 0, not
        // none. A failed read does not move the cursor back.
        int value = 0, count = 0;
        while (count < maxDigits && std::isdigit(static_cast<unsigned char>(Peek()))) {
            value = value * 10 + (Peek() - '0');
            ++at;
            ++count;
        }
        if (count < minDigits) return std::nullopt;
        return value;
    }
    void Blanks() {
        while (Peek() == ' ')
            ++at;
    }
};

} // namespace

std::optional<Engine::Clock::TimePoint> TimeUtils::ParseDateTime(std::string_view text) {
    using namespace std::chrono;
    Cursor c{text};
    c.Blanks();
    int year = 0, month = 0, day = 0;
    const size_t start = c.at;
    auto first = c.Number(1, 4);
    if (!first) return std::nullopt;
    // The first number's width and the separator pick the form: "2026-01-31" is year first,
    // "1/31/2026" is month first. "2026/01/31" takes the second branch and fails there, because
    // its last part lacks four digits.
    if (c.at - start == 4 && c.Take('-')) {
        year = *first;
        auto m = c.Number(2, 2);
        if (!m || !c.Take('-')) return std::nullopt;
        auto d = c.Number(2, 2);
        if (!d) return std::nullopt;
        month = *m, day = *d;
    } else if (c.Take('/')) {
        month = *first;
        auto d = c.Number(1, 2);
        if (!d || !c.Take('/')) return std::nullopt;
        auto y = c.Number(4, 4);
        if (!y) return std::nullopt;
        day = *d, year = *y;
    } else {
        return std::nullopt;
    }
    const year_month_day date{std::chrono::year(year), std::chrono::month(static_cast<unsigned>(month)),
                              std::chrono::day(static_cast<unsigned>(day))};
    // Rejects days the calendar lacks, such as 2/30/2026. Year 0 is valid to chrono, so it needs
    // its own test.
    if (!date.ok() || year < 1) return std::nullopt;

    int64_t hour = 0, minute = 0, second = 0, ticks = 0;
    // The comma expression skips the blanks and then asks whether text remains, so blanks after a
    // bare date are accepted, but anything else after them must start with a time.
    if (c.Take('T') || (c.Peek() == ' ' && (c.Blanks(), !c.Done()))) {
        auto h = c.Number(1, 2);
        if (!h || !c.Take(':')) return std::nullopt;
        auto m = c.Number(2, 2);
        if (!m) return std::nullopt;
        hour = *h, minute = *m;
        if (c.Take(':')) {
            auto s = c.Number(2, 2);
            if (!s) return std::nullopt;
            second = *s;
            if (c.Take('.')) {
                int digits = 0;
                while (std::isdigit(static_cast<unsigned char>(c.Peek()))) {
                    // Builds a count of 100 ns ticks from seven digits. ".5" reads 5 and is padded
                    // with six zeros to 5000000, half a second; digits after the seventh are
                    // consumed but ignored.
                    if (digits < 7) ticks = ticks * 10 + (c.Peek() - '0'), ++digits;
                    ++c.at;
                }
                if (digits == 0) return std::nullopt;
                for (; digits < 7; ++digits)
                    ticks *= 10;
            }
        }
        c.Blanks();
        if (c.Peek() == 'A' || c.Peek() == 'P') {
            const bool pm = c.Peek() == 'P';
            ++c.at;
            if (!c.Take('M') || hour < 1 || hour > 12) return std::nullopt;
            // The remainder turns 12 into 0 before the afternoon's 12 is added: 12 AM gives 0, 12
            // PM gives 12 and 10 PM gives 22.
            hour = hour % 12 + (pm ? 12 : 0);
        }
        // Checked after the AM/PM conversion, so it covers both clock styles. A leap second
        // written as 60 is refused.
        if (hour > 23 || minute > 59 || second > 59) return std::nullopt;
    }
    Engine::Clock::TimePoint wall = sys_days(date) + hours(hour) + minutes(minute) + seconds(second) +
                                    duration_cast<Engine::Clock::TimePoint::duration>(TimeSpan(ticks));
    c.Blanks();
    if (c.Take('Z')) {
        // UTC: kept as written.
    } else if (c.Peek() == '+' || c.Peek() == '-') {
        const int sign = c.Peek() == '-' ? -1 : 1;
        ++c.at;
        auto h = c.Number(2, 2);
        if (!h) return std::nullopt;
        // The colon and the minutes are both optional, so "+02", "+0200" and "+02:00" give the
        // same offset.
        c.Take(':');
        auto m = c.Number(0, 2);
        if (!m || *h > 14 || *m > 59) return std::nullopt;
        // The sign covers hours and minutes together. For "10:00+02:00" on a device at +01:00,
        // subtracting 120 minutes gives 08:00 UTC, and adding the device's 60 gives 09:00.
        const minutes offset = minutes(sign * (*h * 60 + *m));
        // A stated offset makes the moment local time on this device.
        wall = wall - offset + Engine::Clock::Current().UtcOffset();
    }
    c.Blanks();
    // Leftover text makes the whole parse fail, so a valid start is not enough.
    if (!c.Done()) return std::nullopt;
    return wall;
}

// The first text is parsed first, so when both are bad the exception names that one. The result is
// negative when the second moment is earlier.
TimeSpan TimeUtils::GetDuration(std::string_view fromTimestamp, std::string_view toTimestamp) {
    auto from = ParseDateTime(fromTimestamp);
    if (!from)
        throw FormatException("String '" + std::string(fromTimestamp) +
                              "' was not recognized as a valid DateTime.");
    auto to = ParseDateTime(toTimestamp);
    if (!to)
        throw FormatException("String '" + std::string(toTimestamp) +
                              "' was not recognized as a valid DateTime.");
    return std::chrono::duration_cast<TimeSpan>(*to - *from);
}

std::optional<TimeSpan> TimeUtils::GetDurationSafe(const std::optional<std::string>& fromTimestamp,
                                                   const std::optional<std::string>& toTimestamp) {
    if (!fromTimestamp || fromTimestamp->empty() || !toTimestamp || toTimestamp->empty()) {
        std::cout << "Error: One or both timestamps are null or empty." << std::endl;
        return std::nullopt;
    }
    auto from = ParseDateTime(*fromTimestamp);
    auto to = ParseDateTime(*toTimestamp);
    // Equal moments pass and give a zero span, so none never stands for "no time between them".
    if (!from || !to || *from > *to) return std::nullopt;
    return std::chrono::duration_cast<TimeSpan>(*to - *from);
}

} // namespace FelsorSDK::Time
