/*
 * Binds each value kind to its PlayerPrefs calls. A constructor fills cachedValue from the store,
 * and later writes from Set, Inc or Dec go through SaveToCache, which despite its name writes to
 * the store and saves it. A change made to the same key elsewhere is not seen by an object that
 * already exists.
 */
#include "kit/prefs/PlayerPrefsCachedVariable.h"

#include <cstdint>

#include "Engine/PlayerPrefs.h"

namespace FelsorSDK::Utils::Prefs {

using Engine::PlayerPrefs;

PlayerPrefsCachedVariableBool::PlayerPrefsCachedVariableBool(std::string key, bool defaultValue)
    : PlayerPrefsCachedVariableBase(std::move(key)) {
    // Reads the member through this->key, as the parameter of the same name has already been moved
    // from.
    cachedValue = LoadFromCache(this->key, defaultValue);
}

bool PlayerPrefsCachedVariableBool::LoadFromCache(const std::string& key, const bool& defaultValue) {
    // A bool is kept as an integer and any positive number reads as true: 2 gives true, 0 and -1
    // give false.
    return PlayerPrefs::GetInt(key, defaultValue ? 1 : 0) > 0;
}

void PlayerPrefsCachedVariableBool::SaveToCache(const std::string& key, const bool& value) {
    PlayerPrefs::SetInt(key, value ? 1 : 0);
    PlayerPrefs::Save();
}

PlayerPrefsCachedVariableInt::PlayerPrefsCachedVariableInt(std::string key, int defaultValue)
    : PlayerPrefsCachedVariableBase(std::move(key)) {
    cachedValue = LoadFromCache(this->key, defaultValue);
}

// A stored counter may hold any integer: the step wraps at the ends, as 32-bit arithmetic does.
int PlayerPrefsCachedVariableInt::Inc() {
    // Unsigned arithmetic avoids signed overflow, which is undefined: 2147483647 steps to
    // -2147483648.
    cachedValue = static_cast<int>(static_cast<uint32_t>(cachedValue) + 1u);
    SaveToCache(key, cachedValue);
    return cachedValue;
}

int PlayerPrefsCachedVariableInt::Dec() {
    // The mirror case: -2147483648 steps down to 2147483647.
    cachedValue = static_cast<int>(static_cast<uint32_t>(cachedValue) - 1u);
    SaveToCache(key, cachedValue);
    return cachedValue;
}

int PlayerPrefsCachedVariableInt::LoadFromCache(const std::string& key, const int& defaultValue) {
    return PlayerPrefs::GetInt(key, defaultValue);
}

void PlayerPrefsCachedVariableInt::SaveToCache(const std::string& key, const int& value) {
    PlayerPrefs::SetInt(key, value);
    PlayerPrefs::Save();
}

PlayerPrefsCachedVariableFloat::PlayerPrefsCachedVariableFloat(std::string key, float defaultValue)
    : PlayerPrefsCachedVariableBase(std::move(key)) {
    cachedValue = LoadFromCache(this->key, defaultValue);
}

float PlayerPrefsCachedVariableFloat::LoadFromCache(const std::string& key, const float& defaultValue) {
    return PlayerPrefs::GetFloat(key, defaultValue);
}

// Set compares with ==, so a NaN is written on every Set, since it never equals itself, while -0
// set over 0 writes nothing.
void PlayerPrefsCachedVariableFloat::SaveToCache(const std::string& key, const float& value) {
    PlayerPrefs::SetFloat(key, value);
    PlayerPrefs::Save();
}

PlayerPrefsCachedVariableString::PlayerPrefsCachedVariableString(std::string key, std::string defaultValue)
    : PlayerPrefsCachedVariableBase(std::move(key)) {
    cachedValue = LoadFromCache(this->key, defaultValue);
}

std::string PlayerPrefsCachedVariableString::LoadFromCache(const std::string& key,
                                                           const std::string& defaultValue) {
    return PlayerPrefs::GetString(key, defaultValue);
}

void PlayerPrefsCachedVariableString::SaveToCache(const std::string& key, const std::string& value) {
    PlayerPrefs::SetString(key, value);
    PlayerPrefs::Save();
}

} // namespace FelsorSDK::Utils::Prefs
