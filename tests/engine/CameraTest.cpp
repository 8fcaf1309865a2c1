/*
 * Checks the screen size, the choice of main camera and the conversions between screen, viewport
 * and world space. Each Application starts with a 1080 by 1920 screen, and the conversions depend
 * on that size as well as on the camera's position, turn and orthographic size. Cameras made by
 * the fixture's helper carry the MainCamera tag, so Camera::Main can find them.
 */
#include <gtest/gtest.h>

#include "EngineTesting.h"

using namespace Engine;
using EngineTesting::EngineTest;

namespace {

class CameraTest : public EngineTest {
protected:
    Camera* MakeCamera(Vector3 at, float size, float turnDegrees = 0) {
        auto* o = GameObject::Create("camera");
        o->SetTag("MainCamera");
        o->GetTransform()->SetPosition(at);
        o->GetTransform()->SetRotation(Quaternion::Euler(0, 0, turnDegrees));
        auto* camera = o->AddComponent<Camera>();
        camera->SetOrthographicSize(size);
        return camera;
    }
    // The tolerance applies to world units and to pixels alike, as the round trip compares screen
    // points too.
    static void ExpectNear(Vector3 a, Vector3 b) {
        EXPECT_NEAR(a.x, b.x, 1e-3f);
        EXPECT_NEAR(a.y, b.y, 1e-3f);
        EXPECT_NEAR(a.z, b.z, 1e-3f);
    }
};

TEST_F(CameraTest, ScreenIsPortraitByDefaultAndSizesBelowOnePixelAreRefused) {
    EXPECT_EQ(Screen::Width(), 1080);
    EXPECT_EQ(Screen::Height(), 1920);
    Screen::SetSize(800, 600);
    // A refused size changes neither dimension: the width stays 800 as well.
    Screen::SetSize(0, 600);
    EXPECT_TRUE(logs.Contains(LogLevel::Error, "at least 1 pixel"));
    EXPECT_EQ(Screen::Width(), 800);
    EXPECT_EQ(Screen::Height(), 600);
    Restart();
    EXPECT_EQ(Screen::Width(), 1080) << "each Application starts from the default";
}

TEST_F(CameraTest, ScreenCornersMapToTheOrthographicViewAndBack) {
    Camera* camera = MakeCamera({3, -2, -10}, 5);
    EXPECT_EQ(Camera::Main(), camera);
    // The orthographic size is half the view's height, so 5 gives a half width of 2.8125 on this
    // portrait screen.
    float halfWidth = 5.0f * 1080 / 1920;
    EXPECT_NEAR(camera->GetAspect(), 0.5625f, 1e-6f);
    // The z of a screen point is its distance in front of the camera: 10 from a camera at z = -10
    // lands on z = 0. The lower left corner is then (0.1875, -7).
    ExpectNear(camera->ScreenToWorldPoint({0, 0, 10}), {3 - halfWidth, -7, 0});
    ExpectNear(camera->ScreenToWorldPoint({1080, 1920, 10}), {3 + halfWidth, 3, 0});
    ExpectNear(camera->ViewportToWorldPoint({0.5f, 0.5f, 0}), {3, -2, -10});
    ExpectNear(camera->WorldToViewportPoint({3 + halfWidth, -2, 0}), {1, 0.5f, 10});
}

TEST_F(CameraTest, MainIsTheFirstMadeEnabledTaggedCameraOnAnActiveSceneObject) {
    Templates::Register("Test/TaggedCamera", [](GameObject* root) {
        root->SetTag("MainCamera");
        root->AddComponent<Camera>();
    });
    Templates::Get("Test/TaggedCamera"); // a template's camera is never the main one
    EXPECT_EQ(Camera::Main(), nullptr);

    Camera* first = MakeCamera({}, 5);
    Camera* second = MakeCamera({}, 5);
    Camera* untagged = GameObject::Create("plain")->AddComponent<Camera>();
    EXPECT_EQ(Camera::Main(), first);

    first->SetEnabled(false);
    EXPECT_EQ(Camera::Main(), second) << "a disabled camera is passed over";
    first->SetEnabled(true);
    first->GetGameObject()->SetActive(false);
    EXPECT_EQ(Camera::Main(), second) << "so is one on an inactive object";
    first->GetGameObject()->SetActive(true);
    // Once active again, the first camera wins back its place, so the order of creation counts and
    // not the order of enabling.
    EXPECT_EQ(Camera::Main(), first);

    first->GetGameObject()->SetTag("Untagged");
    untagged->GetGameObject()->SetTag("MainCamera");
    EXPECT_EQ(Camera::Main(), second) << "tags are read at each call";
    second->GetGameObject()->SetTag("Untagged");
    EXPECT_EQ(Camera::Main(), untagged);

    // A copy is made after everything else; a destroyed camera is gone at once.
    Camera* copy = Instantiate(untagged);
    Object::DestroyImmediate(untagged->GetGameObject());
    EXPECT_EQ(Camera::Main(), copy);
    // Destroy takes effect during the next step, unlike DestroyImmediate above. The other two
    // cameras have lost their tags by now, so none is left to be main.
    Object::Destroy(copy);
    app->Step(0.02f);
    EXPECT_EQ(Camera::Main(), nullptr);
}

TEST_F(CameraTest, ScreenToWorldRoundTripsForMovedTurnedCamerasAndOtherScreens) {
    struct Row {
        Vector3 at;
        float size, turn;
        int width, height;
    };
    for (Row row : {Row{{0, 0, -10}, 5, 0, 1080, 1920}, Row{{4, 1, -3}, 2.5f, 90, 1080, 1920},
                    Row{{-7, 2, 0}, 8, 30, 1920, 1080}}) {
        // Also puts the screen back to its default before the row sets its own size.
        Restart();
        Screen::SetSize(row.width, row.height);
        Camera* camera = MakeCamera(row.at, row.size, row.turn);
        for (Vector3 screen : {Vector3{0, 0, 1}, Vector3{540, 960, 5}, Vector3{1000, 17, 0}}) {
            Vector3 world = camera->ScreenToWorldPoint(screen);
            // A turned camera has to undo its rotation here, and the z must come back as the same
            // distance, including 0.
            ExpectNear(camera->WorldToScreenPoint(world), screen);
        }
    }
}

} // namespace
