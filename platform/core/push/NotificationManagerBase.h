#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "Engine/Routine.h"

namespace TessorinSDK {

// A platform's local notifications, as the push controller drives them.
class NotificationManagerBase : public std::enable_shared_from_this<NotificationManagerBase> {
public:
    using TimePoint = std::chrono::system_clock::time_point;

    static constexpr const char* EventNotificationsUserDecision = "notifications_user_decision";
    static constexpr const char* ParamValue = "value";
    static constexpr const char* ValueAccept = "accept";
    static constexpr const char* ValueReject = "reject";

    virtual ~NotificationManagerBase() = default;

    virtual void Initialize() {}
    virtual bool IsPermissionGranted() { return false; }
    virtual void SetPermissionGranted(bool) {}
    virtual Engine::Routine RequestPermissions();
    virtual void ScheduleNotification(TimePoint fireTime, const std::string& title, const std::string& text) {
    }
    virtual void Clean() {}
    // Nothing in the SDK asks for it; the base ends at once without calling back.
    virtual Engine::Routine CheckNotificationOnLaunch(std::function<void(std::string)> onNotificationFound);

    // "notifications_user_decision" with "value" "accept" or "reject", straight to the hosted
    // analytics service: a decision is reported whatever the fraud check says.
    void LogUserDecisionEvent(bool accepted);
};

} // namespace TessorinSDK
