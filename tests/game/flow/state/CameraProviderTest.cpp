/*
 * Exercises static camera calls that act on one live provider component: shaking the player camera
 * through its noise gains, handing out target cameras in turn, and choosing the shown camera by
 * priority. The fixture assembles the rig, fills in the provider while its object is inactive,
 * then activates it. Shakes unfold over fixed time steps, so each amplitude check depends on how
 * many steps came before it.
 */
#include "flow/state/CameraProvider.h"

#include <gtest/gtest.h>

#include "engine/EngineTesting.h"

using Common::Providers::CameraProvider;

namespace {

constexpr float kStep = 0.02f;

// A level scene's rig: the main camera with its brain, a shaking player camera and two target cameras.
class CameraProviderTest : public EngineTesting::EngineTest {
protected:
    CameraProvider* provider = nullptr;
    Engine::CameraNoise* noise = nullptr;
    Engine::VirtualCamera* player = nullptr;
    Engine::VirtualCamera* targets[2] = {};
    Engine::Camera* camera = nullptr;

    void SetUp() override {
        app->Start();
        auto* main = Engine::GameObject::Create("Main Camera");
        camera = main->AddComponent<Engine::Camera>();
        auto* brain = main->AddComponent<Engine::CameraBrain>();
        auto* p = Engine::GameObject::Create("Player Camera");
        player = p->AddComponent<Engine::VirtualCamera>();
        noise = p->AddComponent<Engine::CameraNoise>();
        for (int i = 0; i < 2; ++i)
            targets[i] = Engine::GameObject::Create("Target Camera " + std::to_string(i))
                             ->AddComponent<Engine::VirtualCamera>();

        auto* object = Engine::GameObject::Create("CameraProvider");
        // Inactive until every field is set, so code that runs on activation finds the complete
        // rig.
        object->SetActive(false);
        provider = object->AddComponent<CameraProvider>();
        provider->_mainCamera = camera;
        provider->_playerCamera = player;
        provider->_brain = brain;
        provider->_targetCameras = {targets[0], targets[1]};
        provider->_shakeAmplitude = 1.5f;
        provider->_shakeFrequency = 4.0f;
        provider->_shakeDuration = 1.0f;
        object->SetActive(true);
    }
    void StepFor(float seconds) {
        // Adding one half rounds to the nearest whole step; plain truncation would lose a step
        // whenever the quotient lands just under a whole number. For example, 0.54 s gives 27
        // steps.
        for (int i = 0; i < static_cast<int>(seconds / kStep + 0.5f); ++i)
            app->Step(kStep);
    }
};

TEST_F(CameraProviderTest, ZeroArgumentsTakeTheConfiguredValues) {
    struct Case {
        float amplitude, frequency, duration;
        float peak, expectedFrequency, calmAfter;
    };
    // Each zero falls back on its own to the fixture's 1.5, 4 or 1. The last case keeps the
    // amplitude of 1.5 but uses its own frequency of 7 and duration of 2.
    for (const Case& c :
         {Case{0, 0, 0, 1.5f, 4, 1.0f}, Case{2, 0, 0, 2, 4, 1.0f}, Case{0, 7, 2, 1.5f, 7, 2.0f}}) {
        CameraProvider::Shake(c.amplitude, c.frequency, c.duration);
        // Read before any step, so the call itself must set the frequency.
        EXPECT_EQ(noise->frequencyGain, c.expectedFrequency);
        StepFor(c.calmAfter * 0.5f);
        EXPECT_NEAR(noise->amplitudeGain, c.peak, 0.05f) << "full amplitude half way";
        // The extra 0.04 s is two steps past the end, which leaves room for rounding in the summed
        // frame times.
        StepFor(c.calmAfter * 0.5f + 0.04f);
        EXPECT_NEAR(noise->amplitudeGain, 0, 1e-5f) << "calm at the end";
    }
    EXPECT_EQ(CameraProvider::MainCamera(), camera);
}

TEST_F(CameraProviderTest, ASecondShakeDuringTheRiseRestartsFromZero) {
    CameraProvider::Shake();
    // The peak comes at half the duration, 0.5 s, so 0.3 s is still inside the rise.
    StepFor(0.3f);
    EXPECT_GT(noise->amplitudeGain, 0.6f);
    CameraProvider::Shake();
    app->Step(kStep);
    // Had the first shake simply gone on, the gain would still be above 0.6 here.
    EXPECT_LT(noise->amplitudeGain, 0.2f);
    // With the step above this makes 0.5 s since the restart, which is the new peak.
    StepFor(0.48f);
    EXPECT_NEAR(noise->amplitudeGain, 1.5f, 0.1f);
}

TEST_F(CameraProviderTest, TargetCamerasAreUsedInTurnAndShownByPriority) {
    auto* a = Engine::GameObject::Create("A")->GetTransform();
    auto* b = Engine::GameObject::Create("B")->GetTransform();
    CameraProvider::SetTarget(a);
    // The index advances before it is used: from 0 the first target gets camera 1, and the second
    // wraps round to camera 0.
    EXPECT_EQ(CameraProvider::TargetCameraIndex(), 1);
    EXPECT_EQ(targets[1]->follow.Get(), a);
    EXPECT_EQ(targets[1]->lookAt.Get(), a);
    CameraProvider::SetTarget(b);
    EXPECT_EQ(CameraProvider::TargetCameraIndex(), 0);
    EXPECT_EQ(targets[0]->follow.Get(), b);

    CameraProvider::ShowTarget();
    EXPECT_EQ(targets[0]->priority, 1);
    EXPECT_EQ(targets[1]->priority, 0);
    EXPECT_EQ(player->priority, 0);
    CameraProvider::ShowPlayer();
    EXPECT_EQ(targets[0]->priority, 0);
    EXPECT_EQ(player->priority, 1);

    CameraProvider::SetPlayerTarget(a);
    EXPECT_EQ(player->follow.Get(), a);
    CameraProvider::SetBlendTime(0.25f);
    EXPECT_EQ(provider->_brain->defaultBlendTime, 0.25f);
}

TEST_F(CameraProviderTest, NoTargetCamerasOrNoInstanceDoNothing) {
    provider->_targetCameras.clear();
    EXPECT_NO_THROW(CameraProvider::SetTarget(player->GetTransform()));
    EXPECT_NO_THROW(CameraProvider::ShowTarget());
    // Destroyed at once, not at the end of the frame, so the static calls below already find no
    // instance. The noise sits on another object and can still be read.
    Engine::Object::DestroyImmediate(provider->GetGameObject());
    EXPECT_EQ(CameraProvider::MainCamera(), nullptr);
    CameraProvider::Shake();
    StepFor(0.2f);
    EXPECT_EQ(noise->amplitudeGain, 0);
}

} // namespace
