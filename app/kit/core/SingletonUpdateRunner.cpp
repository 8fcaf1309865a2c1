/*
 * Registers the first runner that wakes in one static handle and raises its three events from the
 * matching engine callbacks. Subscribers belong to the runner object, so they are not carried over
 * to another runner.
 */
#include "kit/core/SingletonUpdateRunner.h"

#include "Engine/Application.h"
#include "Engine/GameObject.h"

namespace FelsorSDK::Utils {

Engine::Ref<SingletonUpdateRunner>& SingletonUpdateRunner::Registered() {
    static Engine::Ref<SingletonUpdateRunner> instance;
    static const bool registered = (Engine::RegisterStaticReset([] { instance = nullptr; }), true);
    (void)registered;
    return instance;
}

SingletonUpdateRunner* SingletonUpdateRunner::Instance() {
    return Registered().Get();
}

void SingletonUpdateRunner::Awake() {
    auto& registered = Registered();
    if (registered != nullptr && registered.Get() != this) {
        // Destroys the whole object, not just this component; returning here keeps the registered
        // handle unchanged.
        Engine::Object::Destroy(GetGameObject());
        return;
    }
    registered = this;
    Engine::Object::DontDestroyOnLoad(GetGameObject());
}

void SingletonUpdateRunner::Update() {
    if (!OnUpdate.Empty()) OnUpdate();
}

void SingletonUpdateRunner::LateUpdate() {
    if (!OnLateUpdate.Empty()) OnLateUpdate();
}

void SingletonUpdateRunner::FixedUpdate() {
    if (!OnFixedUpdate.Empty()) OnFixedUpdate();
}

} // namespace FelsorSDK::Utils
