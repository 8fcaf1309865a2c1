/*
 * Hands ad SDK callback work to the engine's main-thread queue through a single hook.
 */
#include "ads/AdSdkThreading.h"

#include "Externals/AdSdkCallbacks.h"
#include "core/dispatch/EngineMainThreadDispatcher.h"

namespace TessorinSDK {

void InstallAdSdkDispatcher() {
    EngineMainThreadDispatcher::EnsureInitialized();
    // A hook already in place stays, whoever set it.
    if (Externals::AdSdkCallbacks::HasMainThreadDispatcher()) return;
    Externals::AdSdkCallbacks::SetMainThreadDispatcher([](Externals::AdSdkCallbacks::Work work) {
        EngineMainThreadDispatcher::EnqueueStatic(std::move(work));
    });
}

} // namespace TessorinSDK
