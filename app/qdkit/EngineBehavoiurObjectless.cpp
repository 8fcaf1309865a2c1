/*
 * Ties a plain object to the engine's lifecycle by registering one handler per event and
 * forwarding each to a virtual method. Init captures a shared pointer in the handlers, and Dispose
 * removes them using the object's address as the key.
 */
#include "qdkit/EngineBehavoiurObjectless.h"

#include "Engine/Event.h"
#include "kit/core/EngineBehaviourEvents.h"

using FelsorSDK::TessoMeta::EngineBehaviourEvents;

namespace QDKit {

// Needs a shared_ptr that already owns the object, because shared_from_this throws without one; a
// constructor is therefore too early.
void EngineBehavoiurObjectless::Init() {
    auto self = shared_from_this();
    const void* key = this;
    EngineBehaviourEvents::OnStartEvent.Add(Engine::Event<>::Handler(key, [self] { self->Start(); }));
    EngineBehaviourEvents::OnUpdateEvent.Add(Engine::Event<>::Handler(key, [self] { self->Update(); }));
    EngineBehaviourEvents::OnFixedUpdateEvent.Add(
        Engine::Event<>::Handler(key, [self] { self->FixedUpdate(); }));
    EngineBehaviourEvents::OnApplicationFocusEvent.Add(
        Engine::Event<bool>::Handler(key, [self](bool hasFocus) { self->OnApplicationFocus(hasFocus); }));
    EngineBehaviourEvents::OnApplicationPauseEvent.Add(
        Engine::Event<bool>::Handler(key, [self](bool paused) { self->OnApplicationPause(paused); }));
    EngineBehaviourEvents::OnApplicationQuitEvent.Add(
        Engine::Event<>::Handler(key, [self] { self->OnApplicationQuit(); }));
    // An object made after the start event was raised would miss it, so Start is called directly,
    // as the last step.
    if (EngineBehaviourEvents::IsStartedAlready()) Start();
}

void EngineBehavoiurObjectless::Dispose() {
    auto self = shared_from_this(); // the events may hold the last owners
    const void* key = this;
    // Lambdas cannot be compared, so an empty one with the same key stands for the handler to
    // remove.
    EngineBehaviourEvents::OnStartEvent.Remove(Engine::Event<>::Handler(key, [] {}));
    EngineBehaviourEvents::OnUpdateEvent.Remove(Engine::Event<>::Handler(key, [] {}));
    EngineBehaviourEvents::OnFixedUpdateEvent.Remove(Engine::Event<>::Handler(key, [] {}));
    EngineBehaviourEvents::OnApplicationFocusEvent.Remove(Engine::Event<bool>::Handler(key, [](bool) {}));
    EngineBehaviourEvents::OnApplicationPauseEvent.Remove(Engine::Event<bool>::Handler(key, [](bool) {}));
    EngineBehaviourEvents::OnApplicationQuitEvent.Remove(Engine::Event<>::Handler(key, [] {}));
}

} // namespace QDKit
