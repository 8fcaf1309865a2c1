// Frame cost of the puzzle board: the heaviest level, at rest and played through, against a bare
// Box2D world of the same bodies, and generated boards of growing size per plank.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include "Engine/Engine.h"
#include "flow/state/PauseManager.h"
#include "game/puzzle/levels/LevelSolver.h"
#include "play/SoundBank.h"
#include "puzzle/board/ClickHandler.h"
#include "puzzle/board/PlankHolder.h"
#include "puzzle/board/SocketHolder.h"
#include "puzzle/items/Plank.h"
#include "puzzle/items/Socket.h"
#include "puzzle/level/Level.h"
#include "puzzle/level/LevelBuilder.h"
#include "puzzle/resources/LevelDurationConfig.h"

namespace {

using Engine::Vector2;
using Engine::Vector3;
using Clock = std::chrono::steady_clock;

constexpr float kFrame = 0.02f;
constexpr const char* kHeaviestLevel = "level_12";

// The game scene around a level: the main camera and the tap handler, the level's services bound.
class Board {
public:
    Board() {
        Engine::Debug::SetStderrEnabled(false);
        _app = std::make_unique<Engine::Application>();
        _app->Start();
        auto* cameraObject = Engine::GameObject::Create("Main Camera");
        cameraObject->SetTag("MainCamera");
        cameraObject->GetTransform()->SetPosition({0, 0, -10});
        camera = cameraObject->AddComponent<Engine::Camera>();
        camera->SetOrthographicSize(5.0f);
        Engine::GameObject::Create("Click Handler")->AddComponent<Gameplay::ClickHandler>();
        // As in the game's scene: without one, every sound would look for it among all objects.
        Gameplay::SoundBank::MakeManager();
        auto& container = Engine::DiContainer::Project();
        container.BindInstance(std::make_shared<Infrastructure::PauseManager>());
        container.BindInstance(std::make_shared<Gameplay::LevelDurationConfig>());
    }
    ~Board() {
        _app.reset();
        Engine::Debug::SetStderrEnabled(true);
    }

    // Instantiates the template and runs the level's start-up until play begins.
    bool Open(Engine::GameObject* levelTemplate) {
        if (!levelTemplate) return false;
        root = Engine::DiContainer::Project().InstantiateAndInject(levelTemplate);
        level = root->GetComponent<Gameplay::Level>();
        if (!level) return false;
        for (auto* socket : root->GetComponentsInChildren<Gameplay::Socket>())
            sockets.push_back(socket);
        for (int i = 0; i < 60 && !level->GetPlankHolder()->IsSubscribed(); ++i)
            Step();
        level->StartGameProcess();
        for (int i = 0; i < 25; ++i)
            Step();
        return true;
    }

    void Step() { _app->Step(kFrame); }

    Engine::Camera* camera = nullptr;
    Engine::GameObject* root = nullptr;
    Gameplay::Level* level = nullptr;
    std::vector<Gameplay::Socket*> sockets;

private:
    std::unique_ptr<Engine::Application> _app;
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
void Press(Board& board, Gameplay::Socket* socket, bool down) {
    const Vector3 at = board.camera->WorldToScreenPoint(socket->GetTransform()->GetPosition());
    if (down)
        Engine::Input::InjectPointerDown(at.x, at.y);
    else
        Engine::Input::InjectPointerUp(at.x, at.y);
}

// The heaviest level while a player keeps lifting a bolt and putting it back (each lift and
// each return toggles the socket's hinges), against a Box2D world of the same bodies and hinges.
void BM_HeaviestLevelFrame(benchmark::State& state) {
    Board board;
    if (!board.Open(Gameplay::LevelBuilder::Load(kHeaviestLevel))) {
        state.SkipWithError("level does not load");
        return;
    }
    std::vector<Gameplay::Socket*> bolted;
    for (auto* socket : board.sockets)
        if (socket->Bolted()) bolted.push_back(socket);
    MirrorWorld mirror(board.root);
    Gameplay::SocketHolder* holder = board.level->GetSocketHolder();
    Gameplay::Socket* tapped = nullptr;

    double engineSeconds = 0, box2dSeconds = 0;
    int64_t frame = 0;
    size_t next = 0;
    for (auto _ : state) {
        // A tap every half second, on the bolts in turn: the first lifts it, the second puts it back.
        const int64_t phase = frame % 25;
        if (phase == 0) {
            tapped = bolted[(next / 2) % bolted.size()];
            Press(board, tapped, true);
        }
        const bool holding = holder->CurrentBolt() != nullptr;
        if (phase == 1) {
            Press(board, bolted[(next / 2) % bolted.size()], false);
            ++next;
        }
        const auto t0 = Clock::now();
        board.Step();
        const auto t1 = Clock::now();
        mirror.Step();
        const auto t2 = Clock::now();
        // The same joint changes, untimed. Only taps change this level's hinges (replaying after
        // every frame makes the same joints), and a walk of the level every frame would only
        // cool the caches of the engine's next frame.
        if (holding && !holder->CurrentBolt()) mirror.Relock(tapped);
        if (phase < 3) mirror.Replay(board.root);
        engineSeconds += std::chrono::duration<double>(t1 - t0).count();
        box2dSeconds += std::chrono::duration<double>(t2 - t1).count();
        ++frame;
    }
    const double frames = static_cast<double>(frame);
    state.counters["frame_us"] = engineSeconds / frames * 1e6;
    state.counters["box2d_us"] = box2dSeconds / frames * 1e6;
    state.counters["ratio"] = box2dSeconds > 0 ? engineSeconds / box2dSeconds : 0;
    state.counters["bodies"] = mirror.bodies;
    state.counters["fixtures"] = mirror.fixtures;
    state.counters["joints"] = mirror.joints;
    state.counters["joints_broken"] = mirror.brokenJoints;
}
BENCHMARK(BM_HeaviestLevelFrame)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

// Moves that win the heaviest level, found once by the same search the level tests use, so
// they follow the level's file as it is edited.
const std::optional<std::vector<LevelTesting::Move>>& WinningMoves() {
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
    bool Before(Board& board) const {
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

    Outcome After(Board& board) {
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
std::tuple<int, int, size_t> Outline(const Board& board) {
    int joints = 0, locked = 0;
    for (const Gameplay::Socket* socket : board.sockets) {
        joints += socket->JointCount();
        locked += socket->IsLocked();
    }
    return {joints, locked, board.level->GetPlankHolder()->Planks().size()};
}

int EngineDynamicBodies(Engine::GameObject* root) {
    int count = 0;
    for (const auto* body : root->GetComponentsInChildren<Engine::Rigidbody2D>(false))
        count += body->IsActiveAndEnabled() && body->GetBodyType() == Engine::RigidbodyType2D::Dynamic;
    return count;
}

// The heaviest level played to its end again and again, as a player wins it: planks swing
// free, fall and leave, against a Box2D world that follows the same hinges, pins and bodies.
void BM_HeaviestLevelPlayed(benchmark::State& state) {
    const auto& moves = WinningMoves();
    if (!moves) {
        state.SkipWithError("the level solver finds no winning moves for the heaviest level");
        return;
    }
    std::unique_ptr<Board> board;
    std::unique_ptr<MirrorWorld> mirror;
    std::unique_ptr<Player> player;
    auto start = [&] {
        // The bare world points into the engine's objects: it goes first.
        mirror.reset();
        board.reset();
        board = std::make_unique<Board>();
        if (!board->Open(Gameplay::LevelBuilder::Load(kHeaviestLevel))) return false;
        mirror = std::make_unique<MirrorWorld>(board->root);
        mirror->Follow(board->root, board->sockets);
        player = std::make_unique<Player>(*moves);
        return true;
    };
    if (!start()) {
        state.SkipWithError("level does not load");
        return;
    }

    double engineSeconds = 0, box2dSeconds = 0;
    int64_t frames = 0, playedFrames = 0, plays = 0, follows = 0, mismatches = 0;
    int removedBodies = 0, joints = 0, brokenJoints = 0;
    auto tally = [&] {
        removedBodies += mirror->removedBodies;
        joints += mirror->joints;
        brokenJoints += mirror->brokenJoints;
    };
    int sinceTap = 0;
    auto outline = Outline(*board);
    for (auto _ : state) {
        sinceTap = player->Before(*board) ? 0 : sinceTap + 1;
        const auto t0 = Clock::now();
        board->Step();
        const auto t1 = Clock::now();
        // Untimed, and only after frames that may have changed something: a walk of the level
        // every frame would cool the caches of both steps.
        const auto now = Outline(*board);
        if (sinceTap < 3 || now != outline) {
            outline = now;
            mirror->Follow(board->root, board->sockets);
            mismatches += mirror->DynamicBodies() != EngineDynamicBodies(board->root);
            ++follows;
        }
        const auto t2 = Clock::now();
        mirror->Step();
        const auto t3 = Clock::now();
        engineSeconds += std::chrono::duration<double>(t1 - t0).count();
        box2dSeconds += std::chrono::duration<double>(t3 - t2).count();
        ++frames;

        const Player::Outcome outcome = player->After(*board);
        if (outcome == Player::Outcome::Stuck) {
            const size_t made = player->MovesMade();
            const std::string where = made < moves->size()
                                          ? "move " + std::to_string(made + 1) + " does not take"
                                          : "the level does not end after the last move";
            state.SkipWithError(("the solver's moves " + LevelTesting::ToString(*moves) +
                                 " no longer win the heaviest level: " + where)
                                    .c_str());
            break;
        }
        if (outcome == Player::Outcome::Won) {
            ++plays;
            playedFrames = frames;
            tally();
            if (!start()) {
                state.SkipWithError("level does not load again");
                break;
            }
            outline = Outline(*board);
        }
    }
    tally();
    const double n = static_cast<double>(std::max<int64_t>(frames, 1));
    state.counters["frame_us"] = engineSeconds / n * 1e6;
    state.counters["box2d_us"] = box2dSeconds / n * 1e6;
    state.counters["ratio"] = box2dSeconds > 0 ? engineSeconds / box2dSeconds : 0;
    state.counters["plays"] = static_cast<double>(plays);
    state.counters["frames_per_play"] =
        plays > 0 ? static_cast<double>(playedFrames) / static_cast<double>(plays) : 0;
    state.counters["follows"] = static_cast<double>(follows);
    state.counters["body_mismatches"] = static_cast<double>(mismatches);
    state.counters["bodies_removed"] = removedBodies;
    state.counters["joints"] = joints;
    state.counters["joints_broken"] = brokenJoints;
}
BENCHMARK(BM_HeaviestLevelPlayed)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

// A board of planks two units apart, each hinged to a bolt at one end with its other hole
// over a free socket: every plank swings for good, over its own and its neighbour's free
// socket, so hinges, pins and socket areas all stay busy.
Gameplay::LevelSpec GeneratedBoard(int planks) {
    Gameplay::LevelSpec description;
    description.id = "bench_" + std::to_string(planks);
    description.time = 1e6f;
    const int columns = 3;
    for (int i = 0; i < planks; ++i) {
        const float x = -2.0f + 2.0f * static_cast<float>(i % columns);
        const float y = 3.0f - 2.0f * static_cast<float>(i / columns);
        const int pivot = static_cast<int>(description.sockets.size());
        description.sockets.push_back({.position = {x - 0.5f, y}, .bolt = true});
        description.sockets.push_back({.position = {x + 0.5f, y}});
        Gameplay::PlankSpec plank;
        plank.size = {1.5f, 0.4f};
        plank.position = {x, y};
        plank.holes = {pivot, pivot + 1};
        description.planks.push_back(plank);
    }
    return description;
}

double g_perPlankAt20 = 0;
double g_box2dPerPlankAt20 = 0;

void BM_GeneratedBoardFrame(benchmark::State& state) {
    const int planks = static_cast<int>(state.range(0));
    Board board;
    const Gameplay::LevelSpec description = GeneratedBoard(planks);
    const std::string name = "Bench/" + description.id;
    if (!Engine::Templates::Has(name))
        Engine::Templates::Register(name, [description](Engine::GameObject* root) {
            Gameplay::LevelBuilder::Build(description, root);
        });
    if (!board.Open(Engine::Templates::Get(name))) {
        state.SkipWithError("board does not build");
        return;
    }

    // The bare world of the same bodies runs the same number of steps after the engine's, in a
    // loop of its own, so that neither cools the other's caches: how Box2D alone grows.
    MirrorWorld mirror(board.root);
    double seconds = 0;
    int64_t frames = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        board.Step();
        seconds += std::chrono::duration<double>(Clock::now() - t0).count();
        ++frames;
    }
    const auto b0 = Clock::now();
    for (int64_t i = 0; i < frames; ++i)
        mirror.Step();
    const double box2dSeconds = std::chrono::duration<double>(Clock::now() - b0).count();
    const double perPlank = seconds / static_cast<double>(frames) / planks * 1e6;
    const double box2dPerPlank = box2dSeconds / static_cast<double>(frames) / planks * 1e6;
    state.counters["per_plank_us"] = perPlank;
    state.counters["box2d_per_plank_us"] = box2dPerPlank;
    if (planks == 20) {
        g_perPlankAt20 = perPlank;
        g_box2dPerPlankAt20 = box2dPerPlank;
    }
    if (planks != 20 && g_perPlankAt20 > 0) {
        state.counters["growth_vs_20"] = perPlank / g_perPlankAt20;
        state.counters["box2d_growth_vs_20"] = box2dPerPlank / g_box2dPerPlankAt20;
    }
    state.counters["on_board"] = static_cast<double>(board.level->GetPlankHolder()->Planks().size());
}
BENCHMARK(BM_GeneratedBoardFrame)->Arg(20)->Arg(200)->Unit(benchmark::kMicrosecond)->MinTime(1.0);
// Building the big board takes seconds: built once, for a fixed number of frames.
BENCHMARK(BM_GeneratedBoardFrame)->Arg(2000)->Unit(benchmark::kMicrosecond)->Iterations(20);

} // namespace

BENCHMARK_MAIN();
