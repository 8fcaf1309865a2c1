#pragma once

namespace TessorinSDK {

// Routes the ad SDKs' answers made off the main thread through the SDK's main-thread
// dispatcher, so every ad event fans out on the main thread. Main thread; repeat calls are free.
void InstallAdSdkDispatcher();

} // namespace TessorinSDK
