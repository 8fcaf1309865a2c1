/*
 * Runs actions at once while a condition holds and otherwise keeps them for a polling routine,
 * which runs them together once it does. The first waiting action starts the polling, and an
 * emptied queue stops it. One re-entrant lock covers the queue, the condition and the actions
 * themselves, so an action may call back into the same object. A generation number ties each
 * routine to the start that made it.
 */
#include "core/dispatch/ConditionWaitActionQueue.h"

#include <exception>
#include <stdexcept>
#include <string>
#include <utility>

#include "Engine/Application.h"
#include "Engine/Debug.h"
#include "Engine/MainThread.h"

namespace TessorinSDK {

namespace {
// Catches whatever an action throws, so one failing action does not keep the rest of a batch from
// running.
void RunLogged(const ConditionWaitActionQueue::Action& action, const char* prefix) {
    try {
        action();
    } catch (const std::exception& e) {
        Engine::Debug::LogError(std::string(prefix) + e.what());
    } catch (...) {
        Engine::Debug::LogError(std::string(prefix) + "unknown error");
    }
}
} // namespace

ConditionWaitActionQueue::ConditionWaitActionQueue(Engine::Behaviour* runner, std::function<bool()> condition,
                                                   float checkInterval)
    : _condition(std::move(condition)), _runner(runner), _checkInterval(checkInterval),
      _self(std::make_shared<ConditionWaitActionQueue*>(this)) {
    if (Engine::IsMissing(runner)) throw std::invalid_argument("missing argument: runner");
    if (!_condition) throw std::invalid_argument("missing argument: condition");
}

ConditionWaitActionQueue::~ConditionWaitActionQueue() {
    // The routine holds a plain pointer to this object, so it has to be stopped before the members
    // go away.
    StopChecking();
}

void ConditionWaitActionQueue::EnqueueAction(Action action) {
    if (!action) return;
    std::lock_guard lock(_lock);
    // While the condition holds, a new action does not wait for the next poll and so can run ahead
    // of older ones still queued.
    if (_condition()) {
        RunLogged(action, "Error executing immediate action: ");
        return;
    }
    _actionQueue.push_back(std::move(action));
    if (_actionQueue.size() == 1) StartChecking();
}

void ConditionWaitActionQueue::ClearQueue() {
    std::lock_guard lock(_lock);
    _actionQueue.clear();
    StopChecking();
}

int ConditionWaitActionQueue::QueueCount() const {
    std::lock_guard lock(_lock);
    return static_cast<int>(_actionQueue.size());
}

void ConditionWaitActionQueue::StartChecking() {
    std::lock_guard lock(_lock);
    // _starting covers the time inside StartCoroutine, when _polling is not set yet: an action run
    // by that first pass may queue another and come back here.
    if (_starting || _polling.IsRunning()) return;
    auto* runner = _runner.Get();
    if (!runner) return;
    if (!Engine::IsMainThread()) {
        // Routines start on the main thread only.
        Engine::MainThread::Post([weak = std::weak_ptr<ConditionWaitActionQueue*>(_self)] {
            if (auto self = weak.lock()) (*self)->StartChecking();
        });
        return;
    }
    // Remembered before the start, so a stop during the first pass shows up as a changed number
    // and the ended routine's handle is not kept.
    const unsigned generation = _generation;
    _starting = true;
    Engine::Coroutine running = runner->StartCoroutine(Polling(this, generation));
    _starting = false;
    // Stopped during its first pass: the routine has ended on its own.
    _polling = (_generation == generation && running.IsRunning()) ? running : Engine::Coroutine();
}

void ConditionWaitActionQueue::StopChecking() {
    std::lock_guard lock(_lock);
    ++_generation;
    if (auto* runner = _runner.Get(); runner && _polling) runner->StopCoroutine(_polling);
    _polling = Engine::Coroutine();
}

Engine::Routine ConditionWaitActionQueue::Polling(ConditionWaitActionQueue* queue, unsigned generation) {
    for (;;) {
        if (queue->QueueCount() > 0) queue->ProcessQueue();
        // Tested after each pass, because ProcessQueue or one of its actions may have stopped the
        // polling.
        if (queue->_generation != generation) co_return;
        co_yield Engine::WaitForSeconds(queue->_checkInterval);
    }
}

void ConditionWaitActionQueue::ProcessQueue() {
    std::lock_guard lock(_lock);
    if (_actionQueue.empty() || !_condition()) return;
    std::deque<Action> snapshot;
    // The batch is taken out before it runs, so actions can queue more without disturbing the
    // loop. Those added meanwhile wait for a later pass, and polling goes on if there are any.
    snapshot.swap(_actionQueue);
    for (const auto& action : snapshot)
        RunLogged(action, "Error executing queued action: ");
    if (_actionQueue.empty()) StopChecking();
}

} // namespace TessorinSDK
