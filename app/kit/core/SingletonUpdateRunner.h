#pragma once

#include "Engine/Behaviour.h"
#include "Engine/Event.h"
#include "Engine/Object.h"

namespace FelsorSDK::Utils {

// Passes the frame, late-frame and physics-step callbacks on to plain objects. The first runner
// that wakes is kept across scene loads; a later one destroys its own object. Subscribing is safe
// from any thread; the events are raised on the main thread.
class SingletonUpdateRunner : public Engine::Behaviour {
public:
    // The registered runner; none once it was destroyed (the handle is not cleared).
    static SingletonUpdateRunner* Instance();

    Engine::Event<> OnUpdate;
    Engine::Event<> OnLateUpdate;
    Engine::Event<> OnFixedUpdate;

protected:
    void Awake() override;
    void Update() override;
    void LateUpdate() override;
    void FixedUpdate() override;

private:
    static Engine::Ref<SingletonUpdateRunner>& Registered();
};

} // namespace FelsorSDK::Utils
