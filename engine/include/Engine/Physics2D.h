#pragma once

#include <cstdint>
#include <limits>
#include <vector>

#include "Engine/Math.h"

namespace Engine {

class Collider2D;
class GameObject;
class Rigidbody2D;

struct ContactPoint2D {
    Vector2 point;
    // Points from the other collider towards the one receiving the callback.
    Vector2 normal;
};

// What OnCollisionEnter2D and OnCollisionExit2D receive, seen from the receiver's side.
struct Collision2D {
    Collider2D* collider = nullptr;      // the other collider
    Collider2D* otherCollider = nullptr; // the receiver's own collider
    Rigidbody2D* rigidbody = nullptr;    // the other collider's body, if any
    Rigidbody2D* otherRigidbody = nullptr;
    GameObject* gameObject = nullptr;     // the other collider's object
    std::vector<ContactPoint2D> contacts; // empty on exit
};

struct RaycastHit2D {
    Collider2D* collider = nullptr;
    Vector2 point;
    Vector2 normal;
    float distance = 0;
    float fraction = 0;
    explicit operator bool() const { return collider != nullptr; }
};

// The 2D physics of the running Application: one Box2D world per Application.
//
// Stepped at every fixed step with Time::FixedDeltaTime(). Contacts are gathered
// after the step and delivered at FrameHook::PhysicsCallbacks, exits before enters,
// pairs ordered by the colliders' creation. Collisions are Box2D's solid contacts
// (at least one dynamic body). Trigger overlaps are tested by the engine itself each
// step for every pair with a trigger and at least one non-static body, so kinematic
// and static bodies report triggers too and switching a body's type keeps them.
// A collider that leaves the simulation (disabled, deactivated, destroyed) sends
// exits to the other side only, while it is still alive.
// Queries see triggers and return colliders in creation order.
class Physics2D {
public:
    static constexpr int AllLayers = -1;

    // Contacts and triggers begun or ended so far, each pair's message counted once: a frame's
    // landings, seen from outside.
    static uint64_t ContactEventsDelivered();

    static Vector2 GetGravity();
    static void SetGravity(Vector2 gravity);

    // Contacts between these two colliders stop (or resume) at the next step.
    static void IgnoreCollision(Collider2D* a, Collider2D* b, bool ignore = true);
    static bool GetIgnoreCollision(const Collider2D* a, const Collider2D* b);
    // The collision matrix over GameObject layers 0..31; symmetric.
    static void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layer1, int layer2);

    // Every collider under the point whose object's layer is in the mask, in creation order.
    static std::vector<Collider2D*> OverlapPointAll(Vector2 point, int layerMask = AllLayers);
    // The first of OverlapPointAll, or nullptr.
    static Collider2D* OverlapPoint(Vector2 point, int layerMask = AllLayers);
    // The nearest hit along the ray; a ray that starts inside a collider hits it at distance 0.
    static RaycastHit2D Raycast(Vector2 origin, Vector2 direction,
                                float distance = std::numeric_limits<float>::infinity(),
                                int layerMask = AllLayers);
};

} // namespace Engine
