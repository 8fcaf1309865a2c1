#pragma once

// Shared by the benchmarks: a bare Box2D world that follows the engine's level, and a player
// that wins the heaviest level by the level tests' solver's taps.
#include <map>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include <box2d/box2d.h>

#include "Engine/Engine.h"
#include "game/puzzle/levels/LevelSolver.h"
#include "puzzle/board/PlankHolder.h"
#include "puzzle/board/SocketHolder.h"
#include "puzzle/items/Plank.h"
#include "puzzle/items/Socket.h"
#include "puzzle/level/Level.h"

namespace BoardPlay {

using Engine::Vector2;
using Engine::Vector3;

constexpr float kFrame = 0.02f;
constexpr const char* kHeaviestLevel = "level_12";

// What the player and the bare world read of a level in play.
struct PlayedBoard {
    Engine::Camera* camera = nullptr;
    Engine::GameObject* root = nullptr;
    Gameplay::Level* level = nullptr;
    std::vector<Gameplay::Socket*> sockets;
};

// A bare Box2D world with a copy of every body, fixture and enabled hinge of the engine's
// world, filtered as the engine filters (triggers are the engine's own tests, never Box2D's),
// whose hinges, pins and bodies follow the engine's as the player taps.
class MirrorWorld : public b2ContactFilter {
public:
    explicit MirrorWorld(Engine::GameObject* root) : _world(b2Vec2(0.0f, -9.81f)) {
        _world.SetContactFilter(this);
        const Vector2 g = Engine::Physics2D::GetGravity();
        _world.SetGravity(b2Vec2(g.x, g.y));
        for (auto* collider : Everything<Engine::Collider2D>(root)) {
            if (!collider->IsActiveAndEnabled()) continue;
            AddFixture(collider);
        }
        for (auto& [body, mass] : _masses)
            FitMass(body, mass);
        Replay(root);
    }

    void Step() { _world.Step(kFrame, 8, 3); }

    // The hinges the engine has now: joints come and go as bolts move and planks pass sockets,
    // so the bare world makes and breaks the same ones (waking both bodies, as the engine does)
    // and simulates the same thing. Called between frames, outside the timed part.
    void Replay(Engine::GameObject* root) {
        std::set<int64_t> live;
        for (auto* hinge : Everything<Engine::HingeJoint2D>(root)) {
            if (!hinge->IsActiveAndEnabled() || !hinge->GetConnectedBody()) continue;
            live.insert(hinge->GetInstanceID());
            if (_joints.count(hinge->GetInstanceID())) continue;
            b2Body* self = BodyFor(hinge->GetGameObject());
            b2Body* other = BodyFor(hinge->GetConnectedBody()->GetGameObject());
            const Engine::Transform* own = _objects.at(self)->GetTransform();
            const Engine::Transform* connected = _objects.at(other)->GetTransform();
            const Vector3 anchor = hinge->GetTransform()->TransformPoint(Vector3(hinge->GetAnchor()));
            const Vector3 inOther = connected->InverseTransformPoint(anchor);
            const Vector3 inSelf = own->InverseTransformPoint(anchor);
            // Placed as the engine's bodies are now, whatever the bare world's have done since.
            b2RevoluteJointDef def;
            def.bodyA = other;
            def.bodyB = self;
            def.localAnchorA.Set(inOther.x, inOther.y);
            def.localAnchorB.Set(inSelf.x, inSelf.y);
            def.referenceAngle =
                (own->GetEulerAngles().z - connected->GetEulerAngles().z) * Engine::Mathf::Deg2Rad;
            _joints.emplace(hinge->GetInstanceID(), std::pair(_world.CreateJoint(&def), self));
            self->SetAwake(true);
            other->SetAwake(true);
            ++joints;
        }
        for (auto it = _joints.begin(); it != _joints.end();) {
            if (live.count(it->first)) {
                ++it;
                continue;
            }
            auto [joint, self] = it->second;
            _world.DestroyJoint(joint); // wakes both bodies
            it = _joints.erase(it);
            // The joint's own bare body goes with its object, as the engine's does.
            if (!self->GetFixtureList() && !self->GetJointList()) {
                std::erase_if(_bodies, [self](const auto& entry) { return entry.second == self; });
                _objects.erase(self);
                _world.DestroyBody(self);
            }
            ++brokenJoints;
        }
    }

    // Putting a bolt back into its own socket unlocks and locks that socket again in one frame:
    // the engine remakes the socket's hinges and flips its pin to a trigger and back, which
    // wakes the bodies around it. The bare world does the same; Replay makes the hinges again.
    void Relock(Gameplay::Socket* socket) {
        for (auto* hinge : Everything<Engine::HingeJoint2D>(socket->GetGameObject())) {
            auto it = _joints.find(hinge->GetInstanceID());
            if (it == _joints.end()) continue;
            _world.DestroyJoint(it->second.first);
            _joints.erase(it);
            ++brokenJoints;
        }
        for (auto* collider : socket->GetComponents<Engine::Collider2D>()) {
            auto found = _fixtures.find(collider->GetInstanceID());
            if (found != _fixtures.end()) WakeAround(found->second);
        }
    }

    // Everything else a played level changes between frames, as the engine's world follows it:
    // hinges made and broken, pins flipped between trigger and solid, plank and pin pairs
    // ignored or no longer, and the bodies of planks that fell off the board destroyed.
    // Untimed; called after a frame that may have changed any of them, before the bare step.
    void Follow(Engine::GameObject* root, const std::vector<Gameplay::Socket*>& sockets) {
        Replay(root);
        Prune();
        for (auto& [id, fixture] : _fixtures) {
            const Engine::Collider2D* collider = _colliders.at(id).Get();
            if (fixture->IsSensor() == collider->IsTrigger()) continue;
            fixture->SetSensor(collider->IsTrigger());
            fixture->Refilter();
            WakeAround(fixture);
        }
        // The filter is asked once per pair: a pair whose answer changed is asked again.
        const std::vector<Gameplay::Plank*> planks = Everything<Gameplay::Plank>(root);
        for (Gameplay::Socket* socket : sockets) {
            Engine::Collider2D* pin = socket->_collider2D.Get();
            if (!pin) continue;
            for (Gameplay::Plank* plank : planks) {
                for (const auto& ref : plank->Colliders2D()) {
                    Engine::Collider2D* collider = ref.Get();
                    if (!collider) continue;
                    const std::pair key(pin->GetInstanceID(), collider->GetInstanceID());
                    const bool ignored = Engine::Physics2D::GetIgnoreCollision(pin, collider);
                    if (ignored == (_ignored.count(key) > 0)) continue;
                    if (ignored)
                        _ignored.insert(key);
                    else
                        _ignored.erase(key);
                    if (!_filtersSeen) continue;
                    for (int64_t id : {key.first, key.second}) {
                        auto found = _fixtures.find(id);
                        if (found == _fixtures.end()) continue;
                        found->second->Refilter();
                        WakeAround(found->second);
                    }
                }
            }
        }
        _filtersSeen = true;
    }

    // Bodies the engine simulates as dynamic, to check the two worlds hold the same things.
    int DynamicBodies() const {
        int count = 0;
        for (const b2Body* b = _world.GetBodyList(); b; b = b->GetNext())
            count += b->GetType() == b2_dynamicBody;
        return count;
    }

    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override {
        if (a->IsSensor() || b->IsSensor()) return false;
        // Asked only when Box2D first pairs two fixtures, as the engine's filter is.
        auto* ca = reinterpret_cast<const Engine::Collider2D*>(a->GetUserData().pointer);
        auto* cb = reinterpret_cast<const Engine::Collider2D*>(b->GetUserData().pointer);
        if (ca == cb) return false;
        return !Engine::Physics2D::GetIgnoreLayerCollision(ca->GetGameObject()->GetLayer(),
                                                           cb->GetGameObject()->GetLayer()) &&
               !Engine::Physics2D::GetIgnoreCollision(ca, cb);
    }

    int bodies = 0;
    int fixtures = 0;
    int joints = 0;       // made, first and replayed
    int brokenJoints = 0; // replayed breaks
    int removedBodies = 0;

private:
    template <class T> static std::vector<T*> Everything(Engine::GameObject* root) {
        return root->GetComponentsInChildren<T>(false);
    }

    // The engine keeps the shapes' spread and scales it to the body's mass.
    static void FitMass(b2Body* body, float mass) {
        if (body->GetType() != b2_dynamicBody) return;
        body->ResetMassData();
        b2MassData md;
        body->GetMassData(&md);
        const float r2 = b2Dot(md.center, md.center);
        md.I = (md.mass > 0 ? (md.I - md.mass * r2) * (mass / md.mass) : 0.0f) + mass * r2;
        md.mass = mass;
        body->SetMassData(&md);
    }

    // Wakes the fixture's body and every body whose shapes overlap it, as the engine does
    // when a collider changes.
    void WakeAround(b2Fixture* fixture) {
        struct Waker : b2QueryCallback {
            bool ReportFixture(b2Fixture* f) override {
                f->GetBody()->SetAwake(true);
                return true;
            }
        } waker;
        fixture->GetBody()->SetAwake(true);
        _world.QueryAABB(&waker, fixture->GetAABB(0));
    }

    // Fixtures whose colliders are gone or switched off go; a body left with no fixture goes
    // with them (its hinges went in Replay, the connected plank being gone).
    void Prune() {
        std::set<b2Body*> touched;
        for (auto it = _colliders.begin(); it != _colliders.end();) {
            const Engine::Collider2D* collider = it->second.Get();
            if (collider && collider->IsActiveAndEnabled()) {
                ++it;
                continue;
            }
            b2Fixture* fixture = _fixtures.at(it->first);
            touched.insert(fixture->GetBody());
            fixture->GetBody()->DestroyFixture(fixture);
            _fixtures.erase(it->first);
            it = _colliders.erase(it);
        }
        for (b2Body* body : touched) {
            auto mass = _masses.find(body);
            if (body->GetFixtureList()) {
                if (mass != _masses.end()) FitMass(body, mass->second);
                continue;
            }
            std::erase_if(_joints, [body](const auto& entry) {
                b2Joint* joint = entry.second.first;
                return joint->GetBodyA() == body || joint->GetBodyB() == body;
            });
            std::erase_if(_bodies, [body](const auto& entry) { return entry.second == body; });
            _objects.erase(body);
            if (mass != _masses.end()) _masses.erase(mass);
            _world.DestroyBody(body);
            ++removedBodies;
        }
    }

    // The engine's body of an object: its own Rigidbody2D, a parent's, or a static holder.
    b2Body* BodyFor(Engine::GameObject* object) {
        int64_t owner = object->GetInstanceID();
        Engine::Rigidbody2D* rigidbody = nullptr;
        for (Engine::Transform* t = object->GetTransform(); t && !rigidbody; t = t->GetParent())
            rigidbody = t->GetGameObject()->GetComponent<Engine::Rigidbody2D>();
        if (rigidbody && rigidbody->IsActiveAndEnabled()) owner = rigidbody->GetInstanceID();
        auto found = _bodies.find(owner);
        if (found != _bodies.end()) return found->second;
        const Engine::GameObject* placed = rigidbody ? rigidbody->GetGameObject() : object;
        const Vector3 p = placed->GetTransform()->GetPosition();
        b2BodyDef def;
        def.position.Set(p.x, p.y);
        def.angle = placed->GetTransform()->GetEulerAngles().z * Engine::Mathf::Deg2Rad;
        if (rigidbody) {
            switch (rigidbody->GetBodyType()) {
            case Engine::RigidbodyType2D::Dynamic:
                def.type = b2_dynamicBody;
                break;
            case Engine::RigidbodyType2D::Kinematic:
                def.type = b2_kinematicBody;
                break;
            default:
                def.type = b2_staticBody;
            }
            const Vector2 v = rigidbody->GetVelocity();
            def.linearVelocity.Set(v.x, v.y);
            def.angularVelocity = rigidbody->GetAngularVelocity() * Engine::Mathf::Deg2Rad;
        }
        b2Body* body = _world.CreateBody(&def);
        if (rigidbody) _masses.emplace(body, rigidbody->GetMass());
        _bodies.emplace(owner, body);
        _objects.emplace(body, placed);
        ++bodies;
        return body;
    }

    void AddFixture(Engine::Collider2D* collider) {
        b2Body* body = BodyFor(collider->GetGameObject());
        const Engine::Transform* frame = _objects.at(body)->GetTransform();
        const Engine::Transform* own = collider->GetTransform();
        auto local = [&](Vector2 p) {
            const Vector3 world = own->TransformPoint(Vector3(p + collider->GetOffset()));
            const Vector3 l = frame->InverseTransformPoint(world);
            return b2Vec2(l.x, l.y);
        };
        b2FixtureDef def;
        def.density = 1.0f;
        def.isSensor = collider->IsTrigger();
        def.userData.pointer = reinterpret_cast<uintptr_t>(collider);
        b2PolygonShape polygon;
        b2CircleShape circle;
        if (auto* box = dynamic_cast<Engine::BoxCollider2D*>(collider)) {
            const Vector2 h = box->GetSize() * 0.5f;
            const b2Vec2 points[4] = {local({-h.x, -h.y}), local({h.x, -h.y}), local({h.x, h.y}),
                                      local({-h.x, h.y})};
            polygon.Set(points, 4);
            def.shape = &polygon;
        } else if (auto* round = dynamic_cast<Engine::CircleCollider2D*>(collider)) {
            circle.m_p = local({0, 0});
            circle.m_radius = round->GetRadius();
            def.shape = &circle;
        } else {
            return;
        }
        _fixtures.emplace(collider->GetInstanceID(), body->CreateFixture(&def));
        _colliders.emplace(collider->GetInstanceID(), collider);
        ++fixtures;
    }

    b2World _world;
    std::map<int64_t, b2Body*> _bodies;                      // by instance id, which is never reused
    std::map<int64_t, std::pair<b2Joint*, b2Body*>> _joints; // by hinge id: the joint, its own body
    std::map<const b2Body*, const Engine::GameObject*> _objects;
    std::map<int64_t, b2Fixture*> _fixtures; // by collider id
    std::map<int64_t, Engine::Ref<Engine::Collider2D>> _colliders;
    std::map<b2Body*, float> _masses;
    std::set<std::pair<int64_t, int64_t>> _ignored; // pin and plank collider ids
    bool _filtersSeen = false;
};

// Presses and releases the pointer over a socket, as a finger would.
inline void Press(PlayedBoard& board, Gameplay::Socket* socket, bool down) {
    const Vector3 at = board.camera->WorldToScreenPoint(socket->GetTransform()->GetPosition());
    if (down)
        Engine::Input::InjectPointerDown(at.x, at.y);
    else
        Engine::Input::InjectPointerUp(at.x, at.y);
}

// Moves that win the heaviest level, found once by the same search the level tests use, so
// they follow the level's file as it is edited.
inline const std::optional<std::vector<LevelTesting::Move>>& WinningMoves() {
    static const auto moves = LevelTesting::LevelSolver(kHeaviestLevel, {}).Solve().moves;
    return moves;
}

// Plays moves as a player does: the two taps of a move half a second apart (longer while a
// plank still covers the target), half a second between moves, then waits for the level's end.
class Player {
public:
    enum class Outcome { Playing, Won, Stuck };
    static constexpr int kGap = 25;
    // Frames a target may stay covered, or the level take to end after the last move.
    static constexpr int kCap = 500;

    explicit Player(const std::vector<LevelTesting::Move>& moves) : _moves(moves) {}

    // The pointer for the coming frame; true when it presses or releases.
    bool Before(PlayedBoard& board) const {
        if (_move >= _moves.size()) return false;
        const LevelTesting::Move& m = _moves[_move];
        switch (_stage) {
        case Stage::PressFrom:
        case Stage::ReleaseFrom:
            Press(board, board.sockets[static_cast<size_t>(m.from)], _stage == Stage::PressFrom);
            return true;
        case Stage::PressTo:
        case Stage::ReleaseTo:
            Press(board, board.sockets[static_cast<size_t>(m.to)], _stage == Stage::PressTo);
            return true;
        default:
            return false;
        }
    }

    Outcome After(PlayedBoard& board) {
        ++_waited;
        if (board.level->LevelCompleted()) return Outcome::Won;
        if (_move >= _moves.size()) return _waited > kCap ? Outcome::Stuck : Outcome::Playing;
        const LevelTesting::Move& m = _moves[_move];
        Gameplay::Socket* to = board.sockets[static_cast<size_t>(m.to)];
        switch (_stage) {
        case Stage::PressFrom:
            _stage = Stage::ReleaseFrom;
            break;
        case Stage::ReleaseFrom:
            _stage = Stage::WaitTarget;
            break;
        case Stage::WaitTarget:
            if (_waited >= kGap && !to->IsObstructed() && !to->_padlocked) {
                _stage = Stage::PressTo;
                _waited = 0;
            }
            break;
        case Stage::PressTo:
            _stage = Stage::ReleaseTo;
            break;
        case Stage::ReleaseTo:
            if (!to->Bolted() || board.level->GetSocketHolder()->CurrentBolt()) return Outcome::Stuck;
            _stage = Stage::Pause;
            break;
        case Stage::Pause:
            if (_waited >= kGap) {
                _stage = Stage::PressFrom;
                _waited = 0;
                ++_move;
            }
            break;
        }
        return _waited > kCap ? Outcome::Stuck : Outcome::Playing;
    }

    size_t MovesMade() const { return _move; }

private:
    enum class Stage { PressFrom, ReleaseFrom, WaitTarget, PressTo, ReleaseTo, Pause };

    const std::vector<LevelTesting::Move>& _moves;
    size_t _move = 0;
    Stage _stage = Stage::PressFrom;
    int _waited = 0;
};

// What the engine's hinges and planks look like from outside: it changes when a plank's hole
// comes over a socket or leaves it, when a tap locks or unlocks a socket, and when a plank
// leaves the board.
inline std::tuple<int, int, size_t> Outline(const PlayedBoard& board) {
    int joints = 0, locked = 0;
    for (const Gameplay::Socket* socket : board.sockets) {
        joints += socket->JointCount();
        locked += socket->IsLocked();
    }
    return {joints, locked, board.level->GetPlankHolder()->Planks().size()};
}

inline int EngineDynamicBodies(Engine::GameObject* root) {
    int count = 0;
    for (const auto* body : root->GetComponentsInChildren<Engine::Rigidbody2D>(false))
        count += body->IsActiveAndEnabled() && body->GetBodyType() == Engine::RigidbodyType2D::Dynamic;
    return count;
}

} // namespace BoardPlay
