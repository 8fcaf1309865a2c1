/*
 * Stores typed values under prefixed keys, with writes and reads on separate paths. A setter
 * builds the stored key and form at once, captures them by copy and queues the store call; a
 * getter reads the store directly. Doubles, big numbers and dates are kept as text, so the text
 * writers and the parsers must stay matched. The cached class shares the keys and the queue, and
 * adds a mutex-guarded map of flags that reads and writes fill and that deletions and static
 * resets empty.
 */
#include "kit/prefs/PlayerPrefsManager.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>
#include <string_view>

#include "Engine/Application.h"
#include "Engine/Debug.h"
#include "Engine/PlayerPrefs.h"
#include "kit/core/MainThreadQueue.h"

namespace {

// 0001-01-01 to 1970-01-01 in ticks of 100 ns.
constexpr int64_t kUnixEpochTicks = 621355968000000000LL;

// Gives an empty view for blank text. The result points into the caller's text, so that text must
// outlive it.
std::string_view Trim(std::string_view text) {
    const char* blanks = " \t\n\v\f\r";
    const auto first = text.find_first_not_of(blanks);
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(blanks);
    return text.substr(first, last - first + 1);
}

// Reads text independently of the locale. from_chars does not take a leading plus, so it is
// removed first; it does take "Infinity" and "NaN", so the special texts of DoubleText read back
// too.
std::optional<double> ParseDouble(std::string_view text) {
    text = Trim(text);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return std::nullopt;
    double value = 0.0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be used up: "12abc" gives nothing, and so does a number out of range for
    // a double.
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// Builds the number digit by digit, with no upper limit on its size: "-120" goes 1, 12, 120 and
// gets its sign at the end.
std::optional<PlayerPrefsManager::BigInteger> ParseBigInteger(std::string_view text) {
    text = Trim(text);
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    // A sign without digits is not a number; without this test "-" would read as 0.
    if (text.empty()) return std::nullopt;
    PlayerPrefsManager::BigInteger value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return negative ? PlayerPrefsManager::BigInteger(-value) : value;
}

// Signed decimal digits only; text that overflows 64 bits gives nothing instead of a cut-off
// value.
std::optional<int64_t> ParseInt64(std::string_view text) {
    text = Trim(text);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    int64_t value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// The action runs after the caller has returned, so it must own what it captures and hold no
// references to the caller's arguments.
void Queue(std::function<void()> write) {
    FelsorSDK::MainThreadQueue::Enqueue(std::move(write));
}

} // namespace

std::string PlayerPrefsManager::prefix() {
    // Set at start and never changed: the class sits in no namespace, so the prefix stays "_".
    return "_";
}

// With the prefix "_", the key "score" is stored as "__score". Changing either part would make
// values already stored unreachable.
std::string PlayerPrefsManager::StoredKey(const std::string& key) {
    return prefix() + "_" + key;
}

std::string PlayerPrefsManager::DoubleText(double value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    // The shortest text that reads back as the same value, in the general form: exponent form
    // from 1E+15 up and from 1E-05 down.
    char buffer[64];
    // The scientific form is made first to learn the exponent: 123.5 gives "1.235e+02", so the
    // exponent is 2 and the fixed form "123.5" is returned.
    auto result = std::to_chars(buffer, buffer + sizeof(buffer), value, std::chars_format::scientific);
    std::string scientific(buffer, result.ptr);
    const auto e = scientific.find('e');
    const int exponent = std::atoi(scientific.c_str() + e + 1);
    if (value != 0.0 && (exponent >= 15 || exponent < -4)) {
        std::string digits = scientific.substr(0, e);
        std::string power = std::to_string(std::abs(exponent));
        // The exponent has at least two digits: 0.00001 becomes "1E-05".
        if (power.size() < 2) power.insert(0, "0");
        return digits + "E" + (exponent < 0 ? "-" : "+") + power;
    }
    // Only zero and exponents from -4 to 14 get here, so the fixed form stays short enough for the
    // buffer.
    result = std::to_chars(buffer, buffer + sizeof(buffer), value, std::chars_format::fixed);
    std::string fixed(buffer, result.ptr);
    return fixed == "-0" ? "0" : fixed;
}

std::string PlayerPrefsManager::PlainNumberText(double value) {
    // Infinity and NaN have no plain digits; their texts are not numbers to GetBigInteger, which
    // then returns its default.
    if (!std::isfinite(value)) return DoubleText(value);
    // Shortest fixed form: 1e20 is all its digits, 1234.75 keeps its fraction.
    char buffer[400];
    auto result = std::to_chars(buffer, buffer + sizeof(buffer), value, std::chars_format::fixed);
    std::string text(buffer, result.ptr);
    return text == "-0" ? "0" : text;
}

// Counts from the time point's epoch, taken as 1970-01-01, and shifts to year 1. One second after
// it is 10000000 ticks, giving 621355968010000000. Anything finer than 100 ns is dropped.
int64_t PlayerPrefsManager::Ticks(DateTime dt) {
    using namespace std::chrono;
    return duration_cast<nanoseconds>(dt.time_since_epoch()).count() / 100 + kUnixEpochTicks;
}

void PlayerPrefsManager::SetInt(const std::string& key, int value) {
    Queue([k = StoredKey(key), value] { Engine::PlayerPrefs::SetInt(k, value); });
}

void PlayerPrefsManager::SetString(const std::string& key, const std::string& value) {
    Queue([k = StoredKey(key), value] { Engine::PlayerPrefs::SetString(k, value); });
}

void PlayerPrefsManager::SetFloat(const std::string& key, float value) {
    Queue([k = StoredKey(key), value] { Engine::PlayerPrefs::SetFloat(k, value); });
}

void PlayerPrefsManager::SetDouble(const std::string& key, double value) {
    Queue([k = StoredKey(key), text = DoubleText(value)] { Engine::PlayerPrefs::SetString(k, text); });
}

void PlayerPrefsManager::SetBigInteger(const std::string& key, double value) {
    Queue([k = StoredKey(key), text = PlainNumberText(value)] { Engine::PlayerPrefs::SetString(k, text); });
}

void PlayerPrefsManager::SetBool(const std::string& key, bool value) {
    Queue([k = StoredKey(key), value] { Engine::PlayerPrefs::SetInt(k, value ? 1 : 0); });
}

// The suffix keeps a date apart from a plain value of the same key. HasKey and DeleteKey do not
// add it, so for a date they need the key with "_dt" already on it.
void PlayerPrefsManager::SetDateTime(const std::string& key, DateTime dt) {
    Queue([k = StoredKey(key + "_dt"), text = std::to_string(Ticks(dt))] {
        Engine::PlayerPrefs::SetString(k, text);
    });
}

void PlayerPrefsManager::DeleteKey(const std::string& key) {
    Queue([k = StoredKey(key)] { Engine::PlayerPrefs::DeleteKey(k); });
}

// Queued like the writes, so that it comes after those requested before it; saving directly could
// miss them.
void PlayerPrefsManager::Save() {
    Queue([] { Engine::PlayerPrefs::Save(); });
}

int PlayerPrefsManager::GetInt(const std::string& key, int defaultValue) {
    return Engine::PlayerPrefs::GetInt(StoredKey(key), defaultValue);
}

std::string PlayerPrefsManager::GetString(const std::string& key, const std::string& defaultValue) {
    return Engine::PlayerPrefs::GetString(StoredKey(key), defaultValue);
}

float PlayerPrefsManager::GetFloat(const std::string& key, float defaultValue) {
    return Engine::PlayerPrefs::GetFloat(StoredKey(key), defaultValue);
}

double PlayerPrefsManager::GetDouble(const std::string& key, double defaultValue) {
    const std::string stored = StoredKey(key);
    const std::string text = Engine::PlayerPrefs::HasKey(stored) ? Engine::PlayerPrefs::GetString(stored)
                                                                 : DoubleText(defaultValue);
    // Text that does not parse gives the default, just as an absent key does.
    return ParseDouble(text).value_or(defaultValue);
}

PlayerPrefsManager::BigInteger PlayerPrefsManager::GetBigInteger(const std::string& key) {
    return GetBigInteger(key, 0);
}

PlayerPrefsManager::BigInteger PlayerPrefsManager::GetBigInteger(const std::string& key,
                                                                 const BigInteger& defaultValue) {
    const std::string stored = StoredKey(key);
    std::string text =
        Engine::PlayerPrefs::HasKey(stored) ? Engine::PlayerPrefs::GetString(stored) : defaultValue.str();
    // Either mark may be the decimal point: keep the whole-number part.
    const auto mark = text.find_first_of(",.");
    // The cut may leave no digits: ".5" becomes empty and gives the default, while "-0.5" becomes
    // "-0" and gives 0.
    if (mark != std::string::npos) text.resize(mark);
    return ParseBigInteger(text).value_or(defaultValue);
}

// Stricter than PlayerPrefsCachedVariableBool: a stored 2 is false here and true there.
bool PlayerPrefsManager::GetBool(const std::string& key, bool defaultValue) {
    return Engine::PlayerPrefs::GetInt(StoredKey(key), defaultValue ? 1 : 0) == 1;
}

// An absent or unreadable date reads as the current time, so repeated calls give different results
// until one is stored.
PlayerPrefsManager::DateTime PlayerPrefsManager::GetDateTime(const std::string& key) {
    return GetDateTime(key, Engine::Clock::Current().UtcNow());
}

PlayerPrefsManager::DateTime PlayerPrefsManager::GetDateTime(const std::string& key, DateTime dtDefault) {
    const std::string stored = StoredKey(key + "_dt");
    if (!Engine::PlayerPrefs::HasKey(stored)) return dtDefault;
    const auto ticks = ParseInt64(Engine::PlayerPrefs::GetString(stored));
    // Tick counts outside what the clock's time points hold (about 1678 to 2262) read as the default.
    constexpr int64_t kSpan = std::numeric_limits<int64_t>::max() / 100;
    // kSpan is the largest tick distance from 1970 that can be multiplied by 100 without
    // overflowing 64 bits, so this test must come before the conversion below.
    if (!ticks || *ticks - kUnixEpochTicks > kSpan || *ticks - kUnixEpochTicks < -kSpan) {
        Engine::Debug::LogWarning("[PlayerPrefsManager] Not a stored date: " + key);
        return dtDefault;
    }
    using namespace std::chrono;
    // Undoes Ticks: 621355968010000000 less the offset is 10000000 ticks, or 1000000000 ns, one
    // second after 1970 began.
    return DateTime(duration_cast<DateTime::duration>(nanoseconds((*ticks - kUnixEpochTicks) * 100)));
}

bool PlayerPrefsManager::HasKey(const std::string& key) {
    return Engine::PlayerPrefs::HasKey(StoredKey(key));
}

void PlayerPrefsManager::DeleteAll() {}

// Both statics are set up once, on first use, even with several threads calling. The comma
// expression exists to run the registration and yield a value for the second one; the registered
// action clears the flags under the same lock that readers take.
PlayerPrefsManagerCached::Cache& PlayerPrefsManagerCached::TheCache() {
    static Cache cache;
    static const bool registered = (Engine::RegisterStaticReset([] {
                                        std::lock_guard guard(cache.lock);
                                        cache._cacheBools.clear();
                                    }),
                                    true);
    (void)registered;
    return cache;
}

// Leaves the flag map alone: an integer written to a key whose flag is cached does not change what
// GetBool returns.
void PlayerPrefsManagerCached::SetInt(const std::string& key, int value) {
    PlayerPrefsManager::SetInt(key, value);
}

int PlayerPrefsManagerCached::GetInt(const std::string& key, int defaultValue) {
    return PlayerPrefsManager::GetInt(key, defaultValue);
}

// The store write is only queued, but the map takes the value now, so GetBool here sees it at once
// while PlayerPrefsManager::GetBool still reads the old one.
void PlayerPrefsManagerCached::SetBool(const std::string& key, bool value) {
    PlayerPrefsManager::SetBool(key, value);
    auto& cache = TheCache();
    std::lock_guard guard(cache.lock);
    cache._cacheBools[key] = value;
}

// A miss reads the store and keeps the result, even when that is just the default. If the first
// call for an absent key passes true, a later call passing false still gets true, until the flag
// is set, deleted or reset.
bool PlayerPrefsManagerCached::GetBool(const std::string& key, bool defaultValue) {
    auto& cache = TheCache();
    std::lock_guard guard(cache.lock);
    auto found = cache._cacheBools.find(key);
    if (found == cache._cacheBools.end())
        found = cache._cacheBools.emplace(key, PlayerPrefsManager::GetBool(key, defaultValue)).first;
    return found->second;
}

bool PlayerPrefsManagerCached::HasKey(const std::string& key) {
    return PlayerPrefsManager::HasKey(key);
}

void PlayerPrefsManagerCached::Save() {
    PlayerPrefsManager::Save();
}

void PlayerPrefsManagerCached::DeleteKey(const std::string& key) {
    // The flag goes with the stored key, when the deletion runs: forgotten earlier, a read in
    // between would cache the value that is about to go.
    Queue([key, k = PlayerPrefsManager::StoredKey(key)] {
        Engine::PlayerPrefs::DeleteKey(k);
        auto& cache = TheCache();
        // Taken inside the queued action, because the map may be in use on other threads when the
        // deletion runs.
        std::lock_guard guard(cache.lock);
        cache._cacheBools.erase(key);
    });
}

void PlayerPrefsManagerCached::DeleteAll() {}
