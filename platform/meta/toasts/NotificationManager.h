/*
 * Declares the component between the meta service and the toast queue. Initialize connects it, the
 * Handle methods take messages in, and the OnNotification methods are the callbacks that toasts
 * run when clicked or dismissed. It owns the factory and the balance handler, while the queue and
 * the service are Refs that can turn null.
 */
#pragma once

#include <memory>

#include "Engine/Behaviour.h"
#include "Engine/Object.h"
#include "meta/MetaService.h"
#include "meta/MetaServiceManager.h"

namespace TessorinSDK {

class BalanceUpdateHandler;
class NotificationFactory;
class NotificationQueue;
class SFXEvent;
class UIGameEvent;
struct UINotificationPanelData;

// On the meta service's object: turns the platform's in-game messages into toasts.
class NotificationManager : public Engine::Behaviour, public INotificationManager {
public:
    NotificationManager();
    NotificationManager(const NotificationManager& other);
    ~NotificationManager() override;

    // Set before Initialize, which hands it to the queue; a later change does not reach the queue.
    std::shared_ptr<UIGameEvent> _uiGameEvent;
    std::shared_ptr<SFXEvent> _sfxEvent;

    void Initialize(MetaService* metaService, bool isEnabled) override;
    void HandleMessagesReceived(const MetaService::MessageList& messages);
    void HandleMessage(const std::shared_ptr<const MetaService::InGameMessage>& message);
    void HandleBalanceUpdateMessage(const std::shared_ptr<const MetaService::InGameMessage>& message);
    void HandleDefaultMessage(const std::shared_ptr<const MetaService::InGameMessage>& message);
    void OnNotificationClicked();
    void OnNotificationDismissed(std::shared_ptr<UINotificationPanelData> data);
    void ApplyAudioClip(std::shared_ptr<UINotificationPanelData> data);

    // Also true after a disabled Initialize, so it does not promise that Queue() or
    // BalanceHandler() is non-null.
    bool IsInitialized() const { return _isInitialized; }
    NotificationQueue* Queue() const;
    BalanceUpdateHandler* BalanceHandler() const { return _balanceUpdateHandler.get(); }

protected:
    void OnDestroy() override;

private:
    bool _isInitialized = false;
    bool _isEnabled = false;
    std::unique_ptr<NotificationFactory> _notificationFactory;
    Engine::Ref<NotificationQueue> _notificationQueue;
    // Declared after the factory, so destroyed before it: the handler holds a plain pointer to the
    // factory.
    std::unique_ptr<BalanceUpdateHandler> _balanceUpdateHandler;
    Engine::Ref<MetaService> _metaService;
};

} // namespace TessorinSDK
