/*
 * Runs callbacks once a condition holds, at once if it already does and otherwise from a polling
 * routine. The queue object and that routine share one State, which carries the condition, the
 * pending actions and the mark that a routine is at work. The first action to be held back starts
 * the routine, and later ones just join the deque it drains. Exceptions thrown by an action are
 * logged and do not reach the caller or stop the drain.
 */
#include "qdkit/ConditionWaitActionQueue.h"

#include <exception>

#include "Engine/Debug.h"
#include "Engine/Routine.h"
#include "kit/core/Coroutines.h"

namespace QDKit {

namespace {

void RunAction(const ConditionWaitActionQueue::Action& action) {
    if (!action) return;
    try {
        action();
    } catch (const std::exception& e) {
        // One failing caller must not hold back the others.
        Engine::Debug::LogException(e);
    } catch (...) {
        Engine::Debug::LogException(std::current_exception());
    }
}

// The template parameter stands in for State, which is private to the queue and cannot be named at
// this scope.
template <class S> struct ClearsWaitMark {
    std::shared_ptr<S> state;
    ~ClearsWaitMark() { state->_isWaitQueue = false; }
};

} // namespace

ConditionWaitActionQueue::ConditionWaitActionQueue(std::function<bool()> condition, float delay)
    : _state(std::make_shared<State>()) {
    _state->isConditionMet = std::move(condition);
    _state->_delay = delay;
}

ConditionWaitActionQueue& ConditionWaitActionQueue::CheckConditionEverytime() {
    _state->isCheckEveryTime = true;
    return *this;
}

// An action passed while the condition holds does not join the deque, so it can run ahead of older
// ones still waiting for the next poll.
void ConditionWaitActionQueue::InvokeOnReady(Action a) {
    if (_state->Holds()) {
        RunAction(a);
        return;
    }
    _state->_queueRequests.push_back(std::move(a));
    if (!_state->_isWaitQueue) StartWaiting(_state);
}

bool ConditionWaitActionQueue::State::Drain() {
    while (!_queueRequests.empty()) {
        if (isCheckEveryTime && !Holds()) return false;
        // Taken off the deque before it runs, so an action that queues another finds the deque
        // consistent, and this same loop picks the new one up.
        Action action = std::move(_queueRequests.front());
        _queueRequests.pop_front();
        RunAction(action);
    }
    return true;
}

namespace {

// The pointer is taken by value so the coroutine frame owns the state across its suspensions.
template <class S> Engine::Routine Waiting(std::shared_ptr<S> state) {
    state->_isWaitQueue = true;
    // Cleared however the routine ends, its runner's end included, so a later call can wait again.
    ClearsWaitMark<S> mark{state};
    while (true) {
        // A drain that check-every-time stopped with actions left goes back to waiting.
        if (state->Holds() && state->Drain()) break;
        if (state->_delay > 0.0f) {
            Engine::WaitForSeconds wait(state->_delay);
            co_yield wait;
        } else {
            co_yield nullptr;
        }
    }
}

} // namespace

void ConditionWaitActionQueue::StartWaiting(const std::shared_ptr<State>& state) {
    Coroutines::StartCoroutine(Waiting(state));
}

} // namespace QDKit
