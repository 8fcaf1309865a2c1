#include "PhysicsWorld2D.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "BehaviourMessages.h"
#include "Engine/Application.h"
#include "Engine/Debug.h"
#include "Engine/GameObject.h"
#include "Engine/Time.h"
#include "Engine/Transform.h"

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

ColliderRec* RecOf(b2Fixture* f) {
    return reinterpret_cast<ColliderRec*>(f->GetUserData().pointer);
}

// World position and z angle (radians) of an object's Transform.
void ReadTransform(const GameObject* object, Vector2& pos, float& angle) {
    const Transform* t = object->GetTransform();
    Vector3 p = t->GetPosition();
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
    return {cs * m.At(0, 0) + sn * m.At(1, 0),
            cs * m.At(0, 1) + sn * m.At(1, 1),
            -sn * m.At(0, 0) + cs * m.At(1, 0),
            -sn * m.At(0, 1) + cs * m.At(1, 1),
            cs * dx + sn * dy,
            -sn * dx + cs * dy};
}

bool SamePose(const std::array<float, 6>& a, const std::array<float, 6>& b) {
    for (size_t i = 0; i < a.size(); ++i)
        if (std::fabs(a[i] - b[i]) > 1e-4f * std::max(1.0f, std::fabs(a[i]))) return false;
    return true;
}

b2Vec2 Apply(const std::array<float, 6>& p, Vector2 v) {
    return {p[0] * v.x + p[1] * v.y + p[4], p[2] * v.x + p[3] * v.y + p[5]};
}

float Cross(b2Vec2 o, b2Vec2 a, b2Vec2 b) {
    return b2Cross(a - o, b - o);
}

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
    return std::fabs(SignedArea(pts)) > kMinExtent * kMinExtent;
}

bool IsConvex(const std::vector<b2Vec2>& pts) {
    size_t n = pts.size();
    for (size_t i = 0; i < n; ++i)
        if (Cross(pts[i], pts[(i + 1) % n], pts[(i + 2) % n]) < -1e-6f) return false;
    return true;
}

bool InTriangle(b2Vec2 p, b2Vec2 a, b2Vec2 b, b2Vec2 c) {
    return Cross(a, b, p) >= 0 && Cross(b, c, p) >= 0 && Cross(c, a, p) >= 0;
}

// Ear clipping of a counter-clockwise simple polygon.
std::vector<std::vector<b2Vec2>> Triangulate(std::vector<b2Vec2> pts) {
    std::vector<std::vector<b2Vec2>> out;
    while (pts.size() > 3) {
        size_t n = pts.size();
        bool clipped = false;
        for (size_t i = 0; i < n && !clipped; ++i) {
            b2Vec2 a = pts[(i + n - 1) % n], b = pts[i], c = pts[(i + 1) % n];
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
    return a < b ? std::pair(a, b) : std::pair(b, a);
}

bool Quitting() {
    auto* app = Application::Current();
    return !app || app->HasQuit();
}

} // namespace

PhysicsWorld2D::PhysicsWorld2D() : _world(b2Vec2(0.0f, -9.81f)) {
    _layerCollides.fill(0xffffffffu);
    _world.SetContactFilter(this);
    _world.SetDestructionListener(this);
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
}

PhysicsWorld2D& PhysicsWorld2D::Get() {
    return Application::Subsystem<PhysicsWorld2D>();
}
PhysicsWorld2D* PhysicsWorld2D::Find() {
    return Application::FindSubsystem<PhysicsWorld2D>();
}

ColliderRec* PhysicsWorld2D::Rec(const Collider2D* c) {
    auto it = _colliders.find(c->GetInstanceID());
    return it == _colliders.end() ? nullptr : &it->second;
}
const ColliderRec* PhysicsWorld2D::Rec(const Collider2D* c) const {
    auto it = _colliders.find(c->GetInstanceID());
    return it == _colliders.end() ? nullptr : &it->second;
}

// ---------------------------------------------------------------- bodies

void PhysicsWorld2D::AddBody(Rigidbody2D* rb) {
    auto [it, inserted] = _bodies.try_emplace(rb->GetInstanceID());
    if (!inserted) return;
    BodyRec& rec = it->second;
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
    def.userData.pointer = reinterpret_cast<uintptr_t>(&rec);
    rec.body = _world.CreateBody(&def);
    rec.bodyPos = rec.body->GetPosition();
    rec.bodyAngle = rec.body->GetAngle();
    rec.seenVersion = rec.object->GetTransform()->WorldVersion();
    ++_bodyEpoch;
    UpdateMass(rec);
}

void PhysicsWorld2D::RemoveBody(Rigidbody2D* rb) {
    auto it = _bodies.find(rb->GetInstanceID());
    if (it == _bodies.end()) return;
    b2Vec2 v = it->second.body->GetLinearVelocity();
    rb->_velocity = {v.x, v.y};
    rb->_angularVelocity = it->second.body->GetAngularVelocity() * Mathf::Rad2Deg;
    DestroyBodyRec(it->second);
    _bodies.erase(it);
    ++_bodyEpoch;
}

void PhysicsWorld2D::DestroyBodyRec(BodyRec& b) {
    // Its colliders find another body at the next sync.
    for (ColliderRec* c : b.colliders) {
        c->fixtures.clear();
        c->body = nullptr;
        c->dirty = true;
    }
    b.colliders.clear();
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
    if (body->GetType() != ToB2(rb->_bodyType)) body->SetType(ToB2(rb->_bodyType));
    body->SetGravityScale(rb->_gravityScale);
    bool fixedRotation = HasConstraint(rb->_constraints, RigidbodyConstraints2D::FreezeRotation);
    if (body->IsFixedRotation() != fixedRotation) body->SetFixedRotation(fixedRotation);
    if (body->IsEnabled() != rb->_simulated) body->SetEnabled(rb->_simulated);
    UpdateMass(rec);
    body->SetAwake(true);
}

void PhysicsWorld2D::UpdateMass(BodyRec& b) {
    if (!b.rigidbody || !b.body || b.body->GetType() != b2_dynamicBody) return;
    b.body->ResetMassData();
    b2MassData md;
    b.body->GetMassData(&md);
    float mass = std::max(b.rigidbody->_mass, 1e-4f);
    float r2 = b2Dot(md.center, md.center);
    // Keep the shapes' distribution, scaled to the mass asked for.
    float centralI = md.I - md.mass * r2;
    md.I = (md.mass > 0 ? centralI * (mass / md.mass) : 0.0f) + mass * r2;
    md.mass = mass;
    b.body->SetMassData(&md);
}

BodyRec& PhysicsWorld2D::Holder(GameObject* object) {
    auto [it, inserted] = _bodies.try_emplace(object->GetInstanceID());
    BodyRec& rec = it->second;
    if (inserted) {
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
    }
    return rec;
}

BodyRec* PhysicsWorld2D::ResolveBody(const Collider2D* c) {
    for (const Transform* t = c->GetTransform(); t; t = t->GetParent())
        for (auto* rb : t->GetGameObject()->GetComponents<Rigidbody2D>())
            if (auto it = _bodies.find(rb->GetInstanceID()); it != _bodies.end()) return &it->second;
    return &Holder(c->GetGameObject());
}

Rigidbody2D* PhysicsWorld2D::AttachedRigidbody(const Collider2D* c) const {
    if (const auto* rec = Rec(c); rec && rec->body) return rec->body->rigidbody;
    for (const Transform* t = c->GetTransform(); t; t = t->GetParent())
        for (auto* rb : t->GetGameObject()->GetComponents<Rigidbody2D>())
            if (_bodies.count(rb->GetInstanceID())) return rb;
    return nullptr;
}

void PhysicsWorld2D::PushPlacement(BodyRec& b) {
    uint64_t version = b.object->GetTransform()->WorldVersion();
    if (version == b.seenVersion) return;
    b.seenVersion = version;
    Vector2 pos;
    float angle;
    ReadTransform(b.object, pos, angle);
    if (pos == b.xformPos && angle == b.xformAngle) return;
    // The same turn nearest the body's angle, so joint angles do not jump by a full turn.
    float current = b.body->GetAngle();
    float bodyAngle = angle + kTwoPi * std::round((current - angle) / kTwoPi);
    b.body->SetTransform(b2Vec2(pos.x, pos.y), bodyAngle);
    b.xformPos = pos;
    b.xformAngle = angle;
    b.bodyPos = b.body->GetPosition();
    b.bodyAngle = b.body->GetAngle();
}

void PhysicsWorld2D::PullPlacement(BodyRec& b) {
    b2Vec2 p = b.body->GetPosition();
    float a = b.body->GetAngle();
    if (p == b.bodyPos && a == b.bodyAngle) return;
    Transform* t = b.object->GetTransform();
    Vector2 oldPos;
    float oldAngle;
    ReadTransform(b.object, oldPos, oldAngle);
    float turn = std::remainder(a - oldAngle, kTwoPi) * Mathf::Rad2Deg;
    Vector3 position = t->GetPosition();
    // A move about z keeps every collider's pose relative to the body, so colliders that
    // were current stay current.
    uint64_t before = t->WorldVersion();
    auto current = [&](const ColliderRec* c) {
        return !c->dirty && c->seenEpoch == _bodyEpoch && c->seenBody == before &&
               c->seenSelf == c->collider->GetTransform()->WorldVersion();
    };
    _scratch.clear();
    for (ColliderRec* c : b.colliders)
        if (current(c)) _scratch.push_back(c);
    // Turning about z keeps any other rotation the object has.
    t->SetPositionAndRotation({p.x, p.y, position.z},
                              Quaternion::AngleAxis(turn, Vector3(0, 0, 1)) * t->GetRotation());
    b.bodyPos = p;
    b.bodyAngle = a;
    ReadTransform(b.object, b.xformPos, b.xformAngle);
    b.seenVersion = t->WorldVersion();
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
    it->second.collider = c;
}

void PhysicsWorld2D::RemoveCollider(Collider2D* c) {
    auto it = _colliders.find(c->GetInstanceID());
    if (it == _colliders.end()) return;
    ColliderRec& rec = it->second;
    WakeAround(rec);
    DestroyFixtures(rec);
    if (BodyRec* body = rec.body) {
        std::erase(body->colliders, &rec);
        if (body->rigidbody) {
            UpdateMass(*body);
        } else if (--body->users == 0) {
            int64_t key = body->object->GetInstanceID();
            DestroyBodyRec(*body);
            _bodies.erase(key);
        }
    }
    // Only this collider's own pairs, in the order the touching map keeps them.
    std::vector<PairKey> pairs = std::move(rec.pairs);
    std::sort(pairs.begin(), pairs.end());
    for (const PairKey& key : pairs) {
        auto p = _touching.find(key);
        if (p == _touching.end()) continue;
        Collider2D* other = p->second.a == c ? p->second.b : p->second.a;
        if (p->second.entered)
            _removalExits.push_back({p->first.trigger, c, c->Cell(), other, other->Cell()});
        if (auto o = _colliders.find(key.a == rec.id ? key.b : key.a); o != _colliders.end())
            std::erase(o->second.pairs, key);
        _touching.erase(p);
    }
    _colliders.erase(it);
}

void PhysicsWorld2D::ColliderShapeChanged(Collider2D* c) {
    if (auto* rec = Rec(c)) rec->dirty = true;
}

void PhysicsWorld2D::ColliderTriggerChanged(Collider2D* c) {
    auto* rec = Rec(c);
    if (!rec) return;
    for (b2Fixture* f : rec->fixtures) {
        f->SetSensor(c->IsTrigger());
        f->Refilter();
    }
    WakeAround(*rec);
}

void PhysicsWorld2D::ForgetCollider(Collider2D* c) {
    int64_t id = c->GetInstanceID();
    std::erase_if(_ignoredPairs, [id](const auto& p) { return p.first == id || p.second == id; });
    // The departing collider is still alive: the other side can still look at it.
    DeliverRemovalExits();
}

void PhysicsWorld2D::DestroyFixtures(ColliderRec& c) {
    if (c.body && c.body->body)
        for (b2Fixture* f : c.fixtures)
            c.body->body->DestroyFixture(f);
    c.fixtures.clear();
}

void PhysicsWorld2D::Rebuild(ColliderRec& c, BodyRec* target, const std::array<float, 6>& pose) {
    DestroyFixtures(c);
    BodyRec* old = c.body;
    if (old != target) {
        if (old && !old->rigidbody) --old->users;
        if (!target->rigidbody) ++target->users;
        if (old) std::erase(old->colliders, &c);
        target->colliders.push_back(&c);
        c.body = target;
        if (old) UpdateMass(*old);
    }
    c.pose = pose;
    c.dirty = false;
    MakeFixtures(c, target->body);
    UpdateMass(*target);
    target->body->SetAwake(true);
    WakeAround(c);
}

void PhysicsWorld2D::MakeFixtures(ColliderRec& c, b2Body* body) {
    const auto& pose = c.pose;
    Collider2D* collider = c.collider;
    Vector2 offset = collider->GetOffset();
    auto add = [&](const b2Shape& shape) {
        b2FixtureDef def;
        def.shape = &shape;
        def.density = 1.0f;
        def.isSensor = collider->IsTrigger();
        def.userData.pointer = reinterpret_cast<uintptr_t>(&c);
        c.fixtures.push_back(body->CreateFixture(&def));
    };
    auto addPolygon = [&](const std::vector<b2Vec2>& pts) {
        if (!UsablePolygon(pts)) return;
        b2PolygonShape shape;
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
            if (pts.empty() || b2Distance(pts.back(), q) >= kMinExtent) pts.push_back(q);
        }
        while (pts.size() > 1 && b2Distance(pts.front(), pts.back()) < kMinExtent)
            pts.pop_back();
        if (pts.size() < 3) return;
        if (SignedArea(pts) < 0) std::reverse(pts.begin(), pts.end());
        if (pts.size() <= b2_maxPolygonVertices && IsConvex(pts)) {
            addPolygon(pts);
            return;
        }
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
    for (b2Fixture* f : c.fixtures)
        for (int32 i = 0; i < f->GetShape()->GetChildCount(); ++i) {
            b2AABB box;
            f->GetShape()->ComputeAABB(&box, c.body->body->GetTransform(), i);
            _world.QueryAABB(&waker, box);
        }
}

// ---------------------------------------------------------------- joints

void PhysicsWorld2D::AddJoint(HingeJoint2D* h) {
    auto [it, inserted] = _joints.try_emplace(h->GetInstanceID());
    if (inserted) it->second.hinge = h;
}

void PhysicsWorld2D::RemoveJoint(HingeJoint2D* h) {
    auto it = _joints.find(h->GetInstanceID());
    if (it == _joints.end()) return;
    if (it->second.joint) _world.DestroyJoint(it->second.joint);
    _joints.erase(it);
}

void PhysicsWorld2D::JointChanged(HingeJoint2D* h) {
    auto it = _joints.find(h->GetInstanceID());
    if (it == _joints.end() || !it->second.joint) return;
    _world.DestroyJoint(it->second.joint);
    it->second.joint = nullptr;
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
    float lo = std::min(h->_limits.min, h->_limits.max), hi = std::max(h->_limits.min, h->_limits.max);
    j.joint->SetLimits(lo * Mathf::Deg2Rad, hi * Mathf::Deg2Rad);
    j.joint->EnableLimit(h->_useLimits);
    j.joint->GetBodyA()->SetAwake(true);
    j.joint->GetBodyB()->SetAwake(true);
}

void PhysicsWorld2D::BuildJoint(JointRec& j) {
    HingeJoint2D* h = j.hinge;
    Rigidbody2D* own = h->GetComponent<Rigidbody2D>();
    b2Body* self = own ? BodyOf(own) : nullptr;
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
    def.referenceAngle = self->GetAngle() - other->GetAngle();
    def.userData.pointer = reinterpret_cast<uintptr_t>(&j);
    j.joint = static_cast<b2RevoluteJoint*>(_world.CreateJoint(&def));
    Tune(j);
}

void PhysicsWorld2D::SayGoodbye(b2Joint* joint) {
    if (auto* rec = reinterpret_cast<JointRec*>(joint->GetUserData().pointer)) rec->joint = nullptr;
}

void PhysicsWorld2D::SayGoodbye(b2Fixture* fixture) {
    if (auto* rec = RecOf(fixture)) std::erase(rec->fixtures, fixture);
}

// ---------------------------------------------------------------- settings

Vector2 PhysicsWorld2D::Gravity() const {
    b2Vec2 g = _world.GetGravity();
    return {g.x, g.y};
}

void PhysicsWorld2D::SetGravity(Vector2 g) {
    _world.SetGravity(b2Vec2(g.x, g.y));
    for (b2Body* b = _world.GetBodyList(); b; b = b->GetNext())
        b->SetAwake(true);
}

bool PhysicsWorld2D::Allowed(const ColliderRec& a, const ColliderRec& b) const {
    int la = a.layer, lb = b.layer;
    if (!(_layerCollides[static_cast<size_t>(la)] & (1u << lb))) return false;
    return !_ignoredPairs.count(PairOf(a.id, b.id));
}

bool PhysicsWorld2D::ShouldCollide(b2Fixture* a, b2Fixture* b) {
    // A trigger contact only names a candidate pair; Poll tests overlap and filtering itself,
    // so layers changed later still count.
    if (a->IsSensor() || b->IsSensor()) return true;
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
    if (ignore)
        _ignoredPairs.insert(key);
    else
        _ignoredPairs.erase(key);
    for (auto* rec : {Rec(a), Rec(b)}) {
        if (!rec) continue;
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
        if (ignore)
            _layerCollides[static_cast<size_t>(from)] &= ~(1u << to);
        else
            _layerCollides[static_cast<size_t>(from)] |= 1u << to;
    };
    set(l1, l2);
    set(l2, l1);
    for (auto& [id, rec] : _colliders)
        for (b2Fixture* f : rec.fixtures)
            f->Refilter();
    for (b2Body* b = _world.GetBodyList(); b; b = b->GetNext())
        b->SetAwake(true);
}

bool PhysicsWorld2D::IgnoringLayerCollision(int l1, int l2) const {
    if (l1 < 0 || l1 > 31 || l2 < 0 || l2 > 31) return false;
    return !(_layerCollides[static_cast<size_t>(l1)] & (1u << l2));
}

// ---------------------------------------------------------------- queries

std::vector<Collider2D*> PhysicsWorld2D::OverlapPointAll(Vector2 point, int layerMask) {
    Sync();
    struct Query : b2QueryCallback {
        b2Vec2 p;
        uint32_t mask = 0;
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
    auto inside = OverlapPointAll(origin, layerMask);
    if (!inside.empty()) {
        hit.collider = inside.front();
        hit.point = origin;
        hit.normal = -dir;
        return hit;
    }
    if (length <= 0 || !(distance > 0)) return hit;
    float reach = std::min(distance, 1e6f);
    struct Cast : b2RayCastCallback {
        uint32_t mask = 0;
        ColliderRec* best = nullptr;
        b2Vec2 point{0, 0}, normal{0, 0};
        float fraction = 1;
        float ReportFixture(b2Fixture* f, const b2Vec2& p, const b2Vec2& n, float fr) override {
            auto* rec = RecOf(f);
            int layer = rec->collider->GetGameObject()->GetLayer() & 31;
            if (!((mask >> layer) & 1u)) return -1;
            if (!best || fr < fraction || (fr == fraction && rec->id < best->id)) {
                best = rec;
                point = p;
                normal = n;
                fraction = fr;
            }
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
    hit.distance = cast.fraction * reach;
    return hit;
}

// ---------------------------------------------------------------- stepping

void PhysicsWorld2D::Sync() {
    for (auto& [id, b] : _bodies)
        PushPlacement(b);
    for (auto& [id, c] : _colliders) {
        // Layers are only read by filtering during the step that follows.
        c.layer = c.collider->GetGameObject()->GetLayer() & 31;
        uint64_t self = c.collider->GetTransform()->WorldVersion();
        if (!c.dirty && c.body && c.seenEpoch == _bodyEpoch && c.seenSelf == self &&
            c.seenBody == c.body->object->GetTransform()->WorldVersion())
            continue;
        BodyRec* target = ResolveBody(c.collider);
        auto pose = RelativePose(target->object, c.collider);
        if (target != c.body || c.dirty || !SamePose(pose, c.pose)) Rebuild(c, target, pose);
        c.seenSelf = c.collider->GetTransform()->WorldVersion();
        c.seenBody = target->object->GetTransform()->WorldVersion();
        c.seenEpoch = _bodyEpoch;
    }
    for (auto it = _bodies.begin(); it != _bodies.end();) {
        if (!it->second.rigidbody && it->second.users == 0) {
            DestroyBodyRec(it->second);
            it = _bodies.erase(it);
        } else {
            ++it;
        }
    }
    for (auto& [id, j] : _joints)
        if (!j.joint) BuildJoint(j);
}

void PhysicsWorld2D::Step(float dt) {
    Sync();
    auto frozen = [](const BodyRec& b, RigidbodyConstraints2D axis) {
        return b.rigidbody && b.body->GetType() == b2_dynamicBody &&
               HasConstraint(b.rigidbody->_constraints, axis);
    };
    _kinematicCount = 0;
    for (auto& [id, b] : _bodies) {
        if (b.body->GetType() == b2_kinematicBody && b.body->IsEnabled()) ++_kinematicCount;
        // Box2D still integrates a spin set on a fixed-rotation body.
        if (b.body->IsFixedRotation()) b.body->SetAngularVelocity(0);
        bool fx = frozen(b, RigidbodyConstraints2D::FreezePositionX);
        bool fy = frozen(b, RigidbodyConstraints2D::FreezePositionY);
        if (!fx && !fy) continue;
        b.heldPos = b.body->GetPosition();
        b2Vec2 v = b.body->GetLinearVelocity();
        b.body->SetLinearVelocity(b2Vec2(fx ? 0.0f : v.x, fy ? 0.0f : v.y));
    }
    _world.Step(dt, 8, 3);
    _contactsStale = false;
    for (auto& [id, b] : _bodies) {
        if (!b.rigidbody || b.body->GetType() == b2_staticBody) continue;
        bool fx = frozen(b, RigidbodyConstraints2D::FreezePositionX);
        bool fy = frozen(b, RigidbodyConstraints2D::FreezePositionY);
        if (fx || fy) {
            // Fully held, the body is back where Box2D's pairs already cover it; otherwise
            // it may sit where no contact was looked for yet.
            if (!(fx && fy && b.body->IsFixedRotation())) _contactsStale = true;
            b2Vec2 p = b.body->GetPosition();
            b.body->SetTransform(b2Vec2(fx ? b.heldPos.x : p.x, fy ? b.heldPos.y : p.y), b.body->GetAngle());
            b2Vec2 v = b.body->GetLinearVelocity();
            b.body->SetLinearVelocity(b2Vec2(fx ? 0.0f : v.x, fy ? 0.0f : v.y));
        }
        PullPlacement(b);
    }
    Poll();
}

void PhysicsWorld2D::Poll() {
    struct Found {
        Collider2D* a = nullptr;
        Collider2D* b = nullptr;
        std::vector<ContactPoint2D> points;
    };
    std::map<PairKey, Found> current;

    // A trigger pair overlaps when any child of one shape overlaps any child of the other.
    auto testTrigger = [&](ColliderRec* self, b2Fixture* fs, ColliderRec* other, b2Fixture* fo) {
        if (other == self) return;
        PairKey key{std::min(self->id, other->id), std::max(self->id, other->id), true};
        if (!Allowed(*self, *other) || current.count(key)) return;
        const b2Transform& xa = fs->GetBody()->GetTransform();
        const b2Transform& xb = fo->GetBody()->GetTransform();
        for (int32 i = 0; i < fs->GetShape()->GetChildCount(); ++i)
            for (int32 k = 0; k < fo->GetShape()->GetChildCount(); ++k) {
                if (!b2TestOverlap(fs->GetShape(), i, fo->GetShape(), k, xa, xb)) continue;
                auto& found = current[key];
                found.a = self->id < other->id ? self->collider : other->collider;
                found.b = self->id < other->id ? other->collider : self->collider;
                return;
            }
    };

    for (b2Contact* contact = _world.GetContactList(); contact; contact = contact->GetNext()) {
        b2Fixture* fa = contact->GetFixtureA();
        b2Fixture* fb = contact->GetFixtureB();
        if (fa->IsSensor() || fb->IsSensor()) {
            // Box2D keeps a contact for every pair whose boxes meet after the step.
            if (!_contactsStale) testTrigger(RecOf(fa), fa, RecOf(fb), fb);
            continue;
        }
        if (!contact->IsTouching() || !contact->IsEnabled()) continue;
        ColliderRec* ra = RecOf(fa);
        ColliderRec* rb = RecOf(fb);
        if (ra == rb) continue;
        bool swapped = ra->id > rb->id;
        if (swapped) std::swap(ra, rb);
        auto [it, inserted] = current.try_emplace(PairKey{ra->id, rb->id, false});
        if (!inserted) continue;
        it->second.a = ra->collider;
        it->second.b = rb->collider;
        b2WorldManifold wm;
        contact->GetWorldManifold(&wm);
        b2Vec2 n = swapped ? -wm.normal : wm.normal;
        for (int32 i = 0; i < contact->GetManifold()->pointCount; ++i)
            it->second.points.push_back({{wm.points[i].x, wm.points[i].y}, {n.x, n.y}});
    }

    // Box2D makes no contact between two non-dynamic bodies or across a joint that does not
    // collide its bodies: those pairs are tested here.
    struct TriggerQuery : b2QueryCallback {
        ColliderRec* self = nullptr;
        b2Fixture* fixture = nullptr;
        bool all = false; // Box2D's pairs cannot be trusted this step
        std::function<void(ColliderRec*, b2Fixture*, ColliderRec*, b2Fixture*)>* test = nullptr;
        bool ReportFixture(b2Fixture* f) override {
            b2Body* a = fixture->GetBody();
            b2Body* b = f->GetBody();
            if (a == b) return true;
            if (a->GetType() == b2_staticBody && b->GetType() == b2_staticBody) return true;
            if (!all && (a->GetType() == b2_dynamicBody || b->GetType() == b2_dynamicBody)) return true;
            (*test)(self, fixture, RecOf(f), f);
            return true;
        }
    } query;
    std::function<void(ColliderRec*, b2Fixture*, ColliderRec*, b2Fixture*)> test = testTrigger;
    query.test = &test;
    query.all = _contactsStale;
    for (auto& [id, rec] : _colliders) {
        if (!rec.collider->IsTrigger() || !rec.body || !rec.body->body->IsEnabled()) continue;
        b2Body* body = rec.body->body;
        query.self = &rec;
        // A static trigger has nothing to find here unless something kinematic is about.
        bool search = _contactsStale || body->GetType() == b2_kinematicBody ||
                      (body->GetType() == b2_staticBody && _kinematicCount > 0);
        if (search) {
            for (b2Fixture* f : rec.fixtures) {
                query.fixture = f;
                for (int32 i = 0; i < f->GetShape()->GetChildCount(); ++i) {
                    b2AABB box;
                    f->GetShape()->ComputeAABB(&box, body->GetTransform(), i);
                    _world.QueryAABB(&query, box);
                }
            }
        }
        if (_contactsStale) continue;
        for (b2JointEdge* je = body->GetJointList(); je; je = je->next) {
            if (je->joint->GetCollideConnected() || !je->other->IsEnabled()) continue;
            if (body->GetType() == b2_staticBody && je->other->GetType() == b2_staticBody) continue;
            for (b2Fixture* fo = je->other->GetFixtureList(); fo; fo = fo->GetNext())
                for (b2Fixture* f : rec.fixtures)
                    testTrigger(&rec, f, RecOf(fo), fo);
        }
    }

    // Both maps are sorted by key: walk them side by side.
    auto unlink = [&](const PairKey& key) {
        for (int64_t id : {key.a, key.b})
            if (auto o = _colliders.find(id); o != _colliders.end()) std::erase(o->second.pairs, key);
    };
    auto cur = current.begin();
    for (auto it = _touching.begin(); it != _touching.end();) {
        while (cur != current.end() && cur->first < it->first)
            ++cur;
        if (cur != current.end() && cur->first == it->first) {
            ++it;
            continue;
        }
        unlink(it->first);
        if (it->second.entered)
            _pending.push_back({false,
                                it->first,
                                it->second.a,
                                it->second.b,
                                it->second.a->Cell(),
                                it->second.b->Cell(),
                                {}});
        it = _touching.erase(it);
    }
    auto hint = _touching.begin();
    for (auto& [key, found] : current) {
        while (hint != _touching.end() && hint->first < key)
            ++hint;
        if (hint != _touching.end() && hint->first == key) continue;
        hint = _touching.emplace_hint(hint, key, PairState{found.a, found.b, false});
        for (int64_t id : {key.a, key.b})
            if (auto o = _colliders.find(id); o != _colliders.end()) o->second.pairs.push_back(key);
        _pending.push_back(
            {true, key, found.a, found.b, found.a->Cell(), found.b->Cell(), std::move(found.points)});
    }
}

// ---------------------------------------------------------------- delivery

void PhysicsWorld2D::DeliverSide(Collider2D* receiver, Collider2D* other, bool trigger, bool enter,
                                 std::vector<ContactPoint2D> points) {
    // Only colliders still in the simulation hear about their contacts.
    if (!Rec(receiver) || !receiver->IsAlive() || !other->IsAlive()) return;
    GameObject* own = receiver->GetGameObject();
    Rigidbody2D* ownBody = AttachedRigidbody(receiver);
    BehaviourMessages::Receivers receivers;
    BehaviourMessages::Collect(own, receivers);
    if (ownBody && ownBody->GetGameObject() != own)
        BehaviourMessages::Collect(ownBody->GetGameObject(), receivers);
    Collision2D collision;
    if (!trigger) {
        collision.collider = other;
        collision.otherCollider = receiver;
        collision.rigidbody = AttachedRigidbody(other);
        collision.otherRigidbody = ownBody;
        collision.gameObject = other->GetGameObject();
        collision.contacts = std::move(points);
    }
    for (auto& [cell, b] : receivers) {
        if (!cell->alive || !b->GetGameObject()->ActiveInHierarchy()) continue;
        if (trigger)
            enter ? BehaviourMessages::TriggerEnter(b, other) : BehaviourMessages::TriggerExit(b, other);
        else
            enter ? BehaviourMessages::CollisionEnter(b, collision)
                  : BehaviourMessages::CollisionExit(b, collision);
    }
}

void PhysicsWorld2D::DeliverContacts() {
    DeliverRemovalExits();
    auto events = std::move(_pending);
    _pending.clear();
    if (Quitting()) return;
    for (auto& e : events) {
        if (!e.cellA->alive || !e.cellB->alive) continue;
        if (e.enter) {
            // A callback before this one may already have parted the pair.
            auto it = _touching.find(e.key);
            if (it == _touching.end() || it->second.entered) continue;
            it->second.entered = true;
        }
        std::vector<ContactPoint2D> flipped = e.points;
        for (auto& p : flipped)
            p.normal = -p.normal;
        DeliverSide(e.a, e.b, e.key.trigger, e.enter, std::move(flipped));
        if (!e.cellA->alive || !e.cellB->alive) continue;
        DeliverSide(e.b, e.a, e.key.trigger, e.enter, std::move(e.points));
    }
}

void PhysicsWorld2D::DeliverRemovalExits() {
    if (Quitting()) {
        _removalExits.clear();
        return;
    }
    while (!_removalExits.empty()) {
        auto exits = std::move(_removalExits);
        _removalExits.clear();
        for (auto& e : exits) {
            if (!e.departedCell->alive || !e.receiverCell->alive) continue;
            DeliverSide(e.receiver, e.departed, e.trigger, false, {});
        }
    }
}

} // namespace Engine::detail
