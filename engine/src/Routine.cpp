/*
 * Drives a coroutine one step at a time and records what it yielded. The yield_value overloads
 * store their operand in the promise with a matching yieldKind, which Runtime::Advance reads after
 * MoveNext to choose the wait. An empty operand falls back to the plain yield, kind 0, which waits
 * one frame.
 */
#include "Engine/Routine.h"

#include "Runtime.h"

namespace Engine {

Routine Routine::promise_type::get_return_object() {
    return Routine(std::make_shared<detail::RoutineFrame>(
        std::coroutine_handle<promise_type>::from_promise(*this)));
}

std::suspend_always Routine::promise_type::yield_value(std::nullptr_t) {
    yieldKind = 0;
    return {};
}

std::suspend_always Routine::promise_type::yield_value(std::shared_ptr<const YieldInstruction> instruction) {
    if (!instruction) return yield_value(nullptr);
    wait = std::move(instruction);
    yieldKind = 1;
    return {};
}

std::suspend_always Routine::promise_type::yield_value(Routine routine) {
    if (!routine) return yield_value(nullptr);
    // Shares the frame, which therefore lives on after the Routine argument is gone.
    nested = routine._frame;
    yieldKind = 2;
    return {};
}

std::suspend_always Routine::promise_type::yield_value(Coroutine running) {
    if (!running) return yield_value(nullptr);
    awaited = std::move(running);
    yieldKind = 3;
    return {};
}

bool Routine::Done() const { return !_frame || !_frame->handle || _frame->handle.done(); }

bool Routine::MoveNext() {
    if (Done()) return false;
    if (_frame->running) return true; // re-entered from inside itself: nothing to do
    auto& promise = _frame->handle.promise();
    promise.wait.reset();
    promise.nested.reset();
    promise.awaited = Coroutine();
    promise.yieldKind = 0;
    _frame->running = true;
    _frame->handle.resume();
    // Cleared before the rethrow below, or a failed routine would still count as being inside its
    // step.
    _frame->running = false;
    if (promise.error) {
        auto error = promise.error;
        promise.error = nullptr;
        std::rethrow_exception(error);
    }
    return !_frame->handle.done();
}

bool Coroutine::IsRunning() const { return _running && !_running->finished; }

} // namespace Engine
