#pragma once

#include <map>
#include <mutex>
#include <string>

#include <boost/multiprecision/cpp_int.hpp>

#include "Engine/Clock.h"

// The preference store for code that may run off the main thread: every write is handed to
// the kit's main-thread queue and done later on the main thread, in request order; reads go to
// the store at once, so a read right after a write sees the old value until the queue has run.
// Keys are stored as prefix + "_" + key.
class PlayerPrefsManager {
public:
    using BigInteger = boost::multiprecision::cpp_int;
    using DateTime = Engine::Clock::TimePoint;

    PlayerPrefsManager() = delete;

    static std::string prefix();
    static std::string StoredKey(const std::string& key);

    static void SetInt(const std::string& key, int value);
    static void SetString(const std::string& key, const std::string& value);
    static void SetFloat(const std::string& key, float value);
    static void SetDouble(const std::string& key, double value);
    // Written in plain digits (the whole part and any fraction), never in exponent form, so
    // every finite value reads back whole.
    static void SetBigInteger(const std::string& key, double value);
    static void SetBool(const std::string& key, bool value);
    // Its tick count (100 ns since 0001-01-01) under key + "_dt".
    static void SetDateTime(const std::string& key, DateTime dt);
    static void DeleteKey(const std::string& key);
    static void Save();

    static int GetInt(const std::string& key, int defaultValue = 0);
    static std::string GetString(const std::string& key, const std::string& defaultValue = "");
    static float GetFloat(const std::string& key, float defaultValue = 0.0f);
    static double GetDouble(const std::string& key, double defaultValue = 0.0);
    // The whole-number part of the stored text ("12,9" and "12.9" give 12); the default when
    // absent or not a number.
    static BigInteger GetBigInteger(const std::string& key);
    static BigInteger GetBigInteger(const std::string& key, const BigInteger& defaultValue);
    // True only for a stored 1.
    static bool GetBool(const std::string& key, bool defaultValue = false);
    static DateTime GetDateTime(const std::string& key);
    static DateTime GetDateTime(const std::string& key, DateTime dtDefault);
    static bool HasKey(const std::string& key);
    // Deletes nothing.
    static void DeleteAll();

    // The texts the typed forms are stored as.
    static std::string DoubleText(double value);
    static std::string PlainNumberText(double value);
    static int64_t Ticks(DateTime dt);
};

// The same keys, with the boolean flags cached in memory: a flag reads back what was last
// written at once, before the queued write has run.
class PlayerPrefsManagerCached {
public:
    PlayerPrefsManagerCached() = delete;

    static void SetInt(const std::string& key, int value);
    static int GetInt(const std::string& key, int defaultValue = 0);
    static void SetBool(const std::string& key, bool value);
    static bool GetBool(const std::string& key, bool defaultValue = false);
    static bool HasKey(const std::string& key);
    static void Save();
    // Queues the deletion; the cached flag is forgotten when it runs, so later reads see the store.
    static void DeleteKey(const std::string& key);
    static void DeleteAll();

private:
    struct Cache {
        std::mutex lock;
        std::map<std::string, bool> _cacheBools;
    };
    static Cache& TheCache();
};
