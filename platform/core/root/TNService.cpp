#include "core/root/TNService.h"

#include "core/root/TessorinMeta.h"

namespace TessorinSDK {

void TNService::InitFromExperiment(const std::string& jsonData) {
    UpdateFromRemoteConfig(jsonData);
}

std::string TNService::GetRemoteConfigKey() {
    return serviceName;
}

std::string TNService::GetDefaultConfigJson() {
    return "{}";
}

std::map<std::string, ServiceInfoValue> TNService::GetServiceInfo() {
    return {{"ServiceName", serviceName},
            {"IsInitialized", IsInitialized},
            {"RemoteConfigKey", GetRemoteConfigKey()}};
}

void TNService::DeclareFields(Engine::FieldRegistry& fields) {
    fields.Field("serviceName", serviceName)
        .Field("serviceVersion", serviceVersion)
        .Reference("servicePrefab", Engine::TemplateReference(servicePrefab))
        .Field("description", description);
}

void TNService::OnInitializationSuccess() {
    IsInitialized = true;
    TessorinMeta::Log("Service " + serviceName + " initialized successfully");
    OnInitializationComplete.Invoke(this, true);
}

void TNService::OnInitializationFailed(const std::string& error) {
    IsInitialized = false;
    TessorinMeta::Log("Service " + serviceName + " initialization failed: " + error, "error");
    OnInitializationComplete.Invoke(this, false);
}

} // namespace TessorinSDK
