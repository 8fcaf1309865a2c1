#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <mutex>

#include "Engine/Behaviour.h"
#include "Engine/Object.h"
#include "Engine/Routine.h"

namespace TessorinSDK {

// Holds callbacks back until a condition holds, polling it on a routine of the
// runner every `checkInterval` seconds of game time while anything waits.
class ConditionWaitActionQueue {
public:
    using Action = std::function<void()>;

    // Throws std::invalid_argument naming a missing runner or condition.
    ConditionWaitActionQueue(Engine::Behaviour* runner, std::function<bool()> condition,
                             float checkInterval = 0.1f);
    ~ConditionWaitActionQueue();
    ConditionWaitActionQueue(const ConditionWaitActionQueue&) = delete;
    ConditionWaitActionQueue& operator=(const ConditionWaitActionQueue&) = delete;

    // Runs the action at once when the condition holds, else queues it.
    void EnqueueAction(Action action);
    void ClearQueue();
    int QueueCount() const;
    void StartChecking();
    void StopChecking();

private:
    static Engine::Routine Polling(ConditionWaitActionQueue* queue, unsigned generation);
    void ProcessQueue();

    std::deque<Action> _actionQueue;
    std::function<bool()> _condition;
    // Re-entrant: actions run under it and may queue into the same queue.
    mutable std::recursive_mutex _lock;
    Engine::Ref<Engine::Behaviour> _runner;
    float _checkInterval;
    Engine::Coroutine _polling;
    // Bumped by every stop, so a routine told to stop in the middle of its own pass ends.
    unsigned _generation = 0;
    // The routine's first pass runs inside StartChecking, before its handle is kept.
    bool _starting = false;
    // Lets work posted to the main thread see that this queue is gone.
    std::shared_ptr<ConditionWaitActionQueue*> _self;
};

} // namespace TessorinSDK
