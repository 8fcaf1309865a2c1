/*
 * Registers the effector with the 2D physics world on enable and removes it on disable.
 */
#include "Engine/PointEffector2D.h"

#include "PhysicsWorld2D.h"

namespace Engine {

using detail::PhysicsWorld2D;

void PointEffector2D::OnEnable() {
    PhysicsWorld2D::Get().AddEffector(this);
}

void PointEffector2D::OnDisable() {
    if (auto* world = PhysicsWorld2D::Find()) world->RemoveEffector(this);
}

} // namespace Engine
