#pragma once

#include <chrono>
#include <cstdint>

namespace TessorinSDK {

// Time stamps of score reports: whole seconds since 1970-01-01 00:00 UTC.
class ScoreSenderUtils {
public:
    using TimePoint = std::chrono::system_clock::time_point;

    // The wall clock's current UTC time, truncated to 32 bits; the argument is not read.
    static int32_t DatetimeToTimestamp(TimePoint dt);
    static TimePoint TimestampToDatetime(int64_t timestamp) {
        return TimePoint{} + std::chrono::seconds(timestamp);
    }
    // Copies every pair of `add` into `d`, replacing the values of keys `d` already has.
    template <class Map> static void Add(Map& d, const Map& add) {
        for (const auto& [key, value] : add)
            d[key] = value;
    }
};

} // namespace TessorinSDK
