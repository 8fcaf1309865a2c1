/*
 * Brings SDK callbacks to the main thread, or to a dispatcher the game has set. Answer starts a
 * callback later, from the main-thread queue or from a new worker thread, and both routes end in
 * Deliver, which picks where the work runs. One mutex guards the settings and the list of workers,
 * and it is not held while delivered work or a join runs.
 */
#include "Externals/AdSdkCallbacks.h"

#include <mutex>
#include <stdexcept>
#include <thread>

#include "Engine/Application.h"
#include "Engine/Debug.h"
#include "Engine/MainThread.h"

namespace Externals {

namespace {

struct CallbackState {
    std::mutex lock;
    std::function<void(AdSdkCallbacks::Work)> dispatcher;
    bool onWorker = false;
    std::vector<std::thread> workers;
};

CallbackState& State() {
    static CallbackState state;
    // Goes through Reset rather than assigning a fresh state: a mutex cannot be assigned, and
    // running threads must be joined first.
    static const bool registered = (Engine::RegisterStaticReset([] { AdSdkCallbacks::Reset(); }), true);
    (void)registered;
    return state;
}

} // namespace

void ReportThrow(const std::string& eventName, std::exception_ptr error) {
    Engine::Debug::LogError(eventName + " handler threw: " + Engine::ExceptionMessage(error));
}

void AdSdkCallbacks::SetMainThreadDispatcher(std::function<void(Work)> dispatcher) {
    auto& s = State();
    std::lock_guard lock(s.lock);
    s.dispatcher = std::move(dispatcher);
}

bool AdSdkCallbacks::HasMainThreadDispatcher() {
    auto& s = State();
    std::lock_guard lock(s.lock);
    return static_cast<bool>(s.dispatcher);
}

void AdSdkCallbacks::SetDeliverOnWorkerThread(bool onWorker) {
    auto& s = State();
    std::lock_guard lock(s.lock);
    s.onWorker = onWorker;
}

bool AdSdkCallbacks::DeliversOnWorkerThread() {
    auto& s = State();
    std::lock_guard lock(s.lock);
    return s.onWorker;
}

void AdSdkCallbacks::Answer(Work work) {
    if (!work) return;
    auto& s = State();
    std::lock_guard lock(s.lock);
    if (!s.onWorker) {
        Engine::MainThread::Post([work = std::move(work)] { Deliver(work); });
        return;
    }
    // The new thread may need this same lock in Deliver; it then simply waits until Answer
    // returns.
    s.workers.emplace_back([work = std::move(work)] { Deliver(work); });
}

void AdSdkCallbacks::Deliver(Work fanOut) {
    if (!fanOut) return;
    // Already on the main thread with a live Application, the work runs before Deliver returns.
    // Otherwise it is handed on.
    if (Engine::Application::Current() != nullptr && Engine::IsMainThread()) {
        fanOut();
        return;
    }
    // The dispatcher is copied under the lock and called after it is released, so it may call back
    // into this class without deadlocking.
    std::function<void(Work)> dispatcher;
    {
        auto& s = State();
        std::lock_guard lock(s.lock);
        dispatcher = s.dispatcher;
    }
    if (dispatcher) {
        dispatcher(std::move(fanOut));
    } else {
        Engine::MainThread::Post(std::move(fanOut));
    }
}

void AdSdkCallbacks::JoinWorkers() {
    auto& s = State();
    std::vector<std::thread> workers;
    {
        std::lock_guard lock(s.lock);
        // Workers are taken out under the lock but joined without it, since a worker still in
        // Deliver may need the lock to finish.
        workers.swap(s.workers);
    }
    for (auto& worker : workers)
        if (worker.joinable()) worker.join();
}

void AdSdkCallbacks::Reset() {
    // Must come before the lock is taken, for the same reason as in JoinWorkers; it also lets
    // pending workers still see the old dispatcher.
    JoinWorkers();
    auto& s = State();
    std::lock_guard lock(s.lock);
    s.dispatcher = nullptr;
    s.onWorker = false;
}

} // namespace Externals
