/*
 * Empties the weekly star count once a new week is detected, then stores the time of that reset as
 * the last check.
 */
#include "puzzle/resources/WeeklyStarResetter.h"

#include "Engine/Clock.h"
#include "flow/state/GameUtils.h"
#include "puzzle/resources/ResourceHandler.h"

namespace Gameplay {

namespace {
bool IsMonday(WeeklyStarResetter::DateTime time) {
    // Flooring to whole days gives a calendar date, taken in the time point's own time base
    // without a time zone conversion.
    return std::chrono::weekday{std::chrono::floor<std::chrono::days>(time)} == std::chrono::Monday;
}
} // namespace

WeeklyStarResetter::DateTime WeeklyStarResetter::LastCheckTime() {
    return Infrastructure::GameUtils::GetDateTime(LAST_CHECK_KEY, Engine::Clock::Current().Now());
}

bool WeeklyStarResetter::IsNewWeek(DateTime now) {
    const DateTime last = LastCheckTime();
    // Fractions are kept, so 6 days and 23 hours do not count as 7 days.
    const double days = std::chrono::duration<double, std::ratio<86400>>(now - last).count();
    if (days >= 7.0) return true;
    // After a reset on a Monday the last check is itself a Monday, so further checks that day find
    // no new week.
    return IsMonday(now) && !IsMonday(last);
}

void WeeklyStarResetter::CheckWeeklyReset() {
    const DateTime now = Engine::Clock::Current().UtcNow();
    if (!IsNewWeek(now)) return;
    const int stars = ResourceHandler::GetResourceCount(ResourceType::WeeklyStar).first;
    // A negative stored count cannot be subtracted; the store guards it with a throw.
    if (stars >= 0) ResourceHandler::TrySubtractResource(ResourceType::WeeklyStar, stars, true);
    Infrastructure::GameUtils::SetDateTime(LAST_CHECK_KEY, now);
}

} // namespace Gameplay
