#include "api/APIService.h"

#include "core/ServiceSettings.h"

namespace TessorinSDK {

void APIService::Initialize() {
    OnInitializationSuccess();
}

void APIService::UpdateFromRemoteConfig(const std::string& jsonData) {
    ApplyRemoteSettings(_default_settings, _settings, jsonData,
                        "No Remote Config data for APIService, using defaults",
                        "Failed to update APISettings settings from Remote Config: ");
}

void APIService::DeclareFields(Engine::FieldRegistry& fields) {
    TNService::DeclareFields(fields);
    fields.Field("_default_settings", _default_settings);
}

} // namespace TessorinSDK
