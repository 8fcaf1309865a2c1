/*
 * Runs the start-up chain for consent and identifiers and answers questions about both. Initialize
 * subscribes to the two controllers and starts the consent one; OnConsentSet then starts the id
 * controller with the consent result, and OnUserIdSet marks the service as initialized. The
 * getters can be called at any stage: while a controller is missing they return false, an empty
 * string or an empty optional.
 */
#include "api/UserService.h"

#include <exception>

#include "Engine/Debug.h"
#include "Engine/GameObject.h"
#include "Engine/ScriptableObject.h"
#include "api/APIService.h"
#include "api/consent/UserCentricsController.h"
#include "api/identifiers/UserIdController.h"
#include "core/root/ServiceSettings.h"
#include "core/root/TessorinMeta.h"

namespace TessorinSDK {

std::string UserSettings::ToJson() const {
    // The 2 is the indent width in spaces; GetDefaultConfigJson gives the compact form instead.
    return Engine::JsonUtility::ToJsonValue(*this).dump(2);
}

UserSettings UserSettings::FromJson(const std::string& json) {
    try {
        return Engine::JsonUtility::FromJson<UserSettings>(json);
    } catch (const std::exception& e) {
        TessorinMeta::Log(std::string("UserSettings could not be read: ") + e.what(), "error");
        // Returns a new record, so no half-read values survive: enabled is true and the other
        // settings are empty.
        return UserSettings{};
    }
}

UserService::UserService() {
    serviceName = "UserService";
}

// Defined here, not in the header, because unique_ptr needs the complete UserCentricsController
// type to delete it and the header only forward-declares it.
UserService::~UserService() = default;

void UserService::Initialize() {
    Engine::GameObject* object = serviceObject.Get();
    UserIdController* ids = object ? object->GetComponent<UserIdController>() : nullptr;
    _userIdController = ids;
    // Subscribed before the consent controller starts, since its OnSet leads to the id
    // controller's Init and from there to OnUserIdSet.
    if (ids)
        ids->OnSet += Engine::Action(this, &UserService::OnUserIdSet);
    else
        Engine::Debug::LogError("UserService: no UserIdController on the service object");
    _userCentricsController = std::make_unique<UserCentricsController>();
    // The handler must be in place before Init below, or an OnSet raised during Init would be
    // missed.
    _userCentricsController->OnSet += Engine::Action(this, &UserService::OnConsentSet);
    Engine::Behaviour* runner = object ? object->GetComponent<Engine::Behaviour>() : nullptr;
    _userCentricsController->Init(&_settings, _apiService.get(), runner);
}

void UserService::OnConsentSet() {
    Engine::Debug::Log("OnConsentSet");
    // Unsubscribing first makes this a one-time step, so a later consent change does not run the
    // id controller's Init again from here.
    _userCentricsController->OnSet -= Engine::Action(this, &UserService::OnConsentSet);
    const bool isConsentTessorinGmbh = _userCentricsController->GetConsentTessorinGmbh();
    // The reference is looked up again, as the component may be absent by now.
    if (UserIdController* ids = _userIdController.Get()) ids->Init(isConsentTessorinGmbh);
}

void UserService::OnUserIdSet() {
    Engine::Debug::Log("OnUserIdSet");
    if (UserIdController* ids = _userIdController.Get())
        ids->OnSet -= Engine::Action(this, &UserService::OnUserIdSet);
    OnInitializationSuccess();
}

void UserService::UpdateFromRemoteConfig(const std::string& jsonData) {
    ApplyRemoteSettings(_default_settings, _settings, jsonData,
                        "No Remote Config data for User Service, using defaults",
                        "Failed to update User settings from Remote Config: ");
}

std::optional<std::string> UserService::UserId() const {
    if (_apiService) {
        std::string platformId = _apiService->ClientUserId();
        // An empty client id counts as none and falls through to the id controller. With client id
        // "" and controller id "abc" the result is "abc".
        if (!platformId.empty()) return platformId;
    }
    UserIdController* ids = _userIdController.Get();
    return ids ? ids->UserId() : std::nullopt;
}

bool UserService::IsHT() const {
    return _apiService && _apiService->IsHighlyTrustedUser();
}

bool UserService::IsConsentSet() const {
    return _userCentricsController && _userCentricsController->IsLoaded();
}

bool UserService::HasUserConsent() const {
    return _userCentricsController && _userCentricsController->IsConsentAdsCustom();
}

std::string UserService::Idfv() {
    UserIdController* ids = _userIdController.Get();
    return ids ? ids->Idfv().value_or("") : "";
}

std::string UserService::IDFA() const {
    UserIdController* ids = _userIdController.Get();
    if (!ids || !_userCentricsController) return "";
    // Either condition is enough. Without both controllers the method has already returned an
    // empty string.
    if (_userCentricsController->IsAcceptAll() || _userCentricsController->GetConsentTessorinGmbh())
        return ids->IDFA();
    return "";
}

bool UserService::IsCPPAOptedOut() const {
    return _userCentricsController && _userCentricsController->IsCPPAOptedOut();
}

bool UserService::IsGettersDone() const {
    UserIdController* ids = _userIdController.Get();
    return ids && ids->IsGettersDone();
}

bool UserService::IsAdsAllowedByUserid() const {
    UserIdController* ids = _userIdController.Get();
    return ids && ids->IsAdsAllowedByUserid();
}

bool UserService::IsHasAnyValidId() const {
    UserIdController* ids = _userIdController.Get();
    return ids && ids->IsHasAnyValidId();
}

// Takes the user id from the id controller alone, so it can differ from UserId(), which prefers
// the API client's. GetIdentifiers(true, false) yields the keys googleAdId, userId and idfv; all
// three are present even when their values are empty.
OrderedStringMap UserService::GetIdentifiers(bool isOldGaidName, bool isUserIdUnderscore) {
    UserIdController* ids = _userIdController.Get();
    return {{isOldGaidName ? "googleAdId" : "gaid", ids ? ids->Gaid() : ""},
            {isUserIdUnderscore ? "user_id" : "userId", ids ? ids->UserId().value_or("") : ""},
            {"idfv", Idfv()}};
}

OrderedStringMap UserService::GetConsentDataParamsDict() {
    // An empty map means consent is not known yet, which callers can tell apart from a "false"
    // answer.
    if (!_userCentricsController || !_userCentricsController->IsLoaded()) return {};
    return {{"c_adv", _userCentricsController->IsConsentAdsCustom() ? "true" : "false"}};
}

std::string UserService::GetDefaultConfigJson() {
    return Engine::JsonUtility::ToJson(_default_settings);
}

void UserService::DeclareFields(Engine::FieldRegistry& fields) {
    // The base class registers its own fields first. Of the two settings records only the defaults
    // are registered here.
    TNService::DeclareFields(fields);
    fields.Field("_default_settings", _default_settings).Private()
        .Reference("_apiService", Engine::AssetReference(_apiService));
}

} // namespace TessorinSDK
