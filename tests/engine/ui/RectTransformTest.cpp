/*
 * Tests how a rectangle's anchors, pivot, anchored position and size delta combine with its
 * parent's rectangle to give its local and world rectangles, and how offsets, insets, local moves
 * and reparenting write back to those values. Several tests hang children under the fixture's
 * 400x200 parent, so their expected numbers are sums over its edges. Others turn a plain transform
 * into a rectangle one in place, copy a template under a parent, and compare canvas units with
 * screen pixels. Placement is mostly read straight after the setters; frames are run for a tween
 * or a changed canvas to take effect.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "UITesting.h"

using namespace UITesting;

namespace {

class RectTransformTest : public UITest {
protected:
    // 400x200 centred at (500, 1000): spans x 300..700, y 900..1100.
    RectTransform* MakeParent() {
        // It has no parent, so its anchored position is directly the world position of its pivot,
        // here its centre: 500 - 400 / 2 = 300 is the left edge.
        auto* parent = RequireRectTransform(CreateUIObject("parent"));
        parent->SetSizeDelta({400, 200});
        parent->SetAnchoredPosition({500, 1000});
        return parent;
    }
};

// One set of inputs with the two rectangles it must give. Rectangles are written as x, y, width,
// height from the bottom left corner, so {450, 975, 100, 50} reaches (550, 1025).
struct PlacementCase {
    std::string name;
    Vector2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    Vector3 scale;
    // Measured from the pivot and before scaling: for a 100x50 size, a centred pivot puts the
    // corner at (-50, -25) and a pivot of (1, 1) puts it at (-100, -50).
    Rect localRect;
    Rect world;
};

TEST_F(RectTransformTest, AnchorsPivotAndSizePlaceTheRectangleInItsParent) {
    // The size is the span between the anchors plus the size delta, and the pivot sits at the
    // anchor point plus the anchored position. For the top bar the anchors span 400 by 0, so the
    // size is 400x30; the pivot is at (500, 1100 - 10), and the rectangle hangs 30 below it, from
    // y 1060. For the stretched case, 400 - 20 and 200 - 40 give 380x160 about the centre, hence
    // the corner (310, 920).
    const std::vector<PlacementCase> cases = {
        {"centred",
         {.5f, .5f},
         {.5f, .5f},
         {.5f, .5f},
         {0, 0},
         {100, 50},
         {1, 1, 1},
         {-50, -25, 100, 50},
         {450, 975, 100, 50}},
        {"bottom left corner",
         {0, 0},
         {0, 0},
         {0, 0},
         {10, 20},
         {100, 50},
         {1, 1, 1},
         {0, 0, 100, 50},
         {310, 920, 100, 50}},
        {"top right corner",
         {1, 1},
         {1, 1},
         {1, 1},
         {-10, -20},
         {100, 50},
         {1, 1, 1},
         {-100, -50, 100, 50},
         {590, 1030, 100, 50}},
        {"stretched with insets",
         {0, 0},
         {1, 1},
         {.5f, .5f},
         {0, 0},
         {-20, -40},
         {1, 1, 1},
         {-190, -80, 380, 160},
         {310, 920, 380, 160}},
        {"top bar",
         {0, 1},
         {1, 1},
         {.5f, 1},
         {0, -10},
         {0, 30},
         {1, 1, 1},
         {-200, -30, 400, 30},
         {300, 1060, 400, 30}},
        {"pivot on the left edge",
         {.5f, .5f},
         {.5f, .5f},
         {0, .5f},
         {0, 0},
         {100, 50},
         {1, 1, 1},
         {0, -25, 100, 50},
         {500, 975, 100, 50}},
        {"scaled about its pivot",
         {.5f, .5f},
         {.5f, .5f},
         {.5f, .5f},
         {0, 0},
         {100, 50},
         {2, 2, 1},
         {-50, -25, 100, 50},
         {400, 950, 200, 100}},
    };
    // The cases share one parent and stay under it as siblings, which works because a sibling has
    // no influence on where the others are placed.
    auto* parent = MakeParent();
    for (const auto& c : cases) {
        auto* rect = RequireRectTransform(CreateUIObject(c.name, parent));
        rect->SetAnchorMin(c.anchorMin);
        rect->SetAnchorMax(c.anchorMax);
        rect->SetPivot(c.pivot);
        rect->SetAnchoredPosition(c.anchoredPosition);
        rect->SetSizeDelta(c.sizeDelta);
        // Scale changes the world rectangle only. In the scaled case the local one stays 100x50,
        // while the world one doubles about the pivot (500, 1000) to 400..600 by 950..1050.
        rect->SetLocalScale(c.scale);
        ExpectRect(rect->GetRect(), c.localRect, c.name);
        ExpectRect(WorldRect(rect), c.world, c.name);
        // The order of the corners is part of the contract: clockwise from the bottom left. One
        // coordinate per corner is compared, as the whole world rectangle was checked just above.
        auto corners = rect->GetWorldCorners();
        EXPECT_NEAR(corners[0].x, c.world.XMin(), 1e-3f) << c.name << ": bottom left first";
        EXPECT_NEAR(corners[1].y, c.world.YMax(), 1e-3f) << c.name << ": then top left";
        EXPECT_NEAR(corners[2].x, c.world.XMax(), 1e-3f) << c.name << ": then top right";
        EXPECT_NEAR(corners[3].y, c.world.YMin(), 1e-3f) << c.name << ": then bottom right";
    }
}

// Going from size delta to offsets, a centred pivot splits the delta evenly: -20 by -40 becomes
// 10, 20 at the lower corner and -10, -20 at the upper one. A positive minimum and a negative
// maximum both mean inset.
TEST_F(RectTransformTest, OffsetsAreTheCornersDistancesFromTheirAnchors) {
    auto* parent = MakeParent();
    auto* rect = RequireRectTransform(CreateUIObject("child", parent));
    rect->SetAnchorMin({0, 0});
    rect->SetAnchorMax({1, 1});
    rect->SetSizeDelta({-20, -40});
    EXPECT_EQ(rect->GetOffsetMin(), Vector2(10, 20));
    EXPECT_EQ(rect->GetOffsetMax(), Vector2(-10, -20));

    rect->SetOffsetMin({10, 20});
    rect->SetOffsetMax({-30, -40});
    // The lower corner is (300 + 10, 900 + 20) and the upper one (700 - 30, 1100 - 40). The insets
    // are uneven now, so the two setters must move the anchored position as well as the size.
    ExpectRect(WorldRect(rect), Rect::MinMax(310, 920, 670, 1060));
    EXPECT_EQ(rect->GetOffsetMin(), Vector2(10, 20));
    EXPECT_EQ(rect->GetOffsetMax(), Vector2(-30, -40));

    // The anchors still stretch across 400, so reaching a width of 100 takes a size delta of -300,
    // not 100.
    rect->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 100);
    EXPECT_FLOAT_EQ(rect->GetRect().width, 100);
    rect->SetInsetAndSizeFromParentEdge(RectTransform::Edge::Top, 15, 40);
    // The x is taken from the rectangle itself, so this checks the height, the width kept from the
    // call before, and the top inset: 1100 - 15 - 40 = 1045.
    ExpectRect(WorldRect(rect), {WorldRect(rect).x, 1100 - 15 - 40, 100, 40});
}

TEST_F(RectTransformTest, TheAnchoredPositionStaysWhenTheParentChangesAndFollowsLocalMoves) {
    auto* parent = MakeParent();
    auto* corner = RequireRectTransform(CreateUIObject("corner", parent));
    corner->SetAnchorMin({1, 1});
    corner->SetAnchorMax({1, 1});
    corner->SetPivot({1, 1});
    corner->SetAnchoredPosition({-10, -20});
    corner->SetSizeDelta({100, 50});
    auto* grandchild = RequireRectTransform(CreateUIObject("grandchild", corner));
    grandchild->SetAnchorMin({0, 0});
    grandchild->SetAnchorMax({1, 1});
    grandchild->SetSizeDelta({0, 0});

    // The parent grows about its centre to 200..800 by 800..1200. The corner's pivot is then at
    // (790, 1180), and its rectangle starts 100 left of and 50 below that.
    parent->SetSizeDelta({600, 400});
    EXPECT_EQ(corner->GetAnchoredPosition(), Vector2(-10, -20));
    ExpectRect(WorldRect(corner), {690, 1130, 100, 50}, "stays at the grown parent's top right");
    ExpectRect(WorldRect(grandchild), WorldRect(corner), "the stretched grandchild follows");

    // A move of the local position has to be carried into the anchored position by the same
    // amount: (-10, -20) becomes (-5, -15).
    corner->SetLocalPosition(corner->GetLocalPosition() + Vector3(5, 5, 0));
    EXPECT_EQ(corner->GetAnchoredPosition(), Vector2(-5, -15));
    // The tween has zero duration and is given two frames to apply. It writes the local position,
    // so the anchored y must go from -15 to -30.
    Tweens::MoveLocal(corner, corner->GetLocalPosition() + Vector3(0, -15, 0), 0);
    Frame();
    Frame();
    EXPECT_NEAR(corner->GetAnchoredPosition().y, -30, 1e-3f) << "a tween moves the anchored position";

    auto* other = RequireRectTransform(CreateUIObject("other"));
    other->SetSizeDelta({200, 100});
    other->SetAnchoredPosition({100, 100});
    // The new parent spans 0..200 by 50..150, so its top right corner is (200, 150). With false
    // the anchored values are kept and the world place changes to (95, 70).
    corner->SetParent(other, false);
    EXPECT_EQ(corner->GetAnchoredPosition(), Vector2(-5, -30)) << "reparenting keeps the anchored position";
    ExpectRect(WorldRect(corner), {200 - 5 - 100, 150 - 30 - 50, 100, 50});
    // Must be read before the next call, which keeps the world place and so has to work out new
    // anchored values.
    Rect before = WorldRect(corner);
    corner->SetParent(parent, true);
    ExpectRect(WorldRect(corner), before, "or the world placement when asked");
}

// The middle child of three is replaced, and it has a child of its own, so a lost sibling index,
// parent link or child link would show.
TEST_F(RectTransformTest, AddingARectTransformReplacesThePlainTransformInPlace) {
    GameObject* root = GameObject::Create("root");
    GameObject* a = GameObject::Create("a");
    GameObject* b = GameObject::Create("b");
    GameObject* c = GameObject::Create("c");
    for (auto* o : {a, b, c})
        o->GetTransform()->SetParent(root->GetTransform(), false);
    GameObject* d = GameObject::Create("d");
    d->GetTransform()->SetParent(b->GetTransform(), false);
    b->GetTransform()->SetLocalPosition({3, 4, 5});
    b->GetTransform()->SetLocalScale({2, 2, 2});
    GameObject* later = GameObject::Create("later root");
    // A Ref, unlike a raw pointer, can be asked after the swap whether its transform is gone. The
    // raw pointer must not be used past that point.
    Ref<Transform> old = b->GetTransform();
    auto* probe = AddProbe(b, "b");
    // Counted with the probe already added. The swap puts one component in place of another, so
    // the number must not change.
    int components = b->ComponentCount();

    auto* rect = b->AddComponent<RectTransform>();
    ASSERT_NE(rect, nullptr);
    EXPECT_EQ(b->GetTransform(), rect);
    EXPECT_TRUE(old == nullptr) << "handles to the replaced transform go null";
    EXPECT_EQ(b->ComponentCount(), components);
    EXPECT_EQ(b->GetComponent<EngineTesting::Probe>(), probe);
    EXPECT_EQ(rect->GetParent(), root->GetTransform());
    EXPECT_EQ(rect->GetSiblingIndex(), 1);
    EXPECT_EQ(root->GetTransform()->GetChild(1), rect);
    ASSERT_EQ(rect->ChildCount(), 1);
    EXPECT_EQ(d->GetTransform()->GetParent(), rect);
    EXPECT_EQ(rect->GetLocalPosition(), Vector3(3, 4, 5));
    EXPECT_EQ(rect->GetLocalScale(), Vector3(2, 2, 2));
    // Under a plain parent there is no rectangle to anchor to, so the anchored position is the x
    // and y of the local position.
    EXPECT_EQ(rect->GetAnchoredPosition(), Vector2(3, 4));
    EXPECT_EQ(b->AddComponent<RectTransform>(), nullptr) << "a second one is refused";

    auto* rootRect = root->AddComponent<RectTransform>();
    auto roots = SceneManager::GetActiveScene().GetRootGameObjects();
    // "later" was created after root, so a swap that removed root and appended it again would give
    // the opposite order.
    EXPECT_EQ(roots, (std::vector<GameObject*>{root, later})) << "keeps its place among the scene's roots";
    EXPECT_EQ(rootRect->GetChild(0), a->GetTransform());
    Frame();
    EXPECT_TRUE(b->IsAlive());
}

// The copy's pivot lands at (700 - 8, 1100 - 8) and its 40x40 body lies left of and below it, from
// (652, 1052). The fill is 10 smaller both ways about the same centre, so it starts 5 further in
// and is 30x30.
TEST_F(RectTransformTest, ACopyUnderANewParentKeepsItsAnchoredPlacement) {
    Templates::Register("badge", [](GameObject* root) {
        auto* rect = RequireRectTransform(root);
        rect->SetAnchorMin({1, 1});
        rect->SetAnchorMax({1, 1});
        rect->SetPivot({1, 1});
        rect->SetAnchoredPosition({-8, -8});
        rect->SetSizeDelta({40, 40});
        auto* fill = RequireRectTransform(CreateUIObject("fill", rect));
        fill->SetAnchorMin({0, 0});
        fill->SetAnchorMax({1, 1});
        fill->SetSizeDelta({-10, -10});
    });
    auto* parent = MakeParent();
    GameObject* copy = Templates::Instantiate("badge", parent);
    ASSERT_NE(copy, nullptr);
    auto* rect = dynamic_cast<RectTransform*>(copy->GetTransform());
    ASSERT_NE(rect, nullptr);
    EXPECT_EQ(rect->GetAnchoredPosition(), Vector2(-8, -8));
    ExpectRect(WorldRect(rect), {700 - 8 - 40, 1100 - 8 - 40, 40, 40});
    ExpectRect(WorldRect(dynamic_cast<RectTransform*>(rect->GetChild(0))),
               {700 - 48 + 5, 1100 - 48 + 5, 30, 30});
}

TEST_F(RectTransformTest, ARootCanvasCoversTheScreenInCanvasUnits) {
    Canvas* canvas = MakeCanvas();
    auto* rect = canvas->GetRectTransform();
    ExpectRect(WorldRect(rect), {0, 0, kScreenWidth, kScreenHeight});
    auto* stretched = RequireRectTransform(CreateUIObject("full", rect));
    stretched->SetAnchorMin({0, 0});
    stretched->SetAnchorMax({1, 1});
    stretched->SetSizeDelta({0, 0});

    // Canvas units are screen pixels divided by the scale factor: 800x1600 at 2 is 400x800. The
    // frame that follows lets the canvas take up both changes.
    canvas->scaleFactor = 2;
    Screen::SetSize(800, 1600);
    Frame();
    EXPECT_EQ(rect->GetRect().Size(), Vector2(400, 800));
    ExpectRect(WorldRect(rect), {0, 0, 800, 1600}, "scaled back to the screen");
    ExpectRect(WorldRect(stretched), {0, 0, 800, 1600});

    Vector2 local;
    ASSERT_TRUE(
        RectTransformUtility::ScreenPointToLocalPointInRectangle(stretched, {600, 400}, nullptr, local));
    // The screen point (600, 400) is (300, 200) in canvas units; taken from the pivot at the
    // centre (200, 400), that leaves (100, -200).
    EXPECT_NEAR(local.x, 100, 1e-3f);
    EXPECT_NEAR(local.y, -200, 1e-3f);
    // One pixel on either side of the right edge at 800. The test works in screen pixels, although
    // the rectangle is 400 units wide.
    EXPECT_TRUE(RectTransformUtility::RectangleContainsScreenPoint(stretched, {799, 1}));
    EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(stretched, {801, 1}));
}

} // namespace
