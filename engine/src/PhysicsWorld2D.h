#pragma once

// The Box2D world behind Physics2D, one per Application. Private to engine/.

#include <box2d/box2d.h>

#include <array>
#include <compare>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "Engine/Collider2D.h"
#include "Engine/HingeJoint2D.h"
#include "Engine/Physics2D.h"
#include "Engine/Rigidbody2D.h"

namespace Engine::detail {

using Cell = std::shared_ptr<ObjectCell>;

struct PairKey {
    int64_t a = 0, b = 0; // collider ids, a < b
    bool trigger = false;
    auto operator<=>(const PairKey&) const = default;
};

struct ColliderRec;

struct BodyRec {
    Rigidbody2D* rigidbody = nullptr; // null: the static body of one object's colliders without a Rigidbody2D
    GameObject* object = nullptr;
    b2Body* body = nullptr;
    int users = 0; // colliders on a static holder
    // The placement both sides last agreed on: as the Transform reads, and as the body reads.
    Vector2 xformPos;
    float xformAngle = 0;
    b2Vec2 bodyPos{0, 0};
    float bodyAngle = 0;
    b2Vec2 heldPos{0, 0};                // frozen axes keep this through a step
    uint64_t seenVersion = 0;            // the Transform's WorldVersion at the last agreement
    std::vector<ColliderRec*> colliders; // those whose fixtures sit on this body
};

struct ColliderRec {
    int64_t id = 0;
    Collider2D* collider = nullptr;
    BodyRec* body = nullptr;
    std::vector<b2Fixture*> fixtures;
    std::array<float, 6> pose{}; // placement relative to the body when the fixtures were made
    bool dirty = true;
    // What the pose was last checked against; equal values mean nothing it depends on moved.
    uint64_t seenSelf = 0, seenBody = 0, seenEpoch = 0;
    std::vector<PairKey> pairs; // its entries in the touching map
    int layer = 0;              // its object's layer as of the last sync
};

struct JointRec {
    HingeJoint2D* hinge = nullptr;
    b2RevoluteJoint* joint = nullptr;
    bool warned = false;
};

class PhysicsWorld2D final : public b2ContactFilter, public b2DestructionListener {
public:
    PhysicsWorld2D();
    ~PhysicsWorld2D() override;
    PhysicsWorld2D(const PhysicsWorld2D&) = delete;
    PhysicsWorld2D& operator=(const PhysicsWorld2D&) = delete;

    // The running Application's world, made on first use.
    static PhysicsWorld2D& Get();
    // The world if it was made.
    static PhysicsWorld2D* Find();

    void AddBody(Rigidbody2D* rb);
    void RemoveBody(Rigidbody2D* rb);
    void ApplyBodySettings(Rigidbody2D* rb);
    b2Body* BodyOf(const Rigidbody2D* rb) const;

    void AddCollider(Collider2D* c);
    void RemoveCollider(Collider2D* c);
    void ColliderShapeChanged(Collider2D* c);
    void ColliderTriggerChanged(Collider2D* c);
    void ForgetCollider(Collider2D* c);
    Rigidbody2D* AttachedRigidbody(const Collider2D* c) const;

    void AddJoint(HingeJoint2D* h);
    void RemoveJoint(HingeJoint2D* h);
    void JointChanged(HingeJoint2D* h);
    void JointTuned(HingeJoint2D* h);

    Vector2 Gravity() const;
    void SetGravity(Vector2 g);
    void IgnoreCollision(Collider2D* a, Collider2D* b, bool ignore);
    bool IgnoringCollision(const Collider2D* a, const Collider2D* b) const;
    void IgnoreLayerCollision(int l1, int l2, bool ignore);
    bool IgnoringLayerCollision(int l1, int l2) const;
    std::vector<Collider2D*> OverlapPointAll(Vector2 point, int layerMask);
    RaycastHit2D Raycast(Vector2 origin, Vector2 direction, float distance, int layerMask);

    void Step(float dt);
    void DeliverContacts();
    void DeliverRemovalExits();

    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override;
    void SayGoodbye(b2Joint* joint) override;
    void SayGoodbye(b2Fixture* fixture) override;

private:
    struct PairState {
        Collider2D* a = nullptr;
        Collider2D* b = nullptr;
        bool entered = false; // its enter was delivered, so it owes an exit
    };
    struct ContactEvent {
        bool enter = false;
        PairKey key;
        Collider2D* a = nullptr;
        Collider2D* b = nullptr;
        Cell cellA, cellB;
        std::vector<ContactPoint2D> points; // normals from a towards b
    };
    struct RemovalExit {
        bool trigger = false;
        Collider2D* departed = nullptr;
        Cell departedCell;
        Collider2D* receiver = nullptr;
        Cell receiverCell;
    };

    void Sync();
    void PushPlacement(BodyRec& b);
    void PullPlacement(BodyRec& b);
    BodyRec* ResolveBody(const Collider2D* c);
    BodyRec& Holder(GameObject* object);
    void DestroyBodyRec(BodyRec& b);
    void DestroyFixtures(ColliderRec& c);
    void Rebuild(ColliderRec& c, BodyRec* target, const std::array<float, 6>& pose);
    void MakeFixtures(ColliderRec& c, b2Body* body);
    void UpdateMass(BodyRec& b);
    void BuildJoint(JointRec& j);
    void Tune(JointRec& j);
    void WakeAround(const ColliderRec& c);
    bool Allowed(const ColliderRec& a, const ColliderRec& b) const;
    void Poll();
    void DeliverSide(Collider2D* receiver, Collider2D* other, bool trigger, bool enter,
                     std::vector<ContactPoint2D> points);
    ColliderRec* Rec(const Collider2D* c);
    const ColliderRec* Rec(const Collider2D* c) const;

    b2World _world;
    b2Body* _ground = nullptr;
    std::map<int64_t, BodyRec> _bodies; // by Rigidbody2D id, or by object id for a static holder
    std::map<int64_t, ColliderRec> _colliders;
    std::map<int64_t, JointRec> _joints;
    std::set<std::pair<int64_t, int64_t>> _ignoredPairs;
    std::array<uint32_t, 32> _layerCollides{};
    std::map<PairKey, PairState> _touching;
    std::vector<ContactEvent> _pending;
    std::vector<RemovalExit> _removalExits;
    std::vector<ColliderRec*> _scratch;
    int _kinematicCount = 0;     // enabled kinematic bodies this step
    bool _contactsStale = false; // a body was moved after Box2D last looked for pairs
    uint64_t _bodyEpoch = 1;     // grows when a Rigidbody2D joins or leaves, which may move colliders
};

} // namespace Engine::detail
