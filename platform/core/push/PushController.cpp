/*
 * Schedules local notifications when the application loses focus and clears them when it regains
 * it. Initialize reads the remote settings, creates the platform's manager and may start the
 * permission request; while there is no manager, the scheduling calls have no effect. Schedule
 * clears what was there and then invokes the registered callbacks, which can add notifications
 * through ScheduleNotification. The state is static, so the whole process shares it.
 */
#include "core/push/PushController.h"

#include <nlohmann/json.hpp>

#include "Engine/Application.h"
#include "core/push/NotificationManagerAndroid.h"
#include "core/remoteconfig/RemoteConfigBase.h"
#include "core/root/TessorinMeta.h"

namespace TessorinSDK {

namespace {

void Log(const std::string& message, const std::string& level = "log") {
    TessorinMeta::Log(message, level);
}

// The value is not read; initializing it registers the reset before any controller method has to
// be called.
const bool kResetRegistered = [] {
    Engine::RegisterStaticReset([] { PushController::ResetStatics(); });
    return true;
}();

} // namespace

void PushController::Initialize(Engine::Behaviour* runner, RemoteConfigBase* remoteConfig) {
    if (_isInitialized) {
        Log("[PushController] Already initialized", "warning");
        return;
    }
    // Without a remote config the text is empty, which ParseRemoteConfig answers with the
    // defaults, so the permission is then requested on start.
    const std::string json =
        remoteConfig ? remoteConfig->GetValue<std::string>(RemoteConfigKey, std::string()) : std::string();
    _config = ParseRemoteConfig(json);
    _routineRunner = runner;
    _notificationManager = CreateNotificationManager();
    _notificationManager->Initialize();
    _isInitialized = true;
    // A null runner skips the request but does not fail the initialization.
    if (_config.isRequestPermissionOnStart && runner)
        runner->StartCoroutine(_notificationManager->RequestPermissions());
    Log("[PushController] Initialized");
}

PushControllerConfig PushController::ParseRemoteConfig(const std::string& json) {
    if (json.empty()) {
        Log("[PushController] No config found, using defaults", "warning");
        return {};
    }
    try {
        const nlohmann::json parsed = nlohmann::json::parse(json);
        if (parsed.is_null()) {
            Log("[PushController] Config deserialized to null, using defaults", "warning");
            return {};
        }
        // Thrown only to reach the handler below, so an array or a number also ends in the
        // defaults.
        if (!parsed.is_object()) throw std::runtime_error("not a JSON object");
        PushControllerConfig config;
        // A missing key keeps the default: {} gives true and {"isRequestPermissionOnStart": false}
        // gives false. A value that is not a boolean, such as "no", makes get<bool> throw, and the
        // defaults are returned.
        if (auto it = parsed.find("isRequestPermissionOnStart"); it != parsed.end())
            config.isRequestPermissionOnStart = it->get<bool>();
        return config;
    } catch (const std::exception& e) {
        Log(std::string("[PushController] Failed to parse config: ") + e.what(), "error");
        return {};
    }
}

std::shared_ptr<NotificationManagerBase> PushController::CreateNotificationManager() {
    return std::make_shared<NotificationManagerAndroid>();
}

// With the switch off, a focus change neither schedules nor clears.
void PushController::OnApplicationFocus(bool hasFocus) {
    if (!_isEnabled) return;
    if (hasFocus)
        Clean();
    else
        Schedule();
}

void PushController::Schedule() {
    if (!_isEnabled) {
        Log("[PushController] Cannot schedule - push notifications are disabled", "warning");
        return;
    }
    // Clearing comes before the callbacks, so repeated calls do not pile up duplicates. It also
    // happens when the permission test below stops the scheduling.
    Clean();
    if (!IsPermissionGranted()) {
        Log("[PushController] Cannot schedule - permissions not granted", "warning");
        return;
    }
    _onSchedule.Invoke();
    Log("[PushController] Scheduled notifications");
}

void PushController::RescheduleNotifications() {
    Log("[PushController] Rescheduling notifications");
    Schedule();
}

void PushController::ScheduleNotification(TimePoint fireTime, const std::string& title,
                                          const std::string& text) {
    if (!_isEnabled) {
        Log("[PushController] Cannot schedule notification - push notifications are disabled", "warning");
        return;
    }
    if (!IsPermissionGranted()) {
        Log("[PushController] Cannot schedule notification - permissions not granted", "warning");
        return;
    }
    if (_notificationManager) _notificationManager->ScheduleNotification(fireTime, title, text);
}

void PushController::Clean() {
    if (_notificationManager) _notificationManager->Clean();
}

bool PushController::IsPermissionGranted() {
    return _notificationManager && _notificationManager->IsPermissionGranted();
}

void PushController::RequestNotificationPermissions() {
    // The runner is looked up at each call; it is null before Initialize and after Cleanup, and
    // the request is then dropped.
    Engine::Behaviour* runner = _routineRunner.Get();
    if (_isEnabled && _notificationManager && runner)
        runner->StartCoroutine(_notificationManager->RequestPermissions());
}

void PushController::RegisterScheduleCallback(const Engine::Action& callback) {
    if (!callback) return;
    _onSchedule.Add(callback);
    Log("[PushController] Registered schedule callback");
}

void PushController::UnregisterScheduleCallback(const Engine::Action& callback) {
    if (!callback) return;
    _onSchedule.Remove(callback);
    Log("[PushController] Unregistered schedule callback");
}

// Drops the schedule callbacks too, so they must be registered again after the next Initialize.
// The parsed config and the master switch keep their values; ResetStatics restores those.
void PushController::Cleanup() {
    _onSchedule.Clear();
    _notificationManager.reset();
    _routineRunner = nullptr;
    _isInitialized = false;
}

void PushController::ResetStatics() {
    Cleanup();
    _config = PushControllerConfig{};
    _isEnabled = true;
    NotificationManagerAndroid::ResetCachedSdkVersion();
}

} // namespace TessorinSDK
