#pragma once

#include "Engine/GameObject.h"
#include "kit/core/EngineBehaviourEvents.h"

// Access to the lifecycle relay for plain code; any use brings the relay into being.
class HelperMono {
public:
    static FelsorSDK::TessoMeta::EngineBehaviourEvents* instance();
    Engine::GameObject* sceneObject() const;
};
