#include "api/identifiers/UserIdGetters.h"

#include <algorithm>
#include <cctype>

#include "Engine/Debug.h"
#include "Engine/PlayerPrefs.h"
#include "api/identifiers/UserIdAndroidPluginManager.h"

namespace QDKit::UserId {

namespace {

const char* Flag(bool flag) {
    return flag ? "True" : "False";
}

// Removes both subscriptions once; safe after the bridge's object is gone.
void Unsubscribe(Engine::Ref<UserIdAndroidPluginManager>& bridge, int& successToken, int& errorToken,
                 PluginEvent UserIdAndroidPluginManager::*success,
                 PluginEvent UserIdAndroidPluginManager::*error) {
    if (UserIdAndroidPluginManager* live = bridge.Get()) {
        (live->*success).Remove(successToken);
        (live->*error).Remove(errorToken);
    }
    bridge = nullptr;
    successToken = errorToken = 0;
}

} // namespace

void UserIdBase::Log(const std::string& msg, bool isSensitiveData, bool isForce) {
    Engine::Debug::Log("UserIdGetter " + controllerName + ": " + msg + " " + Flag(isSensitiveData) + " " +
                       Flag(isForce));
}

// --- content reader ---

ContentReaderUserid::ContentReaderUserid() {
    UserIdAndroidPluginManager* bridge = UserIdAndroidPluginManager::instance();
    _bridge = bridge;
    _successToken = bridge->OnSubmitTessorinData.Add([this](const std::string& v) { SubmitTessorinData(v); });
    _errorToken = bridge->OnSubmitTessorinError.Add([this](const std::string& e) { SubmitTessorinError(e); });
}

ContentReaderUserid::~ContentReaderUserid() {
    Dispose();
}

void ContentReaderUserid::Retrieve() {
    if (isTryAgain) {
        isSet = false;
    } else if (isSet) {
        return;
    }
    isDone = false;
    UserIdAndroidPluginManager::getDefaultPlugin()->PluginGetContent();
}

void ContentReaderUserid::SubmitTessorinData(const std::string& value) {
    Log("ContentReader retrieved user_id: " + value, false, true);
    if (!IsValid(value)) {
        SubmitTessorinError("user_id is empty or not valid!");
        return;
    }
    Engine::PlayerPrefs::SetString(PREFS_KEY_USERIDCONTENT, value);
    Engine::PlayerPrefs::Save();
    identifierValue = value;
    isTryAgain = false;
    isDone = true;
    isSet = true;
}

void ContentReaderUserid::SubmitTessorinError(const std::string& error) {
    if (Engine::PlayerPrefs::HasKey(PREFS_KEY_USERIDCONTENT)) {
        identifierValue = Engine::PlayerPrefs::GetString(PREFS_KEY_USERIDCONTENT);
        isSet = true;
    } else {
        isSet = false;
    }
    isTryAgain = true;
    isDone = true;
    Log("ContentReader ERROR: " + error, true, false);
}

bool ContentReaderUserid::IsValid(const std::optional<std::string>& value) {
    if (!value) return false;
    const std::string& text = *value;
    if (std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c); })) return false;
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || c == '-'; });
}

void ContentReaderUserid::Dispose() {
    Unsubscribe(_bridge, _successToken, _errorToken, &UserIdAndroidPluginManager::OnSubmitTessorinData,
                &UserIdAndroidPluginManager::OnSubmitTessorinError);
}

// --- app-set id ---

AppsetUserId::AppsetUserId() {
    UserIdAndroidPluginManager* bridge = UserIdAndroidPluginManager::instance();
    _bridge = bridge;
    _successToken = bridge->OnSubmitAppSetId.Add([this](const std::string& v) { SubmitAppSetId(v); });
    _errorToken = bridge->OnSubmitAppSetIdError.Add([this](const std::string& e) { SubmitAppSetIdError(e); });
}

AppsetUserId::~AppsetUserId() {
    Dispose();
}

void AppsetUserId::Retrieve() {
    if (isSet) return;
    isDone = false;
    UserIdAndroidPluginManager::getDefaultPlugin()->PluginGetAppset();
}

void AppsetUserId::SubmitAppSetId(const std::string& value) {
    Log("Retrieved AppSetId: " + value, false, false);
    identifierValue = value;
    isDone = true;
    isSet = true;
}

void AppsetUserId::SubmitAppSetIdError(const std::string& message) {
    Log("Error: retrieving AppSetId: " + message, false, false);
    isDone = true;
    isSet = false;
}

void AppsetUserId::Dispose() {
    Unsubscribe(_bridge, _successToken, _errorToken, &UserIdAndroidPluginManager::OnSubmitAppSetId,
                &UserIdAndroidPluginManager::OnSubmitAppSetIdError);
}

// --- advertising id ---

GaidUserId::GaidUserId() {
    UserIdAndroidPluginManager* bridge = UserIdAndroidPluginManager::instance();
    _bridge = bridge;
    _successToken = bridge->OnSubmitGaid.Add([this](const std::string& v) { SubmitGaid(v); });
    _errorToken = bridge->OnSubmitGaidError.Add([this](const std::string& e) { SubmitGaidError(e); });
}

GaidUserId::~GaidUserId() {
    Dispose();
}

void GaidUserId::Retrieve() {
    if (isSet) return;
    isDone = false;
    UserIdAndroidPluginManager::getDefaultPlugin()->PluginGetGaid();
}

void GaidUserId::SubmitGaid(const std::string& value) {
    Log("Retrieved GAID: " + value, false, false);
    identifierValue = value;
    isDone = true;
    isSet = true;
}

void GaidUserId::SubmitGaidError(const std::string& message) {
    Log("Error retrieving gaid: " + message, false, false);
    isDone = true;
    isSet = false;
}

void GaidUserId::Dispose() {
    Unsubscribe(_bridge, _successToken, _errorToken, &UserIdAndroidPluginManager::OnSubmitGaid,
                &UserIdAndroidPluginManager::OnSubmitGaidError);
}

} // namespace QDKit::UserId
