/*
 * Passes on the EngineBehaviourEvents instance and its scene object, or null when no relay is
 * returned.
 */
#include "kit/core/HelperMono.h"

using FelsorSDK::TessoMeta::EngineBehaviourEvents;

EngineBehaviourEvents* HelperMono::instance() {
    return EngineBehaviourEvents::Instance();
}

Engine::GameObject* HelperMono::sceneObject() const {
    EngineBehaviourEvents* relay = instance();
    return relay ? relay->GetGameObject() : nullptr;
}
