/*
 * Work given on the main thread finishes before the call returns; otherwise it is queued, and
 * empty work is ignored.
 */
#include "core/hosted/HostedHandoff.h"

#include "Engine/Application.h"
#include "core/dispatch/EngineMainThreadDispatcher.h"

namespace TessorinSDK {

void RunOnMainThread(std::function<void()> work) {
    if (!work) return;
    if (Engine::IsMainThread())
        work();
    else
        EngineMainThreadDispatcher::EnqueueStatic(std::move(work));
}

} // namespace TessorinSDK
