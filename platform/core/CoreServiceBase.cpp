/*
 * Completes the start-up and resume jobs immediately, running the callback, when one is given,
 * before the routine ends.
 */
#include "core/CoreServiceBase.h"

namespace TessorinSDK {

Engine::Routine CoreService::StartupJobs(std::function<void()> onComplete) {
    if (onComplete) onComplete();
    co_return;
}

Engine::Routine CoreService::RunVpnCheckOnResume(std::function<void()> onComplete) {
    if (onComplete) onComplete();
    co_return;
}

} // namespace TessorinSDK
