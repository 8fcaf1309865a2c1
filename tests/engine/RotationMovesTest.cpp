/*
 * Checks quaternion construction and interpolation, then kinematic body moves, clearing of
 * particles and the copying of hide flags. The rotation tests are pure arithmetic. The others need
 * a live application: the body and particle tests take it from the fixture, the flags test creates
 * its own.
 */
#include <cmath>

#include "EngineTesting.h"

using namespace Engine;
using EngineTesting::EngineTest;

namespace {

// Compares each axis on its own, so eps bounds the error per component and not the distance
// between the points.
void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

TEST(RotationTest, LookRotationPointsForwardAndUpAsAsked) {
    struct Case {
        Vector3 forward, up;
    };
    // Forward need not have unit length: (0, 3, 4) has length 5 and must give (0, 0.6, 0.8). In
    // the last row forward and up are parallel, so up cannot settle the roll. The result must
    // still point forward, and its up is then perpendicular to the asked one.
    const Case cases[] = {{{0, 0, 1}, {0, 1, 0}}, {{1, 0, 0}, {0, 1, 0}}, {{0, 0, -1}, {0, 1, 0}},
                          {{0, 0, 1}, {1, 1, 0}}, {{0, 3, 4}, {0, 1, 0}}, {{0, 1, 0}, {0, 1, 0}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.forward.x << "," << c.forward.y << "," << c.forward.z);
        Quaternion q = Quaternion::LookRotation(c.forward, c.up);
        ExpectNear(q * Vector3(0, 0, 1), c.forward / c.forward.Magnitude());
        // Up leans toward the asked up: never away from it.
        Vector3 up = q * Vector3(0, 1, 0);
        EXPECT_GE(up.x * c.up.x + up.y * c.up.y + up.z * c.up.z, -1e-4f);
    }
    // Forward along z, up along x: a quarter turn about z.
    ExpectNear(Quaternion::LookRotation({0, 0, 1}, {-1, 0, 0}) * Vector3(0, 1, 0), {-1, 0, 0});
    // A zero vector has no direction to look in, so the result is the identity rotation.
    EXPECT_EQ(Quaternion::LookRotation({0, 0, 0}), Quaternion::Identity());
}

TEST(RotationTest, SlerpUnclampedExtrapolatesPastItsEnds) {
    Quaternion a = Quaternion::Euler(0, 0, 0), b = Quaternion::Euler(0, 0, 90);
    EXPECT_NEAR(Quaternion::SlerpUnclamped(a, b, 0.5f).EulerAngles().z, 45, 1e-3f);
    EXPECT_NEAR(Quaternion::SlerpUnclamped(a, b, 1).EulerAngles().z, 90, 1e-3f);
    EXPECT_NEAR(Quaternion::SlerpUnclamped(a, b, 1.5f).EulerAngles().z, 135, 1e-3f);
    // Half the arc backwards is -45 degrees, which EulerAngles reports as 315.
    EXPECT_NEAR(Quaternion::SlerpUnclamped(a, b, -0.5f).EulerAngles().z, 315, 1e-3f);
    // The shorter arc: 350 degrees from 0 is 10 the other way.
    EXPECT_NEAR(Quaternion::SlerpUnclamped(a, Quaternion::Euler(0, 0, 350), 0.5f).EulerAngles().z, 355,
                1e-3f);
    EXPECT_FLOAT_EQ(Quaternion::Dot(a, a), 1.0f);
}

class BodyMovesTest : public EngineTest {};

TEST_F(BodyMovesTest, MovesPlaceTheBodyForTheNextStep) {
    auto* object = GameObject::Create("Body");
    auto* body = object->AddComponent<Rigidbody2D>();
    // Gravity does not move a kinematic body, so the target can be compared exactly after two
    // frames.
    body->SetBodyType(RigidbodyType2D::Kinematic);
    object->AddComponent<BoxCollider2D>();
    app->Start();
    body->MovePosition({3, -2});
    body->MoveRotation(30);
    app->RunFrames(2, 0.02f);
    EXPECT_NEAR(body->GetPosition().x, 3, 1e-4f);
    EXPECT_NEAR(body->GetPosition().y, -2, 1e-4f);
    EXPECT_NEAR(body->GetRotation(), 30, 1e-3f);
    // The object's transform has to follow the body, with the body's angle as its z rotation.
    EXPECT_NEAR(object->GetTransform()->GetEulerAngles().z, 30, 1e-3f);
}

TEST_F(BodyMovesTest, ParticleClearRemovesTheBurstsInFlightOnly) {
    auto* particles = GameObject::Create("Fx")->AddComponent<ParticleSystem>();
    particles->duration = 1;
    particles->lifetime = 1;
    app->Start();
    particles->Play();
    // No frame has run yet, so Play itself must emit the first burst.
    ASSERT_FALSE(particles->LiveParticles().empty());
    particles->Clear();
    EXPECT_TRUE(particles->LiveParticles().empty());
    EXPECT_TRUE(particles->IsEmitting());
    particles->Play();
    // An exact burst count shows that nothing survived the Clear and that Play bursts again while
    // the system is still emitting.
    EXPECT_EQ(particles->LiveParticles().size(), static_cast<size_t>(particles->burstCount));
}

TEST(HideFlagsTest, ObjectsKeepTheirFlagsAndCopiesTakeThem) {
    // Declared first so that an application exists while the objects are created and copied.
    Engine::Application app;
    auto* object = GameObject::Create("Hidden");
    EXPECT_EQ(object->GetHideFlags(), HideFlags::None);
    object->SetHideFlags(HideFlags::HideAndDontSave);
    // Pins the numeric value, so reordering or renumbering the flags fails here.
    EXPECT_EQ(static_cast<int>(HideFlags::HideAndDontSave), 61);
    EXPECT_EQ(Instantiate(object)->GetHideFlags(), HideFlags::HideAndDontSave);
}

} // namespace
