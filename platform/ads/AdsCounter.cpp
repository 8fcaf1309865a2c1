/*
 * Counts one kind of ad event over several spans and restarts two of them when their time is up.
 * Add raises the session value in memory and writes the stored ones through to the preference
 * store. The resets run in the constructor and again on resume, not when a value is read, so a new
 * day shows only after one of those two moments.
 */
#include "ads/AdsCounter.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "Engine/Debug.h"
#include "Engine/PlayerPrefs.h"
#include "ads/AdsUtils.h"

namespace TessorinSDK::Ads {

namespace {

using namespace std::chrono;

// Brings the setting into 0 to 23: -1 becomes 0, so a new day restarts at midnight, and 24 wraps
// to 0.
int ResetHour(int hourReset) {
    return std::max(0, hourReset) % 24;
}

} // namespace

AdsCounter::CounterSaveable::CounterSaveable(std::string key) : _key(std::move(key)) {
    Load();
}

int32_t AdsCounter::CounterSaveable::Value() {
    Load();
    return _counter;
}

void AdsCounter::CounterSaveable::SetValue(int32_t value) {
    _counter = value;
    _isCached = true;
    Engine::PlayerPrefs::SetInt(_key, _counter);
}

void AdsCounter::CounterSaveable::Load() {
    if (_isCached) return;
    _counter = Engine::PlayerPrefs::GetInt(_key, 0);
    _isCached = true;
}

void AdsCounter::CounterSaveable::Add(int32_t toAdd) {
    SetValue(Value() + toAdd);
}

// The stored keys are built from the member key, since counterKey has been moved from; key must
// therefore stay declared ahead of the members that read it.
AdsCounter::AdsCounter(std::string counterKey)
    : key(std::move(counterKey)), keyDaylyCounterLastResetDay(key + "d_id"), valueTotal(key),
      valueDaily(key + "_d"), valueShortTime(key + "_st") {
    CheckAndResetByDaily();
    CheckAndResetBySessionTime();
    isSubscribed = true;
}

void AdsCounter::Add() {
    ++_valueSession;
    valueTotal.Add(1);
    valueDaily.Add(1);
    valueShortTime.Add(1);
    _lastEventTimeInSessionUTC = Engine::Clock::Current().UtcNow();
}

// Before the first Add the time point is the clock's epoch, so the result is huge rather than
// zero.
float AdsCounter::SecondsSinceLastEvent() const {
    return duration<float>(Engine::Clock::Current().UtcNow() - _lastEventTimeInSessionUTC).count();
}

void AdsCounter::OnPause(bool pause) {
    if (!pause && isSubscribed) CheckReset();
}

void AdsCounter::CheckReset() {
    _resetTimeHourOfDay = -1;
    _resetOnMinutesBetweenSessions = 3;
    CheckAndResetByDaily();
    CheckAndResetBySessionTime();
}

void AdsCounter::Log(const std::string& message) {
    Engine::Debug::Log("AdCounter: " + message);
}

// Tests the days for inequality, so going from day 365 to day 1 counts as a new day. With
// hourReset 5, that day resets from 5 o'clock on, not at 4.
bool AdsCounter::CheckResetCounters(int daySet, int dayNow, int hourReset, int hourNow) {
    return daySet != dayNow && hourNow >= ResetHour(hourReset);
}

int AdsCounter::LocalDayOfYear() {
    const auto today = floor<days>(Engine::Clock::Current().Now());
    const year_month_day date{today};
    return static_cast<int>((sys_days{today} - sys_days{date.year() / January / 1}).count()) + 1;
}

int AdsCounter::LocalHour() {
    const auto now = floor<seconds>(Engine::Clock::Current().Now());
    return static_cast<int>(duration_cast<hours>(now - floor<days>(now)).count());
}

void AdsCounter::CheckAndResetByDaily() {
    const int today = LocalDayOfYear();
    // Without a recorded day the daily value could never restart: the first check records today.
    if (!Engine::PlayerPrefs::HasKey(keyDaylyCounterLastResetDay))
        Engine::PlayerPrefs::SetInt(keyDaylyCounterLastResetDay, today);
    const int daySet = Engine::PlayerPrefs::GetInt(keyDaylyCounterLastResetDay, today);
    if (!CheckResetCounters(daySet, today, _resetTimeHourOfDay, LocalHour())) return;
    Log("Reset daily ads counters!");
    valueDaily.SetValue(0);
    Engine::PlayerPrefs::SetInt(keyDaylyCounterLastResetDay, today);
    Engine::PlayerPrefs::Save();
}

void AdsCounter::CheckAndResetBySessionTime() {
    const int32_t seconds = AdsUtils::SecondsSinceLastSessionEnd();
    // Rounds to whole minutes: 151 seconds give 2.52, hence 3 and a reset, while 150 give 2.5,
    // which the default rounding mode takes to the even 2.
    const auto minutes = static_cast<int32_t>(std::nearbyint(seconds / 60.0));
    const bool reset = minutes >= _resetOnMinutesBetweenSessions;
    Log("Check short time counter " + key +
        " reset: minForReset:" + std::to_string(_resetOnMinutesBetweenSessions) +
        " minNow:" + std::to_string(minutes) + " isReset:" + (reset ? "True" : "False"));
    if (!reset) return;
    Log("RESET short time counter");
    valueShortTime.SetValue(0);
}

} // namespace TessorinSDK::Ads
