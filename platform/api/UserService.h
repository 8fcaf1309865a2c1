#pragma once

#include <map>
#include <string>

#include "Engine/Serialization.h"
#include "core/root/TNService.h"

namespace TessorinSDK {

// Consent and identifier settings, remote-configurable.
class UserSettings : public Engine::Serializable {};

// The service that owns the player's consent and the device identifiers.
class UserService : public TNService {
public:
    UserService() { serviceName = "UserService"; }

    UserSettings _settings;
    UserSettings _default_settings;

    void Initialize() override;
    void UpdateFromRemoteConfig(const std::string& jsonData) override;
    // The default settings as JSON, so the remote value starts from them.
    std::string GetDefaultConfigJson() override;
    void DeclareFields(Engine::FieldRegistry& fields) override;

    // The install's identifiers: the advertising id ("googleAdId" or "gaid"), the platform
    // user id ("user_id" or "userId") and the app-set id ("idfv").
    virtual std::map<std::string, std::string> GetIdentifiers(bool isOldGaidName, bool isUserIdUnderscore);
    // "c_adv" once the consent manager has loaded, else empty.
    virtual std::map<std::string, std::string> GetConsentDataParamsDict();
    virtual std::string Idfv();
};

} // namespace TessorinSDK
