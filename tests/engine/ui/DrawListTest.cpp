/*
 * Checks what CollectDrawList reports for small UI trees: which canvases and items come out, in
 * which order, and with what placement, colour, masks and text runs. Names turns a canvas's items
 * into a comparable list, while Find looks one item up, with a null result meaning that the object
 * is not drawn. The fill shapes and the native size of an image are tested on the Image itself,
 * without a draw list.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "UITesting.h"

using namespace UITesting;

namespace {

class DrawListTest : public UITest {
protected:
    static std::vector<std::string> Names(const CanvasDraw& draw) {
        std::vector<std::string> out;
        for (const auto& item : draw.items)
            out.push_back(item.object->GetName());
        return out;
    }
    // Searches the canvases from back to front and returns the first item of that name. The
    // pointer leads into the given list, so the list must outlive it unchanged.
    static const DrawItem* Find(const std::vector<CanvasDraw>& list, const std::string& name) {
        for (const auto& draw : list)
            for (const auto& item : draw.items)
                if (item.object->GetName() == name) return &item;
        return nullptr;
    }
};

TEST_F(DrawListTest, CanvasesComeBackToFrontAndGraphicsInHierarchyOrder) {
    Canvas* front = MakeCanvas("front", 5);
    Canvas* back = MakeCanvas("back", 0);
    MakeImage("b1", back->GetTransform(), {0, 0, 10, 10});
    auto* b2 = MakeImage("b2", back->GetTransform(), {0, 0, 10, 10});
    MakeImage("b2 child", b2->GetTransform(), {0, 0, 10, 10});
    // Disabled, so it must be missing from the names below.
    MakeImage("b3", back->GetTransform(), {0, 0, 10, 10})->SetEnabled(false);
    MakeImage("f1", front->GetTransform(), {0, 0, 10, 10});
    auto* popup = MakeRect("popup", back->GetTransform(), {0, 0, 100, 100});
    auto* popupCanvas = popup->GetGameObject()->AddComponent<Canvas>();
    // A nested canvas that sorts for itself leaves its parent's entry and gets its own. With order
    // 10 it comes after "front", though its parent is at 0.
    popupCanvas->overrideSorting = true;
    popupCanvas->sortingOrder = 10;
    MakeImage("p1", popup, {0, 0, 10, 10});
    // Moves b2 ahead of b1. Its child goes along and is still drawn right after it.
    b2->GetTransform()->SetAsFirstSibling();

    auto list = CollectDrawList();
    ASSERT_EQ(list.size(), 3u);
    // "front" was created first, so the list follows sorting order and not creation order.
    EXPECT_EQ(list[0].canvas, back);
    EXPECT_EQ(Names(list[0]), (std::vector<std::string>{"b2", "b2 child", "b1"}));
    EXPECT_EQ(list[1].canvas, front);
    EXPECT_EQ(list[2].canvas, popupCanvas);
    EXPECT_EQ(list[2].sortingOrder, 10);
    EXPECT_EQ(Names(list[2]), std::vector<std::string>{"p1"});
}

TEST_F(DrawListTest, ItemsCarryTheirPlacementFinalColourAndMasks) {
    Canvas* canvas = MakeCanvas();
    auto* group = MakeRect("group", canvas->GetTransform(), {0, 0, 1000, 2000});
    group->GetGameObject()->AddComponent<CanvasGroup>()->alpha = 0.5f;
    auto* image = MakeImage("image", group, {100, 200, 300, 400});
    image->SetColor({1, 0.5f, 1, 0.8f});
    // Multiplied with the image's own colour this gives (0.5, 0.5, 1, 0.8), and the group's 0.5
    // brings alpha down to 0.4.
    image->CrossFadeColor({0.5f, 1, 1, 1});
    image->SetSprite(Sprite::Create("panel", {64, 32}, {8, 8, 8, 8}));
    image->type = Image::Type::Sliced;

    auto* clip = MakeRect("clip", group, {0, 0, 500, 500});
    clip->GetGameObject()->AddComponent<RectMask2D>();
    auto* hole = MakeImage("hole", clip, {50, 50, 100, 100});
    auto* mask = hole->GetGameObject()->AddComponent<Mask>();
    // Inverted, the mask cuts its rectangle out of its children: it shows up in their holes and
    // not in their clip.
    mask->inverted = true;
    // Hides the mask's own image but not its effect, so "hole" has no item while "dark" still has
    // the hole.
    mask->showMaskGraphic = false;
    // Relative to the parent at (50, 50), this covers the canvas from (0, 0) to (500, 500),
    // exactly the clip rectangle.
    MakeImage("dark", hole->GetTransform(), {-50, -50, 500, 500});
    MakeImage("clipped away", clip, {600, 600, 50, 50});
    auto* empty = MakeImage("empty bar", group, {0, 0, 50, 50});
    empty->type = Image::Type::Filled;
    empty->SetFillAmount(0);

    auto list = CollectDrawList();
    const DrawItem* item = Find(list, "image");
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->kind, DrawItem::Kind::Image);
    EXPECT_EQ(item->sprite, "panel");
    EXPECT_EQ(item->spriteSize, Vector2(64, 32));
    EXPECT_EQ(item->spriteBorder, (SpriteBorder{8, 8, 8, 8}));
    EXPECT_EQ(item->imageType, Image::Type::Sliced);
    EXPECT_EQ(item->color, (Color{0.5f, 0.5f, 1, 0.4f})) << "colour x renderer colour, alpha x groups";
    // Corner 0 is the lower left and corner 2 the upper right: 100 + 300 and 200 + 400.
    EXPECT_EQ(item->worldCorners[0], Vector3(100, 200, 0));
    EXPECT_EQ(item->worldCorners[2], Vector3(400, 600, 0));
    // No mask above the image leaves the clip unset, which is different from an empty rectangle.
    EXPECT_FALSE(item->clip.has_value());

    EXPECT_EQ(Find(list, "hole"), nullptr) << "a mask graphic that is not shown";
    EXPECT_EQ(Find(list, "clipped away"), nullptr) << "wholly outside its mask";
    EXPECT_EQ(Find(list, "empty bar"), nullptr) << "nothing filled";
    const DrawItem* dark = Find(list, "dark");
    ASSERT_NE(dark, nullptr);
    // Fatal, since the clip is dereferenced next.
    ASSERT_TRUE(dark->clip.has_value());
    ExpectRect(*dark->clip, {0, 0, 500, 500});
    ASSERT_EQ(dark->holes.size(), 1u);
    ExpectRect(dark->holes[0], {50, 50, 100, 100});
}

TEST_F(DrawListTest, TextItemsListPlacedRunsWithTheirStyle) {
    Canvas* canvas = MakeCanvas();
    auto* rect = MakeRect("label", canvas->GetTransform(), {0, 0, 200, 100});
    auto* text = rect->GetGameObject()->AddComponent<Text>();
    text->SetFontSize(10);
    text->SetFont("Bold.ttf");
    text->SetColor({1, 1, 1, 0.5f});
    // A run ends where the style or the line changes, and the sprite is a run of its own, which
    // makes four.
    text->SetText("ab<color=red>c</color>\n<voffset=3>d</voffset><sprite=2>");

    auto list = CollectDrawList();
    const DrawItem* item = Find(list, "label");
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->kind, DrawItem::Kind::Text);
    EXPECT_EQ(item->font, "Bold.ttf");
    ASSERT_EQ(item->runs.size(), 4u);
    // Upper left: the first line's top is the rectangle's top (local y 100 with the pivot at the bottom
    // left).
    EXPECT_EQ(item->runs[0].text, "ab");
    EXPECT_EQ(item->runs[0].position, Vector2(0, 100));
    EXPECT_EQ(item->runs[0].color, (Color{1, 1, 1, 0.5f}));
    EXPECT_EQ(item->runs[1].text, "c");
    // Two characters take 12 units at size 10, so the measure used here is 6 for a character.
    EXPECT_EQ(item->runs[1].position, Vector2(12, 100));
    // The tag replaces the colour, but the text's own alpha of 0.5 still applies.
    EXPECT_EQ(item->runs[1].color, (Color{1, 0, 0, 0.5f}));
    EXPECT_FLOAT_EQ(item->runs[1].height, 12);
    // The second line's top is one line height of 12 below the first: 100 - 12 = 88.
    EXPECT_EQ(item->runs[2].position, Vector2(0, 88 + 3)) << "raised by its voffset";
    EXPECT_EQ(item->runs[3].sprite, 2);
    EXPECT_FLOAT_EQ(item->runs[3].width, 10);
}

struct FillCase {
    std::string name;
    Image::FillMethod method;
    int origin;
    bool clockwise;
    float amount;
    // Corner points as fractions of the rectangle, with (0, 0) at the lower left. They are
    // compared one by one, so their order matters too.
    std::vector<Vector2> polygon;
};

TEST(ImageFillTest, TheFilledPartIsAFanOverTheRectangle) {
    using M = Image::FillMethod;
    // A radial shape starts at its pivot, goes to where the fill begins, and takes in the corners
    // it sweeps past. A quarter turn clockwise from the bottom runs from the centre to (0.5, 0),
    // over the corner (0, 0), to (0, 0.5). Half of a Radial90 stops on the diagonal, at (1, 1). An
    // amount of 0 gives no points at all.
    const std::vector<FillCase> cases = {
        {"half from the left", M::Horizontal, 0, true, 0.5f, {{0, 0}, {0.5f, 0}, {0.5f, 1}, {0, 1}}},
        {"a quarter from the top", M::Vertical, 1, true, 0.25f, {{0, 0.75f}, {1, 0.75f}, {1, 1}, {0, 1}}},
        {"a quarter turn clockwise from the bottom",
         M::Radial360,
         0,
         true,
         0.25f,
         {{0.5f, 0.5f}, {0.5f, 0}, {0, 0}, {0, 0.5f}}},
        {"a quarter turn anticlockwise from the right",
         M::Radial360,
         1,
         false,
         0.25f,
         {{0.5f, 0.5f}, {1, 0.5f}, {1, 1}, {0.5f, 1}}},
        {"half of a corner's quarter", M::Radial90, 0, true, 0.5f, {{0, 0}, {0, 1}, {1, 1}}},
        {"a whole half turn over the bottom edge",
         M::Radial180,
         0,
         true,
         1,
         {{0.5f, 0}, {0, 0}, {0, 1}, {1, 1}, {1, 0}}},
        {"nothing", M::Radial360, 0, true, 0, {}},
    };
    for (const auto& c : cases) {
        // A bare Image with no object or canvas is enough, as the shape depends just on the fill
        // settings.
        Image image;
        image.type = Image::Type::Filled;
        image.fillMethod = c.method;
        image.fillOrigin = c.origin;
        image.fillClockwise = c.clockwise;
        image.SetFillAmount(c.amount);
        auto polygon = image.GetFillPolygon();
        // Fatal, because the loop indexes both lists by the same count.
        ASSERT_EQ(polygon.size(), c.polygon.size()) << c.name;
        for (size_t i = 0; i < polygon.size(); ++i) {
            EXPECT_NEAR(polygon[i].x, c.polygon[i].x, 1e-4f) << c.name << " point " << i;
            EXPECT_NEAR(polygon[i].y, c.polygon[i].y, 1e-4f) << c.name << " point " << i;
        }
    }
    Image image;
    // The type is left unset here, so the amount is clamped and stored but does not cut the shape.
    image.SetFillAmount(3);
    EXPECT_FLOAT_EQ(image.GetFillAmount(), 1) << "clamped";
    EXPECT_EQ(image.GetFillPolygon().size(), 4u) << "not filled: the whole rectangle";
}

TEST_F(DrawListTest, SetNativeSizeTakesTheActiveSpritesPixels) {
    Canvas* canvas = MakeCanvas();
    auto* image = MakeImage("icon", canvas->GetTransform(), {10, 10, 5, 5});
    auto* rect = image->GetRectTransform();
    // Stretches the image across its parent. SetNativeSize has to bring the anchors together
    // again, or the size would depend on the parent.
    rect->SetAnchorMax({1, 1});
    image->SetSprite(Sprite::Create("coin", {64, 48}));
    image->SetOverrideSprite(Sprite::Create("gem", {32, 40}));
    image->SetNativeSize();
    EXPECT_EQ(rect->GetAnchorMax(), rect->GetAnchorMin());
    // The override sprite's 32x40 counts, not the 64x48 of the sprite beneath it.
    EXPECT_EQ(rect->GetRect().Size(), Vector2(32, 40));
    EXPECT_FLOAT_EQ(image->PreferredWidth(), 32);
    // Clearing the override brings the first sprite back, with its height of 48.
    image->SetOverrideSprite(nullptr);
    EXPECT_FLOAT_EQ(image->PreferredHeight(), 48);
}

} // namespace
