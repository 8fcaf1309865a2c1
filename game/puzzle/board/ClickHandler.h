#pragma once

#include "Engine/Behaviour.h"
#include "Engine/Physics2D.h"

namespace Gameplay {

// Each frame the pointer goes down, taps every tappable object under it.
class ClickHandler : public Engine::Behaviour {
public:
    // The pick is a point query; the length is kept for the scene data.
    float _raycastDistance = 10.0f;
    int _clickLayerMask = Engine::Physics2D::AllLayers;

protected:
    void Update() override;
};

} // namespace Gameplay
