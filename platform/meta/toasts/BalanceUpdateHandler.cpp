/*
 * Turns balance messages into toasts in one of three ways, chosen by the service's settings and by
 * whether the queue can still change the toast it shows: a total, a running sum, or a fresh toast
 * for the single increase. Every valid message is also kept as pending. Dismissing a balance toast
 * while updates are pending raises a flag, and a later call to TryShowCustomBalanceSummary turns
 * that flag into one summary of the current balance and empties the list.
 */
#include "meta/toasts/BalanceUpdateHandler.h"

#include <utility>

#include "Engine/Debug.h"
#include "core/root/TessorinMeta.h"
#include "meta/MetaService.h"
#include "meta/toasts/NotificationFactory.h"
#include "meta/toasts/NotificationQueue.h"
#include "tessorin/gameapi/game-messaging.pb.h"

namespace TessorinSDK {

// The factory is held as a plain pointer and must outlive the handler. The service and the queue
// are fetched with Get and checked for null at each use.
BalanceUpdateHandler::BalanceUpdateHandler(MetaService* metaService, NotificationFactory* factory,
                                           NotificationQueue* queue)
    : _metaService(metaService), _notificationFactory(factory), _notificationQueue(queue) {}

// Without a service both settings read as false, which leads to a new toast per update.
bool BalanceUpdateHandler::IsShowTotalBalanceUpdateOnly() const {
    MetaService* service = _metaService.Get();
    return service && service->Settings()->IsShowTotalBalanceUpdateOnly;
}

bool BalanceUpdateHandler::IsSumBalanceUpdateEnabled() const {
    MetaService* service = _metaService.Get();
    return service && service->Settings()->IsSumBalanceUpdateNotificationEnabled;
}

void BalanceUpdateHandler::HandleBalanceUpdateMessage(std::shared_ptr<const Message> message, Clicked clicked,
                                                      Dismissed dismissed) {
    // The payload case is checked first because protobuf would answer for an absent payload with a
    // default one, and the toast would announce zero coins.
    if (!message || message->payload_case() != Message::kBalanceUpdatePayload) {
        TessorinMeta::Log("BalanceUpdateHandler: Invalid BalanceUpdate message, skipping", "warning");
        return;
    }
    // Stored before any toast is built, so the update counts as pending even when the queue or the
    // factory is missing and nothing is shown.
    _pendingBalanceUpdates.push_back(message);
    // With the limit of 64, the 65th update pushes out the first.
    while (_pendingBalanceUpdates.size() > MAX_PENDING_UPDATES)
        _pendingBalanceUpdates.pop_front();
    const auto& payload = message->balance_update_payload();
    TessorinMeta::Log("BalanceUpdateHandler: BalanceUpdate message received - CoinsAdded: " +
                      std::to_string(payload.coins_added()) +
                      ", Total pending: " + std::to_string(_pendingBalanceUpdates.size()));
    NotificationQueue* queue = _notificationQueue.Get();
    if (!queue || !_notificationFactory) return;
    auto onDismiss = [this] { OnBalanceUpdateNotificationDismissed(); };

    // Total mode takes precedence over summing. The text is built from the totals in this message
    // alone, so the running increase is neither used nor changed.
    if (IsShowTotalBalanceUpdateOnly()) {
        if (queue->CanUpdateBalanceUpdateNotification()) {
            const std::string text = NotificationFactory::FormatBalanceSummaryText(
                message->body_text(), payload.coins(), payload.coins_added());
            if (!queue->UpdateCurrentNotification(text))
                TessorinMeta::Log("BalanceUpdateHandler: Failed to update existing notification", "warning");
        } else if (auto data =
                       _notificationFactory->CreateTotalBalanceNotification(*message, nullptr, onDismiss)) {
            queue->EnqueueNotification(data, clicked, dismissed);
        } else {
            TessorinMeta::Log("BalanceUpdateHandler: Failed to create BalanceUpdate notification data",
                              "warning");
        }
        return;
    }
    if (IsSumBalanceUpdateEnabled() && queue->CanUpdateBalanceUpdateNotification()) {
        Engine::Debug::Log("BalanceUpdateHandler: Updating balance update notification");
        // Updates of 100 and then 50 coins, the second arriving while the toast can still change,
        // leave one toast that shows 150.
        _currentBalanceIncrease += payload.coins_added();
        const std::string text =
            NotificationFactory::FormatBalanceUpdateText(message->body_text(), _currentBalanceIncrease);
        if (!queue->UpdateCurrentNotification(text))
            TessorinMeta::Log("BalanceUpdateHandler: Failed to update existing notification - " + text,
                              "warning");
        return;
    }
    Engine::Debug::Log("BalanceUpdateHandler: Showing increase notification");
    // A new toast starts a new sum from this update alone; the summing branch adds later updates
    // to it.
    _currentBalanceIncrease = payload.coins_added();
    auto data = _notificationFactory->CreateBalanceUpdateNotification(*message, nullptr, onDismiss);
    if (!data) {
        TessorinMeta::Log("BalanceUpdateHandler: Failed to create BalanceUpdate notification data",
                          "warning");
        return;
    }
    TessorinMeta::Log("BalanceUpdateHandler: Creating BalanceUpdate notification - " + data->text);
    queue->EnqueueNotification(data, clicked, dismissed);
}

// Only marks the summary as due, because other toasts may still be waiting;
// TryShowCustomBalanceSummary does the showing.
void BalanceUpdateHandler::OnBalanceUpdateNotificationDismissed() {
    if (!_pendingBalanceUpdates.empty()) {
        _shouldShowBalanceSummary = true;
        TessorinMeta::Log(
            "BalanceUpdateHandler: BalanceUpdate notification dismissed. Will show summary when "
            "queue is empty (pending: " +
            std::to_string(_pendingBalanceUpdates.size()) + ")");
    } else {
        TessorinMeta::Log("BalanceUpdateHandler: BalanceUpdate notification dismissed. No pending updates.");
    }
}

// Shows at most one summary per dismissal, with the balance the service holds now rather than a
// sum over the pending messages.
void BalanceUpdateHandler::TryShowCustomBalanceSummary(Clicked clicked, Dismissed dismissed) {
    if (_shouldShowBalanceSummary && !_pendingBalanceUpdates.empty()) {
        MetaService* service = _metaService.Get();
        NotificationQueue* queue = _notificationQueue.Get();
        // The pending updates survive this case but the flag does not, so another dismissal is
        // needed before a summary is tried again.
        if (!service) {
            TessorinMeta::Log("BalanceUpdateHandler: Cannot show balance summary - MetaService is null",
                              "warning");
        } else if (queue && _notificationFactory) {
            auto data = _notificationFactory->CreateCustomBalanceSummaryNotification(
                service->CurrentBalance()->coinBalance, nullptr, nullptr);
            if (data) {
                TessorinMeta::Log("BalanceUpdateHandler: Showing balance summary - " + data->text);
                queue->EnqueueNotification(data, clicked, dismissed);
            } else {
                TessorinMeta::Log("BalanceUpdateHandler: Failed to create balance summary notification data",
                                  "warning");
            }
            // Cleared even if no data could be created, so the same updates do not bring up a
            // summary again.
            _pendingBalanceUpdates.clear();
        }
    }
    _shouldShowBalanceSummary = false;
}

// Leaves the running increase alone; it is overwritten when the next increase toast is built.
void BalanceUpdateHandler::ClearPendingUpdates() {
    _pendingBalanceUpdates.clear();
    _shouldShowBalanceSummary = false;
}

} // namespace TessorinSDK
