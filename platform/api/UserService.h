#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Engine/Object.h"
#include "Engine/Serialization.h"
#include "api/requests/OrderedStringMap.h"
#include "core/root/TNService.h"

namespace TessorinSDK {

class APIService;
class UserCentricsController;
class UserIdController;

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

    // Indented JSON.
    std::string ToJson() const;
    // A fresh record, with an SDK error line, when the text cannot be read.
    static UserSettings FromJson(const std::string& json);
};

// The service that owns the player's consent and the device identifiers: consent first, then
// the identifiers started with the platform firm's consent, then the service is initialized.
class UserService : public TNService {
public:
    UserService();
    ~UserService() override;

    UserSettings _settings;
    UserSettings _default_settings;
    std::unique_ptr<UserCentricsController> _userCentricsController;
    std::shared_ptr<APIService> _apiService;
    Engine::Ref<UserIdController> _userIdController;

    void Initialize() override;
    void UpdateFromRemoteConfig(const std::string& jsonData) override;
    // The default settings as compact JSON, so the remote value starts from them.
    std::string GetDefaultConfigJson() override;
    void DeclareFields(Engine::FieldRegistry& fields) override;

    // The platform user id of the API client when it has one, else the content-reader user id.
    std::optional<std::string> UserId() const;
    bool IsHT() const;
    bool IsConsentSet() const;
    bool HasUserConsent() const;
    // The app-set id as received.
    virtual std::string Idfv();
    // The valid advertising id, only with the platform firm's consent (or accept-all).
    std::string IDFA() const;
    bool IsCPPAOptedOut() const;
    bool IsGettersDone() const;
    // The consent controller itself (region flags, codes, lookups); none before Initialize.
    UserCentricsController* UserCentrics() const { return _userCentricsController.get(); }
    bool IsAdsAllowedByUserid() const;
    bool IsHasAnyValidId() const;

    // The advertising id ("googleAdId" or "gaid"), the content-reader user id ("user_id" or
    // "userId") and the app-set id ("idfv"), in that order; the advertising id is not consent-gated.
    virtual OrderedStringMap GetIdentifiers(bool isOldGaidName, bool isUserIdUnderscore);
    // "c_adv" once consent has loaded, else empty.
    virtual OrderedStringMap GetConsentDataParamsDict();

private:
    void OnConsentSet();
    void OnUserIdSet();
};

} // namespace TessorinSDK
