#pragma once

#include <functional>

namespace TessorinSDK {

// Runs `work` now on the main thread, else hands it to the main-thread dispatcher: the hosted
// services complete on threads of their own, and the handlers' fields belong to the main thread.
void RunOnMainThread(std::function<void()> work);

} // namespace TessorinSDK
