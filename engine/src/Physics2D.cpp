/*
 * Gives static access to the application's PhysicsWorld2D and keeps no state of its own; argument
 * checks and the syncing of moved Transforms happen in the world.
 */
#include "Engine/Physics2D.h"

#include "PhysicsWorld2D.h"

namespace Engine {

using detail::PhysicsWorld2D;

uint64_t Physics2D::ContactEventsDelivered() {
    return PhysicsWorld2D::Get().ContactEventsDelivered();
}
Vector2 Physics2D::GetGravity() {
    return PhysicsWorld2D::Get().Gravity();
}
void Physics2D::SetGravity(Vector2 gravity) {
    PhysicsWorld2D::Get().SetGravity(gravity);
}

void Physics2D::IgnoreCollision(Collider2D* a, Collider2D* b, bool ignore) {
    PhysicsWorld2D::Get().IgnoreCollision(a, b, ignore);
}
bool Physics2D::GetIgnoreCollision(const Collider2D* a, const Collider2D* b) {
    return PhysicsWorld2D::Get().IgnoringCollision(a, b);
}

void Physics2D::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
    PhysicsWorld2D::Get().IgnoreLayerCollision(layer1, layer2, ignore);
}
bool Physics2D::GetIgnoreLayerCollision(int layer1, int layer2) {
    return PhysicsWorld2D::Get().IgnoringLayerCollision(layer1, layer2);
}

std::vector<Collider2D*> Physics2D::OverlapPointAll(Vector2 point, int layerMask) {
    return PhysicsWorld2D::Get().OverlapPointAll(point, layerMask);
}

Collider2D* Physics2D::OverlapPoint(Vector2 point, int layerMask) {
    auto all = OverlapPointAll(point, layerMask);
    // The list is ordered by instance id, so among overlapping colliders the one created first is
    // returned.
    return all.empty() ? nullptr : all.front();
}

// The direction may have any length, as the world normalises it. A ray that starts inside a
// collider reports that collider at the origin, before anything further along.
RaycastHit2D Physics2D::Raycast(Vector2 origin, Vector2 direction, float distance, int layerMask) {
    return PhysicsWorld2D::Get().Raycast(origin, direction, distance, layerMask);
}

} // namespace Engine
