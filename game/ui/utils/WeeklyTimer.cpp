/*
 * Fills two labels: the time left until a Sunday's last second in UTC, and the version in
 * brackets. The countdown is computed afresh on each Refresh and stands still in between. Outside
 * developer mode the version's object destroys itself.
 */
#include "ui/utils/WeeklyTimer.h"

#include <chrono>

#include "Engine/GameObject.h"
#include "Externals/AppInfo.h"
#include "flow/config/MyBuildSettings.h"

namespace Utils {

std::string WeeklyTimer::RemainingText(Engine::Clock::TimePoint utcNow) {
    using namespace std::chrono;
    const auto today = floor<days>(utcNow);
    const unsigned weekday = std::chrono::weekday(sys_days(today)).c_encoding(); // Sunday 0
    // On a Wednesday at 12:00 the weekday is 3, so the end is four days on at 23:59:59 and the
    // text reads "4d 11h".
    const auto endDay = today + days(7 - weekday);
    const auto end = endDay + hours(23) + minutes(59) + seconds(59);
    const auto left = duration_cast<seconds>(end - utcNow);
    const long long wholeDays = left.count() / 86400;
    const long long hoursPart = (left.count() % 86400) / 3600;
    return std::to_string(wholeDays) + "d " + std::to_string(hoursPart) + "h";
}

void WeeklyTimer::Refresh() {
    if (Engine::UI::Text* text = _timerText.Get())
        text->SetText(RemainingText(Engine::Clock::Current().UtcNow()));
}

void VersionShower::Start() {
    if (!Tindalwick::Scripts::Settings::MyBuildSettings::DevMode) {
        Engine::Object::Destroy(GetGameObject());
        return;
    }
    if (Engine::UI::Text* text = _versionText.Get()) text->SetText("[" + Externals::AppInfo::Version() + "]");
}

} // namespace Utils
