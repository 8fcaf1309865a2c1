/*
 * Opens the coin panels the settings ask for, connects the toasts to the meta service and vibrates
 * for new messages under a cooldown. Start initializes at once when the service is ready and
 * otherwise waits for its completion event; Initialize may also be called from outside, and
 * _isInitialized then keeps these two paths from running it again. From there on, message batches
 * reach HandleMessagesReceived until OnDestroy removes the subscriptions.
 */
#include "meta/MetaServiceManager.h"

#include <cstdio>
#include <string>

#include "Engine/Time.h"
#include "core/root/TessorinMeta.h"
#include "core/ui/UIGameEvent.h"
#include "core/vibration/VibrationEvent.h"
#include "meta/toasts/NotificationImageFetcher.h"
#include "meta/toasts/NotificationManager.h"

namespace TessorinSDK {

namespace {

// The largest float has 39 digits before the point, so 64 bytes hold every finite value.
std::string OneDecimal(float value) {
    char text[64];
    std::snprintf(text, sizeof text, "%.1f", static_cast<double>(value));
    return text;
}

} // namespace

// Leaves the reference empty when there is no root or no service yet, so callers check it again
// after this.
void MetaServiceManager::FindService() {
    // The service's object is made from a template that cannot name the service itself.
    if (_metaService) return;
    if (TessorinMeta* root = TessorinMeta::Instance()) _metaService = root->GetService<MetaService>(false);
}

void MetaServiceManager::Start() {
    FindService();
    MetaService* service = _metaService.Get();
    if (!service || _isInitialized) return;
    if (service->IsInitialized) {
        Initialize();
        return;
    }
    // Removing before adding keeps a single subscription if the handler was already registered.
    service->OnInitializationComplete.Remove({this, &MetaServiceManager::OnServiceInitialized});
    service->OnInitializationComplete.Add({this, &MetaServiceManager::OnServiceInitialized});
}

// A failed report leaves the subscription in place, so a later successful one can still initialize
// the component.
void MetaServiceManager::OnServiceInitialized(TNService* service, bool success) {
    if (service != _metaService.Get() || !success) return;
    service->OnInitializationComplete.Remove({this, &MetaServiceManager::OnServiceInitialized});
    if (!_isInitialized) Initialize();
}

void MetaServiceManager::Initialize() {
    FindService();
    MetaService* service = _metaService.Get();
    if (!service) return;
    _isInitialized = true;
    const MetaSettings& settings = *service->Settings();
    if (auto* events = _uiEvent.get()) {
        if (settings.IsTopUIEnabled) events->OpenPanel("PanelTopUI");
        if (settings.IsWidgetEnabled) events->OpenPanel("PanelWidgetUI");
        // The shared widget panel needs its own switch and at least one kind of content; with the
        // default settings the coin balance is enough to open it.
        if (settings.IsMultiWidgetEnabled &&
            (settings.WidgetCashOutEnabled || settings.WidgetCoinBoosterEnabled ||
             settings.WidgetCoinBalanceEnabled))
            events->OpenPanel("PanelWidget");
    }

    // The cooldown is copied once, so later settings changes do not reach it. With 600 at game
    // time 3, the last pulse is put at -597, which makes the elapsed time 600 right away.
    _notificationsHapticsDelay = settings.NotificationsHapticsDelay;
    // So the first new message after start-up pulses.
    _lastHapticFeedbackTime = Engine::Time::GameTime() - static_cast<float>(_notificationsHapticsDelay);

    service->OnMessagesReceived.Remove({this, &MetaServiceManager::HandleMessagesReceived});
    service->OnMessagesReceived.Add({this, &MetaServiceManager::HandleMessagesReceived});

    // The toasts' manager sits beside this component; a copy of the template cannot hold a pointer to it.
    if (!_notificationManager)
        if (auto* toasts = GetGameObject()->GetComponent<NotificationManager>()) _notificationManager = toasts;
    // After this component's subscription, so the haptic check runs before the toasts.
    if (_notificationManager) _notificationManager->Initialize(service, settings.IsNotificationsEnabled);
    if (settings.IsNotificationsEnabled) {
        // The toasts' icons come from the server's addresses, over the SDK's own transport.
        auto* fetcher = GetGameObject()->GetComponent<NotificationImageFetcher>();
        if (!fetcher) fetcher = GetGameObject()->AddComponent<NotificationImageFetcher>();
        fetcher->_timeoutSeconds = settings.notificationIconTimeoutSeconds;
        fetcher->Install();
    }
}

// A batch gives one pulse, however many messages it holds. With a cooldown of 600 and a pulse at
// 1000, a batch at 1400 is skipped and one at 1600 pulses; the skipped batch does not move the
// time, so steady traffic cannot postpone the next pulse.
void MetaServiceManager::HandleMessagesReceived(const MetaService::MessageList& messages) {
    if (messages.empty() || !_vibrationEvent) return;
    const float now = Engine::Time::GameTime();
    const float elapsed = now - _lastHapticFeedbackTime;
    if (elapsed >= static_cast<float>(_notificationsHapticsDelay)) {
        _vibrationEvent->Haptic(HapticTypes::Notice);
        _lastHapticFeedbackTime = now;
        TessorinMeta::Log(
            "MetaServiceManager: Haptic feedback triggered on new message. Cooldown reset. Time "
            "since last: " +
            OneDecimal(elapsed) + "s");
    } else {
        TessorinMeta::Log(
            "MetaServiceManager: Haptic feedback skipped. Time since last: " + OneDecimal(elapsed) +
            "s (cooldown: " + std::to_string(_notificationsHapticsDelay) + "s)");
    }
}

// The handlers are bound to this object, so the service must drop them before it goes away.
void MetaServiceManager::OnDestroy() {
    if (MetaService* service = _metaService.Get()) {
        service->OnMessagesReceived.Remove({this, &MetaServiceManager::HandleMessagesReceived});
        service->OnInitializationComplete.Remove({this, &MetaServiceManager::OnServiceInitialized});
    }
}

} // namespace TessorinSDK
