#pragma once

#include "Engine/Routine.h"
#include "core/root/TNMetaComponent.h"

namespace TessorinSDK {

class GyroHeartbeatHandler;

// Configuration of the detector's heartbeat, which tells the platform the detector runs here.
class GyroHeartbeat : public TNMetaComponentScriptableObject {
public:
    GyroHeartbeat() { componentName = "GyroHeartbeat"; }

    bool enabled = true;
    int startHeartbeatSeconds = 10;
    int frequencyHeartbeatSeconds = 10;

    GyroHeartbeatHandler* GetHandler() const;
    void DeclareFields(Engine::FieldRegistry& fields) override;
};

// Sends "gyro_heartbeat" to the platform's events, forced, so it goes out during a block too.
class GyroHeartbeatHandler : public TNMetaComponentT<GyroHeartbeat> {
public:
    static constexpr const char* EventName = "gyro_heartbeat";

    void Initialize() override;
    void Cleanup() override;

private:
    static Engine::Routine Loop(Engine::Ref<GyroHeartbeatHandler> self);

    Engine::Coroutine _loop;
    bool _running = false;
};

} // namespace TessorinSDK
