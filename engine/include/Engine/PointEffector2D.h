#pragma once

#include "Engine/Behaviour.h"
#include "Engine/Math.h"

namespace Engine {

namespace detail {
class PhysicsWorld2D;
}

// Pushes (positive magnitude) or pulls (negative) every dynamic body whose solid collider
// overlaps the first Collider2D on this object, from that object's position towards the
// body's centre of mass, before each physics step while enabled. Bodies asleep in the field
// are woken when the effector turns on or off; a field at rest lets them sleep.
class PointEffector2D : public Behaviour {
public:
    float GetForceMagnitude() const { return _forceMagnitude; }
    void SetForceMagnitude(float magnitude) { _forceMagnitude = magnitude; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class detail::PhysicsWorld2D;
    float _forceMagnitude = 0;
};

} // namespace Engine
