#pragma once

#include <functional>
#include <memory>
#include <stdexcept>
#include <type_traits>

#include "Engine/Routine.h"
#include "Engine/Task.h"
#include "Engine/Time.h"

namespace QDKit {

// Waits for a predicate, at most `timeout` seconds of real time from creation. Copies share
// one state; a routine waits on it through Wait().
class WaitUntilWithTimeout {
public:
    // Throws std::invalid_argument naming "predicate" when it is missing.
    WaitUntilWithTimeout(std::function<bool()> predicate, float timeout, std::function<void()> onTimeout = {})
        : _state(std::make_shared<State>()) {
        if (!predicate) throw std::invalid_argument("Value cannot be null. (Parameter 'predicate')");
        _state->predicate = std::move(predicate);
        _state->timeout = timeout;
        _state->onTimeout = std::move(onTimeout);
        _state->startTime = Engine::Time::RealtimeSinceStartupAsDouble();
    }

    // Asked once per frame while a routine waits. Times out once; after that only the predicate ends it.
    bool keepWaiting() const { return _state->KeepWaiting(); }
    bool isTimedOut() const { return _state->isTimedOut; }
    // What a routine yields: it goes on once keepWaiting() answers false.
    Engine::WaitWhile Wait() const {
        auto state = _state;
        return Engine::WaitWhile([state] { return state->KeepWaiting(); });
    }

private:
    struct State {
        std::function<bool()> predicate;
        float timeout = 0.0f;
        double startTime = 0.0;
        std::function<void()> onTimeout;
        bool isTimedOut = false;

        bool KeepWaiting() {
            if (predicate()) return false;
            if (!isTimedOut && Engine::Time::RealtimeSinceStartupAsDouble() - startTime >= timeout) {
                isTimedOut = true;
                if (onTimeout) onTimeout();
                return false;
            }
            return true;
        }
    };
    std::shared_ptr<State> _state;
};

// Waits for a task, at most `timeout` seconds of real time from creation, then calls
// onComplete(completed in time, result): the task's value, or T's default when it failed or
// did not complete in time. The flag tells whether it completed, not whether it succeeded.
template <class T> class WaitForTaskWithTimeout {
    static_assert(!std::is_void_v<T>, "a task with a result");

public:
    WaitForTaskWithTimeout(Engine::Task<T> task, float timeout, std::function<void(bool, T)> onComplete = {})
        : _state(std::make_shared<State>()) {
        _state->task = std::move(task);
        _state->timeout = timeout;
        _state->onComplete = std::move(onComplete);
        _state->startTime = Engine::Time::RealtimeSinceStartupAsDouble();
    }

    bool keepWaiting() const { return _state->KeepWaiting(); }
    bool isDone() const { return _state->isDone; }
    Engine::WaitWhile Wait() const {
        auto state = _state;
        return Engine::WaitWhile([state] { return state->KeepWaiting(); });
    }

private:
    struct State {
        Engine::Task<T> task;
        float timeout = 0.0f;
        double startTime = 0.0;
        std::function<void(bool, T)> onComplete;
        bool isDone = false;

        bool KeepWaiting() {
            if (isDone) return false;
            if (task && task.IsCompleted()) {
                if (task.IsFaulted())
                    Finish(true, T{});
                else
                    Finish(true, task.Result());
                return false;
            }
            if (Engine::Time::RealtimeSinceStartupAsDouble() - startTime >= timeout) {
                Finish(false, T{});
                return false;
            }
            return true;
        }
        void Finish(bool completed, T result) {
            isDone = true;
            if (onComplete) onComplete(completed, std::move(result));
        }
    };
    std::shared_ptr<State> _state;
};

} // namespace QDKit
