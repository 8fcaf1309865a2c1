/*
 * Collects callables under a mutex and runs them in posting order when Drain is called. Drain
 * swaps the whole queue into a local batch and runs it with the lock released, so a work item may
 * call Post itself; what it adds waits for the next Drain.
 */
#include "Engine/MainThread.h"

#include <deque>
#include <mutex>

#include "Engine/Application.h"
#include "Engine/Debug.h"

namespace Engine {

namespace {
struct Queue {
    std::mutex mutex;
    std::deque<std::function<void()>> work;
};
Queue& TheQueue() {
    static Queue queue;
    // Runs once, on first use of the queue, so repeated calls do not stack up reset hooks.
    static bool registered = (RegisterStaticReset([] {
                                  std::lock_guard lock(queue.mutex);
                                  queue.work.clear();
                              }),
                              true);
    (void)registered;
    return queue;
}
} // namespace

void MainThread::Post(std::function<void()> work) {
    auto& q = TheQueue();
    std::lock_guard lock(q.mutex);
    q.work.push_back(std::move(work));
}

void MainThread::Drain() {
    auto& q = TheQueue();
    {
        // An empty queue hands over nothing: even an empty deque takes memory of its own.
        std::lock_guard lock(q.mutex);
        if (q.work.empty()) return;
    }
    std::deque<std::function<void()>> batch;
    {
        std::lock_guard lock(q.mutex);
        batch.swap(q.work);
    }
    for (auto& work : batch) {
        try {
            // A std::exception ends this item alone; the rest of the batch still runs.
            work();
        } catch (const std::exception& e) {
            Debug::LogException(e);
        }
    }
}

size_t MainThread::Pending() {
    auto& q = TheQueue();
    std::lock_guard lock(q.mutex);
    return q.work.size();
}

} // namespace Engine
