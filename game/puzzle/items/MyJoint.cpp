/*
 * Drives one hinge; the body is set before enabling so the hinge never acts on an old one.
 */
#include "puzzle/items/MyJoint.h"

namespace Gameplay {

void MyJoint::Enable(Engine::Rigidbody2D* connectedRigidbody) {
    auto* joint = _joint.Get();
    if (!joint) return;
    joint->SetConnectedBody(connectedRigidbody);
    joint->SetEnabled(true);
}

void MyJoint::Disable() {
    if (auto* joint = _joint.Get()) joint->SetEnabled(false);
}

} // namespace Gameplay
