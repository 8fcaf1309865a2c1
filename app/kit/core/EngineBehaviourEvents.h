#pragma once

#include "Engine/Event.h"
#include "kit/core/SingletonMono.h"

namespace FelsorSDK::TessoMeta {

// The persistent relay of the engine's lifecycle callbacks as static events, for
// code that is not a scene component. Subscribing does not create the relay;
// the events are raised only while it exists.
class EngineBehaviourEvents : public SingletonMono<EngineBehaviourEvents> {
public:
    // Each holds one empty handler from the start, so a raise never finds it empty.
    static Engine::Event<> OnStartEvent;
    static Engine::Event<> OnUpdateEvent;
    static Engine::Event<> OnFixedUpdateEvent;
    static Engine::Event<bool> OnApplicationFocusEvent;
    static Engine::Event<bool> OnApplicationPauseEvent;
    static Engine::Event<> OnApplicationQuitEvent;

    // The start event has been raised.
    static bool IsStartedAlready() { return _isStartedAlready; }
    // Brings the relay object into being when it does not exist.
    static void CheckInstance();

protected:
    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void OnApplicationFocus(bool hasFocus) override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

private:
    static void ResetStatics();
    static bool _isStartedAlready;
    static const bool _staticsResetRegistered;
};

} // namespace FelsorSDK::TessoMeta
