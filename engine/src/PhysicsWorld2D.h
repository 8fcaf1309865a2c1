#pragma once

// The Box2D world behind Physics2D, one per Application. Private to engine/.

#include <box2d/box2d.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <compare>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <set>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "BehaviourMessages.h"
#include "Engine/Collider2D.h"
#include "Engine/HingeJoint2D.h"
#include "Engine/Physics2D.h"
#include "Engine/PointEffector2D.h"
#include "Engine/Rigidbody2D.h"

namespace Engine::detail {

using Cell = std::shared_ptr<ObjectCell>;

struct PairKey {
    int64_t a = 0, b = 0; // collider ids, a < b
    bool trigger = false;
    auto operator<=>(const PairKey&) const = default;
};

struct ColliderRec;

// Records in key order for the per-step walks, which a tree would make chase pointers.
// Removal leaves a hole until the next Tidy.
template <class Rec> class RecList {
public:
    void Add(Rec* r) {
        if (!_items.empty() && r->key < _maxKey) _unsorted = true;
        _maxKey = std::max(_maxKey, r->key);
        r->slot = _items.size();
        _items.push_back(r);
    }
    void Remove(Rec* r) {
        _items[r->slot] = nullptr;
        _holes = true;
    }
    void Tidy() {
        if (_holes) std::erase(_items, nullptr);
        if (_unsorted)
            std::sort(_items.begin(), _items.end(), [](Rec* a, Rec* b) { return a->key < b->key; });
        if (_holes || _unsorted)
            for (size_t i = 0; i < _items.size(); ++i)
                _items[i]->slot = i;
        _holes = _unsorted = false;
    }
    // Entries may be null (removed since the last Tidy).
    const std::vector<Rec*>& Items() const { return _items; }

private:
    std::vector<Rec*> _items;
    int64_t _maxKey = 0;
    bool _holes = false, _unsorted = false;
};

struct BodyRec {
    int64_t key = 0;                  // its key in the bodies map
    size_t slot = 0;                  // its place in the body list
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
    // As of the last settings: read at every step without a look at the body or the Rigidbody2D.
    bool moves = false;         // a Rigidbody2D's body that is not static: it may move in a step
    bool fixedRotation = false; // its spin is cleared before each step
    bool frozenX = false, frozenY = false;
};

struct ColliderRec {
    int64_t id = 0;
    int64_t key = 0; // the same as id, for the list
    size_t slot = 0; // its place in the collider list
    Collider2D* collider = nullptr;
    BodyRec* body = nullptr;
    std::vector<b2Fixture*> fixtures;
    std::array<float, 6> pose{}; // placement relative to the body when the fixtures were made
    bool dirty = true;
    // What the pose was last checked against; equal values mean nothing it depends on moved.
    uint64_t seenSelf = 0, seenBody = 0, seenEpoch = 0, seenHierarchy = 0;
    std::vector<PairKey> pairs; // its entries in the touching map
    int layer = 0;              // its object's layer as of the last sync
    uint64_t movedAt = 0;       // the poll it was last marked moved for
    int ignoredPairs = 0;       // entries naming it in the ignored pairs
};

// The record a fixture was made for.
inline ColliderRec* RecOf(b2Fixture* f) {
    return reinterpret_cast<ColliderRec*>(f->GetUserData().pointer);
}

// Boxes of child shapes hashed into square cells, to find the shapes near a box without
// walking Box2D's tree, whose cost grows with the whole world.
class ShapeGrid {
public:
    // What the exact test needs is copied in, so that a candidate costs no visit to its
    // fixture, body or record.
    struct Item {
        ColliderRec* rec = nullptr;
        int32 child = 0;
        b2AABB box;
        const BodyRec* body = nullptr; // at hand, so most items are passed over without a look at the shape
        bool sensor = false;
        const b2Shape* shape = nullptr;
        b2Transform xf; // the body's placement when the grid was made
        int64_t id = 0; // the record's
    };
    void Clear() {
        _items.clear();
        _built = _linear = false;
    }
    void Add(const Item& item) { _items.push_back(item); }
    void Build();
    // For a few looks only: they walk the items, which costs less than making the cells.
    void BuildForFewQueries() { _built = _linear = true; }
    size_t Size() const { return _items.size(); }
    // Calls visit once for every item whose box meets this one.
    template <class F> void Query(const b2AABB& box, F&& visit) const;

private:
    static constexpr float kCell = 1.0f;
    static constexpr int64_t kMaxCells = 64; // a bigger box is checked against every query instead
    // One cell's share of an item, with the item's box at hand; a slot's entries lie together.
    struct Entry {
        b2AABB box;
        int32 ix = 0, iy = 0, item = 0;
    };
    static int32 CellOf(float v) {
        // floor without the library call, which the baseline instruction set lacks.
        const float c = v / kCell;
        if (!(c > -1e9f)) return -1000000000;
        if (c > 1e9f) return 1000000000;
        const auto truncated = static_cast<int32>(c);
        return truncated - (c < static_cast<float>(truncated) ? 1 : 0);
    }
    static int64_t Cells(const b2AABB& box) {
        return (int64_t{CellOf(box.upperBound.x)} - CellOf(box.lowerBound.x) + 1) *
               (int64_t{CellOf(box.upperBound.y)} - CellOf(box.lowerBound.y) + 1);
    }
    size_t Slot(int32 ix, int32 iy) const {
        // Rows side by side: neighbouring cells, which the queries of neighbouring shapes meet in
        // turn, share cache lines; distinct cells sharing a slot are told apart by their entries.
        const uint32_t h = static_cast<uint32_t>(iy) * 64u + static_cast<uint32_t>(ix);
        return h & (_slotStart.size() - 2);
    }
    std::vector<Item> _items;
    std::vector<Entry> _entries;
    std::vector<Entry> _unsorted;
    std::vector<uint32_t> _slotStart; // a power of two of slots, and one past the last
    std::vector<int32> _oversized;
    std::vector<uint32_t> _fill;
    bool _built = false, _linear = false;
};

template <class F> void ShapeGrid::Query(const b2AABB& box, F&& visit) const {
    if (!_built) return;
    if (_linear || Cells(box) > kMaxCells) {
        for (const Item& item : _items)
            if (b2TestOverlap(item.box, box)) visit(item);
        return;
    }
    const int32 x0 = CellOf(box.lowerBound.x), x1 = CellOf(box.upperBound.x);
    const int32 y0 = CellOf(box.lowerBound.y), y1 = CellOf(box.upperBound.y);
    for (int32 ix = x0; ix <= x1; ++ix)
        for (int32 iy = y0; iy <= y1; ++iy)
            for (size_t slot = Slot(ix, iy), e = _slotStart[slot]; e < _slotStart[slot + 1]; ++e) {
                const Entry& entry = _entries[e];
                if (entry.ix != ix || entry.iy != iy || !b2TestOverlap(entry.box, box)) continue;
                // Only in the cell holding the corner where the two boxes begin to meet, so once.
                if (CellOf(std::max(entry.box.lowerBound.x, box.lowerBound.x)) != ix ||
                    CellOf(std::max(entry.box.lowerBound.y, box.lowerBound.y)) != iy)
                    continue;
                visit(_items[static_cast<size_t>(entry.item)]);
            }
    for (int32 i : _oversized) {
        const Item& item = _items[static_cast<size_t>(i)];
        if (b2TestOverlap(item.box, box)) visit(item);
    }
}

struct JointRec {
    HingeJoint2D* hinge = nullptr;
    b2RevoluteJoint* joint = nullptr;
    bool warned = false;
};

class PhysicsWorld2D final : public b2ContactFilter, public b2ContactListener, public b2DestructionListener {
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

    void AddEffector(PointEffector2D* e);
    void RemoveEffector(PointEffector2D* e);

    void AddJoint(HingeJoint2D* h);
    void RemoveJoint(HingeJoint2D* h);
    void JointChanged(HingeJoint2D* h);
    void JointTuned(HingeJoint2D* h);

    uint64_t ContactEventsDelivered() const { return _contactEventsDelivered; }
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
    // Heard only as a sign that the solid contacts changed: the walk after the step reads them.
    void BeginContact(b2Contact*) override { _contactsChanged = true; }
    void EndContact(b2Contact*) override { _contactsChanged = true; }
    void SayGoodbye(b2Joint* joint) override;
    void SayGoodbye(b2Fixture* fixture) override;

private:
    struct PairState {
        Collider2D* a = nullptr;
        Collider2D* b = nullptr;
        bool entered = false; // its enter was delivered, so it owes an exit
    };
    using Touching = std::vector<std::pair<PairKey, PairState>>;
    struct ContactEvent {
        bool enter = false;
        PairKey key;
        Collider2D* a = nullptr;
        Collider2D* b = nullptr;
        Cell cellA, cellB;
        uint32_t firstPoint = 0, pointCount = 0; // its points in _pendingPoints, normals from a towards b
    };
    // A pair touching after this step, or newly overlapping.
    struct FoundPair {
        PairKey key;
        uint32_t order = 0; // when it was found; the first find of a pair is kept
        Collider2D* a = nullptr;
        Collider2D* b = nullptr;
        uint32_t firstPoint = 0, pointCount = 0; // its contact points in _foundPoints
    };
    // Two colliders, one of them a trigger, whose shapes overlap (filtering aside).
    struct Overlap {
        PairKey key;
        ColliderRec* a = nullptr; // the lower id
        ColliderRec* b = nullptr;
    };
    struct IdPairHash {
        size_t operator()(const std::pair<int64_t, int64_t>& p) const {
            return std::hash<int64_t>()(p.first) * 1000003u ^ std::hash<int64_t>()(p.second);
        }
    };
    struct RemovalExit {
        bool trigger = false;
        Collider2D* departed = nullptr;
        Cell departedCell;
        Collider2D* receiver = nullptr;
        Cell receiverCell;
    };

    void Sync();
    void SyncCollider(ColliderRec& c);
    // Records whose placement or pose follow an object's Transform hear of its moves.
    void Watch(GameObject* object, BodyRec* body, ColliderRec* collider);
    void Unwatch(GameObject* object, BodyRec* body, ColliderRec* collider);
    void Classify(BodyRec& b);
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
    // The forces of the enabled effectors, on the bodies in their fields as of the last poll.
    void ApplyEffectors();
    // Wakes the dynamic bodies in an effector's field, which a change of its force moves.
    void WakeField(PointEffector2D* e);
    ColliderRec* FieldOf(PointEffector2D* e);
    void Tune(JointRec& j);
    void WakeAround(const ColliderRec& c);
    bool Allowed(const ColliderRec& a, const ColliderRec& b) const;
    void Poll();
    void FindTriggerPairs();
    // The lists of held and moving bodies, made again after a body came, went or changed kind.
    void RefreshBodyKinds();
    Touching::iterator FindTouching(const PairKey& key);
    // Its trigger pairs are looked for again at the next poll.
    void MarkMoved(ColliderRec& c);
    void MarkMoved(BodyRec& b);
    // The points are the pair's, normals from the other side towards the receiver once flipped.
    void DeliverSide(Collider2D* receiver, Collider2D* other, bool trigger, bool enter,
                     const ContactPoint2D* points = nullptr, uint32_t count = 0, bool flip = false);
    ColliderRec* Rec(const Collider2D* c);
    ColliderRec* Rec(int64_t id);
    const ColliderRec* Rec(const Collider2D* c) const;

    b2World _world;
    b2Body* _ground = nullptr;
    std::map<int64_t, BodyRec> _bodies; // by Rigidbody2D id, or by object id for a static holder
    std::map<int64_t, ColliderRec> _colliders;
    RecList<BodyRec> _bodyList;
    RecList<ColliderRec> _colliderList;
    std::map<int64_t, JointRec> _joints;
    struct EffectorRec {
        PointEffector2D* effector = nullptr;
        int64_t field = 0; // its collider's id; 0 until it has one
    };
    std::vector<EffectorRec> _effectors; // the enabled ones, in the order they were enabled
    std::unordered_set<std::pair<int64_t, int64_t>, IdPairHash> _ignoredPairs;
    std::array<uint32_t, 32> _layerCollides{};
    Touching _touching; // sorted by key
    Touching _nextTouching;
    std::vector<FoundPair> _entering;
    std::vector<ContactEvent> _pending;
    uint64_t _contactEventsDelivered = 0;
    std::vector<ContactPoint2D> _pendingPoints;
    std::vector<RemovalExit> _removalExits;
    // What a delivery works from, one set per delivery running (a callback may deliver again),
    // kept for their capacity: a step's events ask nothing of the heap once these have grown.
    struct Delivery {
        std::vector<ContactEvent> events;
        std::vector<ContactPoint2D> points;
        std::vector<RemovalExit> exits;
        BehaviourMessages::Receivers receivers;
        Collision2D collision;
    };
    std::deque<Delivery> _deliveries;
    size_t _deliveryDepth = 0;
    // The buffers of the delivery that starts, for as long as it lives.
    class DeliveryScope {
    public:
        explicit DeliveryScope(PhysicsWorld2D& world) : _depth(world._deliveryDepth) {
            if (world._deliveries.size() <= _depth) world._deliveries.emplace_back();
            buffers = &world._deliveries[_depth++];
        }
        ~DeliveryScope() { --_depth; }
        DeliveryScope(const DeliveryScope&) = delete;
        DeliveryScope& operator=(const DeliveryScope&) = delete;
        Delivery* buffers;

    private:
        size_t& _depth;
    };
    std::vector<ColliderRec*> _scratch;
    std::vector<FoundPair> _found; // kept between steps for its capacity
    std::vector<ContactPoint2D> _foundPoints;
    std::vector<Overlap> _overlaps;                                // as of the last poll, sorted by key
    std::vector<Overlap> _nextOverlaps;                            // kept for its capacity
    std::vector<std::pair<int64_t, ColliderRec*>> _movedColliders; // since the last poll
    // Solid shapes [0] apart from triggers [1]: a pair needs a trigger, so a moved solid shape
    // looks only among the triggers, and the big solid planks fill no cells it walks.
    std::array<ShapeGrid, 2> _staticShapes; // shapes on static bodies, made again when one changes
    std::array<ShapeGrid, 2> _movingShapes; // the other shapes, made again at each poll that needs them
    bool _staticShapesStale = true;
    bool _overlapsChanged = false; // since the last walk of the touching pairs
    bool _contactsChanged = false; // some solid contact began or ended touching since the last walk
    uint64_t _filterVersion = 0;   // grows with every change of layers or ignored pairs
    uint64_t _filterSeen = 0;
    bool _jointsPending = false;                   // some joint is not built yet
    bool _emptyHolders = false;                    // some static holder may have lost its last collider
    std::unordered_set<int64_t> _removedColliders; // since the last poll
    uint64_t _pollStep = 1;
    uint64_t _bodyEpoch = 1; // grows when a Rigidbody2D joins or leaves, which may move colliders
    // A sync looks only at what moved or changed since the last (a body coming or going names
    // the colliders it may take or leave), unless a layer changed: then at everything.
    struct Watched {
        std::vector<BodyRec*> bodies;
        std::vector<ColliderRec*> colliders;
        Cell transform; // the object's, which holds a pointer to this record
    };
    std::unordered_map<const GameObject*, Watched> _watched;
    std::vector<int64_t> _pendingColliders; // new or reshaped since the last sync
    uint64_t _syncedLayers = 0;
    std::vector<Transform*> _moved;
    std::vector<BodyRec*> _syncBodies;
    // The bodies a step looks at before and after Box2D's, in key order: the held ones, and the
    // ones that may move. Made again when a body comes, goes or changes kind.
    std::vector<BodyRec*> _heldBodies, _steppedBodies;
    bool _bodyKindsStale = true;
    std::vector<ColliderRec*> _syncColliders;
};

} // namespace Engine::detail
