#include "api/UserService.h"

#include "core/root/ServiceSettings.h"

namespace TessorinSDK {

void UserService::Initialize() {
    OnInitializationSuccess();
}

void UserService::UpdateFromRemoteConfig(const std::string& jsonData) {
    ApplyRemoteSettings(_default_settings, _settings, jsonData,
                        "No Remote Config data for User Service, using defaults",
                        "Failed to update User settings from Remote Config: ");
}

// No identifier controller or consent manager yet: the ids are empty and no consent has loaded.
std::map<std::string, std::string> UserService::GetIdentifiers(bool isOldGaidName, bool isUserIdUnderscore) {
    return {{isOldGaidName ? "googleAdId" : "gaid", ""},
            {isUserIdUnderscore ? "user_id" : "userId", ""},
            {"idfv", Idfv()}};
}

std::map<std::string, std::string> UserService::GetConsentDataParamsDict() {
    return {};
}

std::string UserService::Idfv() {
    return "";
}

std::string UserService::GetDefaultConfigJson() {
    return Engine::JsonUtility::ToJson(_default_settings);
}

void UserService::DeclareFields(Engine::FieldRegistry& fields) {
    TNService::DeclareFields(fields);
    fields.Field("_default_settings", _default_settings);
}

} // namespace TessorinSDK
