#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "EngineTesting.h"

using namespace Engine;
using EngineTesting::EngineTest;
using EngineTesting::Note;

namespace {

struct SightProbe : Behaviour {
    void OnBecameVisible() override { Note(GetName() + ".visible"); }
    void OnBecameInvisible() override { Note(GetName() + ".invisible"); }
};

class VisibilityTest : public EngineTest {
protected:
    VisibilityTest() {
        auto* camera = GameObject::Create("camera");
        camera->SetTag("MainCamera");
        camera->GetTransform()->SetPosition(Vector3(0, 0, -10));
        camera->AddComponent<Camera>()->SetOrthographicSize(5); // sees x within 2.8125, y within 5
    }
    SpriteRenderer* Sprite(const std::string& name, Vector3 at) {
        auto* o = GameObject::Create(name);
        o->GetTransform()->SetPosition(at);
        auto* sprite = o->AddComponent<SpriteRenderer>();
        o->AddComponent<SightProbe>();
        return sprite;
    }
    void Frames(int n) { app->RunFrames(n, 0.02f); }
};

TEST_F(VisibilityTest, OnlyTransitionsAreReportedOnceAFrame) {
    SpriteRenderer* plank = Sprite("plank", {0, 0, 0});
    Sprite("far", {20, 0, 0});
    Frames(3);
    EXPECT_EQ(log, (std::vector<std::string>{"plank.visible"})) << "starts unseen; seen once";
    EXPECT_TRUE(plank->IsVisible());

    plank->GetTransform()->SetPosition(Vector3(3.2f, 0, 0)); // its half width 0.5 still reaches 2.8125
    Frames(1);
    EXPECT_EQ(log.size(), 1u);
    plank->GetTransform()->SetPosition(Vector3(0, -5.6f, 0));
    Frames(2);
    plank->GetTransform()->SetPosition(Vector3(0, 0, 0));
    Frames(1);
    plank->SetEnabled(false);
    Frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"plank.visible", "plank.invisible", "plank.visible",
                                             "plank.invisible"}));
}

TEST_F(VisibilityTest, BoundsFollowScaleAndRotationAndNothingIsSeenWithoutAMainCamera) {
    SpriteRenderer* sprite = Sprite("plank", {1, 2, 0});
    sprite->SetSize({2, 1});
    sprite->GetTransform()->SetLocalScale(Vector3(2, 1, 1));
    sprite->GetTransform()->SetRotation(Quaternion::Euler(0, 0, 90));
    Bounds b = sprite->GetBounds();
    EXPECT_NEAR(b.center.x, 1, 1e-4f);
    EXPECT_NEAR(b.size.x, 1, 1e-4f);
    EXPECT_NEAR(b.size.y, 4, 1e-4f);

    Frames(1);
    Camera::Main()->GetGameObject()->SetActive(false);
    Frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"plank.visible", "plank.invisible"}));
}

TEST_F(VisibilityTest, AnInactiveOrDestroyedObjectHearsNothing) {
    SpriteRenderer* a = Sprite("a", {0, 0, 0});
    SpriteRenderer* b = Sprite("b", {0, 0, 0});
    Frames(1);
    log.clear();
    a->GetGameObject()->SetActive(false);
    Object::Destroy(b->GetGameObject());
    Frames(2);
    EXPECT_TRUE(log.empty());
    a->GetGameObject()->SetActive(true);
    Frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"a.visible"})) << "back in view, it is seen anew";
}

} // namespace

TEST_F(VisibilityTest, AParentMoveACameraMoveOrANewSizeIsNoticed) {
    auto* parent = GameObject::Create("parent");
    SpriteRenderer* sprite = Sprite("child", {0, 0, 0});
    sprite->GetTransform()->SetParent(parent->GetTransform(), false);
    Frames(1);
    parent->GetTransform()->SetPosition(Vector3(20, 0, 0));
    Frames(1);
    Camera::Main()->GetTransform()->SetPosition(Vector3(20, 0, -10));
    Frames(1);
    Camera::Main()->GetTransform()->SetPosition(Vector3(0, 0, -10));
    Frames(1);
    sprite->SetSize({60, 1});
    Frames(1);
    parent->GetTransform()->SetPosition(Vector3(200, 0, 0));
    Frames(1);
    Camera::Main()->SetOrthographicSize(500);
    Frames(1);
    EXPECT_EQ(
        log, (std::vector<std::string>{"child.visible", "child.invisible", "child.visible", "child.invisible",
                                       "child.visible", "child.invisible", "child.visible"}));
}
