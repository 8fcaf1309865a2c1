/*
 * Runs routines on the EngineBehaviourEvents instance, so callers need no scene component of their
 * own. Delayed actions are wrapped in a small waiting routine and started the same way.
 * CoroutineExtended adds a running flag around one stored routine: a wrapper routine sets it,
 * waits on the stored one and clears it, while Stop ends the stored routine and clears it by hand.
 */
#include "kit/core/Coroutines.h"

#include <utility>

#include "Engine/Debug.h"
#include "kit/core/EngineBehaviourEvents.h"

using FelsorSDK::TessoMeta::EngineBehaviourEvents;

Engine::Coroutine Coroutines::StartCoroutine(Engine::Routine routine) {
    EngineBehaviourEvents* relay = EngineBehaviourEvents::Instance();
    // Without a relay the routine is not run, and the caller gets an empty handle instead.
    if (!relay) {
        Engine::Debug::LogError("Coroutines: no lifecycle relay to run the routine on");
        return Engine::Coroutine();
    }
    return relay->StartCoroutine(std::move(routine));
}

void Coroutines::StopCoroutine(const Engine::Routine& routine) {
    if (EngineBehaviourEvents* relay = EngineBehaviourEvents::Instance()) relay->StopCoroutine(routine);
}

// The handle is dropped and the routine is not handed out, so a caller cannot cancel the action
// afterwards.
void Coroutines::ActionDelayed(std::function<void()> action, float delay) {
    StartCoroutine(Waiting(std::move(action), delay));
}

Engine::GameObject* Coroutines::Helper() {
    EngineBehaviourEvents* relay = EngineBehaviourEvents::Instance();
    return relay ? relay->GetGameObject() : nullptr;
}

// The action is taken by value so that it lives in the routine's own frame; a reference could
// dangle once the caller returns during the wait.
Engine::Routine Coroutines::Waiting(std::function<void()> action, float delay) {
    if (delay == 0.0f)
        co_yield nullptr;
    else
        co_yield Engine::WaitForSeconds(delay);
    action();
}

Coroutines::CoroutineExtended::CoroutineExtended(Engine::Routine enumerator, bool isRun)
    : _state(std::make_shared<State>()) {
    _state->_enumerator = std::move(enumerator);
    if (isRun) Start();
}

void Coroutines::CoroutineExtended::Start() {
    if (_state->_isRunning) {
        Engine::Debug::Log("Coroutine is running now! Can't start!");
        return;
    }
    // The wrapper gets the shared state, not this object, so the handle may be destroyed while the
    // routine is still running.
    Coroutines::StartCoroutine(Running(_state));
}

void Coroutines::CoroutineExtended::Stop() {
    if (!_state->_isRunning) {
        Engine::Debug::Log("Coroutine is not running! Can't stop!");
        return;
    }
    // Stopping the nested routine stops the wrapper waiting on it too.
    Coroutines::StopCoroutine(_state->_enumerator);
    // Cleared here because the stopped wrapper does not get past its yield to do it; otherwise a
    // later Start would be refused.
    _state->_isRunning = false;
    Engine::Debug::Log("Coroutine stopped!");
}

Engine::Routine Coroutines::CoroutineExtended::Running(std::shared_ptr<State> state) {
    // Start tests the flag, but it is set only here. Should two wrappers be started before either
    // has run, the second ends at once instead of driving the same routine again.
    if (state->_isRunning) co_return;
    state->_isRunning = true;
    co_yield state->_enumerator;
    state->_isRunning = false;
}
