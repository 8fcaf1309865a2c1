/*
 * Sends an event without parameters at a steady real-time pace while the handler runs. Initialize
 * starts the loop unless the configuration turns it off, Cleanup stops it, and _running tells
 * whether _loop holds a coroutine to stop. The loop looks up the root, the detector and analytics
 * on each turn, so it can start before they are ready.
 */
#include "meta/GyroHeartbeat.h"

#include <algorithm>

#include "core/analytics/Analytics.h"
#include "core/root/TessorinMeta.h"
#include "meta/FraudDetector.h"

namespace TessorinSDK {

GyroHeartbeatHandler* GyroHeartbeat::GetHandler() const {
    // Null when there is no handler or it is of another type.
    return dynamic_cast<GyroHeartbeatHandler*>(handler.Get());
}

void GyroHeartbeat::DeclareFields(Engine::FieldRegistry& fields) {
    TNMetaComponentScriptableObject::DeclareFields(fields);
    fields.Field("enabled", enabled)
        .Field("startHeartbeatSeconds", startHeartbeatSeconds)
        .Field("frequencyHeartbeatSeconds", frequencyHeartbeatSeconds);
}

void GyroHeartbeatHandler::Initialize() {
    TNMetaComponentT::Initialize();
    if (!_config || _config->enabled) {
        // A repeated Initialize replaces the running loop; otherwise two loops would send side by
        // side.
        if (_running) StopCoroutine(_loop);
        _running = true;
        _loop = StartCoroutine(Loop(Engine::Ref<GyroHeartbeatHandler>(this)));
    }
    // A heartbeat turned off by its configuration still counts as initialized.
    OnInitializationSuccess();
}

void GyroHeartbeatHandler::Cleanup() {
    if (_running) StopCoroutine(_loop);
    _running = false;
    TNMetaComponentT::Cleanup();
}

Engine::Routine GyroHeartbeatHandler::Loop(Engine::Ref<GyroHeartbeatHandler> self) {
    const GyroHeartbeat* config = self->_config;
    // Never faster than once a second, whatever the remote value says.
    const float start = static_cast<float>(std::max(1, config ? config->startHeartbeatSeconds : 10));
    // Both waits are read once, so a changed configuration takes effect when the loop is started
    // again. A value of 0 becomes 1 second; no configuration means 10.
    const float every = static_cast<float>(std::max(1, config ? config->frequencyHeartbeatSeconds : 10));
    auto first = std::make_shared<const Engine::WaitForSecondsRealtime>(start);
    auto next = std::make_shared<const Engine::WaitForSecondsRealtime>(every);
    co_yield first;
    while (true) {
        TessorinMeta* root = TessorinMeta::Instance();
        FraudDetector* detector = root ? root->GetMetaComponent<FraudDetector>() : nullptr;
        Analytics* analytics = root ? root->analytics() : nullptr;
        // A turn that fails this test is skipped, not made up for later.
        if (detector && detector->enabled && analytics && analytics->IsInitialized())
            analytics->LogEvent(EventName, PlatformEventData{}, true);
        co_yield next;
    }
}

} // namespace TessorinSDK
