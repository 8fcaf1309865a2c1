#pragma once

#include "Engine/Behaviour.h"
#include "Engine/Math.h"

namespace Engine {

namespace detail {
class PhysicsWorld2D;
}

enum class RigidbodyType2D { Dynamic, Kinematic, Static };

enum class RigidbodyConstraints2D : int {
    None = 0,
    FreezePositionX = 1,
    FreezePositionY = 2,
    FreezeRotation = 4,
    FreezePosition = FreezePositionX | FreezePositionY,
    FreezeAll = FreezePosition | FreezeRotation,
};
constexpr RigidbodyConstraints2D operator|(RigidbodyConstraints2D a, RigidbodyConstraints2D b) {
    return static_cast<RigidbodyConstraints2D>(static_cast<int>(a) | static_cast<int>(b));
}
constexpr bool HasConstraint(RigidbodyConstraints2D set, RigidbodyConstraints2D flag) {
    return (static_cast<int>(set) & static_cast<int>(flag)) == static_cast<int>(flag);
}

// A 2D physics body. Its object's Transform places it (position and z rotation);
// after each step a moving body writes its placement back. Moving the Transform of
// any body teleports it before the next step. Colliders on this object and on
// children without a body of their own are its shapes. Disabling the component takes
// the body out and leaves its colliders standing as static ones; SetSimulated(false)
// takes the colliders out with it.
class Rigidbody2D : public Behaviour {
public:
    RigidbodyType2D GetBodyType() const { return _bodyType; }
    void SetBodyType(RigidbodyType2D type);
    RigidbodyConstraints2D GetConstraints() const { return _constraints; }
    void SetConstraints(RigidbodyConstraints2D constraints);
    float GetGravityScale() const { return _gravityScale; }
    void SetGravityScale(float scale);
    // The body's whole mass, whatever the size of its colliders.
    float GetMass() const { return _mass; }
    void SetMass(float mass);
    // False takes the body and its colliders out of the simulation.
    bool IsSimulated() const { return _simulated; }
    void SetSimulated(bool simulated);

    // The body's placement in the world: its object's position and z rotation (degrees).
    Vector2 GetPosition() const;
    float GetRotation() const;
    // Moves the body to a world position or z rotation (degrees) before the next step; the
    // velocities it has are kept.
    void MovePosition(Vector2 position);
    void MoveRotation(float degrees);

    Vector2 GetVelocity() const;
    void SetVelocity(Vector2 velocity);
    // Degrees per second, counter-clockwise.
    float GetAngularVelocity() const;
    void SetAngularVelocity(float degreesPerSecond);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class detail::PhysicsWorld2D;
    RigidbodyType2D _bodyType = RigidbodyType2D::Dynamic;
    RigidbodyConstraints2D _constraints = RigidbodyConstraints2D::None;
    float _gravityScale = 1;
    float _mass = 1;
    bool _simulated = true;
    // Kept while the body is out of the world.
    Vector2 _velocity;
    float _angularVelocity = 0;
};

} // namespace Engine
