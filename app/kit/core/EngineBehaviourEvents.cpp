/*
 * Passes the engine's lifecycle callbacks on to static events that code outside the scene can
 * subscribe to. Each override raises its matching event, and Start also records that it has done
 * so. The events and that flag are shared by the whole process and outlive any one relay object.
 * ResetStatics, registered with the engine during static initialization, returns them to their
 * starting state.
 */
#include "kit/core/EngineBehaviourEvents.h"

#include "Engine/Application.h"

namespace FelsorSDK::TessoMeta {

namespace {

template <class... A> Engine::Event<A...> WithEmptyHandler() {
    Engine::Event<A...> event;
    // The unary plus turns the lambda, which captures nothing, into a plain function pointer.
    event.Add(+[](A...) {});
    return event;
}

template <class... A> void ResetEvent(Engine::Event<A...>& event) {
    // The old handlers die after the swap, outside the event's lock: they may own
    // objects whose destructors touch these events.
    Engine::Event<A...> old = event;
    // The fresh event again holds the empty handler, so the rule that a raise finds at least one
    // holds after a reset too.
    event = WithEmptyHandler<A...>();
}

} // namespace

Engine::Event<> EngineBehaviourEvents::OnStartEvent = WithEmptyHandler<>();
Engine::Event<> EngineBehaviourEvents::OnUpdateEvent = WithEmptyHandler<>();
Engine::Event<> EngineBehaviourEvents::OnFixedUpdateEvent = WithEmptyHandler<>();
Engine::Event<bool> EngineBehaviourEvents::OnApplicationFocusEvent = WithEmptyHandler<bool>();
Engine::Event<bool> EngineBehaviourEvents::OnApplicationPauseEvent = WithEmptyHandler<bool>();
Engine::Event<> EngineBehaviourEvents::OnApplicationQuitEvent = WithEmptyHandler<>();
bool EngineBehaviourEvents::_isStartedAlready = false;

// The comma expression makes the registration run while the statics are initialized; the constant
// is there to give that call a place, and its value is just true.
const bool EngineBehaviourEvents::_staticsResetRegistered =
    (Engine::RegisterStaticReset(&EngineBehaviourEvents::ResetStatics), true);

// Drops all subscribers, so code that needs the events must subscribe again after a reset. A
// static added to this class needs a line here, or its old value would survive.
void EngineBehaviourEvents::ResetStatics() {
    ResetEvent(OnStartEvent);
    ResetEvent(OnUpdateEvent);
    ResetEvent(OnFixedUpdateEvent);
    ResetEvent(OnApplicationFocusEvent);
    ResetEvent(OnApplicationPauseEvent);
    ResetEvent(OnApplicationQuitEvent);
    _isStartedAlready = false;
}

// Calls Instance for its side effect and ignores the pointer.
void EngineBehaviourEvents::CheckInstance() {
    (void)Instance();
}

void EngineBehaviourEvents::Start() {
    OnStartEvent.Invoke();
    // Set after the raise, so handlers of the start event still read IsStartedAlready as false.
    // Code that subscribes later can test it to learn that it missed the event.
    _isStartedAlready = true;
}

void EngineBehaviourEvents::Update() {
    OnUpdateEvent.Invoke();
}

void EngineBehaviourEvents::FixedUpdate() {
    OnFixedUpdateEvent.Invoke();
}

void EngineBehaviourEvents::OnApplicationFocus(bool hasFocus) {
    OnApplicationFocusEvent.Invoke(hasFocus);
}

void EngineBehaviourEvents::OnApplicationPause(bool paused) {
    OnApplicationPauseEvent.Invoke(paused);
}

void EngineBehaviourEvents::OnApplicationQuit() {
    // The override replaces the base class's own quit handling, so it is called explicitly, and
    // before the subscribers are told.
    SingletonMono::OnApplicationQuit();
    OnApplicationQuitEvent.Invoke();
}

} // namespace FelsorSDK::TessoMeta
