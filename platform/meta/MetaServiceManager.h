#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "Engine/Behaviour.h"
#include "Engine/Object.h"
#include "meta/MetaService.h"

namespace TessorinSDK {

class UIGameEvent;
class VibrationEvent;

// What this component asks of the message toasts' manager, a component beside it.
class INotificationManager {
public:
    virtual ~INotificationManager() = default;
    virtual void Initialize(MetaService* metaService, bool isEnabled) = 0;
};

// On the meta service's object: opens the coin panels the settings ask for, starts the toasts
// and pulses the device on new messages, at most once per cooldown.
class MetaServiceManager : public Engine::Behaviour {
public:
    // Taken from the SDK root when not set.
    Engine::Ref<MetaService> _metaService;
    std::shared_ptr<UIGameEvent> _uiEvent;
    // A component of this object, so it lives as long as this one; found on it when not set.
    INotificationManager* _notificationManager = nullptr;
    // May be absent: then nothing pulses.
    std::shared_ptr<VibrationEvent> _vibrationEvent;
    // Game-clock seconds of the last pulse.
    float _lastHapticFeedbackTime = 0.0f;
    int32_t _notificationsHapticsDelay = 600;

    // Once, from the service's start-up; it also runs by itself when the service reports its
    // start-up done without having called it.
    void Initialize();
    void HandleMessagesReceived(const MetaService::MessageList& messages);

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void OnServiceInitialized(TNService* service, bool success);
    void FindService();

    bool _isInitialized = false;
};

} // namespace TessorinSDK
