#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "Engine/ScriptableObject.h"
#include "core/remoteconfig/RemoteConfigBase.h"
#include "kit/events/EngineEvent.h"
#include "kit/variables/Variables.h"

namespace FelsorSDK::RemoteConfig {

// One bound variable: the remote key and the variable that takes its value.
struct RemoteVariableDesc {
    std::string name;
    const std::string& Name() const { return name; }
};

template <class V> struct TypedRemoteVariableDesc : RemoteVariableDesc {
    std::shared_ptr<V> variable;
    V* Variable() const { return variable.get(); }
};

using FloatRemoteVariableDesc = TypedRemoteVariableDesc<Variables::FloatVariable>;
using StringRemoteVariableDesc = TypedRemoteVariableDesc<Variables::StringVariable>;
using IntRemoteVariableDesc = TypedRemoteVariableDesc<Variables::IntVariable>;
using RemoteBooleanVariableDesc = TypedRemoteVariableDesc<Variables::BoolVariable>;

// Binds configuration variables to remote keys and reads single keys. A value comes from the
// status reply's game variables, else the hosted service's active values, else the copy kept
// under "Gamec_" + key (which either of those refreshes), else the caller's default. Until
// Init only the stored copy and the default answer. Main thread only.
//
// A remote text that does not read as the key's type is logged and leaves the stored copy as
// it was; the other keys are still read.
class RemoteGameConfig : public Engine::ScriptableObject {
public:
    using Overrides = TessorinSDK::GameVariables;

    // Binds the overrides (kept by reference: later changes show in later reads) and reads
    // every bound variable; once per enabling of the asset.
    void Init(const Overrides& overridedValues);
    // T is bool, int32_t, float or FelsorSDK::Text.
    template <class T> T GetValue(const std::string& variableName, T defaultValue) {
        static_assert(std::is_same_v<T, bool> || std::is_same_v<T, int32_t> || std::is_same_v<T, float> ||
                          std::is_same_v<T, Text>,
                      "remote values bind bools, 32-bit integers, floats and texts");
        return GetValueOf(variableName, std::move(defaultValue));
    }
    // Called at once when Init has already run.
    void AddListener(Engine::Delegate<void()> callback);
    void RemoveListener(const Engine::Delegate<void()>& callback);

    bool IsInitialized() const { return _initialized; }
    // Listeners wired in the asset.
    Events::EngineEvent<>& Changed() { return _changed; }

    std::vector<FloatRemoteVariableDesc> floatVariables;
    std::vector<StringRemoteVariableDesc> stringVariables;
    std::vector<IntRemoteVariableDesc> intVariables;
    std::vector<RemoteBooleanVariableDesc> booleanVariables;

    // The asset is loaded: reads the stored copies into the bound variables.
    void OnEnable() override;
    void OnDisable();
    void DeclareFields(Engine::FieldRegistry& fields) override;

    static constexpr const char* kPrefPrefix = "Gamec_";
    // Makes "RemoteGameConfig" loadable from asset files.
    static void RegisterAssetType();

private:
    bool GetValueOf(const std::string& name, bool defaultValue);
    int32_t GetValueOf(const std::string& name, int32_t defaultValue);
    float GetValueOf(const std::string& name, float defaultValue);
    Text GetValueOf(const std::string& name, Text defaultValue);

    template <class T> T ReadValue(const std::string& variableName, T defaultValue);
    template <class T> static std::optional<T> TryParseOverride(const TessorinSDK::RemoteValue& overridden);
    template <class T> static T GetFromPlayerPrefs(const T& defaultValue, const std::string& prefKey);
    template <class T> static void SaveToPlayerPrefs(const T& valueToSave, const std::string& prefKey);
    void ReadValues();
    void ReadValuesLogged(const char* stage);
    void Log(const std::string& message);
    void LogError(const std::string& message);

    bool _initialized = false;
    Events::EngineEvent<> _changed;
    Overrides _emptyOverrides;
    const Overrides* _overridedValues = &_emptyOverrides;
};

} // namespace FelsorSDK::RemoteConfig
