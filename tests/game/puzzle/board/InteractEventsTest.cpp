// The contact relay and its typed adapter, on real physics contacts.
#include <gtest/gtest.h>

#include <memory>

#include "Engine/Engine.h"
#include "puzzle/physics/InteractEvents.h"
#include "puzzle/physics/PhysicalInteractChecker2D.h"

namespace {

using PhysicalInteractEvents::InteractEvents;
using PhysicalInteractEvents::InteractType;
using PhysicalInteractEvents::PhysicalInteractChecker2D;

// Empty tags: the adapter picks its target by component type, so two distinct types are enough to
// tell a match from a miss.
struct Target : Engine::Behaviour {};
struct Other : Engine::Behaviour {};

class InteractEventsTest : public ::testing::Test {
protected:
    InteractEventsTest() {
        Engine::Debug::SetStderrEnabled(false);
        app = std::make_unique<Engine::Application>();
        app->Start();
        // Gravity starts at zero. The collision test turns it on for the fall and off again for
        // the lift.
        Engine::Physics2D::SetGravity({0, 0});
        auto* area = Engine::GameObject::Create("Area");
        area->AddComponent<Engine::CircleCollider2D>()->SetIsTrigger(true);
        checker = area->AddComponent<PhysicalInteractChecker2D>();
    }
    ~InteractEventsTest() override {
        // The Application goes down while stderr is still off, so what it logs on the way out
        // stays quiet.
        app.reset();
        Engine::Debug::SetStderrEnabled(true);
    }
    // A kinematic body that passes through the area and out again.
    template <class Tag> Engine::GameObject* Visitor() {
        auto* object = Engine::GameObject::Create("Visitor");
        // Starts left of the area, which sits at the origin, and heads right at 3 units a second.
        object->GetTransform()->SetPosition({-3, 0, 0});
        auto* body = object->AddComponent<Engine::Rigidbody2D>();
        body->SetBodyType(Engine::RigidbodyType2D::Kinematic);
        object->AddComponent<Engine::CircleCollider2D>()->SetRadius(0.2f);
        object->AddComponent<Tag>();
        body->SetVelocity({3, 0});
        return object;
    }
    void Pass() {
        // 150 steps of 0.02 are 3 seconds, so a visitor covers 9 units, from x = -3 to x = 6: into
        // the area and out the far side.
        for (int i = 0; i < 150; ++i)
            app->Step(0.02f);
    }

    std::unique_ptr<Engine::Application> app;
    PhysicalInteractChecker2D* checker = nullptr;
};

TEST_F(InteractEventsTest, RelaysOnlyTheKindsItIsSetFor) {
    checker->_interactType = InteractType::CollisionEnter | InteractType::TriggerEnter; // 5
    int enters = 0, exits = 0;
    checker->OnTriggerEnteredEvent += [&](Engine::Collider2D*) { ++enters; };
    checker->OnTriggerExitEvent += [&](Engine::Collider2D*) { ++exits; };
    Visitor<Target>();
    Pass();
    EXPECT_EQ(enters, 1);
    // The visitor did leave the area. The count stays at 0 because TriggerExit is not among the
    // flags.
    EXPECT_EQ(exits, 0);
}

// A body falls onto a solid floor, rests there, then is lifted off: one collision begins and one ends.
TEST_F(InteractEventsTest, CollisionBeginAndEndAreRelayedEachByItsOwnFlag) {
    // The motion is the same in each row; just the flags and the relayed counts they should give
    // differ.
    const struct {
        const char* kinds;
        InteractType type;
        int enters, exits;
    } rows[] = {
        {"begin only", InteractType::CollisionEnter, 1, 0},
        {"end only", InteractType::CollisionExit, 0, 1},
        {"both", InteractType::CollisionEnter | InteractType::CollisionExit, 1, 1},
        {"triggers only", InteractType::TriggerEnter | InteractType::TriggerExit, 0, 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.kinds);
        auto* floor = Engine::GameObject::Create("Floor");
        // Ten units from the trigger area, so the fixture's checker takes no part.
        floor->GetTransform()->SetPosition({10, 0, 0});
        floor->AddComponent<Engine::BoxCollider2D>()->SetSize({4, 0.5f});
        floor->AddComponent<Target>();

        auto* falling = Engine::GameObject::Create("Falling");
        falling->GetTransform()->SetPosition({10, 1, 0});
        auto* body = falling->AddComponent<Engine::Rigidbody2D>();
        falling->AddComponent<Engine::CircleCollider2D>()->SetRadius(0.2f);
        auto* relay = falling->AddComponent<PhysicalInteractChecker2D>();
        relay->_interactType = row.type;
        InteractEvents<Target> floors(relay);
        int enters = 0, exits = 0;
        Target* hit = nullptr;
        relay->OnCollisionEnteredEvent += [&](const Engine::Collision2D&) { ++enters; };
        relay->OnCollisionExitEvent += [&](const Engine::Collision2D&) { ++exits; };
        floors.OnTargetCollisionEnteredEvent += [&](Target* t) { hit = t; };

        Engine::Physics2D::SetGravity({0, -10});
        // One second of fall. The gap is 0.55, from the ball's underside at 0.8 to the floor's top
        // at 0.25, which takes about 0.33 seconds at gravity 10; the rest of the time the ball
        // lies still.
        for (int i = 0; i < 50; ++i)
            app->Step(0.02f);
        EXPECT_EQ(enters, row.enters) << "landed";
        EXPECT_EQ(exits, 0) << "still resting";
        // The adapter hears contacts through the relay, so a row without CollisionEnter leaves hit
        // null even though the ball landed.
        EXPECT_EQ(hit, row.enters ? floor->GetComponent<Target>() : nullptr);

        // With gravity off, a speed of 5 over 20 steps (0.4 seconds) lifts the ball about 2 units,
        // well clear of the floor.
        Engine::Physics2D::SetGravity({0, 0});
        body->SetVelocity({0, 5});
        for (int i = 0; i < 20; ++i)
            app->Step(0.02f);
        EXPECT_EQ(enters, row.enters);
        EXPECT_EQ(exits, row.exits) << "lifted off";

        Engine::Object::Destroy(falling);
        Engine::Object::Destroy(floor);
        // Gives the destroyed pair a frame to go, so the next row builds its own on an empty spot.
        app->Step(0.02f);
    }
}

TEST_F(InteractEventsTest, AdaptersRaiseWithTheComponentTheyLookFor) {
    checker->_interactType = InteractType::TriggerEnter | InteractType::TriggerExit;
    // Two adapters share one relay. Both hear of the same contacts, and each raises its event just
    // when the other object carries its component.
    InteractEvents<Target> targets(checker);
    InteractEvents<Other> others(checker);
    std::vector<std::string> seen;
    Target* found = nullptr;
    targets.OnTargetTriggerEnteredEvent += [&](Target* t) {
        found = t;
        seen.push_back("target in");
    };
    targets.OnTargetTriggerExitEvent += [&](Target*) { seen.push_back("target out"); };
    others.OnTargetTriggerEnteredEvent += [&](Other*) { seen.push_back("other in"); };

    Engine::GameObject* visitor = Visitor<Target>();
    Pass();
    EXPECT_EQ(seen, (std::vector<std::string>{"target in", "target out"})) << "no Other on the visitor";
    EXPECT_EQ(found, visitor->GetComponent<Target>());

    seen.clear();
    // The first visitor is still alive but already past the area and moving away, so this pass
    // adds entries for the new one alone.
    Visitor<Other>();
    Pass();
    // No "other out" is expected, since nothing here listens to the exit event of others.
    EXPECT_EQ(seen, std::vector<std::string>{"other in"});
}

TEST_F(InteractEventsTest, AnUnsubscribedListenerHearsNoMoreWhileTheAdapterStays) {
    checker->_interactType = InteractType::TriggerEnter;
    InteractEvents<Target> targets(checker);
    int heard = 0;
    // Kept in a variable because the removal below has to name the same listener that was added.
    Engine::Delegate<void(Target*)> listener(&heard, [&](Target*) { ++heard; });
    targets.OnTargetTriggerEnteredEvent += listener;
    Visitor<Target>();
    Pass();
    targets.OnTargetTriggerEnteredEvent -= listener;
    Visitor<Target>();
    Pass();
    EXPECT_EQ(heard, 1);
    // The one handler left is the adapter's own: dropping a listener from the adapter does not
    // detach the adapter from the relay.
    EXPECT_EQ(checker->OnTriggerEnteredEvent.Count(), 1u);
}

TEST_F(InteractEventsTest, AnAdapterThatGoesTakesItsHandlersOffTheRelay) {
    checker->_interactType = InteractType::TriggerEnter;
    {
        // The inner block sets the adapter's lifetime: its constructor adds one handler to the
        // relay and its destructor takes it off.
        InteractEvents<Target> shortLived(checker);
        EXPECT_EQ(checker->OnTriggerEnteredEvent.Count(), 1u);
    }
    EXPECT_EQ(checker->OnTriggerEnteredEvent.Count(), 0u);
    Visitor<Target>();
    Pass(); // nothing left to call into a freed adapter
}

} // namespace
