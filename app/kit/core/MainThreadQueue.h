#pragma once

#include <functional>
#include <memory>

namespace FelsorSDK {

// A queue that runs work on the main thread, filled by the layer above the kit (the SDK's
// unbounded main-thread dispatcher) at start-up.
class IMainThreadQueue {
public:
    virtual ~IMainThreadQueue() = default;
    // Any thread; the action runs later on the main thread, in the order queued.
    virtual void Enqueue(std::function<void()> action) = 0;
};

// Where the kit's writers that may run off the main thread hand their work. What is queued
// before a queue is set waits here, in order, and moves over when one is set.
class MainThreadQueue {
public:
    MainThreadQueue() = delete;

    // Any thread.
    static void Enqueue(std::function<void()> action);
    // nullptr keeps what comes next waiting here.
    static void Set(std::shared_ptr<IMainThreadQueue> queue);
    static bool IsSet();
    // Actions waiting for a queue to be set.
    static size_t PendingCount();
};

} // namespace FelsorSDK
