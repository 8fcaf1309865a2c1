/*
 * Keeps the detector's state in PlayerPrefs, with flags as 0 or 1 and times as text. Getters fall
 * back to a default when the key is missing: not blocked, zero or an empty text. Setters change
 * the value and then save, except that a block time may skip the save. Times are written in one
 * form, decimal ticks, but read in two.
 */
#include "meta/FraudDetectorPersistence.h"

#include <charconv>
#include <chrono>
#include <limits>

#include "Engine/PlayerPrefs.h"
#include "api/time/TimeHelpers.h"

namespace TessorinSDK {

namespace {

using P = Engine::PlayerPrefs;
// Ticks from 0001-01-01 to 1970-01-01.
constexpr int64_t kUnixEpochTicks = 621355968000000000LL;
using Ticks = std::chrono::duration<int64_t, std::ratio<1, 10000000>>;

void Store() {
    P::Save();
}

} // namespace

bool FraudDetectorPersistence::IsBlocked() {
    return P::GetInt(KEY_IS_BLOCKED, 0) == 1;
}

void FraudDetectorPersistence::SetIsBlocked(bool value) {
    P::SetInt(KEY_IS_BLOCKED, value ? 1 : 0);
    Store();
}

FraudDetectorPersistence::OptionalTime FraudDetectorPersistence::BlockedTime() {
    return ParseStoredTime(P::GetString(KEY_BLOCKED_TIME, ""));
}

void FraudDetectorPersistence::SetBlockedTime(Engine::Clock::TimePoint utc, bool save) {
    P::SetString(KEY_BLOCKED_TIME, ToTicksText(utc));
    // A time set without saving is written out by the next setter that saves, because Save covers
    // the whole store.
    if (save) Store();
}

float FraudDetectorPersistence::AccumulatedNoMotionTime() {
    return P::GetFloat(KEY_NO_MOTION_TIME, 0.0f);
}

void FraudDetectorPersistence::SetAccumulatedNoMotionTime(float seconds) {
    // Written every second while watching: the key is made once, so the write allocates nothing.
    static const std::string key = KEY_NO_MOTION_TIME;
    P::SetFloat(key, seconds);
    Store();
}

int FraudDetectorPersistence::BlocksCount() {
    return P::GetInt(KEY_BLOCKS_COUNT, 0);
}

void FraudDetectorPersistence::SetBlocksCount(int count) {
    P::SetInt(KEY_BLOCKS_COUNT, count);
    Store();
}

std::string FraudDetectorPersistence::FraudCaseId() {
    return P::GetString(KEY_FRAUD_CASE_ID, "");
}

void FraudDetectorPersistence::SetFraudCaseId(const std::string& id) {
    P::SetString(KEY_FRAUD_CASE_ID, id);
    Store();
}

bool FraudDetectorPersistence::IsPopupPending() {
    return P::GetInt(KEY_POPUP_PENDING, 0) == 1;
}

void FraudDetectorPersistence::SetIsPopupPending(bool value) {
    P::SetInt(KEY_POPUP_PENDING, value ? 1 : 0);
    Store();
}

std::string FraudDetectorPersistence::ToTicksText(Engine::Clock::TimePoint utc) {
    // Anything finer than 100 nanoseconds is cut off. One second after 1970 is 10000000 ticks,
    // which gives the text 621355968010000000.
    const auto sinceEpoch = std::chrono::duration_cast<Ticks>(utc.time_since_epoch()).count();
    return std::to_string(sinceEpoch + kUnixEpochTicks);
}

FraudDetectorPersistence::OptionalTime FraudDetectorPersistence::ParseStoredTime(const std::string& text) {
    if (text.empty()) return std::nullopt;
    if (auto parsed = TimeUtils::ParseRoundTrip(text)) return parsed;
    int64_t ticks = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), ticks);
    // The end check refuses trailing characters, so "123abc" is not read as 123. A number too
    // large for 64 bits sets the error, and zero or less counts as no time.
    if (error != std::errc() || end != text.data() + text.size() || ticks <= 0) return std::nullopt;
    // The clock's time points span about 292 years around 1970: a tick count outside that range
    // is clamped to its edge (the past is no block time worth keeping, the far future stays far).
    using TimePoint = Engine::Clock::TimePoint;
    // Compared in floating point first, since converting a far tick count to the clock's finer
    // unit could overflow. The factor 0.99 keeps rounding away from the clock's edge: with a span
    // of 292 years the limit lies about 289 years from 1970.
    const double seconds = (static_cast<double>(ticks) - static_cast<double>(kUnixEpochTicks)) / 1e7;
    const double limit = std::chrono::duration<double>(TimePoint::max().time_since_epoch()).count() * 0.99;
    if (seconds <= -limit) return std::nullopt;
    if (seconds >= limit)
        return TimePoint(
            std::chrono::duration_cast<TimePoint::duration>(std::chrono::duration<double>(limit)));
    // Inside the limit the conversion uses integers, so a stored time comes back to the exact
    // tick.
    const auto sinceEpoch = Ticks(ticks - kUnixEpochTicks);
    return TimePoint(std::chrono::duration_cast<TimePoint::duration>(sinceEpoch));
}

} // namespace TessorinSDK
