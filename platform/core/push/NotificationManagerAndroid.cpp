/*
 * Implements local notifications and the notification permission on Android. Initialize registers
 * the channel that ScheduleNotification later posts to, then clears what earlier runs left behind.
 * The permission flow depends on the cached API level: below kPermissionApiLevel notifications
 * count as allowed, and from there on the system is asked. RequestPermissionsRoutine stores the
 * outcome in PlayerPrefs, from which IsPermissionDenied reads, whereas IsPermissionGranted queries
 * the system.
 */
#include "core/push/NotificationManagerAndroid.h"

#include <ctime>

#include "Engine/PlayerPrefs.h"
#include "Externals/AndroidRuntime.h"
#include "Externals/DeviceNotifications.h"
#include "core/root/TessorinMeta.h"

namespace TessorinSDK {

namespace {

using Externals::DeviceNotifications;
using Status = Externals::NotificationPermissionStatus;

// The fire time as the log has always shown it: "MM/dd/yyyy HH:mm:ss", local time.
std::string FireTimeText(NotificationManagerBase::TimePoint fireTime) {
    // localtime_r fills a caller-owned struct, so no shared static buffer is involved; the text
    // takes 19 characters plus the terminator, well within 32.
    const std::time_t seconds = std::chrono::system_clock::to_time_t(fireTime);
    std::tm local{};
    localtime_r(&seconds, &local);
    char text[32] = {};
    std::strftime(text, sizeof text, "%m/%d/%Y %H:%M:%S", &local);
    return text;
}

} // namespace

void NotificationManagerAndroid::Initialize() {
    TessorinMeta::Log("[PushController] Initializing Android push notifications");
    Externals::NotificationChannel channel;
    // Must be the same id that ScheduleNotification passes, since Android 8 and later ties each
    // notification to a registered channel.
    channel.id = CHANNEL_ID;
    channel.name = "Tessorin Push Notifications";
    channel.description = "Game notifications";
    channel.importance = 3;
    channel.canShowBadge = true;
    channel.canBypassDnd = false;
    channel.enableLights = false;
    channel.enableVibration = false;
    channel.vibrationPattern.clear();
    channel.lockScreenVisibility = Externals::NotificationChannel::Visibility::Private;
    DeviceNotifications::RegisterChannel(channel);
    // Nothing scheduled by an earlier run survives the start.
    Clean();
}

int NotificationManagerAndroid::SdkVersion() {
    // Read once per process run, as the level cannot change while the app is running.
    if (_cachedSdkVersion) return *_cachedSdkVersion;
    int level = 0;
    std::string error;
    if (Externals::AndroidRuntime::Current().GetStaticIntField("android.os.Build$VERSION", "SDK_INT", level,
                                                               error)) {
        _cachedSdkVersion = level;
    } else {
        TessorinMeta::Log("[PushController] Failed to get Android SDK version: " + error, "warning");
        // An unreadable level counts as one that needs the permission, so the system is asked
        // instead of a grant being assumed. The fallback is cached too, so the read is not
        // retried.
        _cachedSdkVersion = kPermissionApiLevel;
    }
    return *_cachedSdkVersion;
}

bool NotificationManagerAndroid::IsPermissionGranted() {
    if (SdkVersion() < kPermissionApiLevel) return true;
    return DeviceNotifications::HasPermission(kPostNotifications);
}

void NotificationManagerAndroid::SetPermissionGranted(bool) {
    // The permission is the system's to give; the stored keys are written by the request only.
}

bool NotificationManagerAndroid::IsPermissionDenied() const {
    // A missing key reads as 0, so a user who was never asked does not count as having denied.
    return Engine::PlayerPrefs::GetInt(IsPermissionDeniedKey, 0) == 1;
}

// Both keys are written together, so a new outcome replaces the old pair, and Save flushes them at
// once.
void NotificationManagerAndroid::Store(bool granted, bool denied) {
    Engine::PlayerPrefs::SetInt(IsPermissionGrantedKey, granted ? 1 : 0);
    Engine::PlayerPrefs::SetInt(IsPermissionDeniedKey, denied ? 1 : 0);
    Engine::PlayerPrefs::Save();
}

Engine::Routine NotificationManagerAndroid::RequestPermissions() {
    // The routine holds a shared pointer, which keeps the manager alive while the system dialog is
    // open.
    return RequestPermissionsRoutine(
        std::static_pointer_cast<NotificationManagerAndroid>(shared_from_this()));
}

Engine::Routine
NotificationManagerAndroid::RequestPermissionsRoutine(std::shared_ptr<NotificationManagerAndroid> self) {
    TessorinMeta::Log("[PushController] Requesting Android notification permissions");
    if (SdkVersion() < kPermissionApiLevel) {
        Store(true, false);
        TessorinMeta::Log("[PushController] Android < 13, notifications allowed by default");
        co_return;
    }
    if (DeviceNotifications::HasPermission(kPostNotifications)) {
        Store(true, false);
        TessorinMeta::Log("[PushController] Android notification permission already granted");
        co_return;
    }
    auto request = DeviceNotifications::RequestPermission(kPostNotifications);
    auto pending =
        std::make_shared<const Engine::WaitWhile>([request] { return request->Status() == Status::Pending; });
    co_yield pending;
    const Status status = request->Status();
    // Allowed stores 1 and 0, either kind of denial stores 0 and 1, and another final status
    // stores 0 for both.
    Store(status == Status::Allowed, status == Status::Denied || status == Status::DeniedDontAskAgain);
    // Reached only after a real request; the early exits above record no user decision.
    self->LogUserDecisionEvent(self->IsPermissionGranted());
}

void NotificationManagerAndroid::ScheduleNotification(TimePoint fireTime, const std::string& title,
                                                      const std::string& text) {
    Externals::LocalNotification notification;
    notification.title = title;
    notification.text = text;
    notification.smallIcon = "icon_small";
    notification.largeIcon = "icon_large";
    notification.fireTime = fireTime;
    // The notification is moved away here, so the log line below uses the parameters instead.
    DeviceNotifications::SendNotification(std::move(notification), CHANNEL_ID);
    TessorinMeta::Log("[PushController] Scheduled Android notification: " + title + " at " +
                      FireTimeText(fireTime));
}

void NotificationManagerAndroid::Clean() {
    TessorinMeta::Log("[PushController] Cleaning all Android notifications");
    // Covers both kinds: those still waiting to fire and those already on display.
    DeviceNotifications::CancelAllNotifications();
    DeviceNotifications::CancelAllDisplayedNotifications();
}

} // namespace TessorinSDK
