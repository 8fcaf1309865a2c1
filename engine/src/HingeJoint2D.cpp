/*
 * Keeps a hinge joint registered with the 2D physics world while it is enabled and reports
 * property changes to that world.
 */
#include "Engine/HingeJoint2D.h"

#include "PhysicsWorld2D.h"

namespace Engine {

using detail::PhysicsWorld2D;

void HingeJoint2D::OnEnable() {
    PhysicsWorld2D::Get().AddJoint(this);
}

// Uses Find rather than Get, so a world that does not exist is simply skipped.
void HingeJoint2D::OnDisable() {
    if (auto* world = PhysicsWorld2D::Find()) world->RemoveJoint(this);
}

// Used after a change of connected body or anchors. Setters store the value first, because the
// world is handed only the joint itself.
void HingeJoint2D::Rebuild() {
    if (auto* world = PhysicsWorld2D::Find()) world->JointChanged(this);
}

// The counterpart for motor and limits, which the world is told about through a separate call.
void HingeJoint2D::Retune() {
    if (auto* world = PhysicsWorld2D::Find()) world->JointTuned(this);
}

void HingeJoint2D::SetConnectedBody(Rigidbody2D* body) {
    _connectedBody = body;
    Rebuild();
}

void HingeJoint2D::SetAnchor(Vector2 anchor) {
    _anchor = anchor;
    Rebuild();
}

void HingeJoint2D::SetConnectedAnchor(Vector2 anchor) {
    _connectedAnchor = anchor;
    Rebuild();
}

void HingeJoint2D::SetAutoConfigureConnectedAnchor(bool on) {
    _autoConfigureConnectedAnchor = on;
    Rebuild();
}

void HingeJoint2D::SetUseMotor(bool on) {
    _useMotor = on;
    Retune();
}

void HingeJoint2D::SetMotor(JointMotor2D motor) {
    _motor = motor;
    Retune();
}

void HingeJoint2D::SetUseLimits(bool on) {
    _useLimits = on;
    Retune();
}

void HingeJoint2D::SetLimits(JointAngleLimits2D limits) {
    _limits = limits;
    Retune();
}

} // namespace Engine
