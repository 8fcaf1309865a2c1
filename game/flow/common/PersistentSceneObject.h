#pragma once

#include "Engine/Behaviour.h"

namespace Infrastructure {

// Keeps its object across scene loads.
class PersistentSceneObject : public Engine::Behaviour {
protected:
    void Awake() override;
};

} // namespace Infrastructure
