/*
 * Gives a platform's notification manager its defaults: permission and launch routines that end at
 * once, and a report of the player's decision sent to hosted analytics and noted in the SDK log.
 */
#include "core/push/NotificationManagerBase.h"

#include "Engine/Debug.h"
#include "Externals/HostedAnalytics.h"
#include "core/root/TessorinMeta.h"

namespace TessorinSDK {

namespace {

// An empty coroutine gives callers a real routine to start, so the defaults need no special case.
Engine::Routine Nothing() {
    co_return;
}

} // namespace

Engine::Routine NotificationManagerBase::RequestPermissions() {
    return Nothing();
}

Engine::Routine NotificationManagerBase::CheckNotificationOnLaunch(std::function<void(std::string)>) {
    return Nothing();
}

void NotificationManagerBase::LogUserDecisionEvent(bool accepted) {
    const std::string value = accepted ? ValueAccept : ValueReject;
    // Reporting is best effort: anything thrown here ends as an error line in the log and does not
    // reach the caller.
    try {
        Externals::HostedAnalytics::Default().LogEvent(
            EventNotificationsUserDecision, {Externals::AnalyticsParameter::Text(ParamValue, value)});
        TessorinMeta::Log(std::string("[PushController] Logged ") + EventNotificationsUserDecision + ": " +
                          value);
    } catch (...) {
        TessorinMeta::Log(std::string("[PushController] Failed to log ") + EventNotificationsUserDecision +
                              ": " + Engine::ExceptionMessage(std::current_exception()),
                          "error");
    }
}

} // namespace TessorinSDK
