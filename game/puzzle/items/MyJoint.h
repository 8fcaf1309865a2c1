#pragma once

#include "Engine/Behaviour.h"
#include "Engine/HingeJoint2D.h"
#include "Engine/Object.h"
#include "Engine/Rigidbody2D.h"

namespace Gameplay {

// One per-plank hinge of a socket.
class MyJoint : public Engine::Behaviour {
public:
    Engine::Ref<Engine::HingeJoint2D> _joint;

    Engine::HingeJoint2D* Joint() const { return _joint.Get(); }

    // Pins the given plank body and switches the hinge on.
    void Enable(Engine::Rigidbody2D* connectedRigidbody);
    void Disable();
};

} // namespace Gameplay
