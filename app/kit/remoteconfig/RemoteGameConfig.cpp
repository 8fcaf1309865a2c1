#include "kit/remoteconfig/RemoteGameConfig.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>

#include "Engine/Debug.h"
#include "Engine/PlayerPrefs.h"
#include "Externals/RemoteConfigClient.h"
#include "kit/remoteconfig/InvariantNumbers.h"

namespace FelsorSDK::RemoteConfig {

using namespace FelsorSDK::Runtime::Utils::RemoteConfig;

namespace {

std::optional<float> ToFloat(std::optional<double> number) {
    if (!number || std::fabs(*number) > std::numeric_limits<float>::max()) return std::nullopt;
    return static_cast<float>(*number);
}

// The service's readings of its texts. Nothing when the text is not one.
std::optional<bool> ServiceBool(const std::string& text) {
    for (const char* word : {"1", "true", "t", "yes", "y", "on"})
        if (EqualsIgnoreCase(text, word)) return true;
    for (const char* word : {"0", "false", "f", "no", "n", "off", ""})
        if (EqualsIgnoreCase(text, word)) return false;
    return std::nullopt;
}

std::optional<float> ServiceFloat(std::string text) {
    std::replace(text.begin(), text.end(), ',', '.');
    return ToFloat(ParseInvariantDouble(text));
}

const char* KindName(bool) {
    return "a boolean";
}
const char* KindName(int32_t) {
    return "an integer";
}
const char* KindName(float) {
    return "a number";
}

// Resolves the descriptors of one list: each names its remote key and its variable's asset.
template <class Desc> class DescriptorListReference : public Engine::ReferenceResolver {
public:
    explicit DescriptorListReference(std::vector<Desc>& list) : _list(list) {}
    void Resolve(const Engine::Json& value, const std::string& field) override {
        if (value.is_null()) {
            _list.clear();
            return;
        }
        if (!value.is_array()) Engine::detail::ThrowFieldType("an array of bound variables", value);
        std::vector<Desc> items;
        for (const auto& entry : value) {
            if (!entry.is_object()) Engine::detail::ThrowFieldType("a bound variable", entry);
            Desc desc;
            if (auto name = entry.find("name"); name != entry.end())
                Engine::detail::ReadValue(*name, desc.name);
            if (auto variable = entry.find("variable"); variable != entry.end())
                Engine::AssetReference(desc.variable)->Resolve(*variable, field);
            items.push_back(std::move(desc));
        }
        _list = std::move(items);
    }

private:
    std::vector<Desc>& _list;
};

} // namespace

void RemoteGameConfig::RegisterAssetType() {
    Engine::Assets::RegisterType<RemoteGameConfig>("RemoteGameConfig");
}

void RemoteGameConfig::DeclareFields(Engine::FieldRegistry& fields) {
    Engine::ScriptableObject::DeclareFields(fields);
    fields
        .Reference("floatVariables",
                   std::make_shared<DescriptorListReference<FloatRemoteVariableDesc>>(floatVariables))
        .Reference("stringVariables",
                   std::make_shared<DescriptorListReference<StringRemoteVariableDesc>>(stringVariables))
        .Reference("intVariables",
                   std::make_shared<DescriptorListReference<IntRemoteVariableDesc>>(intVariables))
        .Reference("booleanVariables",
                   std::make_shared<DescriptorListReference<RemoteBooleanVariableDesc>>(booleanVariables));
}

void RemoteGameConfig::Log(const std::string& message) {
    Engine::Debug::Log("[RemoteGameConfig] " + message);
}

void RemoteGameConfig::LogError(const std::string& message) {
    Engine::Debug::LogError("[RemoteGameConfig] " + message);
}

template <class T> T RemoteGameConfig::GetFromPlayerPrefs(const T& defaultValue, const std::string& prefKey) {
    using Engine::PlayerPrefs;
    if constexpr (std::is_same_v<T, bool>)
        return PlayerPrefs::GetInt(prefKey, defaultValue ? 1 : 0) > 0;
    else if constexpr (std::is_same_v<T, int32_t>)
        return PlayerPrefs::GetInt(prefKey, defaultValue);
    else if constexpr (std::is_same_v<T, float>)
        return PlayerPrefs::GetFloat(prefKey, defaultValue);
    else
        return PlayerPrefs::GetString(prefKey, defaultValue.value_or(""));
}

template <class T>
void RemoteGameConfig::SaveToPlayerPrefs(const T& valueToSave, const std::string& prefKey) {
    using Engine::PlayerPrefs;
    if constexpr (std::is_same_v<T, bool>)
        PlayerPrefs::SetInt(prefKey, valueToSave ? 1 : 0);
    else if constexpr (std::is_same_v<T, int32_t>)
        PlayerPrefs::SetInt(prefKey, valueToSave);
    else if constexpr (std::is_same_v<T, float>)
        PlayerPrefs::SetFloat(prefKey, valueToSave);
    else
        PlayerPrefs::SetString(prefKey, valueToSave.value_or(""));
}

template <class T>
std::optional<T> RemoteGameConfig::TryParseOverride(const TessorinSDK::RemoteValue& overridden) {
    using Held = std::conditional_t<std::is_same_v<T, Text>, std::string, T>;
    if (const Held* same = std::get_if<Held>(&overridden)) return T(*same);
    const std::string* text = std::get_if<std::string>(&overridden);
    if (!text) return std::nullopt; // another kind, or no value
    if constexpr (std::is_same_v<T, int32_t>) {
        return ParseInvariantInt32(*text);
    } else if constexpr (std::is_same_v<T, float>) {
        return ToFloat(ParseInvariantDouble(*text));
    } else if constexpr (std::is_same_v<T, bool>) {
        const std::string_view word = TrimBlanks(*text);
        if (EqualsIgnoreCase(word, "true")) return true;
        if (EqualsIgnoreCase(word, "false")) return false;
        return std::nullopt;
    } else {
        return T(*text);
    }
}

template <class T> T RemoteGameConfig::ReadValue(const std::string& variableName, T defaultValue) {
    const std::string prefKey = kPrefPrefix + variableName;
    T fallback = GetFromPlayerPrefs<T>(defaultValue, prefKey);
    if (!_initialized) return fallback;

    if (const TessorinSDK::RemoteValue* overridden = _overridedValues->Find(variableName)) {
        if (auto accepted = TryParseOverride<T>(*overridden)) {
            SaveToPlayerPrefs<T>(*accepted, prefKey);
            return *accepted;
        }
    }

    const auto& service = Externals::RemoteConfigClient::Default();
    const auto keys = service.ActiveKeys();
    if (std::find(keys.begin(), keys.end(), variableName) == keys.end()) return fallback;
    const std::string text = service.GetString(variableName);

    T result{};
    if constexpr (std::is_same_v<T, Text>) {
        result = text;
    } else {
        std::optional<T> read;
        if constexpr (std::is_same_v<T, bool>)
            read = ServiceBool(text);
        else if constexpr (std::is_same_v<T, int32_t>)
            read = ParseInvariantInt32(text);
        else
            read = ServiceFloat(text);
        if (!read) {
            // A bad remote text must not replace a good stored copy.
            LogError("Remote value of '" + variableName + "' is not " + KindName(T{}) + ": '" + text +
                     "'; keeping the stored value");
            return fallback;
        }
        result = *read;
    }
    SaveToPlayerPrefs<T>(result, prefKey);
    return result;
}

bool RemoteGameConfig::GetValueOf(const std::string& name, bool defaultValue) {
    try {
        return ReadValue<bool>(name, defaultValue);
    } catch (const std::exception& e) {
        LogError("[GetValue] " + std::string(e.what()));
        return GetFromPlayerPrefs<bool>(defaultValue, kPrefPrefix + name);
    }
}

int32_t RemoteGameConfig::GetValueOf(const std::string& name, int32_t defaultValue) {
    try {
        return ReadValue<int32_t>(name, defaultValue);
    } catch (const std::exception& e) {
        LogError("[GetValue] " + std::string(e.what()));
        return GetFromPlayerPrefs<int32_t>(defaultValue, kPrefPrefix + name);
    }
}

float RemoteGameConfig::GetValueOf(const std::string& name, float defaultValue) {
    try {
        return ReadValue<float>(name, defaultValue);
    } catch (const std::exception& e) {
        LogError("[GetValue] " + std::string(e.what()));
        return GetFromPlayerPrefs<float>(defaultValue, kPrefPrefix + name);
    }
}

Text RemoteGameConfig::GetValueOf(const std::string& name, Text defaultValue) {
    try {
        return ReadValue<Text>(name, defaultValue);
    } catch (const std::exception& e) {
        LogError("[GetValue] " + std::string(e.what()));
        return GetFromPlayerPrefs<Text>(defaultValue, kPrefPrefix + name);
    }
}

void RemoteGameConfig::ReadValues() {
    // Each write goes through the variable's own Value: read-only, clamping and change events apply.
    for (const auto& desc : floatVariables)
        if (auto* variable = desc.Variable())
            variable->Value(ReadValue<float>(desc.Name(), variable->Value()));
    for (const auto& desc : stringVariables)
        if (auto* variable = desc.Variable())
            variable->Value(ReadValue<Text>(desc.Name(), variable->Value()));
    for (const auto& desc : intVariables)
        if (auto* variable = desc.Variable())
            variable->Value(ReadValue<int32_t>(desc.Name(), variable->Value()));
    for (const auto& desc : booleanVariables)
        if (auto* variable = desc.Variable())
            variable->Value(ReadValue<bool>(desc.Name(), variable->Value()));
}

void RemoteGameConfig::ReadValuesLogged(const char* stage) {
    try {
        ReadValues();
    } catch (const std::exception& e) {
        // No stack trace to give: the line break and blank stay where the trace would begin.
        LogError(std::string(stage) + e.what() + "\n ");
    }
}

void RemoteGameConfig::Init(const Overrides& overridedValues) {
    if (_initialized) return;
    _initialized = true;
    _overridedValues = &overridedValues;
    ReadValuesLogged("[Init] ");
    _changed.Invoke();
}

void RemoteGameConfig::OnEnable() {
    _initialized = false;
    ReadValuesLogged("[OnRemoteConfigReady] ");
}

void RemoteGameConfig::OnDisable() {
    _initialized = false;
}

void RemoteGameConfig::AddListener(Engine::Delegate<void()> callback) {
    _changed.AddListener(callback);
    if (_initialized) callback();
}

void RemoteGameConfig::RemoveListener(const Engine::Delegate<void()>& callback) {
    _changed.RemoveListener(callback);
}

} // namespace FelsorSDK::RemoteConfig
