/*
 * Mirrors rigidbodies, colliders, hinges and point effectors into a Box2D world and keeps both
 * sides in step. Sync carries changes from Transforms and components into Box2D; Step then holds
 * frozen axes, applies effectors, advances the world and writes body placements back to the
 * Transforms. Component changes are mostly recorded as dirty flags or pending ids and settled at
 * the next Sync, which queries run too. Box2D user data and the work lists hold addresses of
 * records, so a record must keep its address until it is removed from all of them.
 */
#include "PhysicsWorld2D.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "Engine/Application.h"
#include "Engine/Debug.h"
#include "Engine/GameObject.h"
#include "Engine/Time.h"
#include "Engine/Transform.h"
#include "ShapeOverlap.h"
#include "TransformWatch.h"

namespace Engine::detail {

namespace {

constexpr float kTwoPi = 2.0f * Mathf::PI;
// Shapes thinner than this would be welded away by Box2D.
constexpr float kMinExtent = 2.0f * b2_linearSlop;

b2BodyType ToB2(RigidbodyType2D type) {
    switch (type) {
    case RigidbodyType2D::Kinematic:
        return b2_kinematicBody;
    case RigidbodyType2D::Static:
        return b2_staticBody;
    default:
        return b2_dynamicBody;
    }
}

// World position and z angle (radians) of an object's Transform.
void ReadTransform(const GameObject* object, Vector2& pos, float& angle) {
    const Transform* t = object->GetTransform();
    Vector3 p = t->GetPosition();
    // The angle is that of the turned x axis seen in the xy plane: a turn of 30 degrees about z
    // gives (0.866, 0.5) and so 30 degrees. Tilts about x or y are flattened away.
    Vector3 x = t->GetRotation() * Vector3(1, 0, 0);
    pos = {p.x, p.y};
    angle = std::atan2(x.y, x.x);
}

// The collider object's 2D placement (with scale) relative to the body's frame:
// local = [p0 p1; p2 p3] * v + (p4, p5).
std::array<float, 6> RelativePose(const GameObject* bodyObject, const Collider2D* c) {
    Vector2 bp;
    float ba;
    ReadTransform(bodyObject, bp, ba);
    Matrix4x4 m = c->GetTransform()->LocalToWorldMatrix();
    float cs = std::cos(ba), sn = std::sin(ba);
    float dx = m.At(0, 3) - bp.x, dy = m.At(1, 3) - bp.y;
    // Turns the matrix and the offset back by the body's angle. With the body at (2, 0) turned 90
    // degrees and the collider at (2, 3), the offset (0, 3) becomes (3, 0) in the body's frame.
    return {cs * m.At(0, 0) + sn * m.At(1, 0),
            cs * m.At(0, 1) + sn * m.At(1, 1),
            -sn * m.At(0, 0) + cs * m.At(1, 0),
            -sn * m.At(0, 1) + cs * m.At(1, 1),
            cs * dx + sn * dy,
            -sn * dx + cs * dy};
}

// The tolerance is 1e-4 for entries up to 1 and grows with larger ones, to 0.01 at 100. It absorbs
// rounding from moves, which would otherwise rebuild fixtures that have not really changed.
bool SamePose(const std::array<float, 6>& a, const std::array<float, 6>& b) {
    for (size_t i = 0; i < a.size(); ++i)
        if (std::fabs(a[i] - b[i]) > 1e-4f * std::max(1.0f, std::fabs(a[i]))) return false;
    return true;
}

b2Vec2 Apply(const std::array<float, 6>& p, Vector2 v) {
    return {p[0] * v.x + p[1] * v.y + p[4], p[2] * v.x + p[3] * v.y + p[5]};
}

// Positive when o, a, b turn counter-clockwise, zero when they lie on a line.
float Cross(b2Vec2 o, b2Vec2 a, b2Vec2 b) {
    return b2Cross(a - o, b - o);
}

// Positive for counter-clockwise outlines, negative for clockwise ones.
float SignedArea(const std::vector<b2Vec2>& pts) {
    float area = 0;
    for (size_t i = 0; i < pts.size(); ++i)
        area += b2Cross(pts[i], pts[(i + 1) % pts.size()]);
    return area * 0.5f;
}

// Box2D asserts on polygons its hull step collapses; keep only ones it accepts.
bool UsablePolygon(const std::vector<b2Vec2>& pts) {
    if (pts.size() < 3 || pts.size() > b2_maxPolygonVertices) return false;
    for (size_t i = 0; i < pts.size(); ++i)
        if (b2Distance(pts[i], pts[(i + 1) % pts.size()]) < kMinExtent) return false;
    // Points along one line can pass the edge test yet enclose nothing; the area test rejects
    // them. The absolute value lets either winding through.
    return std::fabs(SignedArea(pts)) > kMinExtent * kMinExtent;
}

// Expects counter-clockwise points, as a clockwise outline fails at its first real corner. The
// small negative margin accepts corners that are straight up to rounding.
bool IsConvex(const std::vector<b2Vec2>& pts) {
    size_t n = pts.size();
    for (size_t i = 0; i < n; ++i)
        if (Cross(pts[i], pts[(i + 1) % n], pts[(i + 2) % n]) < -1e-6f) return false;
    return true;
}

bool InTriangle(b2Vec2 p, b2Vec2 a, b2Vec2 b, b2Vec2 c) {
    // Points on an edge count as inside, so a corner is not cut off while another vertex touches
    // the triangle.
    return Cross(a, b, p) >= 0 && Cross(b, c, p) >= 0 && Cross(c, a, p) >= 0;
}

// Ear clipping of a counter-clockwise simple polygon.
std::vector<std::vector<b2Vec2>> Triangulate(std::vector<b2Vec2> pts) {
    std::vector<std::vector<b2Vec2>> out;
    // Each pass cuts one corner whose triangle holds no other vertex and removes that corner's
    // point. An outline of n points yields n - 2 triangles: an L of 6 points gives 4.
    while (pts.size() > 3) {
        size_t n = pts.size();
        bool clipped = false;
        for (size_t i = 0; i < n && !clipped; ++i) {
            b2Vec2 a = pts[(i + n - 1) % n], b = pts[i], c = pts[(i + 1) % n];
            // A reflex or straight corner cannot be cut off as a triangle inside the outline.
            if (Cross(a, b, c) <= 0) continue;
            bool empty = true;
            for (size_t k = 0; k < n && empty; ++k) {
                if (k == i || k == (i + n - 1) % n || k == (i + 1) % n) continue;
                if (InTriangle(pts[k], a, b, c)) empty = false;
            }
            if (!empty) continue;
            out.push_back({a, b, c});
            pts.erase(pts.begin() + static_cast<std::ptrdiff_t>(i));
            clipped = true;
        }
        if (!clipped) break; // not simple: keep what was cut
    }
    if (pts.size() == 3) out.push_back(pts);
    return out;
}

std::pair<int64_t, int64_t> PairOf(int64_t a, int64_t b) {
    // Orders the ids, so (7, 3) and (3, 7) find the same entry.
    return a < b ? std::pair(a, b) : std::pair(b, a);
}

} // namespace

PhysicsWorld2D::PhysicsWorld2D() : _world(b2Vec2(0.0f, -9.81f)) {
    // One row per layer and one bit per other layer; all bits set means that every layer meets
    // every other.
    _layerCollides.fill(0xffffffffu);
    _world.SetContactFilter(this);
    _world.SetContactListener(this);
    _world.SetDestructionListener(this);
    // An empty static body at the origin, which serves as the other end of hinges pinned to the
    // world.
    b2BodyDef ground;
    _ground = _world.CreateBody(&ground);
    Application::Current()->AddHook(FrameHook::PhysicsStep, [this] { Step(Time::FixedDeltaTime()); });
    Application::Current()->AddHook(FrameHook::PhysicsCallbacks, [this] { DeliverContacts(); });
    Application::Current()->AddHook(FrameHook::FrameEnd, [this] { DeliverRemovalExits(); });
}

PhysicsWorld2D::~PhysicsWorld2D() {
    // The b2World frees everything; only the listeners must not hear it.
    _world.SetDestructionListener(nullptr);
    _world.SetContactFilter(nullptr);
    _world.SetContactListener(nullptr);
}

PhysicsWorld2D& PhysicsWorld2D::Get() {
    return Application::Subsystem<PhysicsWorld2D>();
}
PhysicsWorld2D* PhysicsWorld2D::Find() {
    return Application::FindSubsystem<PhysicsWorld2D>();
}

ColliderRec* PhysicsWorld2D::Rec(const Collider2D* c) {
    return Rec(c->GetInstanceID());
}
ColliderRec* PhysicsWorld2D::Rec(int64_t id) {
    auto it = _colliders.find(id);
    return it == _colliders.end() ? nullptr : &it->second;
}
const ColliderRec* PhysicsWorld2D::Rec(const Collider2D* c) const {
    auto it = _colliders.find(c->GetInstanceID());
    return it == _colliders.end() ? nullptr : &it->second;
}

// ---------------------------------------------------------------- bodies

void PhysicsWorld2D::AddBody(Rigidbody2D* rb) {
    // Adding a body that is already present changes nothing.
    auto [it, inserted] = _bodies.try_emplace(rb->GetInstanceID());
    if (!inserted) return;
    BodyRec& rec = it->second;
    rec.key = it->first;
    _bodyList.Add(&rec);
    rec.rigidbody = rb;
    rec.object = rb->GetGameObject();
    ReadTransform(rec.object, rec.xformPos, rec.xformAngle);
    b2BodyDef def;
    def.type = ToB2(rb->_bodyType);
    def.position.Set(rec.xformPos.x, rec.xformPos.y);
    def.angle = rec.xformAngle;
    def.linearVelocity.Set(rb->_velocity.x, rb->_velocity.y);
    def.angularVelocity = rb->_angularVelocity * Mathf::Deg2Rad;
    def.gravityScale = rb->_gravityScale;
    def.fixedRotation = HasConstraint(rb->_constraints, RigidbodyConstraints2D::FreezeRotation);
    def.enabled = rb->_simulated;
    // Box2D hands this address back with the body, so the record must not move while the body
    // exists.
    def.userData.pointer = reinterpret_cast<uintptr_t>(&rec);
    rec.body = _world.CreateBody(&def);
    // Read back from Box2D so that PullPlacement, which compares exactly, sees no movement until a
    // step causes some.
    rec.bodyPos = rec.body->GetPosition();
    rec.bodyAngle = rec.body->GetAngle();
    rec.seenVersion = rec.object->GetTransform()->WorldVersion();
    Classify(rec);
    Watch(rec.object, &rec, nullptr);
    // Makes every collider's seenEpoch stale, so each one looks for its body again when it is next
    // synced.
    ++_bodyEpoch;
    // Only colliders at or below it may belong to it now.
    for (auto* c : rec.object->GetComponentsInChildren<Collider2D>(true))
        if (Rec(c)) _pendingColliders.push_back(c->GetInstanceID());
    // The colliders join at the next sync, and Rebuild then works out the mass again with their
    // shapes.
    UpdateMass(rec);
}

void PhysicsWorld2D::RemoveBody(Rigidbody2D* rb) {
    auto it = _bodies.find(rb->GetInstanceID());
    if (it == _bodies.end()) return;
    // The component takes over the current velocities, in degrees for the spin, so a body added
    // again from it carries on at the same speed.
    b2Vec2 v = it->second.body->GetLinearVelocity();
    rb->_velocity = {v.x, v.y};
    rb->_angularVelocity = it->second.body->GetAngularVelocity() * Mathf::Rad2Deg;
    // Goes before the erase, because it still reads the record to release its colliders and its
    // Box2D body.
    DestroyBodyRec(it->second);
    _bodyList.Remove(&it->second);
    _bodies.erase(it);
    ++_bodyEpoch;
    _bodyKindsStale = true;
}

void PhysicsWorld2D::DestroyBodyRec(BodyRec& b) {
    Unwatch(b.object, &b, nullptr);
    // Its colliders find another body at the next sync.
    // The static shapes are those of static bodies' colliders: a bare static body adds none.
    if (b.body && b.body->GetType() == b2_staticBody && !b.colliders.empty()) _staticShapesStale = true;
    for (ColliderRec* c : b.colliders) {
        _pendingColliders.push_back(c->id);
        MarkMoved(*c);
        // DestroyBody frees the fixtures itself, so the list is just emptied and must not be used
        // to destroy them again.
        c->fixtures.clear();
        c->body = nullptr;
        c->dirty = true;
    }
    b.colliders.clear();
    // Takes any joints on the body with it; SayGoodbye clears their records and asks for them to
    // be built again.
    if (b.body) _world.DestroyBody(b.body);
    b.body = nullptr;
}

b2Body* PhysicsWorld2D::BodyOf(const Rigidbody2D* rb) const {
    auto it = _bodies.find(rb->GetInstanceID());
    return it == _bodies.end() ? nullptr : it->second.body;
}

void PhysicsWorld2D::ApplyBodySettings(Rigidbody2D* rb) {
    auto it = _bodies.find(rb->GetInstanceID());
    if (it == _bodies.end()) return;
    BodyRec& rec = it->second;
    b2Body* body = rec.body;
    // A change of type makes Box2D recompute mass data and contacts, so the other settings and the
    // mass follow it.
    if (body->GetType() != ToB2(rb->_bodyType)) body->SetType(ToB2(rb->_bodyType));
    body->SetGravityScale(rb->_gravityScale);
    bool fixedRotation = HasConstraint(rb->_constraints, RigidbodyConstraints2D::FreezeRotation);
    if (body->IsFixedRotation() != fixedRotation) body->SetFixedRotation(fixedRotation);
    if (body->IsEnabled() != rb->_simulated) body->SetEnabled(rb->_simulated);
    Classify(rec);
    // A change of type or of being simulated changes which pairs may overlap.
    MarkMoved(rec);
    if (!rec.colliders.empty()) _staticShapesStale = true;
    // Changing type or fixed rotation resets the mass to that of the shapes; this puts the
    // component's mass back.
    UpdateMass(rec);
    body->SetAwake(true);
}

// Caches the flags that Step needs, so it need not ask each component. A body without a rigidbody
// gets none of them, and freezing an axis counts for dynamic bodies alone.
void PhysicsWorld2D::Classify(BodyRec& b) {
    _bodyKindsStale = true;
    const bool rigid = b.rigidbody && b.body;
    const bool dynamic = rigid && b.body->GetType() == b2_dynamicBody;
    b.moves = rigid && b.body->GetType() != b2_staticBody;
    b.fixedRotation = rigid && b.body->IsFixedRotation();
    b.frozenX = dynamic && HasConstraint(b.rigidbody->_constraints, RigidbodyConstraints2D::FreezePositionX);
    b.frozenY = dynamic && HasConstraint(b.rigidbody->_constraints, RigidbodyConstraints2D::FreezePositionY);
}

void PhysicsWorld2D::UpdateMass(BodyRec& b) {
    if (!b.rigidbody || !b.body || b.body->GetType() != b2_dynamicBody) return;
    // Starts again from the shapes at density 1, so repeated calls do not scale an already scaled
    // result.
    b.body->ResetMassData();
    b2MassData md;
    b.body->GetMassData(&md);
    // Keeps a zero or negative mass from reaching Box2D.
    float mass = std::max(b.rigidbody->_mass, 1e-4f);
    float r2 = b2Dot(md.center, md.center);
    // Keep the shapes' distribution, scaled to the mass asked for.
    float centralI = md.I - md.mass * r2;
    // Box2D gives inertia about the body's origin, so the part due to the centre's offset is taken
    // off, the rest scaled, and the offset part added for the new mass. Shapes of mass 4, inertia
    // 6 and squared offset 1 have a central 2; for mass 2 that gives 2 * 0.5 + 2 * 1 = 3.
    md.I = (md.mass > 0 ? centralI * (mass / md.mass) : 0.0f) + mass * r2;
    md.mass = mass;
    b.body->SetMassData(&md);
}

// Finds or makes the static body that carries an object's colliders when no rigidbody does. It is
// keyed by the object's id in the same map as rigidbodies; ids come from one counter, so the two
// kinds cannot clash.
BodyRec& PhysicsWorld2D::Holder(GameObject* object) {
    auto [it, inserted] = _bodies.try_emplace(object->GetInstanceID());
    BodyRec& rec = it->second;
    if (inserted) {
        _emptyHolders = true; // until a collider takes it
        rec.key = it->first;
        _bodyList.Add(&rec);
        rec.object = object;
        ReadTransform(object, rec.xformPos, rec.xformAngle);
        b2BodyDef def;
        def.type = b2_staticBody;
        def.position.Set(rec.xformPos.x, rec.xformPos.y);
        def.angle = rec.xformAngle;
        def.userData.pointer = reinterpret_cast<uintptr_t>(&rec);
        rec.body = _world.CreateBody(&def);
        rec.bodyPos = rec.body->GetPosition();
        rec.bodyAngle = rec.body->GetAngle();
        rec.seenVersion = object->GetTransform()->WorldVersion();
        // Lets a move of the object reach this record through the moved list.
        Watch(object, &rec, nullptr);
    }
    return rec;
}

BodyRec* PhysicsWorld2D::ResolveBody(const Collider2D* c) {
    // The nearest object up the parents with a body in the world. An object's record lists its
    // bodies, so the components are searched only when it has more than one.
    for (const Transform* t = c->GetTransform(); t; t = t->GetParent()) {
        const auto* w = static_cast<const Watched*>(TransformWatch::Record(t, TransformWatch::Physics));
        if (!w) continue;
        BodyRec* rigid = nullptr;
        int count = 0;
        for (BodyRec* b : w->bodies)
            if (b->rigidbody) rigid = b, ++count;
        // One body in the world on this object settles it, without a search of its components.
        if (count == 1) return rigid;
        // With several, the first in component order that is in the world wins.
        if (count > 1)
            for (auto* rb : t->GetGameObject()->GetComponents<Rigidbody2D>())
                if (auto it = _bodies.find(rb->GetInstanceID()); it != _bodies.end()) return &it->second;
    }
    // Nothing up the parents is simulated, so the collider hangs on a static body of its own
    // object.
    return &Holder(c->GetGameObject());
}

Rigidbody2D* PhysicsWorld2D::AttachedRigidbody(const Collider2D* c) const {
    // Once synced, the record gives the answer; a static holder has no rigidbody and yields null.
    if (const auto* rec = Rec(c); rec && rec->body) return rec->body->rigidbody;
    // Before the first sync, or after the body was removed, the parents are searched for a
    // rigidbody that is in the world.
    for (const Transform* t = c->GetTransform(); t; t = t->GetParent())
        for (auto* rb : t->GetGameObject()->GetComponents<Rigidbody2D>())
            if (_bodies.count(rb->GetInstanceID())) return rb;
    return nullptr;
}

void PhysicsWorld2D::PushPlacement(BodyRec& b) {
    uint64_t version = b.object->GetTransform()->WorldVersion();
    // An unchanged version means that nothing moved this Transform or its parents, so reading it
    // is skipped.
    if (version == b.seenVersion) return;
    b.seenVersion = version;
    Vector2 pos;
    float angle;
    ReadTransform(b.object, pos, angle);
    // The version also changes for moves that 2D does not see, such as one along z. Setting the
    // body then would disturb it for nothing.
    if (pos == b.xformPos && angle == b.xformAngle) return;
    // The same turn nearest the body's angle, so joint angles do not jump by a full turn.
    float current = b.body->GetAngle();
    // With the body at 6.5 radians and the Transform reading 0.3, one full turn is added and the
    // body is set to about 6.583, close to where it was.
    float bodyAngle = angle + kTwoPi * std::round((current - angle) / kTwoPi);
    b.body->SetTransform(b2Vec2(pos.x, pos.y), bodyAngle);
    MarkMoved(b);
    if (b.body->GetType() == b2_staticBody && !b.colliders.empty()) _staticShapesStale = true;
    b.xformPos = pos;
    b.xformAngle = angle;
    // Recorded so that PullPlacement does not take this move for one made by the simulation.
    b.bodyPos = b.body->GetPosition();
    b.bodyAngle = b.body->GetAngle();
}

void PhysicsWorld2D::PullPlacement(BodyRec& b) {
    b2Vec2 p = b.body->GetPosition();
    float a = b.body->GetAngle();
    // A body at rest compares exactly equal, so its Transform is not written and its version stays
    // put.
    if (p == b.bodyPos && a == b.bodyAngle) return;
    MarkMoved(b);
    Transform* t = b.object->GetTransform();
    // Unmoved since it was last read, the object's angle is the one recorded then.
    float oldAngle = b.xformAngle;
    if (t->WorldVersion() != b.seenVersion) {
        Vector2 oldPos;
        ReadTransform(b.object, oldPos, oldAngle);
    }
    // remainder picks the shortest turn: from -3.1 to 3.2 radians it is about 0.017, not 6.3.
    float turn = std::remainder(a - oldAngle, kTwoPi) * Mathf::Rad2Deg;
    Vector3 position = t->GetPosition();
    // A move about z keeps every collider's pose relative to the body, so colliders that
    // were current stay current.
    uint64_t before = t->WorldVersion();
    auto current = [&](const ColliderRec* c) {
        return !c->dirty && c->seenEpoch == _bodyEpoch && c->seenBody == before &&
               c->seenSelf == c->collider->GetTransform()->WorldVersion();
    };
    // Collected before the Transform is written, since the write changes the versions that this
    // test compares.
    _scratch.clear();
    for (ColliderRec* c : b.colliders)
        if (current(c)) _scratch.push_back(c);
    // Turning about z keeps any other rotation the object has.
    t->SetPositionAndRotation({p.x, p.y, position.z},
                              Quaternion::AngleAxis(turn, Vector3(0, 0, 1)) * t->GetRotation());
    b.bodyPos = p;
    b.bodyAngle = a;
    // Takes what the Transform now really holds, rounding included, so PushPlacement does not send
    // the same placement back.
    ReadTransform(b.object, b.xformPos, b.xformAngle);
    b.seenVersion = t->WorldVersion();
    // Stamps the colliders that were current with the new versions, so SyncCollider returns early
    // for them. Those that were already out of date keep their old stamps and are checked.
    for (ColliderRec* c : _scratch) {
        c->seenBody = b.seenVersion;
        c->seenSelf = c->collider->GetTransform()->WorldVersion();
    }
}

// ---------------------------------------------------------------- colliders

void PhysicsWorld2D::AddCollider(Collider2D* c) {
    auto [it, inserted] = _colliders.try_emplace(c->GetInstanceID());
    if (!inserted) return;
    it->second.id = c->GetInstanceID();
    it->second.key = it->second.id;
    it->second.collider = c;
    _colliderList.Add(&it->second);
    Watch(c->GetGameObject(), nullptr, &it->second);
    // No fixtures yet: the next sync finds the body and builds them.
    _pendingColliders.push_back(it->second.id);
    // Ignored pairs outlast a collider's record, as RemoveCollider leaves them in place. The count
    // therefore has to be taken again when the collider comes back.
    for (const auto& [first, second] : _ignoredPairs)
        if (first == it->second.id || second == it->second.id) ++it->second.ignoredPairs;
}

void PhysicsWorld2D::RemoveCollider(Collider2D* c) {
    auto it = _colliders.find(c->GetInstanceID());
    if (it == _colliders.end()) return;
    ColliderRec& rec = it->second;
    Unwatch(c->GetGameObject(), nullptr, &rec);
    // Needs the fixtures to find the neighbours, so it comes before they are destroyed. Bodies
    // resting on this collider would otherwise sleep on in mid-air.
    WakeAround(rec);
    DestroyFixtures(rec);
    if (BodyRec* body = rec.body) {
        // Done before the holder may be destroyed, so DestroyBodyRec does not put this collider
        // back on the pending list.
        std::erase(body->colliders, &rec);
        if (body->rigidbody) {
            UpdateMass(*body);
        } else if (--body->users == 0) {
            int64_t key = body->object->GetInstanceID();
            DestroyBodyRec(*body);
            _bodyList.Remove(body);
            _bodies.erase(key);
        }
    }
    // Only this collider's own pairs, in the order the touching map keeps them.
    std::vector<PairKey> pairs = std::move(rec.pairs);
    std::sort(pairs.begin(), pairs.end());
    for (const PairKey& key : pairs) {
        auto p = FindTouching(key);
        if (p == _touching.end()) continue;
        Collider2D* other = p->second.a == c ? p->second.b : p->second.a;
        // A pair that had not reported its entry gets no exit either. The exits are queued here
        // and delivered at the end of the frame, or sooner by ForgetCollider. The cells are kept
        // beside the pointers because they outlive the objects.
        if (p->second.entered)
            _removalExits.push_back({p->first.trigger, c, c->Cell(), other, other->Cell()});
        // Both colliders list the pair, so the other side must drop it too before it leaves the
        // touching map.
        if (auto o = _colliders.find(key.a == rec.id ? key.b : key.a); o != _colliders.end())
            std::erase(o->second.pairs, key);
        _touching.erase(p);
    }
    _removedColliders.insert(rec.id);
    _colliderList.Remove(&rec);
    _colliders.erase(it);
}

void PhysicsWorld2D::ColliderShapeChanged(Collider2D* c) {
    if (auto* rec = Rec(c)) {
        // The dirty flag forces a rebuild even when the pose is the same, and the pending entry
        // gets the collider visited though its Transform did not move.
        rec->dirty = true;
        _pendingColliders.push_back(rec->id);
    }
}

void PhysicsWorld2D::Watch(GameObject* object, BodyRec* body, ColliderRec* collider) {
    // One entry per object, shared by its bodies and colliders. Its address becomes the
    // Transform's physics record, which Sync and ResolveBody read back.
    Watched& w = _watched[object];
    TransformWatch::Adopt(object->GetTransform(), TransformWatch::Physics, &w, w.transform);
    if (body) w.bodies.push_back(body);
    if (collider) w.colliders.push_back(collider);
}

void PhysicsWorld2D::Unwatch(GameObject* object, BodyRec* body, ColliderRec* collider) {
    auto it = _watched.find(object);
    if (it == _watched.end()) return;
    if (body) std::erase(it->second.bodies, body);
    if (collider) std::erase(it->second.colliders, collider);
    // The object itself is not looked at: a static holder may outlive it until the next sync.
    // Its Transform stays watched; a move of it that nothing here follows is passed over.
    if (it->second.bodies.empty() && it->second.colliders.empty()) {
        // The record must be cleared before the entry is erased, or the Transform would keep
        // pointing at it.
        TransformWatch::ClearRecord(it->second.transform, TransformWatch::Physics);
        _watched.erase(it);
    }
}

void PhysicsWorld2D::ColliderTriggerChanged(Collider2D* c) {
    auto* rec = Rec(c);
    if (!rec) return;
    // The sensor flag is changed in place, without a rebuild. Refilter makes Box2D ask
    // ShouldCollide again, and that refuses sensors.
    for (b2Fixture* f : rec->fixtures) {
        f->SetSensor(c->IsTrigger());
        f->Refilter();
    }
    MarkMoved(*rec);
    if (rec->body && rec->body->body && rec->body->body->GetType() == b2_staticBody)
        _staticShapesStale = true;
    WakeAround(*rec);
}

// Drops the pairs for good, unlike RemoveCollider, which keeps them for a collider that may
// return.
void PhysicsWorld2D::ForgetCollider(Collider2D* c) {
    int64_t id = c->GetInstanceID();
    std::erase_if(_ignoredPairs, [&](const auto& p) {
        if (p.first != id && p.second != id) return false;
        // The other collider's count must follow the set, as Allowed relies on it to skip the
        // lookup.
        if (auto* other = Rec(p.first == id ? p.second : p.first)) --other->ignoredPairs;
        return true;
    });
    if (auto* own = Rec(id)) own->ignoredPairs = 0;
    // The departing collider is still alive: the other side can still look at it.
    DeliverRemovalExits();
}

void PhysicsWorld2D::DestroyFixtures(ColliderRec& c) {
    MarkMoved(c);
    if (!c.fixtures.empty() && c.body && c.body->body && c.body->body->GetType() == b2_staticBody)
        _staticShapesStale = true;
    // The body may already be gone, and its fixtures with it; then there is just the list to
    // empty. Box2D does not call SayGoodbye for a fixture destroyed this way, so the loop's list
    // is not edited under it.
    if (c.body && c.body->body)
        for (b2Fixture* f : c.fixtures)
            c.body->body->DestroyFixture(f);
    c.fixtures.clear();
}

void PhysicsWorld2D::Rebuild(ColliderRec& c, BodyRec* target, const std::array<float, 6>& pose) {
    // Has to run while c.body still names the old owner, which the fixtures belong to.
    DestroyFixtures(c);
    BodyRec* old = c.body;
    if (old != target) {
        // An abandoned holder is only flagged here; Sync removes it once all colliders have
        // settled.
        if (old && !old->rigidbody && --old->users == 0) _emptyHolders = true;
        if (!target->rigidbody) ++target->users;
        if (old) std::erase(old->colliders, &c);
        target->colliders.push_back(&c);
        c.body = target;
        // The old body has lost shapes, so its inertia and centre change even though its set mass
        // does not.
        if (old) UpdateMass(*old);
    }
    c.pose = pose;
    c.dirty = false;
    MakeFixtures(c, target->body);
    // Each created fixture makes Box2D reset the mass to that of the shapes, so this follows
    // MakeFixtures.
    UpdateMass(*target);
    target->body->SetAwake(true);
    // Runs with the new fixtures in place, so sleeping neighbours notice the new shape.
    WakeAround(c);
}

void PhysicsWorld2D::MakeFixtures(ColliderRec& c, b2Body* body) {
    if (body->GetType() == b2_staticBody) _staticShapesStale = true;
    const auto& pose = c.pose;
    Collider2D* collider = c.collider;
    Vector2 offset = collider->GetOffset();
    auto add = [&](const b2Shape& shape) {
        b2FixtureDef def;
        def.shape = &shape;
        // An equal density makes mass follow area, which gives UpdateMass the distribution that it
        // scales.
        def.density = 1.0f;
        def.isSensor = collider->IsTrigger();
        def.userData.pointer = reinterpret_cast<uintptr_t>(&c);
        c.fixtures.push_back(body->CreateFixture(&def));
    };
    auto addPolygon = [&](const std::vector<b2Vec2>& pts) {
        // A shape too small or flat for Box2D adds no fixture; the collider stays registered
        // without one.
        if (!UsablePolygon(pts)) return;
        b2PolygonShape shape;
        // Set builds the convex hull itself, so corners that a mirrored scale has turned clockwise
        // are accepted.
        shape.Set(pts.data(), static_cast<int32>(pts.size()));
        add(shape);
    };

    if (auto* box = dynamic_cast<BoxCollider2D*>(collider)) {
        Vector2 half{std::fabs(box->GetSize().x) * 0.5f, std::fabs(box->GetSize().y) * 0.5f};
        addPolygon(
            {Apply(pose, offset + Vector2(-half.x, -half.y)), Apply(pose, offset + Vector2(half.x, -half.y)),
             Apply(pose, offset + Vector2(half.x, half.y)), Apply(pose, offset + Vector2(-half.x, half.y))});
        return;
    }
    if (auto* circle = dynamic_cast<CircleCollider2D*>(collider)) {
        // A circle stays a circle under uneven scale and takes the larger axis: radius 0.5 under a
        // scale of 2 by 3 gives 1.5. The hypot terms are the lengths of the pose's two columns.
        float scale = std::max(std::hypot(pose[0], pose[2]), std::hypot(pose[1], pose[3]));
        float radius = std::fabs(circle->GetRadius()) * scale;
        if (radius < kMinExtent) return;
        b2CircleShape shape;
        shape.m_p = Apply(pose, offset);
        shape.m_radius = radius;
        add(shape);
        return;
    }
    if (auto* polygon = dynamic_cast<PolygonCollider2D*>(collider)) {
        std::vector<b2Vec2> pts;
        for (Vector2 p : polygon->GetPoints()) {
            b2Vec2 q = Apply(pose, offset + p);
            // Skips a point that is almost on the last one kept, since UsablePolygon would refuse
            // the whole outline for one short edge.
            if (pts.empty() || b2Distance(pts.back(), q) >= kMinExtent) pts.push_back(q);
        }
        // The same check across the seam, where the last point meets the first.
        while (pts.size() > 1 && b2Distance(pts.front(), pts.back()) < kMinExtent)
            pts.pop_back();
        if (pts.size() < 3) return;
        // Both IsConvex and Triangulate need counter-clockwise points.
        if (SignedArea(pts) < 0) std::reverse(pts.begin(), pts.end());
        if (pts.size() <= b2_maxPolygonVertices && IsConvex(pts)) {
            addPolygon(pts);
            return;
        }
        // Outlines that are concave or have too many points become several fixtures of one
        // collider. Results keyed by collider must therefore allow for repeats.
        for (const auto& triangle : Triangulate(pts))
            addPolygon(triangle);
    }
}

void PhysicsWorld2D::WakeAround(const ColliderRec& c) {
    if (!c.body || !c.body->body) return;
    struct Waker : b2QueryCallback {
        bool ReportFixture(b2Fixture* f) override {
            f->GetBody()->SetAwake(true);
            return true;
        }
    } waker;
    c.body->body->SetAwake(true);
    // Every body whose bounding box meets a fixture's box is woken. Boxes can meet without the
    // shapes touching, so a few extra bodies may wake.
    for (b2Fixture* f : c.fixtures)
        for (int32 i = 0; i < f->GetShape()->GetChildCount(); ++i) {
            b2AABB box;
            f->GetShape()->ComputeAABB(&box, c.body->body->GetTransform(), i);
            _world.QueryAABB(&waker, box);
        }
}

// ---------------------------------------------------------------- effectors

void PhysicsWorld2D::AddEffector(PointEffector2D* e) {
    for (const EffectorRec& r : _effectors)
        if (r.effector == e) return;
    // A field of 0 means that the collider has not been looked up yet.
    _effectors.push_back({e, 0});
    WakeField(e);
}

void PhysicsWorld2D::RemoveEffector(PointEffector2D* e) {
    // The field is found through the effector's entry, so waking must come before the entry is
    // erased.
    WakeField(e);
    std::erase_if(_effectors, [e](const EffectorRec& r) { return r.effector == e; });
}

ColliderRec* PhysicsWorld2D::FieldOf(PointEffector2D* e) {
    for (EffectorRec& r : _effectors) {
        if (r.effector != e) continue;
        // A collider added after the effector is found when it is first needed.
        if (r.field == 0)
            if (auto* c = e->GetComponent<Collider2D>()) r.field = c->GetInstanceID();
        // The id is looked up again each time, so a collider that has left the world gives null
        // and not a stale pointer.
        return r.field ? Rec(r.field) : nullptr;
    }
    return nullptr;
}

void PhysicsWorld2D::WakeField(PointEffector2D* e) {
    ColliderRec* field = FieldOf(e);
    if (!field) return;
    // Bodies asleep in the field would miss a change, because ApplyEffectors does not wake them.
    for (const PairKey& key : field->pairs) {
        ColliderRec* other = Rec(key.a == field->id ? key.b : key.a);
        if (other && other->body && other->body->body && other->body->body->GetType() == b2_dynamicBody)
            other->body->body->SetAwake(true);
    }
}

void PhysicsWorld2D::ApplyEffectors() {
    for (EffectorRec& r : _effectors) {
        const float magnitude = r.effector->_forceMagnitude;
        if (magnitude == 0) continue;
        ColliderRec* field = FieldOf(r.effector);
        if (!field) continue;
        const Vector3 source = r.effector->GetTransform()->GetPosition();
        // Once per solid collider in the field; a sleeping body is at rest in it and stays asleep.
        for (const PairKey& key : field->pairs) {
            // The pair holds both ids in order, so either one can be the field's own.
            ColliderRec* other = Rec(key.a == field->id ? key.b : key.a);
            if (!other || !other->body || other->collider->IsTrigger()) continue;
            b2Body* body = other->body->body;
            if (!body || body->GetType() != b2_dynamicBody) continue;
            b2Vec2 away = body->GetWorldCenter() - b2Vec2(source.x, source.y);
            const float distance = away.Length();
            // A body centred on the source has no direction to be pushed in.
            if (distance < b2_epsilon) continue;
            // The strength is the same at every distance: magnitude 10 and an offset of (3, 4)
            // give the force (6, 8). A negative magnitude pulls inward.
            away *= magnitude / distance;
            body->ApplyForceToCenter(away, false);
        }
    }
}

// ---------------------------------------------------------------- joints

void PhysicsWorld2D::AddJoint(HingeJoint2D* h) {
    auto [it, inserted] = _joints.try_emplace(h->GetInstanceID());
    if (inserted) it->second.hinge = h;
    // The joint is built in Sync, once bodies have been placed, so components may be added in
    // either order.
    _jointsPending = true;
}

void PhysicsWorld2D::RemoveJoint(HingeJoint2D* h) {
    auto it = _joints.find(h->GetInstanceID());
    if (it == _joints.end()) return;
    if (it->second.joint) _world.DestroyJoint(it->second.joint);
    _joints.erase(it);
}

// Used when the joint has to be made anew; JointTuned covers the motor and limits, which Box2D can
// change on a live joint.
void PhysicsWorld2D::JointChanged(HingeJoint2D* h) {
    auto it = _joints.find(h->GetInstanceID());
    if (it == _joints.end() || !it->second.joint) return;
    _world.DestroyJoint(it->second.joint);
    // Box2D does not report a joint destroyed by request, so the pointer is cleared by hand.
    it->second.joint = nullptr;
    _jointsPending = true;
}

void PhysicsWorld2D::JointTuned(HingeJoint2D* h) {
    auto it = _joints.find(h->GetInstanceID());
    if (it != _joints.end() && it->second.joint) Tune(it->second);
}

void PhysicsWorld2D::Tune(JointRec& j) {
    const HingeJoint2D* h = j.hinge;
    j.joint->EnableMotor(h->_useMotor);
    j.joint->SetMotorSpeed(h->_motor.motorSpeed * Mathf::Deg2Rad);
    j.joint->SetMaxMotorTorque(std::max(0.0f, h->_motor.maxMotorTorque));
    // Limits may be given in either order: 90 and -90 become -90 to 90. Box2D asserts that the
    // lower one comes first.
    float lo = std::min(h->_limits.min, h->_limits.max), hi = std::max(h->_limits.min, h->_limits.max);
    j.joint->SetLimits(lo * Mathf::Deg2Rad, hi * Mathf::Deg2Rad);
    j.joint->EnableLimit(h->_useLimits);
    // Sleeping bodies would not respond to a new motor speed or limit.
    j.joint->GetBodyA()->SetAwake(true);
    j.joint->GetBodyB()->SetAwake(true);
}

void PhysicsWorld2D::BuildJoint(JointRec& j) {
    HingeJoint2D* h = j.hinge;
    Rigidbody2D* own = h->GetComponent<Rigidbody2D>();
    b2Body* self = own ? BodyOf(own) : nullptr;
    // Returning without a joint leaves it pending, so Sync tries again. The warned flag keeps
    // those retries from repeating the message.
    if (!self) {
        if (!j.warned) Debug::LogWarning("HingeJoint2D needs an enabled Rigidbody2D on its object.", h);
        j.warned = true;
        return;
    }
    Rigidbody2D* connected = h->_connectedBody.Get();
    b2Body* other = _ground;
    if (connected) {
        other = BodyOf(connected);
        if (!other) return; // waits for the connected body to be simulated
    } else if (h->_connectedBody.CellPtr()) {
        return; // the connected body was destroyed: no pin to the world in its place
    }
    if (other == self) {
        if (!j.warned) Debug::LogWarning("HingeJoint2D cannot connect a body to itself.", h);
        j.warned = true;
        return;
    }
    Vector3 anchor = h->GetTransform()->TransformPoint(Vector3(h->_anchor));
    // Takes the connected anchor from where the hinge sits now and stores it on the component, in
    // the connected body's space or in world space if there is none.
    if (h->_autoConfigureConnectedAnchor)
        h->_connectedAnchor =
            connected ? Vector2(connected->GetTransform()->InverseTransformPoint(anchor)) : Vector2(anchor);
    Vector3 connectedAnchor = connected
                                  ? connected->GetTransform()->TransformPoint(Vector3(h->_connectedAnchor))
                                  : Vector3(h->_connectedAnchor);
    // Body A is the connected side, so a positive motor speed turns this body counter-clockwise.
    b2RevoluteJointDef def;
    def.bodyA = other;
    def.bodyB = self;
    def.localAnchorA = other->GetLocalPoint(b2Vec2(connectedAnchor.x, connectedAnchor.y));
    def.localAnchorB = self->GetLocalPoint(b2Vec2(anchor.x, anchor.y));
    // Makes the present relative angle the joint's zero, so limits are measured from the pose at
    // which it was built.
    def.referenceAngle = self->GetAngle() - other->GetAngle();
    def.userData.pointer = reinterpret_cast<uintptr_t>(&j);
    j.joint = static_cast<b2RevoluteJoint*>(_world.CreateJoint(&def));
    Tune(j);
}

void PhysicsWorld2D::SayGoodbye(b2Joint* joint) {
    // Box2D calls this when a destroyed body takes its joint along. The pointer would dangle if it
    // stayed in the record.
    if (auto* rec = reinterpret_cast<JointRec*>(joint->GetUserData().pointer)) rec->joint = nullptr;
    _jointsPending = true;
}

void PhysicsWorld2D::SayGoodbye(b2Fixture* fixture) {
    // Called for fixtures that go with their body; DestroyBodyRec has emptied the list by then, so
    // usually nothing is left to erase.
    if (auto* rec = RecOf(fixture)) std::erase(rec->fixtures, fixture);
}

// ---------------------------------------------------------------- settings

Vector2 PhysicsWorld2D::Gravity() const {
    b2Vec2 g = _world.GetGravity();
    return {g.x, g.y};
}

void PhysicsWorld2D::SetGravity(Vector2 g) {
    _world.SetGravity(b2Vec2(g.x, g.y));
    // Sleeping bodies ignore gravity, so they are woken to feel the new one.
    for (b2Body* b = _world.GetBodyList(); b; b = b->GetNext())
        b->SetAwake(true);
}

bool PhysicsWorld2D::Allowed(const ColliderRec& a, const ColliderRec& b) const {
    int la = a.layer, lb = b.layer;
    // Testing one direction is enough, because IgnoreLayerCollision sets both rows alike.
    if (!(_layerCollides[static_cast<size_t>(la)] & (1u << lb))) return false;
    // An ignored pair raises the count on both sides, so a zero on either proves that the pair is
    // not in the set and saves the lookup.
    if (a.ignoredPairs == 0 || b.ignoredPairs == 0) return true;
    return !_ignoredPairs.count(PairOf(a.id, b.id));
}

bool PhysicsWorld2D::ShouldCollide(b2Fixture* a, b2Fixture* b) {
    // Trigger pairs are found by the trigger search; Box2D keeps no contacts for them (keeping
    // them costs Box2D more at every step than the search costs the engine).
    if (a->IsSensor() || b->IsSensor()) return false;
    auto* ra = RecOf(a);
    auto* rb = RecOf(b);
    return ra && rb && Allowed(*ra, *rb);
}

void PhysicsWorld2D::IgnoreCollision(Collider2D* a, Collider2D* b, bool ignore) {
    if (IsMissing(a) || IsMissing(b)) {
        Debug::LogError("Physics2D.IgnoreCollision needs two live colliders.");
        return;
    }
    if (a == b) return;
    auto key = PairOf(a->GetInstanceID(), b->GetInstanceID());
    // Records whether the set really changed. Ignoring the same pair twice must not raise the
    // counts twice.
    const bool changed = ignore ? _ignoredPairs.insert(key).second : _ignoredPairs.erase(key) > 0;
    if (changed) ++_filterVersion;
    for (auto* rec : {Rec(a), Rec(b)}) {
        if (!rec) continue;
        if (changed) rec->ignoredPairs += ignore ? 1 : -1;
        // Makes Box2D ask the filter again for contacts that already exist.
        for (b2Fixture* f : rec->fixtures)
            f->Refilter();
        WakeAround(*rec);
    }
}

bool PhysicsWorld2D::IgnoringCollision(const Collider2D* a, const Collider2D* b) const {
    if (!a || !b) return false;
    return _ignoredPairs.count(PairOf(a->GetInstanceID(), b->GetInstanceID())) > 0;
}

void PhysicsWorld2D::IgnoreLayerCollision(int l1, int l2, bool ignore) {
    if (l1 < 0 || l1 > 31 || l2 < 0 || l2 > 31) {
        Debug::LogError("Physics2D.IgnoreLayerCollision: layers are 0 to 31.");
        return;
    }
    auto set = [&](int from, int to) {
        // Ignoring layers 3 and 5 clears bit 5 in row 3 and bit 3 in row 5.
        if (ignore)
            _layerCollides[static_cast<size_t>(from)] &= ~(1u << to);
        else
            _layerCollides[static_cast<size_t>(from)] |= 1u << to;
    };
    set(l1, l2);
    set(l2, l1);
    ++_filterVersion;
    for (auto& [id, rec] : _colliders)
        for (b2Fixture* f : rec.fixtures)
            f->Refilter();
    for (b2Body* b = _world.GetBodyList(); b; b = b->GetNext())
        b->SetAwake(true);
}

bool PhysicsWorld2D::IgnoringLayerCollision(int l1, int l2) const {
    // Layers out of range cannot have been ignored, and the check keeps the index and the shift
    // valid.
    if (l1 < 0 || l1 > 31 || l2 < 0 || l2 > 31) return false;
    return !(_layerCollides[static_cast<size_t>(l1)] & (1u << l2));
}

// ---------------------------------------------------------------- queries

std::vector<Collider2D*> PhysicsWorld2D::OverlapPointAll(Vector2 point, int layerMask) {
    // Brings in Transform moves made since the last step, so the answer matches the scene as it is
    // now.
    Sync();
    struct Query : b2QueryCallback {
        b2Vec2 p;
        uint32_t mask = 0;
        // Keeps each collider once, though several of its fixtures may hold the point, and sorts
        // the results by instance id.
        std::set<int64_t> found;
        bool ReportFixture(b2Fixture* f) override {
            auto* rec = RecOf(f);
            int layer = rec->collider->GetGameObject()->GetLayer() & 31;
            if ((mask >> layer) & 1u && f->TestPoint(p)) found.insert(rec->id);
            return true;
        }
    } query;
    query.p.Set(point.x, point.y);
    query.mask = static_cast<uint32_t>(layerMask);
    // A box of no size at the point finds the candidates; TestPoint then decides on the real
    // shape.
    b2AABB box;
    box.lowerBound = query.p;
    box.upperBound = query.p;
    _world.QueryAABB(&query, box);
    std::vector<Collider2D*> out;
    for (int64_t id : query.found)
        out.push_back(_colliders.at(id).collider);
    return out;
}

RaycastHit2D PhysicsWorld2D::Raycast(Vector2 origin, Vector2 direction, float distance, int layerMask) {
    RaycastHit2D hit;
    float length = direction.Magnitude();
    Vector2 dir = length > 0 ? direction / length : Vector2::Zero();
    // Also syncs the world for the cast below. It comes before the length check, so a zero
    // direction still reports a collider at the origin.
    auto inside = OverlapPointAll(origin, layerMask);
    if (!inside.empty()) {
        hit.collider = inside.front();
        hit.point = origin;
        hit.normal = -dir;
        return hit;
    }
    // The negated test also rejects a NaN distance.
    if (length <= 0 || !(distance > 0)) return hit;
    // An infinite distance would give an end point that Box2D cannot use.
    float reach = std::min(distance, 1e6f);
    struct Cast : b2RayCastCallback {
        uint32_t mask = 0;
        ColliderRec* best = nullptr;
        b2Vec2 point{0, 0}, normal{0, 0};
        float fraction = 1;
        float ReportFixture(b2Fixture* f, const b2Vec2& p, const b2Vec2& n, float fr) override {
            auto* rec = RecOf(f);
            int layer = rec->collider->GetGameObject()->GetLayer() & 31;
            // Returning -1 tells Box2D to carry on as though this fixture were not there.
            if (!((mask >> layer) & 1u)) return -1;
            // Box2D reports hits in no fixed order, so the nearest is kept, and the lower id on a
            // tie.
            if (!best || fr < fraction || (fr == fraction && rec->id < best->id)) {
                best = rec;
                point = p;
                normal = n;
                fraction = fr;
            }
            // Shortens the ray to this hit, which spares the search of what lies beyond it.
            return fr;
        }
    } cast;
    cast.mask = static_cast<uint32_t>(layerMask);
    b2Vec2 p1(origin.x, origin.y), p2(origin.x + dir.x * reach, origin.y + dir.y * reach);
    _world.RayCast(&cast, p1, p2);
    if (!cast.best) return hit;
    hit.collider = cast.best->collider;
    hit.point = {cast.point.x, cast.point.y};
    hit.normal = {cast.normal.x, cast.normal.y};
    hit.fraction = cast.fraction;
    // The fraction is of the capped reach: 0.25 of a reach of 20 is a distance of 5.
    hit.distance = cast.fraction * reach;
    return hit;
}

// ---------------------------------------------------------------- stepping

void PhysicsWorld2D::SyncCollider(ColliderRec& c) {
    const GameObject* object = c.collider->GetGameObject();
    // Layers are only read by filtering during the step that follows.
    const int layer = object->GetLayer() & 31;
    // The layer takes part in Allowed, so changing it has to invalidate earlier filter results.
    if (layer != c.layer) ++_filterVersion;
    c.layer = layer;
    uint64_t self = object->GetTransform()->WorldVersion();
    // Each stamp covers one way for the pose to go stale: a changed shape, bodies coming or going,
    // the collider's own Transform, and the body's.
    if (!c.dirty && c.body && c.seenEpoch == _bodyEpoch && c.seenSelf == self &&
        c.seenBody == c.body->object->GetTransform()->WorldVersion())
        return;
    // The body a collider belongs to changes only when bodies come or go or objects are
    // reparented: a collider that only moved keeps it.
    const uint64_t hierarchy = GameObject::HierarchyEpoch();
    BodyRec* target = c.body && c.seenEpoch == _bodyEpoch && c.seenHierarchy == hierarchy
                          ? c.body
                          : ResolveBody(c.collider);
    auto pose = RelativePose(target->object, c.collider);
    // A collider that moved together with its body keeps its pose and so its fixtures.
    if (target != c.body || c.dirty || !SamePose(pose, c.pose)) Rebuild(c, target, pose);
    // Stamped whether or not a rebuild took place, so the next sync can return early.
    c.seenSelf = c.collider->GetTransform()->WorldVersion();
    c.seenBody = target->object->GetTransform()->WorldVersion();
    c.seenEpoch = _bodyEpoch;
    c.seenHierarchy = hierarchy;
}

void PhysicsWorld2D::Sync() {
    _bodyList.Tidy();
    _colliderList.Tidy();
    // Takes the Transforms that moved since the last sync; their records lead to the bodies and
    // colliders to check.
    TransformWatch::Drain(TransformWatch::Physics, _moved);
    const uint64_t layers = GameObject::LayerVersion();
    if (_syncedLayers != layers) {
        _syncedLayers = layers;
        // Changing a layer moves no Transform, so the moved list would miss it. Everything is
        // walked, which covers the pending ids as well.
        _pendingColliders.clear();
        for (BodyRec* b : _bodyList.Items())
            if (b) PushPlacement(*b);
        for (ColliderRec* c : _colliderList.Items())
            if (c) SyncCollider(*c);
    } else {
        // Only what moved or changed: the rest would pass its checks unchanged. In key order,
        // as a walk of everything would meet them.
        _syncBodies.clear();
        _syncColliders.clear();
        for (Transform* t : _moved) {
            const auto* w = static_cast<const Watched*>(TransformWatch::Record(t, TransformWatch::Physics));
            // The Transform may have lost its bodies and colliders after it moved.
            if (!w) continue;
            _syncBodies.insert(_syncBodies.end(), w->bodies.begin(), w->bodies.end());
            _syncColliders.insert(_syncColliders.end(), w->colliders.begin(), w->colliders.end());
        }
        // Ids are kept and not pointers, so a collider removed since it was queued is passed over.
        for (int64_t id : _pendingColliders)
            if (ColliderRec* c = Rec(id)) _syncColliders.push_back(c);
        _pendingColliders.clear();
        auto byKey = [](const auto* x, const auto* y) { return x->key < y->key; };
        std::sort(_syncBodies.begin(), _syncBodies.end(), byKey);
        // A collider can be both moved and pending, or queued more than once. Sorting puts the
        // repeats side by side for unique.
        _syncBodies.erase(std::unique(_syncBodies.begin(), _syncBodies.end()), _syncBodies.end());
        std::sort(_syncColliders.begin(), _syncColliders.end(), byKey);
        _syncColliders.erase(std::unique(_syncColliders.begin(), _syncColliders.end()), _syncColliders.end());
        // Bodies go first, so that fixtures made by SyncCollider are attached to a body already in
        // its new place.
        for (BodyRec* b : _syncBodies)
            PushPlacement(*b);
        for (ColliderRec* c : _syncColliders)
            SyncCollider(*c);
    }
    for (size_t i = 0; _emptyHolders && i < _bodyList.Items().size(); ++i) {
        BodyRec* b = _bodyList.Items()[i];
        // A holder goes empty when its colliders move to another body, for example after their
        // object gains a Rigidbody2D.
        if (!b || b->rigidbody || b->users != 0) continue;
        // The record is released, taken off the list and only then erased, since both earlier
        // steps use it.
        DestroyBodyRec(*b);
        _bodyList.Remove(b);
        _bodies.erase(b->key);
    }
    _emptyHolders = false;
    // A joint that cannot be built yet is tried again at every step, as when it was made.
    if (_jointsPending) {
        // Cleared first and set again by each joint that still has no Box2D joint.
        _jointsPending = false;
        for (auto& [id, j] : _joints) {
            if (!j.joint) BuildJoint(j);
            if (!j.joint) _jointsPending = true;
        }
    }
}

void PhysicsWorld2D::RefreshBodyKinds() {
    // The lists hold plain pointers to records. RemoveBody marks them stale so that a removed body
    // is not visited.
    if (!_bodyKindsStale) return;
    _heldBodies.clear();
    _steppedBodies.clear();
    for (BodyRec* b : _bodyList.Items()) {
        if (!b) continue;
        if (b->fixedRotation || b->frozenX || b->frozenY) _heldBodies.push_back(b);
        if (b->moves) _steppedBodies.push_back(b);
    }
    _bodyKindsStale = false;
}

// Advances the world by dt seconds. The order matters: the scene is synced in, frozen axes are
// stopped, forces are added, Box2D steps, and the results go back to the Transforms before Poll
// runs.
void PhysicsWorld2D::Step(float dt) {
    Sync();
    RefreshBodyKinds();
    // Static holders have nothing to hold or write back.
    for (BodyRec* rec : _heldBodies) {
        BodyRec& b = *rec;
        // Box2D still integrates a spin set on a fixed-rotation body.
        if (b.fixedRotation) b.body->SetAngularVelocity(0);
        const bool fx = b.frozenX, fy = b.frozenY;
        if (!fx && !fy) continue;
        // Remembered so that the frozen coordinate can be restored after the step.
        b.heldPos = b.body->GetPosition();
        b2Vec2 v = b.body->GetLinearVelocity();
        b.body->SetLinearVelocity(b2Vec2(fx ? 0.0f : v.x, fy ? 0.0f : v.y));
    }
    ApplyEffectors();
    // The last two numbers are Box2D's velocity and position iterations.
    _world.Step(dt, 8, 3);
    for (BodyRec* rec : _steppedBodies) {
        BodyRec& b = *rec;
        const bool fx = b.frozenX, fy = b.frozenY;
        if (fx || fy) {
            b2Vec2 p = b.body->GetPosition();
            // Contacts and joints can still push a body along a frozen axis during the step. That
            // coordinate is put back while the free one keeps its result: with x frozen at 2 and
            // the body now at (2.1, 5), it becomes (2, 5).
            b.body->SetTransform(b2Vec2(fx ? b.heldPos.x : p.x, fy ? b.heldPos.y : p.y), b.body->GetAngle());
            b2Vec2 v = b.body->GetLinearVelocity();
            // Speed gained along the frozen axis is dropped too, or it would show in the body's
            // reported velocity.
            b.body->SetLinearVelocity(b2Vec2(fx ? 0.0f : v.x, fy ? 0.0f : v.y));
        }
        PullPlacement(b);
    }
    Poll();
}

} // namespace Engine::detail
