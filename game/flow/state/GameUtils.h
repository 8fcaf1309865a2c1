#pragma once

#include <chrono>
#include <optional>
#include <string>

namespace Infrastructure {

// Dates in the preference store, as text in the invariant "u" pattern
// ("yyyy-MM-dd HH:mm:ssZ"), written and read without any time-zone conversion.
class GameUtils {
public:
    // A wall date-time; whole seconds survive a round trip through the store.
    using DateTime = std::chrono::system_clock::time_point;

    GameUtils() = delete;

    // Writes the text and flushes the store.
    static void SetDateTime(const std::string& key, DateTime value);
    // The default when the key is absent, or (with a warning) when its text does not parse.
    static DateTime GetDateTime(const std::string& key, DateTime defaultValue);
    static bool AreDatesEqual(DateTime a, DateTime b);

    static std::string FormatUniversalSortable(DateTime value);
    // Exact "u" parse; nothing when the text does not match.
    static std::optional<DateTime> ParseUniversalSortable(const std::string& text);
};

} // namespace Infrastructure
