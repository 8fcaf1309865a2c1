#pragma once

// The studio app's remote values bound as start-up leaves them, on an app that stays asleep (its own
// start-up does not run in these tests).

#include <memory>

#include "Engine/GameObject.h"
#include "kit/app/FelsorApp.h"
#include "kit/remoteconfig/RemoteGameConfig.h"

namespace KitAppTesting {

inline FelsorSDK::App::FelsorApp*
SleepingAppWith(std::shared_ptr<FelsorSDK::RemoteConfig::RemoteGameConfig> config) {
    auto* object = Engine::GameObject::Create("FelsorApp");
    object->SetActive(false);
    auto* app = object->AddComponent<FelsorSDK::App::FelsorApp>();
    app->remoteGameConfig = std::move(config);
    return app;
}

} // namespace KitAppTesting
