/*
 * Supplies the default routine bodies, where a lone co_return makes each function a finished
 * coroutine.
 */
#include "core/startup/CoreServiceBase.h"

namespace TessorinSDK {

Engine::Routine CoreServiceBase::InitJobsRoutine(std::function<void()> onComplete) {
    co_return;
}

Engine::Routine CoreServiceBase::StartupJobsRoutine(std::function<void()> onComplete) {
    co_return;
}

} // namespace TessorinSDK
