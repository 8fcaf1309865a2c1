/*
 * Requests the installation's id and auth token and keeps the token fresh with a coroutine. Each
 * request completes through RunOnMainThread, where the result is stored if the handler still
 * exists and the outcome is logged. Initialize reports success once the requests are issued, so
 * the id and token may still be empty at that point. The refresh loop runs on the TessorinMeta
 * root, and its coroutine and runner are kept as a pair so that Cleanup can stop it.
 */
#include "core/hosted/FirebaseInstallations.h"

#include <algorithm>

#include "Engine/Debug.h"
#include "Externals/HostedServiceSdks.h"
#include "core/hosted/HostedHandoff.h"
#include "core/root/TessorinMeta.h"

namespace TessorinSDK {

namespace {

void Log(const std::string& message, const std::string& level = "log") {
    TessorinMeta::Log(message, level);
}

const char* kNotInitialized = "Firebase Installations is not initialized";

// A request that throws outside initialization is an error line, as a failed one is.
template <class F> void Guarded(const std::string& what, F&& request) {
    // Catches only what is thrown while the request is being made; an error delivered to the
    // completion callback is logged there.
    try {
        request();
    } catch (...) {
        Log(what + Engine::ExceptionMessage(std::current_exception()), "error");
    }
}

} // namespace

FirebaseInstallationsHandler* FirebaseInstallations::GetHandler() const {
    return dynamic_cast<FirebaseInstallationsHandler*>(handler.Get());
}

void FirebaseInstallations::DeclareFields(Engine::FieldRegistry& fields) {
    TNMetaComponentScriptableObject::DeclareFields(fields);
    fields.Field("enabled", enabled)
        .Field("autoRefreshToken", autoRefreshToken)
        .Field("tokenRefreshIntervalMinutes", tokenRefreshIntervalMinutes)
        .Field("generateIdOnInit", generateIdOnInit);
}

// Without an assigned config the built-in field defaults apply, so callers need no null check; the
// static object keeps the returned reference valid.
const FirebaseInstallations& FirebaseInstallationsHandler::Config() const {
    static const FirebaseInstallations defaults;
    return _config ? *_config : defaults;
}

void FirebaseInstallationsHandler::Initialize() {
    // RefreshRoutine accepts this flag in place of IsInitialized(), because the loop is started
    // before success is reported.
    _isInitializing = true;
    try {
        // Only an exception thrown by these calls fails the initialization; a request that fails
        // later just writes an error line.
        if (Config().generateIdOnInit) FetchInstallationId();
        FetchInstallationToken();
        if (Config().autoRefreshToken) StartTokenRefresh();
    } catch (...) {
        _isInitializing = false;
        const std::string error = "Firebase Installations initialization failed: " +
                                  Engine::ExceptionMessage(std::current_exception());
        Log(error, "error");
        OnInitializationFailed(error);
        return;
    }
    _isInitializing = false;
    OnInitializationSuccess();
}

void FirebaseInstallationsHandler::FetchInstallationId() {
    Engine::Ref<FirebaseInstallationsHandler> self(this);
    Externals::InstallationsService::GetIdAsync([self](const Externals::HostedResult<std::string>& result) {
        RunOnMainThread([self, result] {
            if (!result.Succeeded()) {
                Log("Failed to get Firebase Installation ID: " + Externals::InnermostMessage(result.error),
                    "error");
                return;
            }
            // The value is read only after Succeeded(); if the handler is gone the id is logged
            // but not stored.
            if (FirebaseInstallationsHandler* handler = self.Get()) handler->_installationId = *result.value;
            Log("Firebase Installation ID: " + *result.value);
        });
    });
}

// Shared by Initialize, the refresh loop and RefreshToken; a failed request leaves the previous
// token in place.
void FirebaseInstallationsHandler::FetchInstallationToken() {
    Engine::Ref<FirebaseInstallationsHandler> self(this);
    Externals::InstallationsService::GetTokenAsync(
        false, [self](const Externals::HostedResult<std::string>& result) {
            RunOnMainThread([self, result] {
                if (!result.Succeeded()) {
                    Log("Failed to get Firebase Installation token: " +
                            Externals::InnermostMessage(result.error),
                        "error");
                    return;
                }
                // The token is a credential: the log says it came, not what it is.
                if (FirebaseInstallationsHandler* handler = self.Get())
                    handler->_installationToken = *result.value;
                Log("Firebase Installation auth token received");
            });
        });
}

void FirebaseInstallationsHandler::StartTokenRefresh() {
    // Ends an earlier loop first, so that two loops never refresh side by side.
    StopTokenRefresh();
    TessorinMeta* root = TessorinMeta::Instance();
    if (!root) return;
    // The runner is remembered because the coroutine has to be stopped on the object that started
    // it.
    _refreshRunner = root;
    _refreshRoutine = root->StartCoroutine(RefreshRoutine(Engine::Ref<FirebaseInstallationsHandler>(this)));
}

void FirebaseInstallationsHandler::StopTokenRefresh() {
    // The runner may have been destroyed or never set; both members are reset either way, so
    // calling this repeatedly does no harm.
    if (Engine::Behaviour* runner = _refreshRunner.Get(); runner && _refreshRoutine)
        runner->StopCoroutine(_refreshRoutine);
    _refreshRoutine = Engine::Coroutine();
    _refreshRunner = nullptr;
}

Engine::Routine FirebaseInstallationsHandler::RefreshRoutine(Engine::Ref<FirebaseInstallationsHandler> self) {
    while (self && (self->IsInitialized() || self->_isInitializing) && self->Config().autoRefreshToken) {
        // Never more often than once a minute, whatever the remote value says.
        const int minutes = std::max(1, self->Config().tokenRefreshIntervalMinutes);
        // The interval is read anew on each turn, so a changed setting counts from the next wait:
        // 160 minutes gives 9600 s, and 0 is raised to 1 minute, or 60 s.
        auto interval = std::make_shared<const Engine::WaitForSeconds>(static_cast<float>(minutes) * 60.0f);
        co_yield interval;
        // The handler can be destroyed during the wait, and the loop condition is not tested again
        // until after the fetch.
        if (!self) co_return;
        Log("Refreshing Firebase Installation auth token");
        // Keeps an exception from leaving the coroutine, so one failed request does not end the
        // refreshing.
        Guarded("Failed to get Firebase Installation token: ", [&] { self->FetchInstallationToken(); });
    }
}

// An extra fetch on demand; the loop's current wait is neither restarted nor shortened.
void FirebaseInstallationsHandler::RefreshToken() {
    if (!IsInitialized()) {
        Log(kNotInitialized, "warning");
        return;
    }
    Log("Refreshing Firebase Installation auth token by request");
    Guarded("Failed to get Firebase Installation token: ", [&] { FetchInstallationToken(); });
}

void FirebaseInstallationsHandler::DeleteInstallation() {
    if (!IsInitialized()) {
        Log(kNotInitialized, "warning");
        return;
    }
    Engine::Ref<FirebaseInstallationsHandler> self(this);
    Guarded("Failed to delete Firebase Installation: ", [&] {
        Externals::InstallationsService::DeleteAsync([self](std::exception_ptr error) {
            RunOnMainThread([self, error] {
                if (error) {
                    Log("Failed to delete Firebase Installation: " + Externals::InnermostMessage(error),
                        "error");
                    return;
                }
                // The stored id and token are dropped only once the service confirms; after an
                // error they stay as they were.
                if (FirebaseInstallationsHandler* handler = self.Get()) {
                    handler->_installationId.clear();
                    handler->_installationToken.clear();
                }
                Log("Firebase Installation deleted");
            });
        });
    });
}

void FirebaseInstallationsHandler::Cleanup() {
    // The loop is stopped before the fields are cleared, so it cannot issue another fetch for a
    // handler that is shut down.
    StopTokenRefresh();
    _installationId.clear();
    _installationToken.clear();
    _isInitializing = false;
    TNMetaComponentT::Cleanup();
}

} // namespace TessorinSDK
