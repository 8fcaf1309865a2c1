// Point effectors: the physics step pushes or pulls the dynamic bodies in their fields while enabled.
#include <gtest/gtest.h>

#include "Engine/PointEffector2D.h"
#include "EngineTesting.h"

using namespace Engine;
using EngineTesting::EngineTest;

namespace {

class PointEffectorTest : public EngineTest {
protected:
    static constexpr float kStep = 0.02f;

    // A field of radius 2 at the origin, without gravity so only the field moves things.
    PointEffector2D* Field(float magnitude) {
        Physics2D::SetGravity({0, 0});
        auto* o = GameObject::Create("Field");
        auto* circle = o->AddComponent<CircleCollider2D>();
        circle->SetRadius(2);
        circle->SetIsTrigger(true);
        auto* effector = o->AddComponent<PointEffector2D>();
        effector->SetForceMagnitude(magnitude);
        return effector;
    }
    Rigidbody2D* Body(const std::string& name, Vector2 at, bool trigger = false,
                      RigidbodyType2D type = RigidbodyType2D::Dynamic) {
        auto* o = GameObject::Create(name);
        o->GetTransform()->SetPosition(at);
        auto* body = o->AddComponent<Rigidbody2D>();
        body->SetBodyType(type);
        auto* box = o->AddComponent<BoxCollider2D>();
        box->SetSize({0.2f, 0.2f});
        box->SetIsTrigger(trigger);
        return body;
    }
    void Frames(int n) { app->RunFrames(n, kStep); }
};

TEST_F(PointEffectorTest, PullsAndPushesOnlyTheSolidDynamicBodiesInItsField) {
    const struct {
        const char* name;
        float magnitude;
        float towardsCentre; // the sign of the speed along the line to the field's centre
    } rows[] = {{"pull", -10, 1}, {"push", 10, -1}, {"no force", 0, 0}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Restart();
        Field(row.magnitude);
        Rigidbody2D* inside = Body("Inside", {1, 0});
        Rigidbody2D* outside = Body("Outside", {3, 0});
        Rigidbody2D* trigger = Body("Trigger", {0, 1}, true);
        Rigidbody2D* kinematic = Body("Kinematic", {-1, 0}, false, RigidbodyType2D::Kinematic);
        Frames(10);
        // The inside body sits on the +x axis: moving towards the centre is a negative x speed.
        const float towards = -inside->GetVelocity().x;
        EXPECT_EQ(towards > 0 ? 1.0f : towards < 0 ? -1.0f : 0.0f, row.towardsCentre);
        EXPECT_NEAR(inside->GetVelocity().y, 0, 1e-4f);
        EXPECT_EQ(outside->GetVelocity(), Vector2(0, 0));
        EXPECT_EQ(trigger->GetVelocity(), Vector2(0, 0));
        EXPECT_EQ(kinematic->GetVelocity(), Vector2(0, 0));
    }
}

TEST_F(PointEffectorTest, ADisabledFieldAppliesNothingAndSwitchingItWakesTheBodiesInIt) {
    PointEffector2D* field = Field(-10);
    field->SetEnabled(false);
    Rigidbody2D* body = Body("Body", {1, 0});
    // Long enough for the body to fall asleep at rest.
    Frames(60);
    EXPECT_EQ(body->GetVelocity(), Vector2(0, 0));

    field->SetEnabled(true);
    Frames(5);
    const float pulled = body->GetVelocity().x;
    EXPECT_LT(pulled, 0) << "the sleeping body was woken and pulled";

    field->SetEnabled(false);
    Frames(1);
    const float coasting = body->GetVelocity().x;
    Frames(5);
    EXPECT_FLOAT_EQ(body->GetVelocity().x, coasting) << "no force once off: it coasts";
}

TEST_F(PointEffectorTest, AFieldWhoseColliderComesLaterStillWorks) {
    Physics2D::SetGravity({0, 0});
    auto* o = GameObject::Create("Field");
    auto* effector = o->AddComponent<PointEffector2D>();
    effector->SetForceMagnitude(-10);
    auto* circle = o->AddComponent<CircleCollider2D>();
    circle->SetRadius(2);
    circle->SetIsTrigger(true);
    Rigidbody2D* body = Body("Body", {0, 1});
    Frames(5);
    EXPECT_LT(body->GetVelocity().y, 0);
    EXPECT_NEAR(body->GetVelocity().x, 0, 1e-4f);
}

} // namespace
