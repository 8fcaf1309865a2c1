#include "Engine/Task.h"

#include "Engine/Application.h"
#include "Engine/MainThread.h"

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
    if (IsMainThread()) {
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
