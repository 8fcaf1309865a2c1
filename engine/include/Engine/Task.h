#pragma once

#include <coroutine>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

namespace Engine {

namespace detail {

// What a task and everyone awaiting it share. Completion may come from any thread; those
// waiting go on on the main thread: at once when it completes there, else at the next frame.
struct TaskStateBase {
    std::mutex mutex;
    bool done = false;
    bool claimed = false; // a completion source's outcome is being stored
    std::exception_ptr error;
    std::vector<std::coroutine_handle<>> waiting;

    // Call with the value or error stored; the first completion wins. False when it was done.
    bool Finish();
    // True when done; else `waiter` goes on once the task is done.
    bool ReadyOrWait(std::coroutine_handle<> waiter);
};

template <class T> struct TaskState : TaskStateBase { std::optional<T> value; };
template <> struct TaskState<void> : TaskStateBase {};

template <class T> struct TaskPromise;

} // namespace detail

// An asynchronous operation written as a C++ coroutine that `co_await`s other tasks. It starts
// at once on the caller's thread and runs until its first wait; its copies share one outcome,
// which any number of tasks can await. Its frame lives until it ends, held or not. An error
// thrown inside fails the task, and whoever awaits it gets the error thrown back.
template <class T = void> class Task {
public:
    using promise_type = detail::TaskPromise<T>;

    Task() = default;
    explicit Task(std::shared_ptr<detail::TaskState<T>> state) : _state(std::move(state)) {}

    explicit operator bool() const { return static_cast<bool>(_state); }
    bool IsCompleted() const {
        if (!_state) return false;
        std::lock_guard lock(_state->mutex);
        return _state->done;
    }
    bool IsFaulted() const {
        if (!_state) return false;
        std::lock_guard lock(_state->mutex);
        return _state->done && _state->error;
    }
    // The value of a completed task; throws its error.
    decltype(auto) Result() const {
        std::lock_guard lock(_state->mutex);
        if (_state->error) std::rethrow_exception(_state->error);
        if constexpr (!std::is_void_v<T>) return static_cast<const T&>(*_state->value);
    }

    struct Awaiter {
        std::shared_ptr<detail::TaskState<T>> state;
        bool await_ready() const noexcept { return false; }
        bool await_suspend(std::coroutine_handle<> waiter) { return !state->ReadyOrWait(waiter); }
        T await_resume() const {
            std::lock_guard lock(state->mutex);
            if (state->error) std::rethrow_exception(state->error);
            if constexpr (!std::is_void_v<T>) return *state->value;
        }
    };
    Awaiter operator co_await() const { return Awaiter{_state}; }

private:
    std::shared_ptr<detail::TaskState<T>> _state;
};

// A task that something outside a coroutine completes: a callback, another thread, a timer.
template <class T = void> class TaskCompletionSource {
public:
    TaskCompletionSource() : _state(std::make_shared<detail::TaskState<T>>()) {}

    Task<T> GetTask() const { return Task<T>(_state); }

    template <class U = T>
    requires(!std::is_void_v<U>) bool TrySetResult(U value) {
        {
            std::lock_guard lock(_state->mutex);
            if (_state->done || _state->claimed) return false;
            _state->claimed = true;
            _state->value.emplace(std::move(value));
        }
        return _state->Finish();
    }
    template <class U = T>
    requires std::is_void_v<U>
    bool TrySetResult() {
        {
            std::lock_guard lock(_state->mutex);
            if (_state->done || _state->claimed) return false;
            _state->claimed = true;
        }
        return _state->Finish();
    }

    bool TrySetException(std::exception_ptr error) {
        {
            std::lock_guard lock(_state->mutex);
            if (_state->done || _state->claimed) return false;
            _state->claimed = true;
            _state->error = std::move(error);
        }
        return _state->Finish();
    }

private:
    std::shared_ptr<detail::TaskState<T>> _state;
};

namespace detail {

struct TaskPromiseBase {
    std::suspend_never initial_suspend() noexcept { return {}; }
};

// The frame goes away first, then those waiting go on: nothing of it is touched after that.
template <class State> struct TaskFinalAwaiter {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> self) noexcept {
        std::shared_ptr<State> state = std::move(*holder);
        self.destroy();
        state->Finish();
    }
    void await_resume() const noexcept {}
    std::shared_ptr<State>* holder;
};

template <class T> struct TaskPromise : TaskPromiseBase {
    std::shared_ptr<TaskState<T>> state = std::make_shared<TaskState<T>>();
    Task<T> get_return_object() { return Task<T>(state); }
    TaskFinalAwaiter<TaskState<T>> final_suspend() noexcept { return {&state}; }
    template <class U> void return_value(U&& value) {
        std::lock_guard lock(state->mutex);
        state->value.emplace(std::forward<U>(value));
    }
    void unhandled_exception() {
        std::lock_guard lock(state->mutex);
        state->error = std::current_exception();
    }
};

template <> struct TaskPromise<void> : TaskPromiseBase {
    std::shared_ptr<TaskState<void>> state = std::make_shared<TaskState<void>>();
    Task<void> get_return_object() { return Task<void>(state); }
    TaskFinalAwaiter<TaskState<void>> final_suspend() noexcept { return {&state}; }
    void return_void() {}
    void unhandled_exception() {
        std::lock_guard lock(state->mutex);
        state->error = std::current_exception();
    }
};

} // namespace detail

} // namespace Engine
