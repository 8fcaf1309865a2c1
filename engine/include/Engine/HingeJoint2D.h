#pragma once

#include "Engine/Behaviour.h"
#include "Engine/Math.h"
#include "Engine/Object.h"
#include "Engine/Rigidbody2D.h"

namespace Engine {

namespace detail {
class PhysicsWorld2D;
}

struct JointMotor2D {
    // Degrees per second; positive turns this body counter-clockwise relative to the connected one.
    float motorSpeed = 0;
    float maxMotorTorque = 10000;
};

// Degrees, relative to the bodies' angle when the joint was made.
struct JointAngleLimits2D {
    float min = 0;
    float max = 359;
};

// Pins the Rigidbody2D on this object to the connected body (or to a point in the
// world when there is none) at the anchors. Disabling destroys the Box2D joint;
// enabling builds it again from the bodies' current placement.
class HingeJoint2D : public Behaviour {
public:
    Rigidbody2D* GetConnectedBody() const { return _connectedBody.Get(); }
    void SetConnectedBody(Rigidbody2D* body);
    // In this object's local space.
    Vector2 GetAnchor() const { return _anchor; }
    void SetAnchor(Vector2 anchor);
    // In the connected body's local space, or in the world without one.
    Vector2 GetConnectedAnchor() const { return _connectedAnchor; }
    void SetConnectedAnchor(Vector2 anchor);
    // When on (the default), the connected anchor is computed from the anchor each time the joint is built.
    bool GetAutoConfigureConnectedAnchor() const { return _autoConfigureConnectedAnchor; }
    void SetAutoConfigureConnectedAnchor(bool on);

    bool GetUseMotor() const { return _useMotor; }
    void SetUseMotor(bool on);
    JointMotor2D GetMotor() const { return _motor; }
    void SetMotor(JointMotor2D motor);
    bool GetUseLimits() const { return _useLimits; }
    void SetUseLimits(bool on);
    JointAngleLimits2D GetLimits() const { return _limits; }
    void SetLimits(JointAngleLimits2D limits);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class detail::PhysicsWorld2D;
    void Rebuild();
    void Retune();
    Ref<Rigidbody2D> _connectedBody;
    Vector2 _anchor;
    Vector2 _connectedAnchor;
    bool _autoConfigureConnectedAnchor = true;
    bool _useMotor = false;
    JointMotor2D _motor;
    bool _useLimits = false;
    JointAngleLimits2D _limits;
};

} // namespace Engine
