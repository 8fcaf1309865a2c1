/*
 * Runs a small scene frame by frame and checks when sprites are told that they came into or left
 * the main camera's view. The fixture places a tagged camera, and its helper builds a sprite with
 * a probe that notes both callbacks under the object's name. Tests change a transform, size,
 * enabled state or camera, run frames so the change is noticed, then compare the whole log in
 * order. Comparing the whole log catches repeated reports as well as missing ones. Some tests also
 * query physics between frames, because it follows the same moves.
 */
#include <functional>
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
    // The default sprite has a half width of 0.5, which the positions in the tests count on. The
    // probe sits on the same object as the renderer, so its notes carry the sprite's name.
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
    // At x = 20 this one stays far outside 2.8125, so a note from it would break the exact log
    // below.
    Sprite("far", {20, 0, 0});
    Frames(3);
    EXPECT_EQ(log, (std::vector<std::string>{"plank.visible"})) << "starts unseen; seen once";
    EXPECT_TRUE(plank->IsVisible());

    plank->GetTransform()->SetPosition(Vector3(3.2f, 0, 0)); // its half width 0.5 still reaches 2.8125
    Frames(1);
    EXPECT_EQ(log.size(), 1u);
    // The top edge is now at -5.6 + 0.5 = -5.1, just under the lower limit of -5. Two frames
    // follow, yet one invisible note is expected.
    plank->GetTransform()->SetPosition(Vector3(0, -5.6f, 0));
    Frames(2);
    plank->GetTransform()->SetPosition(Vector3(0, 0, 0));
    Frames(1);
    // Disabling the renderer counts as leaving view, although the sprite still stands at the
    // centre.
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
    // Size 2x1 scaled by (2, 1) is 4x1, and the quarter turn swaps the sides to 1x4. The bounds
    // are read before a frame has run, so they must follow the transform directly.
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
    // Drops the two visible notes from the first frame, so whatever is logged from here on comes
    // from the deactivation or the destruction.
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
    // With false the local position is kept; as the parent stands at the origin, the child stays
    // at x = 0.
    sprite->GetTransform()->SetParent(parent->GetTransform(), false);
    Frames(1);
    parent->GetTransform()->SetPosition(Vector3(20, 0, 0));
    Frames(1);
    Camera::Main()->GetTransform()->SetPosition(Vector3(20, 0, -10));
    Frames(1);
    Camera::Main()->GetTransform()->SetPosition(Vector3(0, 0, -10));
    Frames(1);
    // The child is still at x = 20, but a half width of 30 makes it span -10 to 50, which covers
    // the view again.
    sprite->SetSize({60, 1});
    Frames(1);
    parent->GetTransform()->SetPosition(Vector3(200, 0, 0));
    Frames(1);
    // The half width of the view grows to 500 * 0.5625 = 281.25, while the child spans 170 to 230.
    Camera::Main()->SetOrthographicSize(500);
    Frames(1);
    EXPECT_EQ(
        log, (std::vector<std::string>{"child.visible", "child.invisible", "child.visible", "child.invisible",
                                       "child.visible", "child.invisible", "child.visible"}));
}

// One object watched by both the physics and the view test: each must hear of every move even
// when the other has just caught up with it.
TEST_F(VisibilityTest, MovesAreSeenWhicheverWatcherCaughtUpFirst) {
    SpriteRenderer* sprite = Sprite("plank", {0, 0, 0});
    sprite->GetGameObject()->AddComponent<BoxCollider2D>();
    Transform* t = sprite->GetTransform();
    // The query runs between frames, so it makes physics take in a pending move before the view
    // test gets its turn.
    auto hits = [](float x) { return Physics2D::OverlapPointAll({x, 0}).size(); };
    Frames(1);

    t->SetPosition(Vector3(20, 0, 0));
    EXPECT_EQ(hits(20), 1u) << "physics caught up before the view test";
    Frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"plank.visible", "plank.invisible"}));

    t->SetPosition(Vector3(1, 0, 0));
    EXPECT_EQ(hits(1), 1u);
    t->SetPosition(Vector3(0, 0, 0)); // again, after physics read it
    Frames(1);
    EXPECT_TRUE(sprite->IsVisible());
    t->SetPosition(Vector3(30, 0, 0));
    Frames(1); // the view test caught up with this one first
    EXPECT_EQ(hits(30), 1u);
    EXPECT_EQ(hits(0), 0u);
    EXPECT_FALSE(sprite->IsVisible());
}

// The sprite must first be unseen for several frames, so that a result remembered from those
// frames cannot hide the later change.
TEST_F(VisibilityTest, ASpriteBroughtIntoViewOnceSettledBecomesVisible) {
    struct Case {
        const char* name;
        std::function<void(SpriteRenderer*, GameObject* parent)> change;
    };
    const std::vector<Case> cases = {
        {"moved itself",
         [](SpriteRenderer* s, GameObject*) { s->GetTransform()->SetLocalPosition(Vector3(-20, 0, 0)); }},
        {"parent moved",
         [](SpriteRenderer*, GameObject* p) { p->GetTransform()->SetPosition(Vector3(0, 0, 0)); }},
        {"grown",
         [](SpriteRenderer* s, GameObject*) {
             // Half of 41 is 20.5, so the left edge reaches 20 - 20.5 = -0.5, inside the view,
             // without any move.
             s->SetSize({41, 1});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A restart discards the fixture's camera, so the same one is built again. The exact log
        // at the end of the loop needs an empty log here.
        Restart();
        auto* camera = GameObject::Create("camera");
        camera->SetTag("MainCamera");
        camera->GetTransform()->SetPosition(Vector3(0, 0, -10));
        camera->AddComponent<Camera>()->SetOrthographicSize(5);
        auto* parent = GameObject::Create("parent");
        parent->GetTransform()->SetPosition(Vector3(20, 0, 0));
        SpriteRenderer* sprite = Sprite("sprite", {20, 0, 0});
        // With true the world position is kept, so the sprite stays at x = 20 with local x = 0.
        // That is why local -20, or the parent at 0, both bring it to the centre.
        sprite->GetTransform()->SetParent(parent->GetTransform(), true);
        Frames(3);
        ASSERT_FALSE(sprite->IsVisible());
        c.change(sprite, parent);
        Frames(1);
        EXPECT_TRUE(sprite->IsVisible());
        EXPECT_EQ(log, (std::vector<std::string>{"sprite.visible"}));
    }
}

TEST_F(VisibilityTest, ASpriteEnabledAgainInViewIsSeenAgain) {
    SpriteRenderer* sprite = Sprite("plank", {0, 0, 0});
    Frames(1);
    sprite->SetEnabled(false);
    Frames(2);
    sprite->SetEnabled(true);
    Frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"plank.visible", "plank.invisible", "plank.visible"}));
}
