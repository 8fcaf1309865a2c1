#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "Engine/Serialization.h"
#include "core/root/TNService.h"

namespace TessorinSDK {

// One language's text of the tracking-authorization prompt.
class AttPromptMessage : public Engine::Serializable {
public:
    std::string language;
    std::string popupMessage;
    std::string manualIsoCode;

    void DeclareFields(Engine::FieldRegistry& fields) override {
        fields.Field("language", language)
            .Field("popupMessage", popupMessage)
            .Field("manualIsoCode", manualIsoCode);
    }
};

// Consent and identifier settings, remote-configurable.
class UserSettings : public Engine::Serializable {
public:
    bool enabled = true;
    // The consent ruleset handed to the consent SDK; none until the asset gives one.
    std::optional<std::string> RulesetIDAndroid;
    std::optional<std::string> RulesetIDIos;
    std::optional<std::string> EnglishDefaultMessage;
    std::vector<AttPromptMessage> LocalizationMessages;

    void DeclareFields(Engine::FieldRegistry& fields) override {
        fields.Field("enabled", enabled)
            .Field("RulesetIDAndroid", RulesetIDAndroid)
            .Field("RulesetIDIos", RulesetIDIos)
            .Field("EnglishDefaultMessage", EnglishDefaultMessage)
            .Field("LocalizationMessages", LocalizationMessages);
    }
};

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
