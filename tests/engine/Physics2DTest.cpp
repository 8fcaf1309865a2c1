/*
 * Runs the engine's 2D physics through whole frames and checks what game code can observe: where
 * bodies end up, which contact callbacks arrive and in what order, and what point and ray queries
 * return. A test builds objects with the fixture's Body and Box, advances them with Frames in
 * steps of 0.02 s, then compares positions or a shared text log with worked-out values.
 * ContactProbe components fill that log, so contacts show up there just for objects that carry a
 * probe. Tests with several rows either call Restart or destroy their objects and clear the log
 * between rows, since leftover lines would break the exact comparisons.
 */
#include <cmath>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "EngineTesting.h"

using namespace Engine;
using EngineTesting::EngineTest;
using EngineTesting::Note;

namespace {

// Logs contact callbacks as "<object>.<Callback>(<other object>)".
class ContactProbe : public Behaviour {
public:
    // Both flags are sticky: one callback at the wrong moment leaves them true, so a test can
    // check them once after many frames.
    bool sawDuringWorldStep = false;
    bool sawOutsideFixedStep = false;
    // Shared by all probes, because the hooks that set and clear it know nothing of single
    // instances. It stays false in tests that add no such hooks, so sawDuringWorldStep means
    // something only where they are present.
    static inline bool inWorldStep = false;

protected:
    void OnTriggerEnter2D(Collider2D* other) override { Record("TriggerEnter", other->GetName()); }
    void OnTriggerExit2D(Collider2D* other) override { Record("TriggerExit", other->GetName()); }
    void OnCollisionEnter2D(const Collision2D& c) override {
        Record("CollisionEnter", c.gameObject->GetName());
    }
    void OnCollisionExit2D(const Collision2D& c) override {
        Record("CollisionExit", c.gameObject->GetName());
    }

private:
    // Both timing flags are sampled on entry, while the callback is still running. The line starts
    // with the receiver's name, so when both sides of a pair carry a probe, one contact gives two
    // distinguishable lines.
    void Record(const char* what, const std::string& other) {
        sawDuringWorldStep |= inWorldStep;
        sawOutsideFixedStep |= !Time::InFixedTimeStep();
        Note(GetName() + "." + what + "(" + other + ")");
    }
};

class Physics2DTest : public EngineTest {
protected:
    // Length of a frame in seconds. Frame counts convert directly: 50 frames are 1 s, and a speed
    // of 5 units per second covers 0.1 units per frame.
    static constexpr float kStep = 0.02f;

    // The position is set before the Rigidbody2D is added, so the body starts out at its place
    // instead of being moved there. No collider is attached, so an object meets others only after
    // Box or another collider is added. The rb argument is written only when the caller passes
    // one.
    GameObject* Body(const std::string& name, Vector2 at, RigidbodyType2D type, Rigidbody2D** rb = nullptr) {
        auto* o = GameObject::Create(name);
        o->GetTransform()->SetPosition(at);
        auto* body = o->AddComponent<Rigidbody2D>();
        body->SetBodyType(type);
        if (rb) *rb = body;
        return o;
    }
    // Size is the full width and height, so {1, 1} reaches 0.5 from the centre. An object without
    // a Rigidbody2D may be passed too; its collider then behaves as a fixed one in these tests.
    BoxCollider2D* Box(GameObject* o, Vector2 size, bool trigger = false) {
        auto* box = o->AddComponent<BoxCollider2D>();
        box->SetSize(size);
        box->SetIsTrigger(trigger);
        return box;
    }
    void Frames(int n) { app->RunFrames(n, kStep); }
    static Vector2 At(GameObject* o) { return Vector2(o->GetTransform()->GetPosition()); }
    // Degrees, read back from the transform's rotation. Negative turns wrap round: -45 comes back
    // as 315, so an expected value has to be given in that form.
    static float AngleZ(GameObject* o) { return o->GetTransform()->GetEulerAngles().z; }
};

TEST_F(Physics2DTest, PlankOnAHingeSwingsAndFallsOnceTheHingeIsDisabled) {
    // A static pin at the origin holds the plank's left end; the plank's centre is 1 to the right.
    Rigidbody2D* pinBody = nullptr;
    GameObject* pin = Body("pin", {0, 0}, RigidbodyType2D::Static, &pinBody);
    Rigidbody2D* plankBody = nullptr;
    GameObject* plank = Body("plank", {1, 0}, RigidbodyType2D::Dynamic, &plankBody);
    Box(plank, {2, 0.2f});
    // The hinge sits on the static pin and takes the plank as its connected body. Its own anchor
    // is left at the default, the pin's origin, which is where the plank's left end lies.
    auto* hinge = pin->AddComponent<HingeJoint2D>();
    hinge->SetConnectedBody(plankBody);

    Frames(25);
    Vector2 swung = At(plank);
    EXPECT_LT(swung.y, -0.3f) << "gravity swings the plank down";
    EXPECT_NEAR(swung.Magnitude(), 1.0f, 0.05f) << "the hinge keeps the plank's centre 1 from the pin";
    EXPECT_GT(std::fabs(AngleZ(plank)), 10.0f);
    // The pin's origin seen from a plank centred at x = 1 is 0 - 1 = -1, the left end. The value
    // was never set by the test, and it must stay the same while the plank turns, because it is
    // stored in local space.
    EXPECT_NEAR(hinge->GetConnectedAnchor().x, -1.0f, 1e-4f) << "auto-configured in the plank's local space";

    hinge->SetEnabled(false);
    Frames(50);
    EXPECT_GT(At(plank).Magnitude(), 3.0f) << "free of the hinge the plank falls";

    // Enabled again, the hinge is rebuilt from where the bodies are now.
    Vector2 before = At(plank);
    // The fall has built up speed; clearing it means the rebuilt hinge starts with a body that has
    // no linear velocity to fight against.
    plankBody->SetVelocity({0, 0});
    hinge->SetEnabled(true);
    Frames(25);
    // The pin is at the origin, so the distance from the origin is the length of the arm. It has
    // to keep the length it had when the hinge came back, not return to the first length of 1.
    EXPECT_NEAR(At(plank).Magnitude(), before.Magnitude(), 0.1f) << "held again, it swings about the pin";
}

TEST_F(Physics2DTest, MotorSpeedIsDegreesPerSecondAndTurnsTheBodyCounterClockwise) {
    struct Row {
        float speed;
        float expectedAngle; // after 1 s, in [0, 360)
    };
    // Turning for 50 frames of 0.02 s lasts one second, so the speed is also the angle: 90 gives
    // 90, and -45 gives 360 - 45 = 315. The negative row is what proves the direction, since a
    // clockwise turn must come out below 360.
    for (Row row : {Row{90, 90}, Row{-45, 315}}) {
        Restart();
        Physics2D::SetGravity({0, 0});
        GameObject* wheel = Body("wheel", {0, 0}, RigidbodyType2D::Dynamic);
        Box(wheel, {1, 1});
        // No connected body is set, so the hinge ties the wheel to a fixed point of the world.
        // With gravity off, the motor is the one thing that can move the wheel, and it may turn it
        // but not shift it.
        auto* hinge = wheel->AddComponent<HingeJoint2D>();
        hinge->SetUseMotor(true);
        hinge->SetMotor({row.speed, 1e6f});
        Frames(50);
        EXPECT_NEAR(AngleZ(wheel), row.expectedAngle, 2.0f) << "speed " << row.speed;
        EXPECT_NEAR(At(wheel).Magnitude(), 0.0f, 1e-3f) << "pinned to the world at its anchor";
    }
}

TEST_F(Physics2DTest, BodyTypeAndConstraintsSwitchAtRunTime) {
    Rigidbody2D* rb = nullptr;
    GameObject* plank = Body("plank", {0, 5}, RigidbodyType2D::Kinematic, &rb);
    Box(plank, {2, 0.2f});
    rb->SetConstraints(RigidbodyConstraints2D::FreezeAll);
    Frames(10);
    EXPECT_EQ(At(plank), Vector2(0, 5)) << "a kinematic body ignores gravity";

    // Both changes are needed before the plank can fall: a dynamic body that still had FreezeAll
    // would stay put. With gravity near 9.8, the 10 frames (0.2 s) give a speed of about 2 and a
    // drop of about 0.2, enough to pass both limits below.
    rb->SetBodyType(RigidbodyType2D::Dynamic);
    rb->SetConstraints(RigidbodyConstraints2D::None);
    Frames(10);
    EXPECT_LT(At(plank).y, 4.9f);
    EXPECT_LT(rb->GetVelocity().y, -1.0f);

    // Each row freezes one degree of freedom and expects the other two to stay free, so a
    // constraint that blocks too much fails just like one that blocks too little.
    struct Row {
        RigidbodyConstraints2D constraints;
        bool xMoves, yMoves, turns;
    };
    for (Row row : {Row{RigidbodyConstraints2D::FreezePositionX, false, true, true},
                    Row{RigidbodyConstraints2D::FreezePositionY, true, false, true},
                    Row{RigidbodyConstraints2D::FreezeRotation, true, true, false}}) {
        Restart();
        GameObject* o = Body("body", {0, 0}, RigidbodyType2D::Dynamic, &rb);
        Box(o, {1, 1});
        rb->SetConstraints(row.constraints);
        // The body gets a push along x, a spin, and gravity along y, so that every axis would move
        // if it were free. In 0.2 s that is 2 * 0.2 = 0.4 units in x and 90 * 0.2 = 18 degrees,
        // well above the limits of 0.1 and 1.
        rb->SetVelocity({2, 0});
        rb->SetAngularVelocity(90);
        Frames(10);
        SCOPED_TRACE(static_cast<int>(row.constraints));
        EXPECT_EQ(std::fabs(At(o).x) > 0.1f, row.xMoves);
        EXPECT_EQ(std::fabs(At(o).y) > 0.01f, row.yMoves);
        EXPECT_EQ(std::fabs(AngleZ(o)) > 1.0f, row.turns);
    }
}

TEST_F(Physics2DTest, TriggerEnterAndExitArriveAfterTheStepOnBothSides) {
    // Hooks around the world's own step: the world joins the frame between them.
    app->AddHook(FrameHook::PhysicsStep, [] { ContactProbe::inWorldStep = true; });
    // The place of this line between the two AddHook calls matters. Adding the first collider
    // brings the world into being, and its step then runs after the hook that sets the flag and
    // before the one that clears it. Built earlier or later, the world would step outside the pair
    // and the flag would prove nothing.
    auto* zone = GameObject::Create("zone");
    Box(zone, {2, 0.5f}, true);
    app->AddHook(FrameHook::PhysicsStep, [] { ContactProbe::inWorldStep = false; });
    auto* zoneProbe = zone->AddComponent<ContactProbe>();

    // The ball's radius and the zone's half height are both 0.25, so they overlap while the ball's
    // centre is between 0.5 and -0.5. Sixty frames take it from 1 to far below that, which gives
    // one enter and one exit.
    GameObject* ball = Body("ball", {0, 1}, RigidbodyType2D::Dynamic);
    ball->AddComponent<CircleCollider2D>()->SetRadius(0.25f);
    auto* ballProbe = ball->AddComponent<ContactProbe>();

    Frames(60);
    // For each event the zone is told before the ball. The exact comparison also catches repeated
    // enters while the ball is still inside.
    EXPECT_EQ(log, (std::vector<std::string>{"zone.TriggerEnter(ball)", "ball.TriggerEnter(zone)",
                                             "zone.TriggerExit(ball)", "ball.TriggerExit(zone)"}));
    EXPECT_LT(At(ball).y, -1.0f) << "a trigger does not stop the ball";
    for (auto* probe : {zoneProbe, ballProbe}) {
        EXPECT_FALSE(probe->sawDuringWorldStep);
        EXPECT_FALSE(probe->sawOutsideFixedStep);
    }
}

TEST_F(Physics2DTest, TriggersBetweenNonDynamicBodiesAreReported) {
    struct Row {
        RigidbodyType2D hole, socket;
        bool reported;
    };
    // One kinematic side is enough for a report, even against a static or another kinematic body;
    // two static bodies are never reported, even when one is moved by hand. Restart also empties
    // the log, which the last row relies on when it expects no lines.
    for (Row row : {Row{RigidbodyType2D::Kinematic, RigidbodyType2D::Static, true},
                    Row{RigidbodyType2D::Kinematic, RigidbodyType2D::Kinematic, true},
                    Row{RigidbodyType2D::Static, RigidbodyType2D::Static, false}}) {
        Restart();
        // Both body types packed into one number, tens for the hole and units for the socket, so a
        // failure message tells which row it came from.
        SCOPED_TRACE(static_cast<int>(row.hole) * 10 + static_cast<int>(row.socket));
        GameObject* socket = Body("socket", {0, 0}, row.socket);
        Box(socket, {1, 1}, true);
        socket->AddComponent<ContactProbe>();
        GameObject* hole = Body("hole", {0.3f, 0}, row.hole);
        hole->AddComponent<CircleCollider2D>()->SetRadius(0.2f);
        Frames(2);
        // The hole is placed by its transform and has no velocity, so the exit has to come from
        // the change of position alone. Only the socket has a probe, hence a single line per
        // event.
        hole->GetTransform()->SetPosition(Vector3(5, 0, 0));
        Frames(2);
        if (row.reported)
            EXPECT_EQ(log,
                      (std::vector<std::string>{"socket.TriggerEnter(hole)", "socket.TriggerExit(hole)"}));
        else
            EXPECT_TRUE(log.empty());
    }
}

TEST_F(Physics2DTest, AKinematicPlankTurningDynamicKeepsItsTriggerOverlap) {
    Physics2D::SetGravity({0, 0});
    GameObject* socket = GameObject::Create("socket");
    socket->AddComponent<CircleCollider2D>()->SetIsTrigger(true);
    socket->AddComponent<ContactProbe>();
    Rigidbody2D* rb = nullptr;
    GameObject* plank = Body("plank", {0.2f, 0}, RigidbodyType2D::Kinematic, &rb);
    Box(plank, {2, 0.2f});
    auto* holeObject = GameObject::Create("hole");
    // Passing false keeps the local pose, so the child lands on the plank's centre at (0.2, 0),
    // inside the socket. The parent must be set before the collider is checked for its body, since
    // the body is found through the hierarchy.
    holeObject->GetTransform()->SetParent(plank->GetTransform(), false);
    auto* hole = holeObject->AddComponent<CircleCollider2D>();
    hole->SetRadius(0.1f);
    hole->SetIsTrigger(true);
    EXPECT_EQ(hole->GetAttachedRigidbody(), rb) << "a child's collider belongs to the parent's body";

    Frames(3);
    // The change of type must not be seen as leaving and entering again. The log is not cleared
    // before it, so an extra exit or a second enter would make the comparison below fail.
    rb->SetBodyType(RigidbodyType2D::Dynamic);
    Frames(5);
    EXPECT_EQ(log, (std::vector<std::string>{"socket.TriggerEnter(plank)", "socket.TriggerEnter(hole)"}));
}

TEST_F(Physics2DTest, SolidBoxesCollideUnlessTheirPairOrLayersAreIgnored) {
    // Nothing is the control case: without it, the other two would pass even if boxes never
    // collided at all.
    enum class Ignore { Nothing, Pair, Layers };
    for (Ignore ignore : {Ignore::Nothing, Ignore::Pair, Ignore::Layers}) {
        Restart();
        SCOPED_TRACE(static_cast<int>(ignore));
        Physics2D::SetGravity({0, 0});
        Rigidbody2D* rb = nullptr;
        GameObject* mover = Body("mover", {-2, 0}, RigidbodyType2D::Dynamic, &rb);
        auto* a = Box(mover, {1, 1});
        mover->AddComponent<ContactProbe>();
        GameObject* block = Body("block", {0, 0}, RigidbodyType2D::Dynamic);
        auto* b = Box(block, {1, 1});
        mover->SetLayer(8);
        block->SetLayer(9);
        if (ignore == Ignore::Pair) Physics2D::IgnoreCollision(a, b);
        if (ignore == Ignore::Layers) Physics2D::IgnoreLayerCollision(9, 8);
        // Unhindered, 5 units per second for 1 s takes the mover from -2 to 3, past the limit of
        // 2. When the boxes collide they touch at x = -1 after 0.2 s; two equal masses without
        // bounce then share the speed at 2.5, and the mover ends near 1.
        rb->SetVelocity({5, 0});
        Frames(50);
        bool collided = ignore == Ignore::Nothing;
        EXPECT_EQ(At(mover).x > 2.0f, !collided) << "passes through only when ignored";
        EXPECT_EQ(log, collided ? std::vector<std::string>{"mover.CollisionEnter(block)"}
                                : std::vector<std::string>{});
    }
    // Reads the state left by the last loop row, so Layers has to stay last and no Restart may
    // come before these checks. The row passed (9, 8) and the question here is (8, 9), which shows
    // that the order of the two layers does not matter.
    EXPECT_TRUE(Physics2D::GetIgnoreLayerCollision(8, 9)) << "the matrix is symmetric";
    EXPECT_FALSE(Physics2D::GetIgnoreLayerCollision(8, 8));
    // 32 is one past the highest layer. The call must report an error instead of reaching outside
    // the matrix.
    Physics2D::IgnoreLayerCollision(3, 32);
    EXPECT_TRUE(logs.Contains(LogLevel::Error, "layers are 0 to 31"));
}

// Nothing moves when a hinge is made between two resting boxes that touch, yet their
// contact ends: the bodies a hinge joins do not collide.
TEST_F(Physics2DTest, AHingeMadeBetweenTouchingRestingBodiesEndsTheirCollision) {
    Physics2D::SetGravity({0, -10});
    GameObject* floor = GameObject::Create("floor");
    floor->GetTransform()->SetPosition(Vector3(0, -1, 0));
    Box(floor, {10, 1});
    // The body is added after the box, so the collider already present has to be taken over by it.
    // The hinge needs a body to connect to, which is why the floor is not left without one.
    Rigidbody2D* floorBody = floor->AddComponent<Rigidbody2D>();
    floorBody->SetBodyType(RigidbodyType2D::Static);
    GameObject* crate = Body("crate", {0, 0}, RigidbodyType2D::Dynamic);
    Box(crate, {1, 1});
    crate->AddComponent<ContactProbe>();
    Frames(120); // lands and falls asleep
    ASSERT_EQ(log, (std::vector<std::string>{"crate.CollisionEnter(floor)"}));
    // Drops the enter line, so what follows can hold only events caused by the hinge.
    log.clear();
    auto* hinge = crate->AddComponent<HingeJoint2D>();
    hinge->SetConnectedBody(floorBody);
    Frames(3);
    EXPECT_EQ(log, (std::vector<std::string>{"crate.CollisionExit(floor)"}));
}

// The record is written from the receiver's view: collider, rigidbody and gameObject are the thing
// that was hit, while otherCollider and otherRigidbody are the receiver's own. The ground has no
// Rigidbody2D, so rigidbody is null there, and code reading the record must allow for that.
TEST_F(Physics2DTest, CollisionRecordDescribesTheOtherSide) {
    struct Recorder : Behaviour {
        // Holds a copy, so the contact can be looked at after the frames have run and not just
        // inside the callback.
        Collision2D last;
        void OnCollisionEnter2D(const Collision2D& c) override { last = c; }
    };
    GameObject* ground = GameObject::Create("ground");
    auto* groundBox = Box(ground, {10, 1});
    Rigidbody2D* rb = nullptr;
    GameObject* crate = Body("crate", {0, 2}, RigidbodyType2D::Dynamic, &rb);
    auto* crateBox = Box(crate, {1, 1});
    auto* recorder = crate->AddComponent<Recorder>();
    Frames(60);
    const Collision2D& c = recorder->last;
    EXPECT_EQ(c.collider, groundBox);
    EXPECT_EQ(c.otherCollider, crateBox);
    EXPECT_EQ(c.rigidbody, nullptr);
    EXPECT_EQ(c.otherRigidbody, rb);
    EXPECT_EQ(c.gameObject, ground);
    ASSERT_FALSE(c.contacts.empty());
    EXPECT_NEAR(c.contacts[0].normal.y, 1.0f, 1e-3f) << "from the ground towards the crate";
    // The ground's top is at 0.5 and the crate reaches 0.5 below its centre, so it rests at y = 1.
    // It starts at 2 and has 1.2 s to fall one unit and settle.
    EXPECT_NEAR(At(crate).y, 1.0f, 0.05f) << "the crate rests on the ground";
}

TEST_F(Physics2DTest, ACollidersLeavingSendsExitsToTheOtherSideOnly) {
    enum class Leave { Destroy, Deactivate, DisableCollider };
    for (Leave leave : {Leave::Destroy, Leave::Deactivate, Leave::DisableCollider}) {
        Restart();
        SCOPED_TRACE(static_cast<int>(leave));
        GameObject* socket = GameObject::Create("socket");
        Box(socket, {1, 1}, true);
        socket->AddComponent<ContactProbe>();
        // Starts false, so the final check fails both when the collider is already gone at the
        // exit and when no exit arrives at all.
        bool otherAliveAtExit = false;
        // Looks at the leaving collider from inside the callback: it must be alive and still be
        // found as a component of its object. This is what lets an exit handler ask what has left,
        // even if the object is being destroyed.
        struct Watcher : Behaviour {
            bool* alive = nullptr;
            void OnTriggerExit2D(Collider2D* other) override {
                *alive = other->IsAlive() && other->GetGameObject()->GetComponent<Collider2D>() == other;
            }
        };
        socket->AddComponent<Watcher>()->alive = &otherAliveAtExit;
        GameObject* plank = Body("plank", {0, 0}, RigidbodyType2D::Kinematic);
        auto* box = Box(plank, {0.5f, 0.5f});
        plank->AddComponent<ContactProbe>();
        Frames(2);
        // One enter for each side, as both carry a probe. It stops here if the overlap was never
        // made, since no exit could be expected then.
        ASSERT_EQ(log.size(), 2u);

        if (leave == Leave::Destroy) Object::Destroy(plank);
        if (leave == Leave::Deactivate) plank->SetActive(false);
        // Here the plank and its probe stay active and only the collider goes, yet the plank still
        // gets no exit of its own. The rule follows the collider that leaves, not whether its
        // object could receive the call.
        if (leave == Leave::DisableCollider) box->SetEnabled(false);
        Frames(2);
        EXPECT_EQ(log, (std::vector<std::string>{"socket.TriggerEnter(plank)", "plank.TriggerEnter(socket)",
                                                 "socket.TriggerExit(plank)"}));
        EXPECT_TRUE(otherAliveAtExit) << "the leaving collider can still be looked at";
    }
}

TEST_F(Physics2DTest, CopiesOfATemplateJoinTheWorldAsTheirOwnBodies) {
    // A joint template like a socket's: a static holder body with a hinge, connected after copying.
    Templates::Register("Joint", [](GameObject* root) {
        // The function builds the template on the root it is given. The hinge is left without a
        // connected body, since the plank for each copy exists only later.
        root->AddComponent<Rigidbody2D>()->SetBodyType(RigidbodyType2D::Static);
        root->AddComponent<HingeJoint2D>();
    });
    std::vector<GameObject*> planks;
    for (float x : {-3.0f, 3.0f}) {
        Rigidbody2D* rb = nullptr;
        planks.push_back(Body("plank", {x + 1, 0}, RigidbodyType2D::Dynamic, &rb));
        Box(planks.back(), {2, 0.2f});
        GameObject* joint = Templates::Instantiate("Joint");
        // The copy is moved into place before it is connected, so the hinge is set up from the
        // final positions: each plank's centre is 1 to the right of its holder, at -2 and 4. If
        // the two copies shared a body or a hinge, at least one plank would miss its distance of
        // 1.
        joint->GetTransform()->SetPosition(Vector3(x, 0, 0));
        joint->GetComponent<HingeJoint2D>()->SetConnectedBody(rb);
    }
    Frames(25);
    EXPECT_NEAR(Vector3::Distance(planks[0]->GetTransform()->GetPosition(), {-3, 0, 0}), 1.0f, 0.05f);
    EXPECT_NEAR(Vector3::Distance(planks[1]->GetTransform()->GetPosition(), {3, 0, 0}), 1.0f, 0.05f);
    EXPECT_LT(At(planks[1]).y, -0.3f);
}

TEST_F(Physics2DTest, PointQueriesListCollidersInCreationOrder) {
    // An L shape: its notch at (0.75, 0.75) is outside although inside its hull.
    GameObject* first = GameObject::Create("first");
    first->AddComponent<PolygonCollider2D>()->SetPoints(
        {{0, 0}, {1, 0}, {1, 0.5f}, {0.5f, 0.5f}, {0.5f, 1}, {0, 1}});
    GameObject* second = Body("second", {0.25f, 0.25f}, RigidbodyType2D::Kinematic);
    auto* circle = second->AddComponent<CircleCollider2D>();
    circle->SetRadius(0.3f);
    circle->SetIsTrigger(true);
    GameObject* third = Body("third", {0, 0}, RigidbodyType2D::Static);
    // A 4 by 4 box shifted by 0.5 covers -1.5 to 2.5 on both axes. It lies under all the points
    // near the L, so the third name is missing only when the mask removes it.
    Box(third, {4, 4})->SetOffset({0.5f, 0.5f});
    third->SetLayer(5);

    auto names = [](const std::vector<Collider2D*>& all) {
        std::vector<std::string> out;
        for (auto* c : all)
            out.push_back(c->GetName());
        return out;
    };
    using Names = std::vector<std::string>;
    // The point is inside the L, 0.07 from the centre of the circle and inside the box. The circle
    // is a trigger and is listed like the solid shapes.
    EXPECT_EQ(names(Physics2D::OverlapPointAll({0.2f, 0.2f})), (Names{"first", "second", "third"}));
    EXPECT_EQ(names(Physics2D::OverlapPointAll({0.75f, 0.75f})), (Names{"third"}));
    // The mask has one bit per layer, and clearing bit 5 leaves out the box on layer 5.
    EXPECT_EQ(names(Physics2D::OverlapPointAll({0.2f, 0.2f}, ~(1 << 5))), (Names{"first", "second"}));
    EXPECT_TRUE(Physics2D::OverlapPointAll({9, 9}).empty());
    // The box contains this point as well; the single-result query gives the one created first.
    // The circle is out of reach, as the point is about 0.65 from its centre.
    EXPECT_EQ(Physics2D::OverlapPoint({0.2f, 0.9f})->GetName(), "first");

    // Moved transforms are seen without waiting for a step.
    second->GetTransform()->SetPosition(Vector3(-5, 0, 0));
    EXPECT_EQ(names(Physics2D::OverlapPointAll({-5, 0})), (Names{"second"}));
}

TEST_F(Physics2DTest, RaycastReturnsTheNearestHitInTheMask) {
    GameObject* near = GameObject::Create("near");
    near->GetTransform()->SetPosition(Vector3(3, 0, 0));
    Box(near, {1, 1});
    near->SetLayer(4);
    GameObject* far = GameObject::Create("far");
    far->GetTransform()->SetPosition(Vector3(6, 0, 0));
    Box(far, {1, 1});

    // The direction is deliberately not of length one. The distance still has to be in world
    // units: the near box's left face is at 3 - 0.5 = 2.5, not the 1.25 that scaling by the
    // direction would give.
    RaycastHit2D hit = Physics2D::Raycast({0, 0}, {2, 0});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.collider->GetName(), "near");
    EXPECT_NEAR(hit.distance, 2.5f, 1e-3f);
    EXPECT_NEAR(hit.normal.x, -1.0f, 1e-3f);

    // Clearing bit 4 hides the near box, so the ray goes on to the far one. Each box blocks the
    // ray when it is in the mask, so this shows that the nearest hit is chosen after filtering.
    hit = Physics2D::Raycast({0, 0}, {1, 0}, 100, ~(1 << 4));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.collider->GetName(), "far");
    EXPECT_FALSE(Physics2D::Raycast({0, 0}, {1, 0}, 2.0f)) << "too short";
    EXPECT_FALSE(Physics2D::Raycast({0, 0}, {-1, 0}));

    // The ray starts at the near box's centre. The distance is then exactly zero, so callers
    // cannot take zero to mean that nothing was hit.
    hit = Physics2D::Raycast({3, 0}, {1, 0});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.collider->GetName(), "near") << "starting inside hits at once";
    EXPECT_EQ(hit.distance, 0.0f);
}

} // namespace

namespace {

// Adds nothing to its base; it gives the trigger tests a suite name of their own while they keep
// the same helpers.
class Physics2DTriggerTest : public Physics2DTest {};

} // namespace

TEST_F(Physics2DTriggerTest, ATriggerOverlappingTheBodyItIsHingedToIsReported) {
    Physics2D::SetGravity({0, 0});
    Rigidbody2D* baseBody = nullptr;
    GameObject* base = Body("base", {0, 0}, RigidbodyType2D::Dynamic, &baseBody);
    Box(base, {1, 1});
    GameObject* arm = Body("arm", {0.3f, 0}, RigidbodyType2D::Dynamic);
    Box(arm, {0.5f, 0.5f}, true);
    arm->AddComponent<ContactProbe>();
    // A hinge stops its two bodies from colliding, but that must not silence triggers. The arm
    // covers x from 0.05 to 0.55 and the base reaches 0.5, so they overlap from the start.
    arm->AddComponent<HingeJoint2D>()->SetConnectedBody(baseBody);
    Frames(3);
    EXPECT_EQ(log, (std::vector<std::string>{"arm.TriggerEnter(base)"}));
}

TEST_F(Physics2DTriggerTest, ASleepingBodyMovedIntoAndOutOfATriggerIsReported) {
    Physics2D::SetGravity({0, 0});
    GameObject* zone = GameObject::Create("zone");
    Box(zone, {1, 1}, true);
    zone->AddComponent<ContactProbe>();
    GameObject* ball = Body("ball", {5, 0}, RigidbodyType2D::Dynamic);
    ball->AddComponent<CircleCollider2D>()->SetRadius(0.25f);
    Frames(60); // long enough to fall asleep
    // Nothing but the transform changes, and no force wakes the ball. The move itself must make
    // the world look for overlaps again, both on the way in and on the way out.
    ball->GetTransform()->SetPosition(Vector3(0, 0, 0));
    Frames(2);
    ball->GetTransform()->SetPosition(Vector3(5, 0, 0));
    Frames(2);
    EXPECT_EQ(log, (std::vector<std::string>{"zone.TriggerEnter(ball)", "zone.TriggerExit(ball)"}));
}

TEST_F(Physics2DTriggerTest, ALayerChangeLetsAnOverlapThroughAtTheNextStep) {
    Physics2D::SetGravity({0, 0});
    Physics2D::IgnoreLayerCollision(8, 9);
    GameObject* zone = Body("zone", {0, 0}, RigidbodyType2D::Dynamic);
    Box(zone, {1, 1}, true);
    zone->AddComponent<ContactProbe>();
    zone->SetLayer(8);
    GameObject* ball = Body("ball", {0.2f, 0}, RigidbodyType2D::Dynamic);
    ball->AddComponent<CircleCollider2D>()->SetRadius(0.25f);
    ball->SetLayer(9);
    Frames(3);
    EXPECT_TRUE(log.empty());
    // Neither body moves here: the shapes have overlapped all along and only the layer pair 8 and
    // 9 kept them apart. Layer 0 is not ignored against 8, so the existing overlap has to be
    // looked at again without any motion.
    ball->SetLayer(0);
    Frames(2);
    EXPECT_EQ(log, (std::vector<std::string>{"zone.TriggerEnter(ball)"}));
}

TEST_F(Physics2DTriggerTest, ABodyHeldOnOneAxisStillMeetsATrigger) {
    Physics2D::SetGravity({0, -20});
    GameObject* zone = GameObject::Create("zone");
    zone->GetTransform()->SetPosition(Vector3(0, -1, 0));
    Box(zone, {4, 0.5f}, true);
    zone->AddComponent<ContactProbe>();
    Rigidbody2D* rb = nullptr;
    GameObject* ball = Body("ball", {0, 0}, RigidbodyType2D::Dynamic, &rb);
    ball->AddComponent<CircleCollider2D>()->SetRadius(0.25f);
    // Freezing x leaves y free, so the ball still falls. Its lowest point starts at -0.25 and the
    // zone's top is at -0.75, so it has 0.5 units to go before they meet.
    rb->SetConstraints(RigidbodyConstraints2D::FreezePositionX);
    Frames(30);
    ASSERT_FALSE(log.empty());
    // Only the first line is compared, because in 0.6 s under this gravity the ball also falls out
    // at the bottom of the zone.
    EXPECT_EQ(log.front(), "zone.TriggerEnter(ball)");
}

// Moving shapes are kept between steps and only those that moved are placed again: a pair of
// them must still meet when their shapes overlap for a single step, and a reshaped one is found.
TEST_F(Physics2DTriggerTest, MovingShapesMeetWhereTheyAreNow) {
    // Starts and speeds are along x. In the first case the gap is 2.02 and closes by 0.2 per step:
    // 0.22 after nine steps, 0.02 after ten, then 0.18 on the other side. The shapes touch below
    // 0.1, so they overlap at the tenth step alone, and a search using the places of the step
    // before would miss it.
    struct Case {
        const char* what;
        float zoneStart, zoneSpeed, ballStart, ballSpeed;
        int frames;
        std::vector<std::string> expected;
    };
    // Steps of 0.1 units against half sizes of 0.05: only the new places overlap, at one step.
    const std::vector<Case> cases = {
        {"both moving towards each other",
         -1.02f,
         5,
         1,
         -5,
         14,
         {"zone.TriggerEnter(ball)", "zone.TriggerExit(ball)"}},
        {"the ball passing a resting zone",
         0,
         0,
         -1.02f,
         5,
         14,
         {"zone.TriggerEnter(ball)", "zone.TriggerExit(ball)"}},
        {"the zone passing a resting ball",
         -1.02f,
         5,
         0,
         0,
         14,
         {"zone.TriggerEnter(ball)", "zone.TriggerExit(ball)"}},
        {"both moving apart", -0.02f, -5, 0, 5, 4, {"zone.TriggerEnter(ball)", "zone.TriggerExit(ball)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Physics2D::SetGravity({0, 0});
        Rigidbody2D* zoneBody = nullptr;
        GameObject* zone = Body("zone", {c.zoneStart, 0}, RigidbodyType2D::Kinematic, &zoneBody);
        Box(zone, {0.1f, 0.1f}, true);
        zone->AddComponent<ContactProbe>();
        Rigidbody2D* ballBody = nullptr;
        GameObject* ball = Body("ball", {c.ballStart, 0}, RigidbodyType2D::Kinematic, &ballBody);
        Box(ball, {0.1f, 0.1f});
        // Lets the shapes enter the world at rest before they start moving. The fourth case
        // depends on it: the pair starts 0.02 apart and overlaps only in this frame, since the
        // first moving step already puts them 0.22 apart.
        Frames(1);
        zoneBody->SetVelocity({c.zoneSpeed, 0});
        ballBody->SetVelocity({c.ballSpeed, 0});
        Frames(c.frames);
        EXPECT_EQ(log, c.expected);
        log.clear();
        Object::DestroyImmediate(zone);
        Object::DestroyImmediate(ball);
        // Runs a frame so that whatever the removal causes happens now; the clear after it keeps
        // those lines out of the next case.
        Frames(1);
        log.clear();
    }

    // A shape reshaped onto a resting one, both on moving bodies that keep still.
    Physics2D::SetGravity({0, 0});
    GameObject* zone = Body("zone", {0, 0}, RigidbodyType2D::Kinematic);
    BoxCollider2D* zoneBox = Box(zone, {0.5f, 0.5f}, true);
    zone->AddComponent<ContactProbe>();
    GameObject* ball = Body("ball", {3, 0}, RigidbodyType2D::Kinematic);
    Box(ball, {0.5f, 0.5f});
    Frames(3);
    EXPECT_TRUE(log.empty());
    // Shifts the shape 3 units on to the ball while the zone's transform and velocity stay as they
    // were. A check that only looks for moved bodies would not notice it.
    zoneBox->SetOffset({3, 0});
    Frames(2);
    zoneBox->SetOffset({0, 0});
    Frames(2);
    EXPECT_EQ(log, (std::vector<std::string>{"zone.TriggerEnter(ball)", "zone.TriggerExit(ball)"}));
}

// Many shapes moving at once are looked up by cells rather than one by one: each still meets
// exactly the shape on its own row.
TEST_F(Physics2DTriggerTest, ManyMovingShapesEachMeetTheirOwn) {
    Physics2D::SetGravity({0, 0});
    constexpr int kRows = 70;
    std::vector<Rigidbody2D*> movers;
    for (int i = 0; i < kRows; ++i) {
        // Rows are 3 units apart and the shapes only 0.5 high, so a zone can never reach the block
        // of another row. A foreign name in the log would mean a wrong pairing.
        const float y = 3.0f * static_cast<float>(i);
        Rigidbody2D* body = nullptr;
        GameObject* zone = Body("zone" + std::to_string(i), {-1.5f, y}, RigidbodyType2D::Kinematic, &body);
        Box(zone, {0.5f, 0.5f}, true);
        zone->AddComponent<ContactProbe>();
        movers.push_back(body);
        Box(Body("block" + std::to_string(i), {1.5f, y}, RigidbodyType2D::Kinematic), {0.5f, 0.5f});
    }
    Frames(1);
    for (Rigidbody2D* body : movers)
        body->SetVelocity({5, 0});
    // A zone goes from -1.5 to 2.5. It overlaps its block, centred at 1.5, while its own centre is
    // between 1 and 2, so both the enter and the exit fall inside these frames.
    Frames(40); // 4 units: each zone crosses its block and leaves it
    // The order of events between rows is left open, so sorted collections are compared. A
    // multiset and not a set, so that an event sent twice is still caught.
    std::multiset<std::string> seen(log.begin(), log.end()), expected;
    for (int i = 0; i < kRows; ++i)
        for (const char* what : {"TriggerEnter", "TriggerExit"})
            expected.insert("zone" + std::to_string(i) + "." + what + "(block" + std::to_string(i) + ")");
    EXPECT_EQ(seen, expected);
}

// Overlaps of things that do not move are kept from step to step: each of these changes must still
// part a resting pair and bring it back.
TEST_F(Physics2DTriggerTest, ARestingOverlapPartsAndReturnsWithEveryChangeOfItsTerms) {
    struct Case {
        const char* what;
        // Both functions take the same three arguments and use what they need. The second undoes
        // the first, so the overlap must come back through the same kind of change that ended it.
        std::function<void(BoxCollider2D*zone, CircleCollider2D*ball, Rigidbody2D*body)> part, rejoin;
        RigidbodyType2D ballType = RigidbodyType2D::Dynamic;
    };
    // Stays in force for the whole test, as no Restart follows. Moving the ball to layer 3 is
    // therefore enough to part it from the zone, and layer 0 lets them meet again.
    Physics2D::IgnoreLayerCollision(0, 3, true);
    const std::vector<Case> cases = {
        {"pair ignored", [](auto* zone, auto* ball, auto*) { Physics2D::IgnoreCollision(zone, ball, true); },
         [](auto* zone, auto* ball, auto*) { Physics2D::IgnoreCollision(zone, ball, false); }},
        {"layers ignored", [](auto*, auto* ball, auto*) { ball->GetGameObject()->SetLayer(3); },
         [](auto*, auto* ball, auto*) { ball->GetGameObject()->SetLayer(0); }},
        // Solid against kinematic makes no collision, so only the trigger flag decides.
        {"trigger flag", [](auto* zone, auto*, auto*) { zone->SetIsTrigger(false); },
         [](auto* zone, auto*, auto*) { zone->SetIsTrigger(true); }, RigidbodyType2D::Kinematic},
        {"collider disabled", [](auto*, auto* ball, auto*) { ball->SetEnabled(false); },
         [](auto*, auto* ball, auto*) { ball->SetEnabled(true); }},
        {"body out of the simulation", [](auto*, auto*, auto* body) { body->SetSimulated(false); },
         [](auto*, auto*, auto* body) { body->SetSimulated(true); }},
        {"zone moved away",
         [](auto* zone, auto*, auto*) {
             zone->GetTransform()->SetPosition({9, 9, 0});
         },
         [](auto* zone, auto*, auto*) {
             zone->GetTransform()->SetPosition({0, 0, 0});
         }},
        {"zone's shape moved",
         [](auto* zone, auto*, auto*) {
             // The zone's transform stays in place and only the collider's offset changes, unlike
             // in the case before, so a change of shape has to end the kept overlap by itself.
             zone->SetOffset({5, 0});
         },
         [](auto* zone, auto*, auto*) {
             zone->SetOffset({0, 0});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Physics2D::SetGravity({0, 0});
        GameObject* zoneObject = GameObject::Create("zone");
        BoxCollider2D* zone = Box(zoneObject, {1, 1}, true);
        zoneObject->AddComponent<ContactProbe>();
        Rigidbody2D* body = nullptr;
        GameObject* ballObject = Body("ball", {0.2f, 0}, c.ballType, &body);
        auto* ball = ballObject->AddComponent<CircleCollider2D>();
        ball->SetRadius(0.25f);
        Frames(60); // the ball falls asleep inside the zone
        EXPECT_EQ(log, (std::vector<std::string>{"zone.TriggerEnter(ball)"}));
        // Cleared before each change, so a comparison sees only what that change caused: exactly
        // one exit, then exactly one enter.
        log.clear();
        c.part(zone, ball, body);
        Frames(2);
        EXPECT_EQ(log, (std::vector<std::string>{"zone.TriggerExit(ball)"}));
        log.clear();
        c.rejoin(zone, ball, body);
        Frames(2);
        EXPECT_EQ(log, (std::vector<std::string>{"zone.TriggerEnter(ball)"}));
        log.clear();
        Object::DestroyImmediate(zoneObject);
        // The next case uses the same names and places, so both objects must be gone before it
        // starts or their contacts would mix with the new ones.
        Object::DestroyImmediate(ballObject);
        Frames(1);
        log.clear();
    }
}

namespace {

// Game code moves or changes something once the world has settled (nothing left to sync);
// a point query after the next step finds the piece at its new place and not at its old.
TEST_F(Physics2DTest, ChangesMadeByGameCodeReachBox2DOnceTheWorldHasSettled) {
    struct Parts {
        GameObject* board;  // no physics of its own
        GameObject* plank;  // kinematic body on the board
        GameObject* hole;   // circle trigger on the plank, one unit right of it
        GameObject* socket; // box without a body on the board, three units left of it
    };
    struct Case {
        const char* name;
        std::function<void(const Parts&)> change;
        const char* piece;
        // World points where the piece is found before and after the change. In the turned case
        // the hole sits one unit right of the plank, so 90 degrees counter-clockwise takes it from
        // (1, 0) to (0, 1). With a new parent it keeps its local (1, 0), and the socket at -3 puts
        // it at -2.
        Vector2 before, after;
    };
    const std::vector<Case> cases = {
        {"body moved",
         [](const Parts& p) { p.plank->GetTransform()->SetPosition(Vector3(0, 3, 0)); },
         "hole",
         {1, 0},
         {1, 3}},
        {"body turned",
         [](const Parts& p) { p.plank->GetTransform()->SetRotation(Quaternion::Euler(0, 0, 90)); },
         "hole",
         {1, 0},
         {0, 1}},
        {"grandparent moved",
         [](const Parts& p) { p.board->GetTransform()->SetPosition(Vector3(5, 0, 0)); },
         "hole",
         {1, 0},
         {6, 0}},
        {"holder's parent moved",
         [](const Parts& p) { p.board->GetTransform()->SetPosition(Vector3(0, -4, 0)); },
         "socket",
         {-3, 0},
         {-3, -4}},
        {"child moved on its body",
         [](const Parts& p) { p.hole->GetTransform()->SetLocalPosition(Vector3(0, 2, 0)); },
         "hole",
         {1, 0},
         {0, 2}},
        {"child moved to another parent",
         [](const Parts& p) { p.hole->GetTransform()->SetParent(p.socket->GetTransform(), false); },
         "hole",
         {1, 0},
         {-2, 0}},
        {"moved twice, read between",
         [](const Parts& p) {
             // Reading the hole's world version between the moves brings its transform up to date
             // halfway. The second move has to be noticed all the same, or the collider would stay
             // at (1, 2) instead of reaching (1, 4).
             p.board->GetTransform()->SetPosition(Vector3(0, 2, 0));
             (void)p.hole->GetTransform()->WorldVersion();
             p.board->GetTransform()->SetPosition(Vector3(0, 4, 0));
         },
         "hole",
         {1, 0},
         {1, 4}},
        {"box grown",
         [](const Parts& p) {
             // No transform changes here. A width of 3 round -3 reaches from -4.5 to -1.5, so -4.3
             // is inside now, while the old box ended at -3.5.
             p.socket->GetComponent<BoxCollider2D>()->SetSize({3, 1});
         },
         "socket",
         {-3, 3},
         {-4.3f, 0}},
    };
    auto names = [](Vector2 at) {
        std::vector<std::string> out;
        for (auto* c : Physics2D::OverlapPointAll(at))
            out.push_back(c->GetName());
        return out;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        Parts p;
        p.board = GameObject::Create("board");
        p.plank = Body("plank", {0, 0}, RigidbodyType2D::Kinematic);
        p.plank->GetTransform()->SetParent(p.board->GetTransform(), false);
        p.hole = GameObject::Create("hole");
        p.hole->GetTransform()->SetParent(p.plank->GetTransform(), false);
        p.hole->GetTransform()->SetLocalPosition(Vector3(1, 0, 0));
        auto* circle = p.hole->AddComponent<CircleCollider2D>();
        circle->SetRadius(0.2f);
        circle->SetIsTrigger(true);
        p.socket = GameObject::Create("socket");
        p.socket->GetTransform()->SetParent(p.board->GetTransform(), false);
        p.socket->GetTransform()->SetLocalPosition(Vector3(-3, 0, 0));
        Box(p.socket, {1, 1});
        // The settling frames matter: a change made earlier would be picked up together with the
        // first placing of the shapes and would not show that later changes are noticed.
        Frames(3);
        c.change(p);
        Frames(1);
        const std::vector<std::string> piece{c.piece};
        // Compares the whole list, so exactly one collider may be at the new place.
        EXPECT_EQ(names(c.after), piece);
        EXPECT_NE(names(c.before), piece);
    }
}

TEST_F(Physics2DTest, ABodyComingOrGoingTakesOrLeavesTheSettledCollidersBelowIt) {
    GameObject* board = GameObject::Create("board");
    GameObject* socket = GameObject::Create("socket");
    socket->GetTransform()->SetParent(board->GetTransform(), false);
    BoxCollider2D* box = Box(socket, {1, 1});
    GameObject* aside = GameObject::Create("aside");
    BoxCollider2D* other = Box(aside, {1, 1});
    Frames(3);
    // The body arrives after the box below it has settled as a fixed collider. The box must change
    // over to it, while the one on the unrelated object must not.
    auto* body = board->AddComponent<Rigidbody2D>();
    body->SetBodyType(RigidbodyType2D::Kinematic);
    Frames(1);
    EXPECT_EQ(box->GetAttachedRigidbody(), body);
    EXPECT_EQ(other->GetAttachedRigidbody(), nullptr);
    // Ten frames at -5 move the board by about -1. The socket has no velocity of its own, so it
    // gets there only by being attached.
    body->SetVelocity({0, -5});
    Frames(10);
    EXPECT_LT(At(socket).y, -0.5f) << "carried by the body";
    // A settled collider put under a body joins it, and leaves it when taken out again.
    aside->GetTransform()->SetParent(board->GetTransform(), true);
    Frames(1);
    EXPECT_EQ(other->GetAttachedRigidbody(), body);
    aside->GetTransform()->SetParent(nullptr, true);
    Frames(1);
    EXPECT_EQ(other->GetAttachedRigidbody(), nullptr);
    // Disabling counts as going: the collider stays in the world but belongs to no body any more.
    body->SetEnabled(false);
    Frames(1);
    EXPECT_EQ(box->GetAttachedRigidbody(), nullptr);
    // Read after the body is off. The other box was lowered for just one frame and ends about 0.6
    // below the origin, well above this point, so a count of one means the socket's own box.
    const Vector2 left = At(socket);
    ASSERT_EQ(Physics2D::OverlapPointAll(left).size(), 1u) << "standing where the body left it";
}

TEST_F(Physics2DTest, AColliderMovedAndDestroyedInOneFrameLeavesNothingBehind) {
    GameObject* first = Body("first", {0, 0}, RigidbodyType2D::Kinematic);
    Box(first, {1, 1});
    GameObject* second = Body("second", {4, 0}, RigidbodyType2D::Kinematic);
    Box(second, {1, 1});
    Frames(2);
    // The move is still waiting to be carried over when its object is destroyed. The entry for it
    // must be dropped without upsetting the second object's move, which is made in the same frame.
    first->GetTransform()->SetPosition(Vector3(2, 0, 0));
    Object::Destroy(first);
    second->GetTransform()->SetPosition(Vector3(0, 2, 0));
    Frames(2);
    EXPECT_TRUE(Physics2D::OverlapPointAll({2, 0}).empty());
    ASSERT_EQ(Physics2D::OverlapPointAll({0, 2}).size(), 1u);
    EXPECT_EQ(Physics2D::OverlapPointAll({0, 2}).front()->GetName(), "second");
}

} // namespace

namespace {

// Trigger events of dynamic and kinematic pairs side by side in one world arrive at the step
// where the shapes met or parted, exits before enters, in the order of the pairs.
TEST_F(Physics2DTriggerTest, TriggerEventsOfDynamicAndKinematicPairsKeepTheirStepAndOrder) {
    Physics2D::SetGravity({0, -10});
    int step = 0;
    // Counts world steps, which gives every event the number of the step it belongs to. The first
    // frame is step 1.
    app->AddHook(FrameHook::PhysicsStep, [&] { ++step; });
    std::vector<std::string> events;
    // Runs one frame and copies only the lines added during it, with the step number in front.
    // Going frame by frame is what ties an event to its step.
    auto frame = [&] {
        const size_t seen = log.size();
        Frames(1);
        for (size_t i = seen; i < log.size(); ++i)
            events.push_back(std::to_string(step) + " " + log[i]);
    };
    auto zone = [&](const std::string& name, Vector2 at, Vector2 size) {
        GameObject* z = GameObject::Create(name);
        z->GetTransform()->SetPosition(at);
        Box(z, size, true);
        z->AddComponent<ContactProbe>();
        return z;
    };
    // A ball falls through a static zone (dynamic against static).
    zone("fallZone", {0, 0}, {2, 0.5f});
    GameObject* ball = Body("ball", {0, 0.8f}, RigidbodyType2D::Dynamic);
    ball->AddComponent<CircleCollider2D>()->SetRadius(0.25f);
    // A kinematic box slides through a static zone (kinematic against static).
    zone("slideZone", {5, 0}, {0.5f, 2});
    Rigidbody2D* slider = nullptr;
    Box(Body("slider", {4, 0}, RigidbodyType2D::Kinematic, &slider), {0.4f, 0.4f});
    slider->SetVelocity({5, 0});
    // A dynamic and a kinematic body each jump from one zone to the next in one step.
    zone("leftA", {10, 0}, {1, 1});
    zone("rightA", {12, 0}, {1, 1});
    Rigidbody2D* hopper = nullptr;
    GameObject* jumper = Body("jumper", {10, 0}, RigidbodyType2D::Dynamic, &hopper);
    // Without gravity the jumper stays where it is put, so its events come from the jump and not
    // from falling out of the zone.
    hopper->SetGravityScale(0);
    Box(jumper, {0.3f, 0.3f});
    zone("leftB", {20, 0}, {1, 1});
    zone("rightB", {22, 0}, {1, 1});
    GameObject* skipper = Body("skipper", {20, 0}, RigidbodyType2D::Kinematic);
    Box(skipper, {0.3f, 0.3f});

    // Six steps pass before the jump, so leaving the old zone and entering the new one both fall
    // in step 7.
    for (int i = 0; i < 6; ++i)
        frame();
    jumper->GetTransform()->SetPosition(Vector3(12, 0, 0));
    skipper->GetTransform()->SetPosition(Vector3(22, 0, 0));
    for (int i = 0; i < 24; ++i)
        frame();
    // The ball enters below 0.5 and leaves below -0.5. Each step adds 10 * 0.02 * 0.02 = 0.004
    // more drop than the last, so the drop is 0.264 after 11 steps and 0.312 after 12, passing the
    // needed 0.3 at step 12. In step 7 both exits come before both enters, and within each group
    // the dynamic pair, built first, comes before the kinematic one.
    EXPECT_EQ(events, (std::vector<std::string>{
                          "1 leftA.TriggerEnter(jumper)",
                          "1 leftB.TriggerEnter(skipper)",
                          "6 slideZone.TriggerEnter(slider)",
                          "7 leftA.TriggerExit(jumper)",
                          "7 leftB.TriggerExit(skipper)",
                          "7 rightA.TriggerEnter(jumper)",
                          "7 rightB.TriggerEnter(skipper)",
                          "12 fallZone.TriggerEnter(ball)",
                          "15 slideZone.TriggerExit(slider)",
                          "26 fallZone.TriggerExit(ball)",
                      }));
}

} // namespace
