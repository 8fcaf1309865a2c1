#include "Engine/Task.h"

#include <thread>

#include "Engine/MainThread.h"
#include "Runtime.h"

namespace Engine::detail {

bool TaskStateBase::Finish() {
    std::vector<std::coroutine_handle<>> resume;
    {
        std::lock_guard lock(mutex);
        if (done) return false;
        done = true;
        resume.swap(waiting);
    }
    if (resume.empty()) return true;
    // Inline only on the main thread of a running program: with none (it is going away), a timer or
    // worker thread must not run the waiting code itself.
    const Runtime* runtime = Runtime::Current();
    if (runtime && runtime->mainThread == std::this_thread::get_id()) {
        for (auto handle : resume)
            handle.resume();
    } else {
        MainThread::Post([resume = std::move(resume)] {
            for (auto handle : resume)
                handle.resume();
        });
    }
    return true;
}

bool TaskStateBase::ReadyOrWait(std::coroutine_handle<> waiter) {
    std::lock_guard lock(mutex);
    if (done) return true;
    waiting.push_back(waiter);
    return false;
}

} // namespace Engine::detail
