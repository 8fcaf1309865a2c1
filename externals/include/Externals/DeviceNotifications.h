#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace Externals {

// What a notification-permission request reports, as the device's permission API does.
enum class NotificationPermissionStatus { Pending, Allowed, Denied, DeniedDontAskAgain, BlockedForApp };

// How the device answers the next permission request.
enum class NotificationPermissionAnswer {
    GrantedBefore, // the permission is already held: no request needed
    Allowed,
    Denied,
    DeniedForGood, // denied, and later requests are denied at once
    Blocked,       // notifications are blocked for the app
    Pending,       // the request never ends
    Ask,           // a dialog a person answers (Allow / Don't allow)
};

struct NotificationChannel {
    enum class Visibility { Secret = -1, Private = 0, Public = 1 };

    std::string id;
    std::string name;
    std::string description;
    int importance = 3; // none 0, low 2, default 3, high 4
    bool canShowBadge = true;
    bool canBypassDnd = false;
    bool enableLights = false;
    bool enableVibration = false;
    std::vector<long> vibrationPattern;
    Visibility lockScreenVisibility = Visibility::Public;
};

struct LocalNotification {
    int id = 0; // given by SendNotification
    std::string channelId;
    std::string title;
    std::string text;
    std::string smallIcon;
    std::string largeIcon;
    std::chrono::system_clock::time_point fireTime;
};

// A system permission request; its status is Pending until the device answers.
class NotificationPermissionRequest {
public:
    NotificationPermissionStatus Status() const { return _status; }
    void Answer(NotificationPermissionStatus status) { _status = status; }

private:
    NotificationPermissionStatus _status = NotificationPermissionStatus::Pending;
};

// The device's local notifications: channels, notifications scheduled for a time and those shown,
// and the notification permission. The answer to a request comes from the device profile's
// "notifications" member ({"answer": "grantedBefore" | "allowed" | "denied" | "deniedForGood" |
// "blocked" | "pending" | "ask", "answerFrames": frames before the answer, 1 by default}) unless a
// test sets one; without either the permission is held already. Main thread only; every new
// Application starts afresh.
class DeviceNotifications {
public:
    static constexpr const char* kPostNotifications = "android.permission.POST_NOTIFICATIONS";

    static void RegisterChannel(const NotificationChannel& channel);
    static std::vector<NotificationChannel> Channels();

    // Schedules it for its fire time; returns its id.
    static int SendNotification(LocalNotification notification, const std::string& channelId);
    static void CancelAllNotifications();
    static void CancelAllDisplayedNotifications();
    static std::vector<LocalNotification> Scheduled();
    static std::vector<LocalNotification> Shown();
    // Shows every scheduled notification whose time has come (the device does it by itself).
    static void ShowDue(std::chrono::system_clock::time_point now);

    // Whether the app holds the permission now.
    static bool HasPermission(const std::string& permission);
    // Opens the system request; it answers on later frames as scripted.
    static std::shared_ptr<NotificationPermissionRequest> RequestPermission(const std::string& permission);
    static int PermissionRequests();

    // Scripts the device (over the profile's answer); resets the held permission to match.
    static void SetAnswer(NotificationPermissionAnswer answer, int answerFrames = 1);
    static void Reset();
};

} // namespace Externals
