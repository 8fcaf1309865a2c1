#include "core/root/TNMetaComponent.h"

#include "Engine/Debug.h"

namespace TessorinSDK {

std::string TNMetaComponentScriptableObject::GetDefaultConfigJson() const {
    return Engine::JsonUtility::ToJson(*this);
}

void TNMetaComponentScriptableObject::DeclareFields(Engine::FieldRegistry& fields) {
    fields.Field("componentName", componentName)
        .Field("componentVersion", componentVersion)
        .Reference("handlerPrefab", Engine::TemplateReference(handlerPrefab))
        .Field("_requiredServices", _requiredServices)
        .Private();
}

void TNMetaComponent::OnInitializationSuccess() {
    _isInitialized = true;
    OnInitializationComplete.Invoke(this, true);
}

void TNMetaComponent::OnInitializationFailed(const std::string& error) {
    _isInitialized = false;
    OnInitializationComplete.Invoke(this, false);
}

namespace detail {
void OverlayHandlerConfig(const std::string& configJson, TNMetaComponentScriptableObject& component) {
    try {
        Engine::JsonUtility::FromJsonOverwrite(configJson, component);
    } catch (const std::exception& error) {
        Engine::Debug::LogError("Failed to parse config for " + component.componentName + ": " +
                                error.what());
    }
}
} // namespace detail

} // namespace TessorinSDK
