#include "api/APIService.h"

#include "core/root/ServiceSettings.h"

namespace TessorinSDK {

void APIService::Initialize() {
    OnInitializationSuccess();
}

void APIService::CheckVPN(Engine::Behaviour* runner, const std::map<std::string, std::string>& identifiers,
                          const std::map<std::string, std::string>& consentData,
                          std::function<void(const std::string&)> onSuccess,
                          std::function<void(const std::string&)> onError, bool isSkipVpnCheck,
                          bool isVpnDetected) {
    // No platform API client yet: the check cannot be asked, which callers treat as a transport failure.
    if (onError) onError("The platform API client is not available");
}

// No platform API client yet: the request has nowhere to go, and nobody reads its answer.
void APIService::CheckConsentRegion(Engine::Behaviour* runner) {}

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
