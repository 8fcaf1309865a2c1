#pragma once

#include <memory>
#include <string>

#include "Engine/Behaviour.h"
#include "Engine/Serialization.h"
#include "Engine/UI/Toggle.h"
#include "kit/events/GameEventListeners.h"
#include "kit/variables/Variables.h"

namespace FelsorSDK::Variables {

// Forwards every change of its variable to a wired response, and its value when enabled and at start.
class BoolVariableListener final : public Engine::Behaviour {
public:
    std::shared_ptr<BoolVariable> _variable;
    Events::Responses::BoolEngineEvent onChanged;

protected:
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDestroy() override;

private:
    void OnChanged(bool value) { onChanged.Invoke(value); }
};

class StringVariableListener final : public Engine::Behaviour {
public:
    std::shared_ptr<StringVariable> _variable;
    Events::Responses::StringEngineEvent onChanged;

protected:
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDestroy() override;

private:
    void OnChanged(Text value) { onChanged.Invoke(value); }
};

// Keeps a variable in the preference store under a key of the scene data.
class BoolVariablePrefStorage final : public Engine::Behaviour, public Engine::Serializable {
public:
    std::string _key;
    std::shared_ptr<BoolVariable> _variable;

    void DeclareFields(Engine::FieldRegistry& fields) override;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void OnChanged(bool value);
};

class StringVariablePrefStorage final : public Engine::Behaviour, public Engine::Serializable {
public:
    std::string _key;
    std::shared_ptr<StringVariable> _variable;

    void DeclareFields(Engine::FieldRegistry& fields) override;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void OnChanged(Text value);
};

class IntVariablePrefStorage final : public Engine::Behaviour, public Engine::Serializable {
public:
    std::string _key;
    std::shared_ptr<IntVariable> _variable;
    bool initializeOnAwake = true;

    // Loads the variable with this default for a missing key, once.
    void Init(int32_t defaultValue) { InitializeWithDefaultValue(defaultValue); }
    bool IsInitialized() const { return initialized; }

    // Older scene data names the key "key".
    void DeclareFields(Engine::FieldRegistry& fields) override;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void InitializeWithDefaultValue(int32_t defaultValue);
    void OnChanged(int32_t value);
    bool initialized = false;
};

// Keeps a UI toggle and a variable in step while enabled.
class BoolVariableToggle final : public Engine::Behaviour {
public:
    Engine::Ref<Engine::UI::Toggle> toggle;
    std::shared_ptr<BoolVariable> variable;

    // Wired to the toggle's value-change event.
    void OnToggle(bool value);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnStateChanged(bool value);
};

} // namespace FelsorSDK::Variables

namespace FelsorSDK {

// Shows an integer variable as decimal text through a wired response.
class TextIntVariableUpdateListener final : public Engine::Behaviour {
public:
    std::shared_ptr<Variables::IntVariable> variable;
    Events::Responses::StringEngineEvent onUpdate;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnVariableUpdate();
};

} // namespace FelsorSDK

namespace FelsorSDK::Actions {

// Set and flip actions on a bool variable for buttons and other wired events.
class ActionToggleBoolVariable final : public Engine::Behaviour {
public:
    std::shared_ptr<Variables::BoolVariable> variable;

    void SetValue(bool value);
    void Flip();
};

} // namespace FelsorSDK::Actions
