/*
 * Steps a small camera rig and checks where the brain leaves the real camera. The brain takes its
 * position from the virtual camera with the highest priority, adds that camera's noise, and blends
 * over time when the choice changes. Both tests depend on the fixed 0.02 s frame, since the number
 * of steps decides how far a blend has come.
 */
#include "Engine/CameraRig.h"

#include <gtest/gtest.h>

#include "EngineTesting.h"

namespace {

using Engine::Vector3;

// A camera with a brain and two virtual cameras, one of them shaking.
class CameraRigTest : public EngineTesting::EngineTest {
protected:
    Engine::CameraBrain* brain = nullptr;
    Engine::VirtualCamera* player = nullptr;
    Engine::VirtualCamera* other = nullptr;
    Engine::CameraNoise* noise = nullptr;

    void SetUp() override {
        app->Start();
        auto* camera = Engine::GameObject::Create("Main Camera");
        camera->AddComponent<Engine::Camera>();
        brain = camera->AddComponent<Engine::CameraBrain>();
        auto* p = Engine::GameObject::Create("Player");
        p->GetTransform()->SetPosition({1, 2, -10});
        player = p->AddComponent<Engine::VirtualCamera>();
        player->priority = 1;
        noise = p->AddComponent<Engine::CameraNoise>();
        auto* o = Engine::GameObject::Create("Other");
        o->GetTransform()->SetPosition({5, 0, -10});
        other = o->AddComponent<Engine::VirtualCamera>();
    }
    Vector3 CameraPosition() const { return brain->GetTransform()->GetPosition(); }
};

TEST_F(CameraRigTest, NoiseOffsetsTheCameraWithinItsAmplitude) {
    app->Step(0.02f);
    EXPECT_EQ(CameraPosition(), Vector3(1, 2, -10)) << "no gain, no offset; the first choice does not blend";
    noise->amplitudeGain = 0.5f;
    noise->frequencyGain = 3.0f;
    float largest = 0;
    for (int i = 0; i < 100; ++i) {
        app->Step(0.02f);
        // Measured from the resting position, not from the previous frame, so an offset that built
        // up over time would break the bound.
        const Vector3 offset = CameraPosition() - Vector3(1, 2, -10);
        EXPECT_LE(offset.Magnitude(), 0.5f + 1e-5f);
        // The shake stays in the view plane and leaves the depth alone.
        EXPECT_FLOAT_EQ(offset.z, 0);
        largest = std::max(largest, offset.Magnitude());
    }
    EXPECT_GT(largest, 0.2f) << "the camera shook";
    noise->amplitudeGain = 0;
    app->Step(0.02f);
    EXPECT_EQ(CameraPosition(), Vector3(1, 2, -10)) << "calm again, with no drift";
}

TEST_F(CameraRigTest, HighestPriorityWinsAndASwitchBlends) {
    auto* target = Engine::GameObject::Create("Target")->GetTransform();
    target->SetPosition({9, 9, 0});
    other->follow = target;
    app->Step(0.02f);
    EXPECT_EQ(brain->ActiveCamera(), player);

    brain->defaultBlendTime = 1.0f;
    other->priority = 2;
    // 25 frames of 0.02 s are 0.5 s, half of the one-second blend. A single frame more or less
    // would move x by well over the 0.01 allowed.
    for (int i = 0; i < 25; ++i)
        app->Step(0.02f);
    EXPECT_EQ(brain->ActiveCamera(), other);
    EXPECT_TRUE(brain->IsBlending());
    EXPECT_NEAR(CameraPosition().x, 5, 0.01f) << "half way from (1, 2) to the target's (9, 9)";
    EXPECT_NEAR(CameraPosition().z, -10, 1e-5f) << "the follow keeps the camera's depth";
    // Another 0.6 s takes the blend past its end, so the position must now match exactly.
    for (int i = 0; i < 30; ++i)
        app->Step(0.02f);
    EXPECT_FALSE(brain->IsBlending());
    EXPECT_EQ(CameraPosition(), Vector3(9, 9, -10));
}

} // namespace
