/*
 * Holds actions meant for the main thread until a queue is set, then passes them straight on to
 * it. All operations share one state behind one mutex, and a static reset drops both the queue and
 * the waiting actions.
 */
#include "kit/core/MainThreadQueue.h"

#include <deque>
#include <mutex>

#include "Engine/Application.h"

namespace FelsorSDK {

namespace {

struct QueueState {
    std::mutex lock;
    std::shared_ptr<IMainThreadQueue> queue;
    std::deque<std::function<void()>> pending;
};

QueueState& State() {
    static QueueState state;
    static const bool registered = (Engine::RegisterStaticReset([] {
                                        // Declared before the guard, so they are destroyed after
                                        // the mutex is released; a destructor of a dropped action
                                        // could otherwise call back in and lock it twice.
                                        std::deque<std::function<void()>> dropped;
                                        std::shared_ptr<IMainThreadQueue> queue;
                                        std::lock_guard guard(state.lock);
                                        dropped.swap(state.pending);
                                        queue.swap(state.queue);
                                    }),
                                    true);
    (void)registered;
    return state;
}

} // namespace

void MainThreadQueue::Enqueue(std::function<void()> action) {
    auto& state = State();
    std::shared_ptr<IMainThreadQueue> queue;
    {
        std::lock_guard guard(state.lock);
        if (!state.queue) {
            state.pending.push_back(std::move(action));
            return;
        }
        // The copied pointer keeps the queue alive after the unlock, even if Set replaces it
        // meanwhile.
        queue = state.queue;
    }
    // Outside the lock: the queue's drain holds its own lock while actions run, and those may queue here.
    queue->Enqueue(std::move(action));
}

void MainThreadQueue::Set(std::shared_ptr<IMainThreadQueue> queue) {
    auto& state = State();
    std::lock_guard guard(state.lock);
    state.queue = std::move(queue);
    // Setting null is allowed: later actions are held again until the next queue arrives.
    if (!state.queue) return;
    // Handed over oldest first and under the lock, so an Enqueue from another thread cannot get
    // ahead of the waiting actions. The new queue's Enqueue must not call back into this class,
    // since the mutex is not recursive.
    while (!state.pending.empty()) {
        state.queue->Enqueue(std::move(state.pending.front()));
        state.pending.pop_front();
    }
}

bool MainThreadQueue::IsSet() {
    auto& state = State();
    std::lock_guard guard(state.lock);
    return static_cast<bool>(state.queue);
}

size_t MainThreadQueue::PendingCount() {
    auto& state = State();
    std::lock_guard guard(state.lock);
    return state.pending.size();
}

} // namespace FelsorSDK
