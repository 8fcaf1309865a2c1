/*
 * Follows the app through its two start-up events: the first sets up the override controller and
 * the SDK bridge, the second rebuilds the reward configuration. Each handler unsubscribes itself
 * once it has run, and OnDestroy removes whichever is left. Subscribing happens at awake because
 * the app raises OnStarted first thing in its own start-up.
 */
#include "kit/app/FelsorAppBeta.h"

#include <exception>

#include "core/facade/SDKBridge.h"
#include "kit/remoteconfig/RcOverridesController.h"

namespace FelsorSDK::App {

void FelsorAppBeta::AwakeSingleton() {
    if (felsorApp == nullptr) {
        logger.LogError("FelsorAppBeta has no app object to follow", this);
        return;
    }
    felsorApp->OnStarted.Add(Engine::Delegate<void()>(this, &FelsorAppBeta::OnFelsorAppStarted));
    felsorApp->OnRemoteConfigInitialized.Add(
        Engine::Delegate<void()>(this, &FelsorAppBeta::OnRemoteConfigInitialized));
}

void FelsorAppBeta::OnDestroy() {
    // A companion gone before start-up raised its events must not be called.
    if (felsorApp != nullptr) {
        // Delegates compare by object and method, so a newly built one removes the one added at
        // awake.
        felsorApp->OnStarted.Remove(Engine::Delegate<void()>(this, &FelsorAppBeta::OnFelsorAppStarted));
        felsorApp->OnRemoteConfigInitialized.Remove(
            Engine::Delegate<void()>(this, &FelsorAppBeta::OnRemoteConfigInitialized));
    }
    SingletonMono<FelsorAppBeta>::OnDestroy();
}

void FelsorAppBeta::OnFelsorAppStarted() {
    RemoteConfigOverride::RcOverridesController::Init();
    TessorinSDK::SDKBridge::Initialize();
    felsorApp->OnStarted.Remove(Engine::Delegate<void()>(this, &FelsorAppBeta::OnFelsorAppStarted));
}

void FelsorAppBeta::OnRemoteConfigInitialized() {
    if (rewardsConfig) {
        // A broken reward table must not stop start-up short of its first scene.
        try {
            rewardsConfig->Init();
        } catch (const std::exception& e) {
            // Logged and dropped, so the unsubscription below still runs.
            logger.LogException(e, this);
        }
    }
    felsorApp->OnRemoteConfigInitialized.Remove(
        Engine::Delegate<void()>(this, &FelsorAppBeta::OnRemoteConfigInitialized));
}

} // namespace FelsorSDK::App
