#pragma once

#include <memory>
#include <optional>

#include "core/push/NotificationManagerBase.h"

namespace TessorinSDK {

// Android's local notifications: one channel, and the notification permission asked from API 33 on.
class NotificationManagerAndroid : public NotificationManagerBase {
public:
    static constexpr const char* IsPermissionGrantedKey = "notification_Android_granted";
    static constexpr const char* IsPermissionDeniedKey = "notification_Android_denied";
    static constexpr const char* CHANNEL_ID = "TessorinPushChannel";
    static constexpr const char* kPostNotifications = "android.permission.POST_NOTIFICATIONS";
    // The level from which the permission must be asked for.
    static constexpr int kPermissionApiLevel = 33;

    void Initialize() override;
    bool IsPermissionGranted() override;
    void SetPermissionGranted(bool granted) override;
    Engine::Routine RequestPermissions() override;
    void ScheduleNotification(TimePoint fireTime, const std::string& title, const std::string& text) override;
    void Clean() override;

    bool IsPermissionDenied() const;

    // The device's API level, read once per process; 33 when it cannot be read.
    static int SdkVersion();
    static void ResetCachedSdkVersion() { _cachedSdkVersion.reset(); }

private:
    static Engine::Routine RequestPermissionsRoutine(std::shared_ptr<NotificationManagerAndroid> self);
    static void Store(bool granted, bool denied);

    static inline std::optional<int> _cachedSdkVersion;
};

} // namespace TessorinSDK
