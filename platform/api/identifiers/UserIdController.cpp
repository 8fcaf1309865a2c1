#include "api/identifiers/UserIdController.h"

#include <algorithm>
#include <cctype>

#include "Engine/Debug.h"
#include "Engine/Time.h"
#include "api/identifiers/UserIdAndroidPluginManager.h"
#include "core/root/TessorinMeta.h"

namespace TessorinSDK {

namespace {
constexpr float kFocusRetryAfterSeconds = 3.0f;

std::string ValueOrEmpty(const std::optional<std::string>& value) {
    return value.value_or(std::string());
}
} // namespace

void UserIdController::Init(bool isConsentTessorinGmbh) {
    _isConsentTessorinGmbh = isConsentTessorinGmbh;
    QDKit::UserId::UserIdAndroidPluginManager::instance();
    _identifiers.emplace();
    _contentReader = std::make_unique<QDKit::UserId::ContentReaderUserid>();
    _appset = std::make_unique<QDKit::UserId::AppsetUserId>();
    _gaid = std::make_unique<QDKit::UserId::GaidUserId>();
    *_identifiers = {_contentReader.get(), _gaid.get(), _appset.get()};
    for (auto* getter : *_identifiers)
        getter->Retrieve();
    // The getters have been started; their answers come later.
    OnSet.Invoke();
}

std::optional<std::string> UserIdController::UserId() const {
    return _contentReader ? _contentReader->Value() : std::nullopt;
}

std::optional<std::string> UserIdController::AppSetId() const {
    return _appset ? _appset->Value() : std::nullopt;
}

std::string UserIdController::Gaid() const {
    return GetValueWithIdCheck(_gaid.get());
}

bool UserIdController::IsAdsAllowedByUserid() const {
    const auto id = UserId();
    return id && !std::all_of(id->begin(), id->end(), [](unsigned char c) { return std::isspace(c); });
}

bool UserIdController::IsGettersDone() const {
    if (!_identifiers) return false;
    return std::all_of(_identifiers->begin(), _identifiers->end(),
                       [](auto* getter) { return getter->IsDone(); });
}

bool UserIdController::IsHasAnyValidId() const {
    if (!IsGettersDone()) return false;
    return std::any_of(_identifiers->begin(), _identifiers->end(),
                       [](auto* getter) { return IsIdValid(getter->Value()); });
}

bool UserIdController::IsIdValid(const std::optional<std::string>& id) {
    if (!id || id->empty()) return false;
    return std::any_of(id->begin(), id->end(), [](char c) { return c != ' ' && c != '-' && c != '0'; });
}

std::string UserIdController::GetValueWithIdCheck(const QDKit::UserId::IUserIdGettable* getter) {
    if (!getter || !IsIdValid(getter->Value())) return "";
    return *getter->Value();
}

UserIdController::IdentifierList UserIdController::GetIdentifiers(bool isOldGaidName,
                                                                  bool isUserIdUnderscore) const {
    return {{isOldGaidName ? "googleAdId" : "gaid", Gaid()},
            {isUserIdUnderscore ? "user_id" : "userId", ValueOrEmpty(UserId())},
            {"idfv", ValueOrEmpty(AppSetId())}};
}

void UserIdController::Log(const std::string& msg, bool isSenditiveData, bool isForced) {
    Engine::Debug::Log(">$UserIdGetter: " + msg + " " + (isSenditiveData ? "True" : "False") + " " +
                       (isForced ? "True" : "False"));
}

void UserIdController::OnApplicationFocus(bool hasFocus) {
    if (!hasFocus || !_identifiers) return;
    if (!IsSdkInitialized() || Engine::Time::GameTime() <= kFocusRetryAfterSeconds) return;
    for (auto* getter : *_identifiers)
        getter->Retrieve();
}

void UserIdController::OnDestroy() {
    // The getters' handlers point at them: unsubscribe before they go.
    if (_identifiers)
        for (auto* getter : *_identifiers)
            getter->Dispose();
}

bool UserIdController::IsSdkInitialized() const {
    return TessorinMeta::IsInitialized();
}

} // namespace TessorinSDK
