#include "api/time/TimeHelpers.h"

#include <cstdio>
#include <stdexcept>

namespace TessorinSDK {

void ElapsedTimeTracker::Start() {
    startTime = Engine::Clock::Current().UtcNow();
}

ElapsedTimeTracker::Duration ElapsedTimeTracker::GetElapsedTime() const {
    return Engine::Clock::Current().UtcNow() - startTime;
}

namespace {

struct Cursor {
    const std::string& text;
    size_t at = 0;
    bool Done() const { return at >= text.size(); }
    bool Peek(char c) const { return at < text.size() && text[at] == c; }
    bool Take(char c) {
        if (!Peek(c)) return false;
        ++at;
        return true;
    }
    // Exactly `count` digits.
    std::optional<int> Digits(int count) {
        int value = 0;
        for (int i = 0; i < count; ++i) {
            if (at >= text.size() || text[at] < '0' || text[at] > '9') return std::nullopt;
            value = value * 10 + (text[at++] - '0');
        }
        return value;
    }
};

} // namespace

std::optional<Engine::Clock::TimePoint> TimeUtils::ParseRoundTrip(const std::string& text) {
    using namespace std::chrono;
    Cursor c{text};
    auto year = c.Digits(4);
    if (!year || !c.Take('-')) return std::nullopt;
    auto month = c.Digits(2);
    if (!month || !c.Take('-')) return std::nullopt;
    auto day = c.Digits(2);
    if (!day) return std::nullopt;
    const year_month_day date{std::chrono::year(*year), std::chrono::month(static_cast<unsigned>(*month)),
                              std::chrono::day(static_cast<unsigned>(*day))};
    if (*year < 1 || !date.ok()) return std::nullopt;

    system_clock::duration timeOfDay{};
    if (c.Take('T') || c.Take(' ')) {
        auto hour = c.Digits(2);
        if (!hour || !c.Take(':')) return std::nullopt;
        auto minute = c.Digits(2);
        if (!minute || *hour > 23 || *minute > 59) return std::nullopt;
        int second = 0;
        nanoseconds fraction{};
        if (c.Take(':')) {
            auto s = c.Digits(2);
            if (!s || *s > 59) return std::nullopt;
            second = *s;
            if (c.Take('.')) {
                int digits = 0;
                long long value = 0;
                while (!c.Done() && text[c.at] >= '0' && text[c.at] <= '9') {
                    if (digits < 9) {
                        value = value * 10 + (text[c.at] - '0');
                        ++digits;
                    }
                    ++c.at;
                }
                if (digits == 0) return std::nullopt;
                for (int i = digits; i < 9; ++i)
                    value *= 10;
                fraction = nanoseconds(value);
            }
        }
        timeOfDay = duration_cast<system_clock::duration>(hours(*hour) + minutes(*minute) + seconds(second) +
                                                          fraction);
    }

    minutes offset{0};
    if (c.Take('Z')) {
    } else if (c.Peek('+') || c.Peek('-')) {
        const bool negative = c.Peek('-');
        ++c.at;
        auto oh = c.Digits(2);
        if (!oh) return std::nullopt;
        int om = 0;
        if (c.Take(':')) {
            auto m = c.Digits(2);
            if (!m) return std::nullopt;
            om = *m;
        } else if (!c.Done()) {
            auto m = c.Digits(2);
            if (!m) return std::nullopt;
            om = *m;
        }
        if (*oh > 14 || om > 59) return std::nullopt;
        offset = minutes(*oh * 60 + om) * (negative ? -1 : 1);
    }
    if (!c.Done()) return std::nullopt;
    return system_clock::time_point(sys_days(date).time_since_epoch()) + timeOfDay - offset;
}

TimeUtils::Duration TimeUtils::GetDuration(const std::string& fromTimestamp, const std::string& toTimestamp) {
    auto from = ParseRoundTrip(fromTimestamp);
    if (!from) throw std::invalid_argument("Not a date-time in the round-trip form: '" + fromTimestamp + "'");
    auto to = ParseRoundTrip(toTimestamp);
    if (!to) throw std::invalid_argument("Not a date-time in the round-trip form: '" + toTimestamp + "'");
    return *to - *from;
}

std::optional<TimeUtils::Duration> TimeUtils::GetDurationSafe(const std::optional<std::string>& fromTimestamp,
                                                              const std::optional<std::string>& toTimestamp) {
    if (!fromTimestamp || fromTimestamp->empty() || !toTimestamp || toTimestamp->empty()) {
        std::puts("Error: One or both timestamps are null or empty.");
        return std::nullopt;
    }
    auto from = ParseRoundTrip(*fromTimestamp);
    auto to = ParseRoundTrip(*toTimestamp);
    if (!from || !to || *from > *to) return std::nullopt;
    return *to - *from;
}

int DurationComparer::CompareDurations(std::chrono::system_clock::duration duration1,
                                       std::chrono::system_clock::duration duration2) {
    if (duration1 < duration2) return -1;
    if (duration1 > duration2) return 1;
    return 0;
}

} // namespace TessorinSDK
