#pragma once

#include <deque>
#include <functional>
#include <memory>

namespace QDKit {

// Actions that run as soon as a condition holds. While anything waits, one routine on the
// kit's persistent runner asks the condition every `delay` seconds of game time (every frame
// when the delay is 0), and runs what waits, oldest first, once it holds. Main thread only.
class ConditionWaitActionQueue {
public:
    using Action = std::function<void()>;

    ConditionWaitActionQueue(std::function<bool()> condition, float delay);

    // Asks the condition again before each queued action; returns this queue.
    ConditionWaitActionQueue& CheckConditionEverytime();
    // Runs `a` at once while the condition holds, else queues it (a missing action is skipped later).
    void InvokeOnReady(Action a);

    bool IsCheckEveryTime() const { return _state->isCheckEveryTime; }
    bool IsWaiting() const { return _state->_isWaitQueue; }
    int QueuedCount() const { return static_cast<int>(_state->_queueRequests.size()); }

private:
    // Shared with the wait routine, which may outlive the queue.
    struct State {
        std::function<bool()> isConditionMet;
        bool isCheckEveryTime = false;
        float _delay = 0.0f;
        bool _isWaitQueue = false;
        std::deque<Action> _queueRequests;

        bool Holds() const { return isConditionMet && isConditionMet(); }
        // False when check-every-time found the condition false with actions left.
        bool Drain();
    };
    static void StartWaiting(const std::shared_ptr<State>& state);

    std::shared_ptr<State> _state;
};

} // namespace QDKit
