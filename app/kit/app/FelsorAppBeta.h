#pragma once

#include <memory>

#include "Engine/Object.h"
#include "kit/app/FelsorApp.h"
#include "kit/core/FelsorLogger.h"
#include "kit/core/SingletonMono.h"

namespace FelsorSDK::App {

// The game's reward configuration as start-up sees it: rebuilt once the remote values are bound.
class IRewardsConfig {
public:
    virtual ~IRewardsConfig() = default;
    virtual void Init() = 0;
};

// Start-up's companion: hooks the override store and the SDK's game-side facade in before the SDK
// is ready, and the reward configuration once the remote values are bound.
class FelsorAppBeta : public SingletonMono<FelsorAppBeta> {
public:
    // Scene data.
    Engine::Ref<FelsorApp> felsorApp;
    // Optional.
    std::shared_ptr<IRewardsConfig> rewardsConfig;

    IRewardsConfig* RewardsConfig() const { return rewardsConfig.get(); }

protected:
    void AwakeSingleton() override;
    void OnDestroy() override;

private:
    void OnFelsorAppStarted();
    void OnRemoteConfigInitialized();

    Utils::ModuleLogger logger{"App"};
};

} // namespace FelsorSDK::App
