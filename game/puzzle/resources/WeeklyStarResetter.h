#pragma once

#include <chrono>
#include <string>

namespace Gameplay {

// The weekly reset of the WeeklyStar count; its last run is stored under LAST_CHECK_KEY.
class WeeklyStarResetter {
public:
    using DateTime = std::chrono::system_clock::time_point;
    static inline const std::string LAST_CHECK_KEY = "LastCheckTime";

    WeeklyStarResetter() = delete;

    // On a new week: takes every weekly star and stores now (UTC) as the last check.
    static void CheckWeeklyReset();
    // At least 7 days since the last check, or now a Monday after a check on another day.
    static bool IsNewWeek(DateTime now);
    // The stored last check; the current local time when none is stored.
    static DateTime LastCheckTime();
};

} // namespace Gameplay
