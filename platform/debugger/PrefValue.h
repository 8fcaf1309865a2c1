/*
 * Wraps one preference entry in a typed, cached value. Reads go through Value(), which calls
 * Load() the first time; writes go through SetValue(), which fills the cache and then calls
 * Save(). Both sides share _isCached, and the type parameter selects the store call at compile
 * time, so the branches of Load() and Save() must stay paired: a type written as an integer has to
 * be read as one.
 */
#pragma once

#include <cstdint>
#include <string>
#include <type_traits>
#include <utility>

#include "Engine/Debug.h"
#include "Engine/PlayerPrefs.h"
#include "Engine/TypeName.h"

namespace TessorinSDK::Debugger {

// One stored setting of the debug screens: read from the preference store once, then
// served from its cache; a write of the cached value again stores nothing. Kinds: bool
// (stored as 1 or 0), 32-bit integer, float, text, enumeration (its integer value).
template <class T> class PrefValue {
public:
    PrefValue(std::string key, T defaultValue)
        : _key(std::move(key)), _defaultValue(defaultValue), _cachedValue(std::move(defaultValue)) {}

    T Value() {
        if (!_isCached) {
            _cachedValue = Load();
            _isCached = true;
        }
        return _cachedValue;
    }
    void SetValue(const T& value) {
        // The comparison counts only once the cache is filled; a write before the first read is
        // stored even if it equals the stored value. After a read of an absent key the cache holds
        // the default, so setting that default leaves the key absent.
        if (_isCached && _cachedValue == value) return;
        _cachedValue = value;
        _isCached = true;
        Save(value);
    }
    // Not const, since even a plain read through this conversion may run the first load.
    operator T() { return Value(); }

private:
    T Load() const {
        // The default is returned without being stored.
        if (!Engine::PlayerPrefs::HasKey(_key)) return _defaultValue;
        if constexpr (std::is_same_v<T, bool>) {
            // Only 1 reads as true; a stored 2 gives false.
            return Engine::PlayerPrefs::GetInt(_key) == 1;
        } else if constexpr (std::is_same_v<T, int32_t>) {
            return Engine::PlayerPrefs::GetInt(_key);
        } else if constexpr (std::is_same_v<T, float>) {
            return Engine::PlayerPrefs::GetFloat(_key);
        } else if constexpr (std::is_same_v<T, std::string>) {
            return Engine::PlayerPrefs::GetString(_key);
        } else if constexpr (std::is_enum_v<T>) {
            // The integer is cast unchecked, so renumbering the enumerators changes what stored
            // settings mean.
            return static_cast<T>(Engine::PlayerPrefs::GetInt(_key));
        } else {
            WarnUnsupported();
            return _defaultValue;
        }
    }
    void Save(const T& value) const {
        if constexpr (std::is_same_v<T, bool>) {
            Engine::PlayerPrefs::SetInt(_key, value ? 1 : 0);
        } else if constexpr (std::is_same_v<T, int32_t>) {
            Engine::PlayerPrefs::SetInt(_key, value);
        } else if constexpr (std::is_same_v<T, float>) {
            Engine::PlayerPrefs::SetFloat(_key, value);
        } else if constexpr (std::is_same_v<T, std::string>) {
            Engine::PlayerPrefs::SetString(_key, value);
        } else if constexpr (std::is_enum_v<T>) {
            Engine::PlayerPrefs::SetInt(_key, static_cast<int>(value));
        } else {
            WarnUnsupported();
        }
        Engine::PlayerPrefs::Save();
    }
    static void WarnUnsupported() {
        Engine::Debug::LogWarning("PrefValue: Unsupported type " + Engine::SimpleTypeNameOf<T>());
    }

    std::string _key;
    T _defaultValue;
    T _cachedValue;
    // A separate flag is needed because _cachedValue starts as the default, which is also a legal
    // stored value.
    bool _isCached = false;
};

} // namespace TessorinSDK::Debugger
