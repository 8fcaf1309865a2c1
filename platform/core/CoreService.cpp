// Interim: the gate passes at once until the internet and dependency checks land.
#include "core/CoreService.h"

#include "Engine/Application.h"

namespace TessorinSDK {

// Marks the service ready in the same call, with no routine to wait for.
void CoreService::Initialize() {
    _isInitialized = true;
}
// The text is neither parsed nor kept, so remote values change nothing here.
void CoreService::UpdateFromRemoteConfig(const std::string& jsonData) {}
// Serialized anew on each call, so the text follows the current contents of _default_settings.
std::string CoreService::GetDefaultConfigJson() {
    return Engine::JsonUtility::ToJson(_default_settings);
}
// The callback runs within the routine, before it finishes. An empty std::function is skipped,
// because calling one throws std::bad_function_call.
Engine::Routine CoreService::InitJobsRoutine(std::function<void()> onComplete) {
    if (onComplete) onComplete();
    co_return;
}
Engine::Routine CoreService::StartupJobsRoutine(std::function<void()> onComplete) {
    if (onComplete) onComplete();
    co_return;
}
void CoreService::CheckInternetConnection() {}
// Answers before returning, so whatever the callback touches must be ready before this is called.
void CoreService::GetInternetConnectionStatus(std::function<void(bool)> onResult) {
    if (onResult) onResult(true);
}
// connectionCallback runs before onResult, both with true and both within this call. The unnamed
// flag and the unnamed callback are ignored.
void CoreService::CheckInternetConnectionWithCallback(bool, std::function<void(bool)> connectionCallback,
                                                      std::function<void()>,
                                                      std::function<void(bool)> onResult) {
    if (connectionCallback) connectionCallback(true);
    if (onResult) onResult(true);
}
void CoreService::ShowMessageNoInternetConnection(bool, std::function<void()>) {}
Engine::Routine CoreService::RunVpnCheckRoutine(std::function<void(bool)> onComplete) {
    if (onComplete) onComplete(true);
    co_return;
}
Engine::Routine CoreService::RunVpnCheckOnResume(std::function<void(bool)> onComplete) {
    if (onComplete) onComplete(true);
    co_return;
}
// The three flags are the same on every run: true, false, false.
Engine::Routine CoreService::CheckVpnRoutine(std::function<void(bool, bool, bool)> callback) {
    if (callback) callback(true, false, false);
    co_return;
}
void CoreService::ShowMessageError() {}
void CoreService::ShowVPNMessage() {}
void CoreService::ShowMessageUserNotValid() {}
Engine::Routine CoreService::DelayedShowMessageUserNotValid(float) {
    co_return;
}
void CoreService::Show(const PopupToShowData&) {}
std::string CoreService::GetMailtoLink() {
    return "";
}
std::string CoreService::GetMail() {
    return "";
}
// Quitting goes through the engine's request, not by ending the process here.
void CoreService::QuitApp() {
    Engine::Application::RequestQuit();
}
void CoreService::DeclareFields(Engine::FieldRegistry& fields) {}

} // namespace TessorinSDK
