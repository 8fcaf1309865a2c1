#include "kit/variables/VariableComponents.h"

#include "Engine/Debug.h"
#include "Engine/PlayerPrefs.h"

namespace FelsorSDK::Variables {

namespace {

// A missing variable, toggle or event is a scene-data error: logged, and the operation stops.
template <class T> bool Has(const T& target, const char* what, const Engine::Object* owner) {
    bool present;
    if constexpr (requires { target.get(); })
        present = !Engine::IsMissing(target.get());
    else
        present = target != nullptr;
    if (!present)
        Engine::Debug::LogError(std::string("[") + owner->GetName() + "] " + what + " is not set", owner);
    return present;
}

} // namespace

void BoolVariableListener::Awake() {
    if (Has(_variable, "the variable", this))
        _variable->AddListener(BoolVariable::Handler(this, &BoolVariableListener::OnChanged));
}
void BoolVariableListener::OnEnable() {
    if (Has(_variable, "the variable", this)) onChanged.Invoke(_variable->Value());
}
void BoolVariableListener::Start() {
    if (Has(_variable, "the variable", this)) onChanged.Invoke(_variable->Value());
}
void BoolVariableListener::OnDestroy() {
    if (Has(_variable, "the variable", this))
        _variable->RemoveListener(BoolVariable::Handler(this, &BoolVariableListener::OnChanged));
}

void StringVariableListener::Awake() {
    if (Has(_variable, "the variable", this))
        _variable->AddListener(StringVariable::Handler(this, &StringVariableListener::OnChanged));
}
void StringVariableListener::OnEnable() {
    if (Has(_variable, "the variable", this)) onChanged.Invoke(_variable->Value());
}
void StringVariableListener::Start() {
    if (Has(_variable, "the variable", this)) onChanged.Invoke(_variable->Value());
}
void StringVariableListener::OnDestroy() {
    if (Has(_variable, "the variable", this))
        _variable->RemoveListener(StringVariable::Handler(this, &StringVariableListener::OnChanged));
}

void BoolVariablePrefStorage::DeclareFields(Engine::FieldRegistry& fields) {
    fields.Field("_key", _key);
}
void BoolVariablePrefStorage::Awake() {
    if (!Has(_variable, "the variable", this)) return;
    const int stored = Engine::PlayerPrefs::GetInt(_key, _variable->DefaultValue() ? 1 : 0);
    _variable->Value(stored > 0);
    // Added after the load, so loading stores nothing back.
    _variable->AddListener(BoolVariable::Handler(this, &BoolVariablePrefStorage::OnChanged));
}
void BoolVariablePrefStorage::OnChanged(bool value) {
    Engine::PlayerPrefs::SetInt(_key, value ? 1 : 0);
}
void BoolVariablePrefStorage::OnDestroy() {
    if (Has(_variable, "the variable", this))
        _variable->RemoveListener(BoolVariable::Handler(this, &BoolVariablePrefStorage::OnChanged));
}

void StringVariablePrefStorage::DeclareFields(Engine::FieldRegistry& fields) {
    fields.Field("_key", _key);
}
void StringVariablePrefStorage::Awake() {
    if (!Has(_variable, "the variable", this)) return;
    if (Engine::PlayerPrefs::HasKey(_key))
        _variable->Value(Text(Engine::PlayerPrefs::GetString(_key)));
    else
        _variable->Value(_variable->DefaultValue());
    _variable->AddListener(StringVariable::Handler(this, &StringVariablePrefStorage::OnChanged));
}
void StringVariablePrefStorage::OnChanged(Text value) {
    // The store holds no missing text: it keeps the empty one.
    Engine::PlayerPrefs::SetString(_key, value.value_or(std::string()));
}
void StringVariablePrefStorage::OnDestroy() {
    if (Has(_variable, "the variable", this))
        _variable->RemoveListener(StringVariable::Handler(this, &StringVariablePrefStorage::OnChanged));
}

void IntVariablePrefStorage::DeclareFields(Engine::FieldRegistry& fields) {
    fields.Field("_key", _key);
    fields.Field("key", _key);
    fields.Field("initializeOnAwake", initializeOnAwake);
}
void IntVariablePrefStorage::Awake() {
    if (!initializeOnAwake) return;
    if (Has(_variable, "the variable", this)) InitializeWithDefaultValue(_variable->DefaultValue());
}
void IntVariablePrefStorage::InitializeWithDefaultValue(int32_t defaultValue) {
    if (initialized || !Has(_variable, "the variable", this)) return;
    initialized = true;
    _variable->Value(Engine::PlayerPrefs::GetInt(_key, defaultValue));
    _variable->AddListener(IntVariable::Handler(this, &IntVariablePrefStorage::OnChanged));
}
void IntVariablePrefStorage::OnChanged(int32_t value) {
    Engine::PlayerPrefs::SetInt(_key, value);
}
void IntVariablePrefStorage::OnDestroy() {
    if (!initialized) return;
    initialized = false;
    if (!Engine::IsMissing(_variable.get()))
        _variable->RemoveListener(IntVariable::Handler(this, &IntVariablePrefStorage::OnChanged));
}

void BoolVariableToggle::OnEnable() {
    if (!Has(toggle, "the toggle", this) || !Has(variable, "the variable", this)) return;
    toggle->SetIsOn(variable->Value());
    variable->AddListener(BoolVariable::Handler(this, &BoolVariableToggle::OnStateChanged));
}
void BoolVariableToggle::OnDisable() {
    if (Has(variable, "the variable", this))
        variable->RemoveListener(BoolVariable::Handler(this, &BoolVariableToggle::OnStateChanged));
}
void BoolVariableToggle::OnStateChanged(bool value) {
    if (Has(toggle, "the toggle", this) && toggle->IsOn() != value) toggle->SetIsOn(value);
}
void BoolVariableToggle::OnToggle(bool value) {
    if (Has(variable, "the variable", this)) variable->Value(value);
}

} // namespace FelsorSDK::Variables

namespace FelsorSDK {

void TextIntVariableUpdateListener::OnEnable() {
    if (!Variables::Has(variable, "the variable", this)) return;
    variable->AddListener(Engine::Delegate<void()>(this, &TextIntVariableUpdateListener::OnVariableUpdate));
    OnVariableUpdate();
}
void TextIntVariableUpdateListener::OnVariableUpdate() {
    if (Variables::Has(variable, "the variable", this))
        onUpdate.Invoke(Text(std::to_string(variable->Value())));
}
void TextIntVariableUpdateListener::OnDisable() {
    if (Variables::Has(variable, "the variable", this))
        variable->RemoveListener(
            Engine::Delegate<void()>(this, &TextIntVariableUpdateListener::OnVariableUpdate));
}

} // namespace FelsorSDK

namespace FelsorSDK::Actions {

void ActionToggleBoolVariable::SetValue(bool value) {
    if (Variables::Has(variable, "the variable", this)) variable->Value(value);
}
void ActionToggleBoolVariable::Flip() {
    if (Variables::Has(variable, "the variable", this)) variable->Value(!variable->Value());
}

} // namespace FelsorSDK::Actions
