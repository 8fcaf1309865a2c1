#pragma once

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Engine/Serialization.h"

namespace TessorinSDK::Debugger {

// The model of the remote-configuration screen's override mode: every key of the hosted
// service with its kind, what the tester switched on and typed per key and per top-level
// property of a JSON object, and the overrides that makes in the override store. A JSON key
// is always stored whole: the switched-on properties applied to a copy of the remote object.
class RcOverrideState {
public:
    enum class ValueType { STRING = 0, NUMBER = 1, BOOLEAN = 2, JSON = 3 };
    struct RemoteEntry {
        ValueType type = ValueType::STRING;
        std::string text; // normalised
    };
    // Maps enumerate in the order their keys were first put in.
    template <class V> using Map = nlohmann::ordered_map<std::string, V>;

    std::vector<std::string> Keys;
    Map<RemoteEntry> ValuesByKey;
    Map<Engine::Json> JsonObjects;
    Map<bool> OverrideToggles;
    Map<std::string> OverrideValues;
    // By property path: the key, '.', the top-level property's name.
    Map<bool> JsonPropertyToggles;
    Map<std::string> JsonPropertyValues;

    static std::string PropertyPath(const std::string& key, const std::string& property) {
        return key + "." + property;
    }

    void BuildIndex();
    void LoadFromManager();
    void ApplyJsonOverride(const std::string& key);
    void ApplyAllOverrides() { SyncOverrides(false); }
    void SaveAllOverrides();
    void ClearAll();

    static ValueType GuessValueType(const std::optional<std::string>& raw);
    static std::string NormalizeValue(ValueType type, const std::optional<std::string>& raw);
    static bool ParseBool(const std::optional<std::string>& text);
    // The typed value of an edited property, by the kind of its remote value.
    static Engine::Json ConvertToJToken(const std::string& text, const Engine::Json& remoteValue);
    static std::optional<Engine::Json> TryParseJson(const std::string& text);
    // A property's value as the fields show it: strings unquoted, "True"/"False", "" for null,
    // objects and arrays indented.
    static std::string DisplayText(const Engine::Json& value);

private:
    void SyncOverrides(bool clearDisabled);
    void InitJsonPropertyDefaults(const std::string& key, const Engine::Json& object);
    void LoadJsonPropertyOverrides(const std::string& key, const Engine::Json& remoteObject,
                                   const std::string& overrideText);
};

} // namespace TessorinSDK::Debugger
