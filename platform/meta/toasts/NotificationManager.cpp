/*
 * Receives batches of in-game messages from the meta service and turns them into toasts on a
 * NotificationQueue. Balance updates go through BalanceUpdateHandler; other types are built by
 * NotificationFactory and enqueued directly. Initialize must run first, since it creates the
 * factory, the queue and the handler and then subscribes to the service. Clicks and dismissals
 * come back here through callbacks handed over with each toast, and the dismissal callback is what
 * moves the queue on to its next entry.
 */
#include "meta/toasts/NotificationManager.h"

#include "Engine/GameObject.h"
#include "core/root/TessorinMeta.h"
#include "core/ui/UIGameEvent.h"
#include "core/vibration/SFXEvent.h"
#include "meta/MetaServiceUtilities.h"
#include "meta/toasts/BalanceUpdateHandler.h"
#include "meta/toasts/NotificationFactory.h"
#include "meta/toasts/NotificationQueue.h"
#include "tessorin/gameapi/game-messaging.pb.h"

namespace TessorinSDK {

// Constructors and destructor are defined here, where the factory and the handler are complete
// types; the unique_ptr members could not delete them from the header's forward declarations.
NotificationManager::NotificationManager() = default;
// A copy of the template starts uninitialized: only the wiring assets are carried.
NotificationManager::NotificationManager(const NotificationManager& other)
    : Behaviour(other), _uiGameEvent(other._uiGameEvent), _sfxEvent(other._sfxEvent) {}
NotificationManager::~NotificationManager() = default;

// Null until an enabled Initialize has run, and again once the queue component is destroyed.
NotificationQueue* NotificationManager::Queue() const {
    return _notificationQueue.Get();
}

void NotificationManager::Initialize(MetaService* metaService, bool isEnabled) {
    _metaService = metaService;
    _isEnabled = isEnabled;
    // A disabled manager counts as initialized but builds nothing and does not subscribe, so
    // Queue() and BalanceHandler() stay null.
    if (!isEnabled) {
        _isInitialized = true;
        return;
    }
    _notificationFactory = std::make_unique<NotificationFactory>();
    // A queue already on the object is reused, so a repeated call does not add a second one
    // showing toasts of its own.
    auto* queue = GetGameObject()->GetComponent<NotificationQueue>();
    if (!queue) queue = GetGameObject()->AddComponent<NotificationQueue>();
    _notificationQueue = queue;
    queue->_uiGameEvent = _uiGameEvent;
    // Without a service the queue keeps its own default time-out.
    if (metaService) queue->_iconLoadTimeout = metaService->Settings()->notificationIconTimeoutSeconds;
    // Captures a bare `this`: the manager has to be alive whenever the queue shows a toast. Both
    // sit on the same object.
    queue->_audioClipCallback = [this](std::shared_ptr<UINotificationPanelData> data) {
        ApplyAudioClip(data);
    };
    // The handler is given plain pointers to the factory and the queue, so both must exist before
    // this line.
    _balanceUpdateHandler =
        std::make_unique<BalanceUpdateHandler>(metaService, _notificationFactory.get(), queue);
    _isInitialized = true;
    if (metaService) {
        // Removing first leaves one subscription however often Initialize runs; a second one would
        // show each message twice.
        metaService->OnMessagesReceived.Remove({this, &NotificationManager::HandleMessagesReceived});
        metaService->OnMessagesReceived.Add({this, &NotificationManager::HandleMessagesReceived});
    }
    TessorinMeta::Log("NotificationManager: Initialized");
}

// The subscription holds a bare pointer to this manager, so it must be gone before the manager is.
// The Ref yields null if the service was destroyed first.
void NotificationManager::OnDestroy() {
    if (MetaService* service = _metaService.Get())
        service->OnMessagesReceived.Remove({this, &NotificationManager::HandleMessagesReceived});
}

void NotificationManager::HandleMessagesReceived(const MetaService::MessageList& messages) {
    // The enabled flag is tested here and not in HandleMessage, which is public and can be called
    // directly.
    if (messages.empty() || !_isEnabled) return;
    TessorinMeta::Log("NotificationManager: Received " + std::to_string(messages.size()) + " message(s)");
    for (const auto& message : messages)
        if (message) HandleMessage(message);
}

void NotificationManager::HandleMessage(const std::shared_ptr<const MetaService::InGameMessage>& message) {
    if (message->type() == tessorin::gameapi::messaging::BALANCE_UPDATE)
        HandleBalanceUpdateMessage(message);
    else
        HandleDefaultMessage(message);
}

void NotificationManager::HandleBalanceUpdateMessage(
    const std::shared_ptr<const MetaService::InGameMessage>& message) {
    if (!_balanceUpdateHandler) {
        TessorinMeta::Log("NotificationManager: BalanceUpdateHandler is null", "warning");
        return;
    }
    _balanceUpdateHandler->HandleBalanceUpdateMessage(
        message, [this] { OnNotificationClicked(); },
        [this](std::shared_ptr<UINotificationPanelData> data) { OnNotificationDismissed(data); });
}

void NotificationManager::HandleDefaultMessage(
    const std::shared_ptr<const MetaService::InGameMessage>& message) {
    const std::string typeName = tessorin::gameapi::messaging::InGameMessageType_Name(message->type());
    TessorinMeta::Log("NotificationManager: Handling default message type: " + typeName);
    // There is no factory before an enabled Initialize; a direct call then logs and drops the
    // message.
    if (!_notificationFactory) {
        TessorinMeta::Log("NotificationManager: No preset found for message type: " + typeName, "warning");
        return;
    }
    auto data = _notificationFactory->CreateDefaultNotification(*message);
    if (auto* queue = _notificationQueue.Get())
        queue->EnqueueNotification(
            data, [this] { OnNotificationClicked(); },
            [this](std::shared_ptr<UINotificationPanelData> shown) { OnNotificationDismissed(shown); });
}

void NotificationManager::OnNotificationClicked() {
    TessorinMeta::Log("NotificationManager: Notification clicked");
    MetaService* service = _metaService.Get();
    // The setting decides whether a click leads to the app. The click is reported to the service
    // after the attempt, whatever its outcome.
    if (service && service->Settings()->ShouldOpenTnAppFromMessages) {
        MetaServiceUtilities::TryOpenTNApp();
        service->LogOnTNAppOpenClicked();
    }
}

// Without this call the queue would go on counting the closed toast as shown, and the waiting ones
// would not follow.
void NotificationManager::OnNotificationDismissed(std::shared_ptr<UINotificationPanelData>) {
    // The summary toast stays off: nothing asks for it when the queue runs empty.
    if (auto* queue = _notificationQueue.Get()) queue->OnNotificationDismissed([] {});
}

// The data is not looked at: toasts share one sound, and without an SFX event they are silent.
void NotificationManager::ApplyAudioClip(std::shared_ptr<UINotificationPanelData>) {
    if (_sfxEvent) _sfxEvent->PlaySFX(SFXType::Notification);
}

} // namespace TessorinSDK
