#pragma once

#include <chrono>
#include <memory>
#include <string>

#include "Engine/Behaviour.h"
#include "Engine/Event.h"
#include "Engine/Object.h"
#include "core/push/NotificationManagerBase.h"

namespace TessorinSDK {

class RemoteConfigBase;

// The JSON object of remote key "PushController".
struct PushControllerConfig {
    bool isRequestPermissionOnStart = true;
};

// The device's local notifications, driven by the SDK root's start-up and the application's
// focus: reminders are scheduled only while the player is away.
class PushController {
public:
    using TimePoint = NotificationManagerBase::TimePoint;

    static constexpr const char* RemoteConfigKey = "PushController";

    // The last step of the SDK's start-up; `runner` runs the permission request.
    static void Initialize(Engine::Behaviour* runner, RemoteConfigBase* remoteConfig);
    static void OnApplicationFocus(bool hasFocus);
    static void Cleanup();

    // Null is ignored; removal matches the target object and operation.
    static void RegisterScheduleCallback(const Engine::Action& callback);
    static void UnregisterScheduleCallback(const Engine::Action& callback);

    static void ScheduleNotification(TimePoint fireTime, const std::string& title, const std::string& text);
    static void RescheduleNotifications();
    static void Schedule();
    static void Clean();
    static bool IsPermissionGranted();
    static void RequestNotificationPermissions();

    // The master switch every scheduling operation tests; nothing in the SDK changes it.
    static bool IsEnabled() { return _isEnabled; }
    static void SetEnabled(bool enabled) { _isEnabled = enabled; }

    static PushControllerConfig ParseRemoteConfig(const std::string& json);
    static std::shared_ptr<NotificationManagerBase> CreateNotificationManager();

    static bool IsInitializedForTests() { return _isInitialized; }
    static const PushControllerConfig& ConfigForTests() { return _config; }
    // Everything back to the process's start.
    static void ResetStatics();

private:
    static inline std::shared_ptr<NotificationManagerBase> _notificationManager;
    static inline Engine::Event<> _onSchedule;
    static inline PushControllerConfig _config;
    static inline bool _isInitialized = false;
    static inline Engine::Ref<Engine::Behaviour> _routineRunner;
    static inline bool _isEnabled = true;
};

} // namespace TessorinSDK
