#pragma once

#include <string>

namespace FelsorSDK::Utils::Prefs {

// One preference value read once when made, then served from memory; a change is
// written straight through to the store, which is saved at once.
template <class T> class PlayerPrefsCachedVariableBase {
public:
    virtual ~PlayerPrefsCachedVariableBase() = default;

    const T& Value() const { return cachedValue; }

    // Equal values write nothing. Texts compare ordinally.
    void Set(const T& value) {
        if (cachedValue == value) return;
        cachedValue = value;
        SaveToCache(key, value);
    }

protected:
    explicit PlayerPrefsCachedVariableBase(std::string key) : key(std::move(key)) {}

    virtual T LoadFromCache(const std::string& key, const T& defaultValue) = 0;
    virtual void SaveToCache(const std::string& key, const T& value) = 0;

    std::string key;
    T cachedValue{};
};

// Each kind loads in its own constructor: a base constructor cannot reach the kind's load.
class PlayerPrefsCachedVariableBool : public PlayerPrefsCachedVariableBase<bool> {
public:
    PlayerPrefsCachedVariableBool(std::string key, bool defaultValue);

protected:
    bool LoadFromCache(const std::string& key, const bool& defaultValue) override;
    void SaveToCache(const std::string& key, const bool& value) override;
};

class PlayerPrefsCachedVariableInt : public PlayerPrefsCachedVariableBase<int> {
public:
    PlayerPrefsCachedVariableInt(std::string key, int defaultValue);

    // Always written, even without a change test.
    int Inc();
    int Dec();

protected:
    int LoadFromCache(const std::string& key, const int& defaultValue) override;
    void SaveToCache(const std::string& key, const int& value) override;
};

class PlayerPrefsCachedVariableFloat : public PlayerPrefsCachedVariableBase<float> {
public:
    PlayerPrefsCachedVariableFloat(std::string key, float defaultValue);

protected:
    float LoadFromCache(const std::string& key, const float& defaultValue) override;
    void SaveToCache(const std::string& key, const float& value) override;
};

class PlayerPrefsCachedVariableString : public PlayerPrefsCachedVariableBase<std::string> {
public:
    PlayerPrefsCachedVariableString(std::string key, std::string defaultValue);

protected:
    std::string LoadFromCache(const std::string& key, const std::string& defaultValue) override;
    void SaveToCache(const std::string& key, const std::string& value) override;
};

} // namespace FelsorSDK::Utils::Prefs

// The platform's copy of the same family.
namespace Tessorin::Utils::Prefs {
using FelsorSDK::Utils::Prefs::PlayerPrefsCachedVariableBase;
using FelsorSDK::Utils::Prefs::PlayerPrefsCachedVariableBool;
using FelsorSDK::Utils::Prefs::PlayerPrefsCachedVariableFloat;
using FelsorSDK::Utils::Prefs::PlayerPrefsCachedVariableInt;
using FelsorSDK::Utils::Prefs::PlayerPrefsCachedVariableString;
} // namespace Tessorin::Utils::Prefs
