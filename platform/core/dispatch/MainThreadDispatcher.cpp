/*
 * Holds actions posted from any thread in one locked queue and runs them when Update drains it.
 * Enqueue and the drain take the same recursive lock, so other threads that post wait until a
 * running drain ends. ServeKit puts a KitQueue in front of that queue, so kit posts and direct
 * posts run in one shared order.
 */
#include "core/dispatch/MainThreadDispatcher.h"

#include <deque>
#include <mutex>

#include "Engine/Application.h"
#include "kit/core/MainThreadQueue.h"

namespace TessorinSDK {

namespace {
struct ExecutionQueue {
    // Re-entrant: the drain runs actions under it, and they may queue more.
    std::recursive_mutex lock;
    std::deque<MainThreadDispatcher::Action> actions;
};

ExecutionQueue& TheQueue() {
    static ExecutionQueue queue;
    static const bool registered = (Engine::RegisterStaticReset([] {
                                        std::deque<MainThreadDispatcher::Action> dropped;
                                        std::lock_guard lock(queue.lock);
                                        dropped.swap(queue.actions);
                                    }),
                                    true);
    (void)registered;
    return queue;
}
class KitQueue final : public FelsorSDK::IMainThreadQueue {
public:
    void Enqueue(std::function<void()> action) override { MainThreadDispatcher::Enqueue(std::move(action)); }
};
} // namespace

void MainThreadDispatcher::ServeKit() {
    if (!instance()) InitializeService();
    FelsorSDK::MainThreadQueue::Set(std::make_shared<KitQueue>());
}

void MainThreadDispatcher::Enqueue(Action action) {
    auto& queue = TheQueue();
    std::lock_guard lock(queue.lock);
    queue.actions.push_back(std::move(action));
}

void MainThreadDispatcher::Update() {
    auto& queue = TheQueue();
    std::lock_guard lock(queue.lock);
    while (!queue.actions.empty()) {
        // Taken off the queue before it runs, so an action that throws is not run again; one it
        // queues runs later in this same loop.
        Action action = std::move(queue.actions.front());
        queue.actions.pop_front();
        if (action) action();
    }
}

} // namespace TessorinSDK
