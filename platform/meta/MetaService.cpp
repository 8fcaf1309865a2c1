#include "meta/MetaService.h"

#include "core/root/ServiceSettings.h"

namespace TessorinSDK {

void MetaSettings::DeclareFields(Engine::FieldRegistry& fields) {
    fields.Field("enabled", enabled)
        .Field("IsTopUIEnabled", IsTopUIEnabled)
        .Field("topUIHeight", topUIHeight);
}

void MetaService::Initialize() {
    OnInitializationSuccess();
}

void MetaService::UpdateFromRemoteConfig(const std::string& jsonData) {
    ApplyRemoteSettings(_default_settings, _settings, jsonData,
                        "No Remote Config data for MetaService, using class defaults",
                        "Failed to update MetaSettings settings from Remote Config: ");
}

void MetaService::DeclareFields(Engine::FieldRegistry& fields) {
    TNService::DeclareFields(fields);
    fields.Field("_default_settings", _default_settings);
}

} // namespace TessorinSDK
