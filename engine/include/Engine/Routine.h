#pragma once

#include <coroutine>
#include <exception>
#include <functional>
#include <memory>

namespace Engine {

// What a routine can wait for. Wait objects are immutable, so one can be shared by
// every routine that waits the same way; the running routine keeps its own deadline.
class YieldInstruction {
public:
    enum class Kind { Seconds, SecondsRealtime, Frames, Until, While, FixedUpdate, EndOfFrame };
    virtual ~YieldInstruction() = default;
    virtual Kind GetKind() const = 0;
};

// Seconds of game time: stops while the time scale is 0.
class WaitForSeconds final : public YieldInstruction {
public:
    explicit WaitForSeconds(float seconds) : _seconds(seconds) {}
    Kind GetKind() const override { return Kind::Seconds; }
    float Seconds() const { return _seconds; }

private:
    float _seconds;
};

// Seconds of real (unscaled) time.
class WaitForSecondsRealtime final : public YieldInstruction {
public:
    explicit WaitForSecondsRealtime(float seconds) : _seconds(seconds) {}
    Kind GetKind() const override { return Kind::SecondsRealtime; }
    float Seconds() const { return _seconds; }

private:
    float _seconds;
};

// A number of frames; one frame is the same as yielding nothing.
class WaitForFrames final : public YieldInstruction {
public:
    explicit WaitForFrames(int frames) : _frames(frames < 1 ? 1 : frames) {}
    Kind GetKind() const override { return Kind::Frames; }
    int Frames() const { return _frames; }

private:
    int _frames;
};

// Resumes in the first later frame in which the condition holds.
class WaitUntil final : public YieldInstruction {
public:
    explicit WaitUntil(std::function<bool()> condition) : _condition(std::move(condition)) {}
    Kind GetKind() const override { return Kind::Until; }
    bool Test() const { return _condition ? _condition() : true; }

private:
    std::function<bool()> _condition;
};

// Resumes in the first later frame in which the condition no longer holds.
class WaitWhile final : public YieldInstruction {
public:
    explicit WaitWhile(std::function<bool()> condition) : _condition(std::move(condition)) {}
    Kind GetKind() const override { return Kind::While; }
    bool Test() const { return _condition ? _condition() : false; }

private:
    std::function<bool()> _condition;
};

// Resumes after the next fixed step (and its physics callbacks).
class WaitForFixedUpdate final : public YieldInstruction {
public:
    Kind GetKind() const override { return Kind::FixedUpdate; }
};

// Resumes at the end of the current frame.
class WaitForEndOfFrame final : public YieldInstruction {
public:
    Kind GetKind() const override { return Kind::EndOfFrame; }
};

class Routine;
class Coroutine;

namespace detail {
struct RoutineFrame;
struct RunningRoutine;
} // namespace detail

// A running routine: what StartCoroutine returns, what StopCoroutine takes,
// and what another routine can wait for.
class Coroutine {
public:
    Coroutine() = default;
    explicit Coroutine(std::shared_ptr<detail::RunningRoutine> running) : _running(std::move(running)) {}
    explicit operator bool() const { return static_cast<bool>(_running); }
    bool operator==(const Coroutine& o) const { return _running == o._running; }
    bool operator==(std::nullptr_t) const { return !_running; }
    // True until the routine ends or is stopped.
    bool IsRunning() const;
    const std::shared_ptr<detail::RunningRoutine>& State() const { return _running; }

private:
    std::shared_ptr<detail::RunningRoutine> _running;
};

// A resumable routine written as a C++ coroutine that `co_yield`s what it waits for.
// It is the routine object itself: copies share it, and starting it again after
// it was stopped continues from where it stopped. Write routines as functions
// that take their arguments by value (a coroutine lambda must not capture).
class Routine {
public:
    struct promise_type {
        std::shared_ptr<const YieldInstruction> wait;
        std::shared_ptr<detail::RoutineFrame> nested; // a nested routine yielded by value
        Coroutine awaited;
        int yieldKind = 0; // 0 nothing, 1 wait, 2 nested routine, 3 running routine
        std::exception_ptr error;

        Routine get_return_object();
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }

        std::suspend_always yield_value(std::nullptr_t);
        std::suspend_always yield_value(std::shared_ptr<const YieldInstruction> instruction);
        template <class W>
        requires std::is_base_of_v<YieldInstruction, W> std::suspend_always
        yield_value(std::shared_ptr<W> instruction) {
            return yield_value(std::shared_ptr<const YieldInstruction>(std::move(instruction)));
        }
        template <class W>
        requires std::is_base_of_v<YieldInstruction, std::decay_t<W>> std::suspend_always
        yield_value(W&& instruction) {
            using Wait = std::decay_t<W>;
            // Waits without state are all alike: one shared object, not one per yield.
            if constexpr (std::is_same_v<Wait, WaitForEndOfFrame> ||
                          std::is_same_v<Wait, WaitForFixedUpdate>) {
                static const std::shared_ptr<const YieldInstruction> shared = std::make_shared<const Wait>();
                return yield_value(shared);
            } else {
                return yield_value(std::shared_ptr<const YieldInstruction>(
                    std::make_shared<Wait>(std::forward<W>(instruction))));
            }
        }
        std::suspend_always yield_value(Routine routine);
        std::suspend_always yield_value(Coroutine running);
    };

    Routine() = default;
    explicit operator bool() const { return static_cast<bool>(_frame); }
    bool operator==(const Routine& o) const { return _frame == o._frame; }

    // Runs the routine to its next yield; false when it has ended. Rethrows what the routine threw.
    bool MoveNext();
    bool Done() const;
    const std::shared_ptr<detail::RoutineFrame>& Frame() const { return _frame; }
    static Routine FromFrame(std::shared_ptr<detail::RoutineFrame> frame) {
        return Routine(std::move(frame));
    }

private:
    explicit Routine(std::shared_ptr<detail::RoutineFrame> frame) : _frame(std::move(frame)) {}
    std::shared_ptr<detail::RoutineFrame> _frame;
};

namespace detail {
struct RoutineFrame {
    std::coroutine_handle<Routine::promise_type> handle;
    bool running = false; // inside MoveNext, guards re-entry
    explicit RoutineFrame(std::coroutine_handle<Routine::promise_type> h) : handle(h) {}
    ~RoutineFrame() {
        if (handle) handle.destroy();
    }
    RoutineFrame(const RoutineFrame&) = delete;
    RoutineFrame& operator=(const RoutineFrame&) = delete;
};
} // namespace detail

} // namespace Engine
