#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <type_traits>

#include "kit/remoteconfig/RcOverrideState.h"

namespace FelsorSDK::RemoteConfigOverride {

// The preference entry that holds the overrides, as indented JSON.
class RcOverridesStorage {
public:
    static constexpr const char* PlayerPrefsKey = "rc_overrides_json";

    // The stored state with every value normalised; a new, switched-off state when nothing
    // is stored or the text cannot be read (which stays stored until the next save).
    static RcOverrideState Load();
    // Normalises every entry's value in place, writes the state and flushes the store.
    static void Save(RcOverrideState& state);
    static void Clear();
};

// The process's overrides: typed reads answer with an override while overriding is switched
// on and the key has one, otherwise with the hosted remote-configuration service's value.
// Main thread only.
class RcOverridesController {
public:
    // Loads and indexes once per process.
    static void Init();
    static void ReloadFromPrefs();
    // Loaded on first use (without an index: no override is found before Init).
    static RcOverrideState& CurrentState();

    static bool HasOverride(const std::string& key);
    // The entry's kind whether or not overriding is on; STRING without an entry.
    static RcValueType GetEntryType(const std::string& key);
    // The entry's value normalised to the kind the caller expects.
    static bool TryGetOverrideRaw(const std::string& key, RcValueType expectedType,
                                  std::optional<std::string>& raw);
    // A JSON entry with field records lays its active ones over the service's live value.
    static bool TryGetJsonWithOverrides(const std::string& key, std::optional<std::string>& json);

    // Only the text reads use their default; the others fall back to the service's own reading.
    static std::string GetString(const std::string& key, const std::string& defaultValue);
    static bool GetBool(const std::string& key, bool defaultValue);
    static int64_t GetLong(const std::string& key, int64_t defaultValue);
    static int32_t GetInt(const std::string& key, int32_t defaultValue);
    static double GetDouble(const std::string& key, double defaultValue);
    static std::string GetJson(const std::string& key, const std::string& defaultValue);
};

// One typed read over the getters, for bool, int32_t, float and text; false for other types.
class RcOverridesResolver {
public:
    template <class T> static bool TryGetValue(const std::string& key, T& value) {
        value = T{};
        constexpr bool supported = std::is_same_v<T, bool> || std::is_same_v<T, int32_t> ||
                                   std::is_same_v<T, float> || std::is_same_v<T, std::string>;
        if constexpr (!supported) {
            return false;
        } else {
            if (!RcOverridesController::CurrentState().enabled || !RcOverridesController::HasOverride(key))
                return false;
            if constexpr (std::is_same_v<T, bool>)
                value = RcOverridesController::GetBool(key, false);
            else if constexpr (std::is_same_v<T, int32_t>)
                value = RcOverridesController::GetInt(key, 0);
            else if constexpr (std::is_same_v<T, float>)
                value = static_cast<float>(RcOverridesController::GetDouble(key, 0));
            else if (RcOverridesController::GetEntryType(key) == RcValueType::JSON)
                value = RcOverridesController::GetJson(key, "{}");
            else
                value = RcOverridesController::GetString(key, "");
            return true;
        }
    }
};

} // namespace FelsorSDK::RemoteConfigOverride
