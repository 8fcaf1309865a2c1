/*
 * Puts typed accessors over the preference store, so progress is read from the store on each call
 * rather than cached. The fixed progress properties and the generic setters flush at once, while
 * booster counts are only set and reach the disk with a later flush. The bonus level number is the
 * exception: it lives in a static variable and goes back to 0 on a static reset. Date queries go
 * through the engine clock, so they follow whatever clock is current.
 */
#include "flow/state/Statistics.h"

#include <algorithm>
#include <chrono>
#include <cstdint>

#include "Engine/Application.h"
#include "Engine/Clock.h"
#include "Engine/PlayerPrefs.h"
#include "flow/state/Constants.h"

using Engine::PlayerPrefs;

namespace Infrastructure {

namespace {
// The comma expression runs the registration during static start-up; the bool exists only to give
// it a place to run.
const bool g_resetRegistered = (Statistics::EnsureResetRegistered(), true);

int ReadInt(const char* key, int defaultValue) {
    return PlayerPrefs::GetInt(key, defaultValue);
}
void WriteInt(const char* key, int value) {
    PlayerPrefs::SetInt(key, value);
    PlayerPrefs::Save();
}
bool ReadFlag(const char* key, bool defaultValue) {
    // The default goes through the same 1 or 0 encoding as stored flags. A stored 2 reads as false
    // even when the default is true.
    return PlayerPrefs::GetInt(key, defaultValue ? 1 : 0) == 1;
}
void WriteFlag(const char* key, bool value) {
    WriteInt(key, value ? 1 : 0);
}

std::chrono::year_month_day LocalToday() {
    // Rounding down to whole days drops the time of day, so 23:59 still counts as the same date.
    return std::chrono::year_month_day{std::chrono::floor<std::chrono::days>(Engine::Clock::Current().Now())};
}
} // namespace

void Statistics::EnsureResetRegistered() {
    // The local static makes repeated calls register the reset only once. The lambda sits in a
    // member function because it writes a private field.
    static const bool registered = (Engine::RegisterStaticReset([] { _currentBonusLevelNumber = 0; }), true);
    (void)registered;
}

int Statistics::PlayerLevel() {
    // The level shown here starts at 1, while the level indexes below start at 0.
    return ReadInt("Level", 1);
}
void Statistics::SetPlayerLevel(int value) {
    WriteInt("Level", value);
}
int Statistics::CurrentLevelIndex() {
    return ReadInt("CurrentLevelNumber", 0);
}
void Statistics::SetCurrentLevelIndex(int value) {
    WriteInt("CurrentLevelNumber", value);
}
int Statistics::CurrentBonusLevelIndex() {
    return ReadInt("CurrentBonusLevelNumber", 0);
}
void Statistics::SetCurrentBonusLevelIndex(int value) {
    WriteInt("CurrentBonusLevelNumber", value);
}
bool Statistics::AllLevelsCompleted() {
    return ReadFlag("AllLevelsCompleted", false);
}
void Statistics::SetAllLevelsCompleted(bool value) {
    WriteFlag("AllLevelsCompleted", value);
}
bool Statistics::AllBonusLevelsCompleted() {
    return ReadFlag("AllLevelsCompleted", false);
}
void Statistics::SetAllBonusLevelsCompleted(bool value) {
    WriteFlag("AllLevelsCompleted", value);
}
bool Statistics::TutorialCompleted() {
    return ReadFlag("TutorialCompleted", false);
}
void Statistics::SetTutorialCompleted(bool value) {
    WriteFlag("TutorialCompleted", value);
}
bool Statistics::BoosterTutorialCompleted() {
    return ReadFlag("BoosterTutorialCompleted", false);
}
void Statistics::SetBoosterTutorialCompleted(bool value) {
    WriteFlag("BoosterTutorialCompleted", value);
}
bool Statistics::IsFirstStart() {
    // True until something stores false, so a store without this key counts as a first start.
    return ReadFlag("IsFirstStart", true);
}
void Statistics::SetIsFirstStart(bool value) {
    WriteFlag("IsFirstStart", value);
}
int Statistics::CurrentGroupCapacity() {
    return ReadInt("CurrentGroupCapacity", 1);
}
void Statistics::SetCurrentGroupCapacity(int value) {
    WriteInt("CurrentGroupCapacity", value);
}

std::string Statistics::BoosterCountKey(RewardType type) {
    // The count for Hammer is stored under "Hammer_CountKey".
    return ToString(type) + Constants::SavePostfix::COUNT_KEY;
}

int Statistics::GetBoosterCount(RewardType type) {
    return PlayerPrefs::GetInt(BoosterCountKey(type), 0);
}

void Statistics::SetBoosterCount(RewardType type, int count) {
    // Negative counts become 0. There is no Save here, so a caller that needs the count on disk
    // must flush the store itself.
    PlayerPrefs::SetInt(BoosterCountKey(type), std::max(count, 0));
}

void Statistics::AddBoosterCount(RewardType type, int additionalValue) {
    // Summed wide, so a huge grant cannot wrap a count negative (and then to 0).
    const int64_t sum = static_cast<int64_t>(GetBoosterCount(type)) + additionalValue;
    // A negative addition spends boosters: 3 plus -5 gives -2, stored as 0. At the top, 2147483647
    // plus 1 stays at 2147483647.
    SetBoosterCount(type, static_cast<int>(std::clamp<int64_t>(sum, 0, INT32_MAX)));
}

int Statistics::CurrentBonusLevelNumber() {
    return _currentBonusLevelNumber;
}
void Statistics::SetCurrentBonusLevelNumber(int value) {
    _currentBonusLevelNumber = value;
}

int Statistics::CurrentDate() {
    // The chrono day converts only to unsigned, hence the two casts.
    return static_cast<int>(static_cast<unsigned>(LocalToday().day()));
}

int Statistics::DayInMonth() {
    const auto today = LocalToday();
    // The calendar type works out the month's last day, leap years included: February 2024 gives
    // 29, February 2023 gives 28.
    const std::chrono::year_month_day_last last{today.year(), std::chrono::month_day_last{today.month()}};
    return static_cast<int>(static_cast<unsigned>(last.day()));
}

float Statistics::GetFloat(const std::string& key, float defaultValue) {
    return PlayerPrefs::GetFloat(key, defaultValue);
}
int Statistics::GetInt(const std::string& key, int defaultValue) {
    return PlayerPrefs::GetInt(key, defaultValue);
}
bool Statistics::GetBool(const std::string& key, bool defaultValue) {
    // Same rule as the fixed flags: only a stored 1 is true.
    return PlayerPrefs::GetInt(key, defaultValue ? 1 : 0) == 1;
}
void Statistics::SetBool(const std::string& key, bool value) {
    PlayerPrefs::SetInt(key, value ? 1 : 0);
    PlayerPrefs::Save();
}
void Statistics::SetInt(const std::string& key, int value) {
    PlayerPrefs::SetInt(key, value);
    PlayerPrefs::Save();
}
void Statistics::SetFloat(const std::string& key, float value) {
    PlayerPrefs::SetFloat(key, value);
    PlayerPrefs::Save();
}
void Statistics::SetString(const std::string& key, const std::string& value) {
    PlayerPrefs::SetString(key, value);
    PlayerPrefs::Save();
}

} // namespace Infrastructure
