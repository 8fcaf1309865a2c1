#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace TessorinSDK::Debugger {

// An override as it was set or parsed; converted to the reader's type on each read.
using OverrideValue = std::variant<std::string, bool, int32_t, int64_t, float, double>;

// The tester's local overrides of remote-configuration keys, kept in memory and in the
// preference store: "RemoteConfig_OverrideKeys" lists the keys ({"keys":[...]}) and
// "RemoteConfig_Override_<key>" holds each one ({"type":"String","value":"..."}).
// Main thread only.
class RemoteConfigOverrideManager {
public:
    static constexpr const char* OVERRIDE_PREFIX = "RemoteConfig_Override_";
    static constexpr const char* OVERRIDE_KEYS_KEY = "RemoteConfig_OverrideKeys";

    // Loads the stored overrides the first time; later calls do nothing.
    static void Initialize();
    static bool IsInitialized();

    // For T: std::string, bool, int32_t, int64_t, float, double. False (and T{}) when the
    // key has no override, or when it cannot be converted to T (logged).
    template <class T> static bool TryGetOverride(const std::string& key, T& value);
    template <class T> static void SetLocalOverride(const std::string& key, const T& value);
    static void ClearLocalOverride(const std::string& key);
    static void ClearAllLocalOverrides();
    static bool HasLocalOverride(const std::string& key);
    // Live: in the order the keys were first stored.
    static const std::vector<std::string>& GetLocalOverrideKeys();

    // "True"/"False" for a truth value, shortest decimal forms for numbers.
    static std::string TextOf(const OverrideValue& value);
    // The value a stored record stands for; the text itself when the type is absent or
    // the text does not parse as that type.
    static OverrideValue ParseOverrideValue(const std::optional<std::string>& typeName,
                                            const std::string& valueText);

private:
    static void LoadLocalOverrides();
    static void SaveLocalOverride(const std::string& key, const OverrideValue& value);
    static void RemoveLocalOverride(const std::string& key);
};

} // namespace TessorinSDK::Debugger
