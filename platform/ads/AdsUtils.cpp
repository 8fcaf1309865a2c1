/*
 * Keeps the ads switch and the last session's end in the player preferences and does the time
 * arithmetic around them. The switch is cached after its first read, and an engine static reset
 * drops the cache so the store is read again. The session end is written as 14 digits of UTC, and
 * reading it back tries that form before the looser round-trip one. The current time comes from
 * the engine clock throughout.
 */
#include "ads/AdsUtils.h"

#include <cmath>
#include <cstdio>
#include <limits>

#include "Engine/Application.h"
#include "Engine/GameObject.h"
#include "Engine/PlayerPrefs.h"
#include "api/time/TimeHelpers.h"

namespace TessorinSDK::Ads {

namespace {

using namespace std::chrono;

Engine::Clock::TimePoint UtcNow() {
    return Engine::Clock::Current().UtcNow();
}

} // namespace

AdsUtils::Cache& AdsUtils::State() {
    static Cache cache;
    // The comma expression registers the reset just once, with the first use of the cache. The
    // reset puts back the defaults, including the unset flag.
    static const bool registered = (Engine::RegisterStaticReset([] { cache = Cache{}; }), true);
    (void)registered;
    return cache;
}

bool AdsUtils::AdsEnabled() {
    Cache& cache = State();
    if (cache._isAdsEnabledSet) return cache._isAdsEnabled;
    // A stored 5, for example, is rewritten as 0 here, and the read below then finds 0 and answers
    // false. An absent key is left absent and reads as 1.
    if (Engine::PlayerPrefs::HasKey(adsEnabledPlayerPrefString) &&
        Engine::PlayerPrefs::GetInt(adsEnabledPlayerPrefString, 1) != 1)
        SetAdsEnabled(false);
    cache._isAdsEnabled = Engine::PlayerPrefs::GetInt(adsEnabledPlayerPrefString, 1) == 1;
    cache._isAdsEnabledSet = true;
    return cache._isAdsEnabled;
}

void AdsUtils::SetAdsEnabled(bool enabled) {
    // The cached value changes together with the store, so a switch that has already been read
    // answers with the new value at once.
    State()._isAdsEnabled = enabled;
    Engine::PlayerPrefs::SetInt(adsEnabledPlayerPrefString, enabled ? 1 : 0);
}

std::string AdsUtils::FormatSessionTime(Engine::Clock::TimePoint utc) {
    // Drops the fraction of a second: 2024-03-05 07:08:09.9 becomes "20240305070809".
    const auto seconds = floor<std::chrono::seconds>(utc);
    const auto day = floor<days>(seconds);
    const year_month_day date{day};
    const hh_mm_ss time{seconds - day};
    char text[32];
    std::snprintf(text, sizeof(text), "%04d%02u%02u%02d%02d%02d", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                  static_cast<int>(time.hours().count()), static_cast<int>(time.minutes().count()),
                  static_cast<int>(time.seconds().count()));
    return text;
}

std::optional<Engine::Clock::TimePoint> AdsUtils::ParseSessionTime(const std::string& text) {
    // The length and digit checks come first, so that std::stoi below gets only short runs of
    // digits and cannot throw.
    if (text.size() != 14) return std::nullopt;
    for (char c : text)
        if (c < '0' || c > '9') return std::nullopt;
    auto number = [&text](size_t at, size_t length) { return std::stoi(text.substr(at, length)); };
    const int yearValue = number(0, 4);
    const year_month_day date{year(yearValue), month(static_cast<unsigned>(number(4, 2))),
                              day(static_cast<unsigned>(number(6, 2)))};
    const int hour = number(8, 2), minute = number(10, 2), second = number(12, 2);
    // The digits alone do not make a date: "20240230000000" passes the checks above but is refused
    // here, since February has no 30th day. Year 0 and second 60 are refused too.
    if (yearValue < 1 || !date.ok() || hour > 23 || minute > 59 || second > 59) return std::nullopt;
    return sys_days{date} + hours(hour) + minutes(minute) + seconds(second);
}

void AdsUtils::OnSessionEnd() {
    Engine::PlayerPrefs::SetString(KEY_SESSION_END_TIME, FormatSessionTime(UtcNow()));
    Engine::PlayerPrefs::Save();
}

int32_t AdsUtils::SecondsSinceLastSessionEnd() {
    const Engine::Clock::TimePoint now = UtcNow();
    const std::string text = Engine::PlayerPrefs::GetString(KEY_SESSION_END_TIME, FormatSessionTime(now));
    // The exact form first, then the round-trip forms a general date reading takes.
    auto ended = ParseSessionTime(text);
    if (!ended) ended = TimeUtils::ParseRoundTrip(text);
    // Unreadable text counts as a session that ended right now, which gives 0 seconds.
    if (!ended) ended = now;
    const double seconds = std::nearbyint(duration<double>(now - *ended).count());
    // A stored time centuries away must not overflow the count.
    constexpr double lowest = std::numeric_limits<int32_t>::min(),
                     highest = std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(std::fmin(std::fmax(seconds, lowest), highest));
}

int64_t AdsUtils::CurrentTime() {
    constexpr sys_days epoch{year(2017) / January / 1};
    // Counts from the start of 2017, not from the Unix epoch: 2017-01-02 00:00:30 UTC gives 86430.
    return duration_cast<seconds>(UtcNow() - epoch).count();
}

void AdsUtils::FindAndProtectMaxSdkCallbacks() {
    if (Engine::GameObject* callbacks = Engine::GameObject::Find("MaxSdkCallbacks"))
        Engine::Object::DontDestroyOnLoad(callbacks);
}

} // namespace TessorinSDK::Ads
