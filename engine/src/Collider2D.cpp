/*
 * Keeps the PhysicsWorld2D informed as colliders are enabled, disabled, destroyed or changed.
 * Enabling uses Get, while the rest use Find and skip the call when there is no world.
 */
#include "Engine/Collider2D.h"

#include "Engine/Debug.h"
#include "PhysicsWorld2D.h"

namespace Engine {

using detail::PhysicsWorld2D;

void Collider2D::OnEnable() {
    PhysicsWorld2D::Get().AddCollider(this);
}

void Collider2D::OnDisable() {
    if (auto* world = PhysicsWorld2D::Find()) world->RemoveCollider(this);
}

void Collider2D::OnDestroy() {
    if (auto* world = PhysicsWorld2D::Find()) world->ForgetCollider(this);
}

// The world is handed just the collider, so setters store the new value before calling this.
void Collider2D::ShapeChanged() {
    if (auto* world = PhysicsWorld2D::Find()) world->ColliderShapeChanged(this);
}

void Collider2D::SetOffset(Vector2 offset) {
    _offset = offset;
    ShapeChanged();
}

void Collider2D::SetIsTrigger(bool isTrigger) {
    // Setting the same value again does not disturb the world.
    if (isTrigger == _isTrigger) return;
    _isTrigger = isTrigger;
    if (auto* world = PhysicsWorld2D::Find()) world->ColliderTriggerChanged(this);
}

Rigidbody2D* Collider2D::GetAttachedRigidbody() const {
    auto* world = PhysicsWorld2D::Find();
    return world ? world->AttachedRigidbody(this) : nullptr;
}

void BoxCollider2D::SetSize(Vector2 size) {
    _size = size;
    ShapeChanged();
}

void CircleCollider2D::SetRadius(float radius) {
    _radius = radius;
    ShapeChanged();
}

void PolygonCollider2D::SetPoints(std::vector<Vector2> points) {
    // Too few points only cause a warning; they are still stored and reported to the world.
    if (points.size() < 3) Debug::LogWarning("PolygonCollider2D needs at least three points.", this);
    _points = std::move(points);
    ShapeChanged();
}

} // namespace Engine
