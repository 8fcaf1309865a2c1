/*
 * Stores dates in the preferences as fixed-width 20-character UTC text and reads them back, and
 * compares two moments by calendar day. Writing drops fractions of a second, so a date read back
 * can be slightly earlier than the one saved.
 */
#include "flow/state/GameUtils.h"

#include <cstdio>

#include "Engine/Debug.h"
#include "Engine/PlayerPrefs.h"

using namespace std::chrono;

namespace Infrastructure {

namespace {
// The caller must have checked the length, since nothing here guards the index. "2024" builds up
// as 2, 20, 202, 2024.
bool ReadDigits(const std::string& text, size_t at, size_t count, int& out) {
    out = 0;
    for (size_t i = at; i < at + count; ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
        out = out * 10 + (text[i] - '0');
    }
    return true;
}
} // namespace

std::string GameUtils::FormatUniversalSortable(DateTime value) {
    // In seconds: the first day of the nanosecond clock starts before what the clock can hold.
    const auto at = floor<seconds>(value);
    const auto day = floor<days>(at);
    const year_month_day ymd{day};
    // Flooring to the day keeps this from going negative before 1970: one second before the epoch
    // is 1969-12-31 23:59:59.
    const hh_mm_ss<seconds> time{at - day};
    char buffer[32];
    std::snprintf(buffer, sizeof(buffer), "%04d-%02u-%02u %02d:%02d:%02dZ", static_cast<int>(ymd.year()),
                  static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()),
                  static_cast<int>(time.hours().count()), static_cast<int>(time.minutes().count()),
                  static_cast<int>(time.seconds().count()));
    return buffer;
}

std::optional<GameUtils::DateTime> GameUtils::ParseUniversalSortable(const std::string& text) {
    // yyyy-MM-dd HH:mm:ssZ
    if (text.size() != 20 || text[4] != '-' || text[7] != '-' || text[10] != ' ' || text[13] != ':' ||
        text[16] != ':' || text[19] != 'Z')
        return std::nullopt;
    int y, mo, d, h, mi, s;
    if (!ReadDigits(text, 0, 4, y) || !ReadDigits(text, 5, 2, mo) || !ReadDigits(text, 8, 2, d) ||
        !ReadDigits(text, 11, 2, h) || !ReadDigits(text, 14, 2, mi) || !ReadDigits(text, 17, 2, s))
        return std::nullopt;
    const year_month_day ymd{year{y}, month{static_cast<unsigned>(mo)}, day{static_cast<unsigned>(d)}};
    // ok() knows month lengths and leap years, so 2023-02-29 is refused; so is a seconds field of
    // 60.
    if (y < 1 || !ymd.ok() || h > 23 || mi > 59 || s > 59) return std::nullopt;
    const sys_seconds at = sys_days{ymd} + hours{h} + minutes{mi} + seconds{s};
    // The clock counts nanoseconds, from 1677 to 2262 only: a stored date beyond would overflow it.
    if (at < ceil<seconds>(DateTime::min()) || at > floor<seconds>(DateTime::max())) return std::nullopt;
    return time_point_cast<DateTime::duration>(at);
}

void GameUtils::SetDateTime(const std::string& key, DateTime value) {
    Engine::PlayerPrefs::SetString(key, FormatUniversalSortable(value));
    // Flushes at once, unlike the savable values, which leave that to their owner.
    Engine::PlayerPrefs::Save();
}

GameUtils::DateTime GameUtils::GetDateTime(const std::string& key, DateTime defaultValue) {
    if (!Engine::PlayerPrefs::HasKey(key)) return defaultValue;
    const std::string text = Engine::PlayerPrefs::GetString(key, "");
    if (auto parsed = ParseUniversalSortable(text)) return *parsed;
    // A damaged stored date must not take the caller down.
    Engine::Debug::LogWarning("[GameUtils] Stored date under " + key + " is not readable: " + text);
    return defaultValue;
}

bool GameUtils::AreDatesEqual(DateTime a, DateTime b) {
    // Compares UTC days, not elapsed time: 23:59:59 and 00:00:01 two seconds later are different
    // dates.
    return floor<days>(a) == floor<days>(b);
}

} // namespace Infrastructure
