#pragma once

#include <string>
#include <vector>

#include "Engine/Behaviour.h"
#include "Engine/Event.h"
#include "Engine/ScriptableObject.h"

namespace TessorinSDK {

class TNMetaComponent;

// The configuration asset of a remotely switchable feature: its remote key, the
// services it needs and the template of its live handler.
class TNMetaComponentScriptableObject : public Engine::ScriptableObject {
public:
    std::string componentName;
    std::string componentVersion = "1.0.0";
    Engine::TemplateRef<TNMetaComponent> handlerPrefab;
    // The live handler, set by the loader when it makes it.
    Engine::Ref<TNMetaComponent> handler;

    virtual const std::vector<std::string>& RequiredServices() const { return _requiredServices; }
    // Nothing calls it; kept as the asset's hook.
    virtual void Initialize() {}
    virtual std::string GetRemoteConfigKey() { return componentName; }
    // Every persisted field of the asset, its settings included.
    std::string GetDefaultConfigJson() const;

    void DeclareFields(Engine::FieldRegistry& fields) override;

    std::vector<std::string> _requiredServices;
};

// The gate read from a component's JSON.
struct MetaComponentConfig : Engine::Serializable {
    bool enabled = true;
    void DeclareFields(Engine::FieldRegistry& fields) override { fields.Field("enabled", enabled); }
};

// Base of every live handler; the loader makes one from the template under the SDK root.
class TNMetaComponent : public Engine::Behaviour {
public:
    bool IsInitialized() const { return _isInitialized; }
    Engine::Event<TNMetaComponent*, bool> OnInitializationComplete;

    virtual void Initialize() {}
    virtual void Cleanup() { _isInitialized = false; }
    virtual void UpdateFromRemoteConfig(const std::string& configJson,
                                        TNMetaComponentScriptableObject* component) {}

    // The loader's report for a handler whose Initialize threw.
    void ReportThrownFailure(const std::string& error) { OnInitializationFailed(error); }

protected:
    virtual void OnInitializationSuccess();
    virtual void OnInitializationFailed(const std::string& error);

private:
    bool _isInitialized = false;
};

namespace detail {
void OverlayHandlerConfig(const std::string& configJson, TNMetaComponentScriptableObject& component);
}

// A handler over its configuration class T; the configuration it reads is the asset itself.
template <class T> class TNMetaComponentT : public TNMetaComponent {
public:
    T* GetConfig() const { return _config; }
    void SetDefaultConfig(T* defaultConfig) { _default_config = defaultConfig; }

    void UpdateFromRemoteConfig(const std::string& configJson,
                                TNMetaComponentScriptableObject* component) override {
        _default_config = dynamic_cast<T*>(component);
        if (!_default_config) return;
        _config = _default_config;
        if (configJson.empty()) return;
        detail::OverlayHandlerConfig(configJson, *_config);
    }

protected:
    void OnInitializationSuccess() override { TNMetaComponent::OnInitializationSuccess(); }

    T* _config = nullptr;
    T* _default_config = nullptr;
};

} // namespace TessorinSDK
