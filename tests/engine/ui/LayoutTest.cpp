/*
 * Builds small UI trees, lets the layout run and compares the rectangles that come out. The first
 * tests ask for a layout with ForceRebuildLayoutImmediate and check vertical, horizontal, grid and
 * fitted results against positions worked out by hand. The DeepLayoutTest ones share one canvas of
 * nested groups and change something in it, run a Frame, record every rectangle, then force a full
 * layout and require the same rectangles. Counters on a probe element and in the engine's Work()
 * show how far a frame's layout reached. Those tests need the canvas settled by extra frames
 * before a change, and the counters read before the full layout is forced.
 */
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "UITesting.h"
#include "ui/UITree.h"

using namespace UITesting;

namespace {

class LayoutTest : public UITest {
protected:
    // The container is created without naming a parent, so these tests ask for each layout
    // themselves; the fitter test later moves its container under a canvas to see the layout run
    // by frame.
    RectTransform* MakeContainer(Vector2 size) {
        auto* rect = RequireRectTransform(CreateUIObject("container"));
        rect->SetSizeDelta(size);
        return rect;
    }
    // A size left at -1 asks for nothing on that axis: three children with no preferred width
    // leave a vertical group's preferred width at its padding alone. The parent must already
    // exist, and call order is sibling order, which is the order groups place children in.
    RectTransform* AddChild(RectTransform* parent, const std::string& name, float preferredWidth = -1,
                            float preferredHeight = -1, float flexibleWidth = -1) {
        auto* rect = RequireRectTransform(CreateUIObject(name, parent));
        auto* element = rect->GetGameObject()->AddComponent<LayoutElement>();
        element->preferredWidth = preferredWidth;
        element->preferredHeight = preferredHeight;
        element->flexibleWidth = flexibleWidth;
        return rect;
    }
    // A child's rectangle measured from its parent's top-left corner, y down.
    static Rect FromTopLeft(const RectTransform* child) {
        // The child must sit directly under another RectTransform, since that parent's rectangle
        // is the origin of the result.
        Rect parent = WorldRect(dynamic_cast<const RectTransform*>(child->GetParent()));
        Rect r = WorldRect(child);
        // World y grows upwards, so the distance down from the top is the difference of the two
        // top edges: a parent whose top is at 500 and a child whose top is at 470 give y = 30.
        return {r.x - parent.x, parent.YMax() - r.YMax(), r.width, r.height};
    }
};

TEST_F(LayoutTest, AVerticalGroupStacksItsChildrenInsideThePadding) {
    auto* container = MakeContainer({300, 500});
    auto* group = container->GetGameObject()->AddComponent<VerticalLayoutGroup>();
    // The order is left, right, top, bottom. In the 300 wide container this puts children at x =
    // 10 with a width of 300 - 10 - 20 = 270, the first of them at y = 30.
    group->padding = {10, 20, 30, 40};
    group->spacing = 5;
    group->childForceExpandHeight = false;
    // Braced initialisers run left to right, so a, b and c become siblings in that order and stack
    // that way.
    std::vector<RectTransform*> children{AddChild(container, "a", -1, 50), AddChild(container, "b", -1, 60),
                                         AddChild(container, "c", -1, 70)};
    // The inactive child and the ignored one each ask for a height of 1000, so counting either of
    // them, or even a spacing for it, would show in the positions and in the preferred height
    // below.
    auto* hidden = AddChild(container, "hidden", -1, 1000);
    hidden->GetGameObject()->SetActive(false);
    auto* ignored = AddChild(container, "ignored", -1, 1000);
    ignored->GetGameObject()->GetComponent<LayoutElement>()->ignoreLayout = true;

    LayoutRebuilder::ForceRebuildLayoutImmediate(container);
    ExpectRect(FromTopLeft(children[0]), {10, 30, 270, 50}, "a");
    // Each child starts after the one above plus the spacing: 30 + 50 + 5 = 85, then 85 + 60 + 5 =
    // 150.
    ExpectRect(FromTopLeft(children[1]), {10, 85, 270, 60}, "b");
    ExpectRect(FromTopLeft(children[2]), {10, 150, 270, 70}, "c");
    EXPECT_FLOAT_EQ(group->PreferredHeight(), 30 + 50 + 5 + 60 + 5 + 70 + 40);
    // No child states a preferred width, so what remains is the left and right padding, 10 + 20.
    EXPECT_FLOAT_EQ(group->PreferredWidth(), 30);

    // Forced expansion shares the spare height equally.
    group->childForceExpandHeight = true;
    // The group prefers 260 of the 500 available. The spare 240 is split in three, so each child
    // grows by 80, to 130, 140 and 150, and the last ends at 460, just above the bottom padding of
    // 40.
    LayoutRebuilder::ForceRebuildLayoutImmediate(container);
    ExpectRect(FromTopLeft(children[0]), {10, 30, 270, 130}, "a expanded");
    ExpectRect(FromTopLeft(children[1]), {10, 165, 270, 140}, "b expanded");
    ExpectRect(FromTopLeft(children[2]), {10, 310, 270, 150}, "c expanded");
}

TEST_F(LayoutTest, AHorizontalGroupGivesSpareWidthToFlexibleChildrenOrAlignsTheRow) {
    auto* container = MakeContainer({400, 100});
    auto* group = container->GetGameObject()->AddComponent<HorizontalLayoutGroup>();
    group->spacing = 10;
    group->childForceExpandWidth = false;
    auto* a = AddChild(container, "a", 100);
    // With a preferred width of 0 and the row's one flexible width, b gets exactly what the others
    // leave: 400 - 100 - 50 - 2 * 10 = 230.
    auto* b = AddChild(container, "b", 0, -1, 1);
    auto* c = AddChild(container, "c", 50);
    LayoutRebuilder::ForceRebuildLayoutImmediate(container);
    ExpectRect(FromTopLeft(a), {0, 0, 100, 100}, "a");
    ExpectRect(FromTopLeft(b), {110, 0, 230, 100}, "b takes the spare width");
    ExpectRect(FromTopLeft(c), {350, 0, 50, 100}, "c");

    // With b gone nothing flexible is left to absorb the spare width, so alignment decides where
    // the row starts: 100 + 10 + 50 = 160 is used, and half of the remaining 240 puts a at x =
    // 120.
    b->GetGameObject()->SetActive(false);
    group->childAlignment = TextAnchor::MiddleCenter;
    group->childControlHeight = false;
    group->childForceExpandHeight = false;
    // The width written here does not last, because the group still controls widths and sets 50
    // again. The height of 40 stays, and is centred at (100 - 40) / 2 = 30.
    c->SetSizeDelta({0, 40});
    LayoutRebuilder::ForceRebuildLayoutImmediate(container);
    ExpectRect(FromTopLeft(a), {120, 0, 100, 100}, "the row is centred");
    ExpectRect(FromTopLeft(c), {230, 30, 50, 40}, "an uncontrolled height keeps its size and is centred");
}

// The expected values are top-left corners in the order the cells were added; the size is the same
// 100 by 50 in every case.
struct GridCase {
    std::string name;
    GridLayoutGroup::Constraint constraint;
    GridLayoutGroup::Corner corner;
    std::vector<Vector2> expected;
};

TEST_F(LayoutTest, AGridFillsCellsRowByRowFromItsStartCorner) {
    const std::vector<GridCase> cases = {
        {"as many columns as fit",
         GridLayoutGroup::Constraint::Flexible,
         GridLayoutGroup::Corner::UpperLeft,
         {{5, 5}, {115, 5}, {225, 5}, {5, 60}, {115, 60}}},
        {"two columns",
         GridLayoutGroup::Constraint::FixedColumnCount,
         GridLayoutGroup::Corner::UpperLeft,
         {{5, 5}, {115, 5}, {5, 60}, {115, 60}, {5, 115}}},
        {"two rows",
         GridLayoutGroup::Constraint::FixedRowCount,
         GridLayoutGroup::Corner::UpperLeft,
         {{5, 5}, {115, 5}, {225, 5}, {5, 60}, {115, 60}}},
        {"from the upper right",
         GridLayoutGroup::Constraint::FixedColumnCount,
         GridLayoutGroup::Corner::UpperRight,
         {{115, 5}, {5, 5}, {115, 60}, {5, 60}, {115, 115}}},
    };
    for (const auto& c : cases) {
        Restart();
        Screen::SetSize(1000, 2000);
        app->Start();
        auto* container = MakeContainer({350, 400});
        auto* grid = container->GetGameObject()->AddComponent<GridLayoutGroup>();
        // Left and top padding of 5, cells of 100 by 50 and gaps of 10 and 5 give columns at x =
        // 5, 115, 225 and rows at y = 5, 60, 115. Three columns end at 325 inside the 350 wide
        // container, and a fourth would end at 435.
        grid->padding = {5, 0, 5, 0};
        grid->cellSize = {100, 50};
        grid->spacing = {10, 5};
        grid->constraint = c.constraint;
        // Starting from the upper right reverses the order within a row but leaves the block of
        // columns at the left: the first cell is at x = 115 and the second at 5.
        grid->startCorner = c.corner;
        // The count is set for every case, but the flexible grid still makes three columns. With
        // two fixed rows, five cells need three columns, so that case expects the same places as
        // the flexible one.
        grid->constraintCount = 2;
        std::vector<RectTransform*> cells;
        for (int i = 0; i < 5; ++i)
            cells.push_back(AddChild(container, "cell" + std::to_string(i)));
        LayoutRebuilder::ForceRebuildLayoutImmediate(container);
        for (size_t i = 0; i < cells.size(); ++i)
            ExpectRect(FromTopLeft(cells[i]), {c.expected[i].x, c.expected[i].y, 100, 50},
                       c.name + ": cell " + std::to_string(i));
    }
}

TEST_F(LayoutTest, AFitterSizesItsRectangleToThePreferredSizeOfItsContent) {
    auto* container = MakeContainer({200, 10});
    auto* group = container->GetGameObject()->AddComponent<VerticalLayoutGroup>();
    group->padding = {0, 0, 4, 6};
    group->spacing = 2;
    group->childForceExpandHeight = false;
    auto* fitter = container->GetGameObject()->AddComponent<ContentSizeFitter>();
    // Just the vertical fit is set here. The container's width stays 200, which is the width the
    // label wraps at, while its starting height of 10 is replaced.
    fitter->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    AddChild(container, "a", -1, 30);
    auto* label = RequireRectTransform(CreateUIObject("label", container));
    auto* text = label->GetGameObject()->AddComponent<Text>();
    // At this size the test metric gives 6 px a character and 12 px a line. A line of 200 px holds
    // 33 characters, so 70 of them break into 33, 33 and 4.
    text->SetFontSize(10);
    // 70 characters of 6 px, cut at 200 px into three lines of 12 px.
    text->SetText(std::string(70, 'a'));

    LayoutRebuilder::ForceRebuildLayoutImmediate(container);
    EXPECT_FLOAT_EQ(label->GetRect().height, 36) << "the text's height wraps at the width the group gave it";
    // Top padding, a, spacing, label and bottom padding, 78 in all. The label's height has to be
    // measured after its width is set; measured as a single line it would give 12 instead of 36.
    EXPECT_FLOAT_EQ(container->GetRect().height, 4 + 30 + 2 + 36 + 6);

    // On a canvas the layout follows changes each frame without being asked.
    Canvas* canvas = MakeCanvas();
    container->SetParent(canvas->GetTransform(), false);
    text->SetText("short");
    // No rebuild is asked for: this frame alone has to notice the new words and shrink both the
    // label, to one line of 12, and the fitted container, to 54.
    Frame();
    EXPECT_FLOAT_EQ(container->GetRect().height, 4 + 30 + 2 + 12 + 6);
}

} // namespace

// Three times as wide and tall as the fixed metric.
class WideMeasurer : public ITextMeasurer {
public:
    // The width depends on the number of bytes and the font size, not on which letters they are:
    // "ab" at size 10 is 2 * 10 * 3 = 60 px.
    float Width(std::string_view text, const TextStyle& style) const override {
        return static_cast<float>(text.size()) * style.fontSize * 3;
    }
    float LineHeight(const TextStyle& style) const override { return style.fontSize * 3.6f; }
    float SpriteWidth(const TextStyle& style) const override { return style.fontSize * 3; }
};

// Counts the layout passes that reach it.
class CountingElement : public LayoutElement {
public:
    // The horizontal input step stands for a whole pass, so one pass over the probe adds exactly
    // one. The base class is not called.
    void CalculateLayoutInputHorizontal() override { ++passes; }
    int passes = 0;
};

// A canvas lays out again only where something changed: a change made deep in the tree,
// whatever its kind, is laid out by the frame it was made in, as a full layout would place it.
class DeepLayoutTest : public LayoutTest {
protected:
    // canvas > column (vertical group) > rows (horizontal groups) > items.
    DeepLayoutTest() {
        // Construction order fixes the tree that the tests index into: rows and items are found by
        // their position among their siblings.
        canvas = MakeCanvas();
        column = RequireRectTransform(CreateUIObject("column", canvas->GetTransform()));
        column->SetSizeDelta({600, 800});
        auto* vertical = column->GetGameObject()->AddComponent<VerticalLayoutGroup>();
        // Without forced expansion the rows keep their preferred height of 100 in the 800 high
        // column, so a height written to a row from outside can be told from the one the column
        // gives it.
        vertical->childForceExpandHeight = false;
        for (int r = 0; r < 3; ++r) {
            auto* row = AddChild(column, "row" + std::to_string(r), -1, 100);
            // Items keep their own widths rather than sharing the spare width, so a change to one
            // item shifts those after it.
            row->GetGameObject()->AddComponent<HorizontalLayoutGroup>()->childForceExpandWidth = false;
            rows.push_back(row);
            // The first row leaves its items' widths alone.
            if (r == 0)
                row->GetGameObject()->GetComponent<HorizontalLayoutGroup>()->childControlWidth = false;
            for (int i = 0; i < 3; ++i)
                AddChild(row, "item" + std::to_string(i), 50, 40);
        }
        // The probe, label and icon come after the three items, so children 0 to 2 of the last row
        // are items, as in the other rows.
        probe = CreateUIObject("probe", rows[2])->AddComponent<CountingElement>();
        auto* label = CreateUIObject("label", rows[2]);
        text = label->AddComponent<Text>();
        text->SetText("ab");
        icon = CreateUIObject("icon", rows[2])->AddComponent<Image>();
        Frame();
        // The second frame takes up whatever the first one's layout changed, so a test starts with
        // no layout pending.
        Frame();
    }

    // The index counts present siblings, not names. Once a test has moved, reordered or destroyed
    // an item, the same numbers can mean a different one.
    Transform* Item(int row, int i) const { return rows[static_cast<size_t>(row)]->GetChild(i); }

    // Every rectangle under the canvas: where it sits and how big it is.
    std::vector<Rect> Placement() const {
        // The walk is depth first, parent before children, so two placements can be compared index
        // by index as long as the tree has not changed between them.
        std::vector<Rect> out;
        Collect(canvas->GetRectTransform(), out);
        return out;
    }
    static void Collect(const Transform* t, std::vector<Rect>& out) {
        // A plain Transform adds no rectangle, but its children are still visited.
        if (auto* rect = dynamic_cast<const RectTransform*>(t)) out.push_back(WorldRect(rect));
        for (auto* child : t->Children())
            Collect(child, out);
    }

    Canvas* canvas = nullptr;
    RectTransform* column = nullptr;
    std::vector<RectTransform*> rows;
    Text* text = nullptr;
    Image* icon = nullptr;
    CountingElement* probe = nullptr;
};

TEST_F(DeepLayoutTest, NothingIsLaidOutAgainWhileNothingChanges) {
    const int passes = probe->passes;
    for (int i = 0; i < 5; ++i)
        Frame();
    EXPECT_EQ(probe->passes, passes);
    // A change in another row lays out the canvas it is under.
    Item(1, 0)->GetGameObject()->GetComponent<LayoutElement>()->preferredWidth = 70;
    Frame();
    // Exactly one more: the change was in the second row and the probe is in the third, so this
    // pass covered the canvas, and it ran once in the frame.
    EXPECT_EQ(probe->passes, passes + 1);
}

TEST_F(DeepLayoutTest, AChangeDeepInTheTreeIsLaidOutInTheFrameItWasMadeIn) {
    struct Case {
        const char* what;
        std::function<void()> change;
    };
    // The cases run in order on one canvas and their changes add up: the item moved out of the
    // first row is still in the second when that row is reordered. A new case must work on the
    // tree the earlier ones leave. None asks for a layout; the last changes the measurer through a
    // static call, touching no component of this canvas.
    const std::vector<Case> cases = {
        {"a layout element's preferred width",
         [this] { Item(1, 1)->GetGameObject()->GetComponent<LayoutElement>()->preferredWidth = 90; }},
        {"a layout element set to ignore the layout",
         [this] { Item(1, 0)->GetGameObject()->GetComponent<LayoutElement>()->ignoreLayout = true; }},
        {"a layout element disabled",
         [this] { Item(2, 0)->GetGameObject()->GetComponent<LayoutElement>()->SetEnabled(false); }},
        {"a group's spacing",
         [this] { rows[2]->GetGameObject()->GetComponent<HorizontalLayoutGroup>()->spacing = 7; }},
        {"a group's padding",
         [this] { column->GetGameObject()->GetComponent<VerticalLayoutGroup>()->padding.top = 9; }},
        {"an item deactivated", [this] { Item(2, 1)->GetGameObject()->SetActive(false); }},
        {"an item moved to another row", [this] { Item(0, 2)->SetParent(rows[1], false); }},
        {"an item put first among its siblings", [this] { Item(1, 2)->SetSiblingIndex(0); }},
        {"an item added",
         [this] {
             auto* rect = RequireRectTransform(CreateUIObject("added", rows[0]));
             rect->GetGameObject()->AddComponent<LayoutElement>()->preferredWidth = 30;
         }},
        {"an item's size, under a group that leaves sizes alone",
         [this] {
             // The first row does not control widths, so this size survives the layout and pushes
             // along what follows it in the row.
             dynamic_cast<RectTransform*>(Item(0, 1))->SetSizeDelta({120, 40});
         }},
        {"a text's words", [this] { text->SetText("a much longer label"); }},
        {"an image's sprite",
         [this] {
             icon->SetSprite(Sprite::Create("wide", {130, 20}));
         }},
        {"the text measurer", [] { Text::SetMeasurer(std::make_shared<WideMeasurer>()); }},
    };
    for (const Case& c : cases) {
        // The pass after a change lays out once more what that pass changed: let it settle.
        Frame();
        Frame();
        const std::vector<Rect> before = Placement();
        c.change();
        // A single frame, so a change that needed a second one to settle would differ from the
        // full layout below.
        Frame();
        const std::vector<Rect> framed = Placement();
        // The full layout serves as the reference. It runs after the frame's result is copied,
        // because it overwrites the rectangles in place.
        LayoutRebuilder::ForceRebuildLayoutImmediate(canvas->GetRectTransform());
        const std::vector<Rect> full = Placement();
        ASSERT_EQ(framed.size(), full.size()) << c.what;
        // An added item makes the lists differ in length. That alone counts as a change, and it
        // keeps the loop from reading past the end of the shorter list of earlier rectangles.
        bool moved = before.size() != framed.size();
        for (size_t i = 0; i < framed.size(); ++i) {
            ExpectRect(framed[i], full[i], std::string(c.what) + ", rectangle " + std::to_string(i));
            if (!moved) moved = !(before[i] == framed[i]);
        }
        EXPECT_TRUE(moved) << c.what << " changed nothing: the case tests nothing";
    }
}

// A rectangle's own move or resize is laid out by the next frame as a full layout would place
// everything, while only what it reaches is laid out: a move under no group lays out nothing, a
// move under a group has the group put the rectangle back, a resize lays out its subtree and the
// groups above that size by their children.
TEST_F(DeepLayoutTest, AMovedOrResizedRectangleIsLaidOutAsAFullPassWouldAndNoFurther) {
    // Beside the column: a free panel with a stretched group of two items inside.
    RectTransform* panel = RequireRectTransform(CreateUIObject("panel", canvas->GetTransform()));
    // The panel is under the canvas directly, in no group, so a position or size written to it
    // stays. Its inner rectangle follows its size by anchoring, and the group there passes that on
    // to its two items.
    panel->SetSizeDelta({300, 200});
    panel->SetAnchoredPosition({200, -500});
    RectTransform* inner = StretchToParent(CreateUIObject("inner", panel));
    inner->GetGameObject()->AddComponent<VerticalLayoutGroup>()->childForceExpandHeight = true;
    AddChild(inner, "top", -1, 30);
    AddChild(inner, "bottom", -1, 30);
    Frame();
    Frame();
    auto rect = [](Transform* t) { return dynamic_cast<RectTransform*>(t); };
    struct Case {
        const char* what;
        std::function<void()> change;
        // Whether the frame lays out anything, and whether it reaches the probe in the third row.
        bool laysOut;
        bool reachesProbe;
        // Whether the placement differs from before the change.
        bool moves;
    };
    // These cases also build on each other. The probe shows how far a layout spread: a change
    // settled within the second row leaves it alone, while one that makes the column lay out
    // reaches it through the third row.
    const std::vector<Case> cases = {
        {"an item moved inside a row: the row puts it back",
         [&] {
             // An offset from the present position, so the write is a real change wherever the row
             // has put the item.
             rect(Item(1, 0))
                 ->SetAnchoredPosition(rect(Item(1, 0))->GetAnchoredPosition() + Vector2{35, -12});
         },
         true, false, false},
        {"an item's local position written, as a tween does",
         [&] {
             // This item shares the third row with the probe, so laying out that one row is enough
             // to reach it.
             Item(2, 1)->SetLocalPosition(Item(2, 1)->GetLocalPosition() + Vector3{0, 25, 0});
         },
         true, true, false},
        {"an item resized under a row that leaves widths alone: the column sizes by it",
         [&] {
             // The row's own width follows from the widths of its items, and the column reads the
             // row, so the layout has to climb to the column and from there covers all three rows.
             rect(Item(0, 1))->SetSizeDelta({140, 40});
         },
         true, true, true},
        {"a row's height written under the column that sets it",
         [&] {
             // The column gives the row its 100 back within the frame, so the layout ran although
             // nothing ends up moved.
             rows[1]->SetSizeDelta({rows[1]->GetSizeDelta().x, 333});
         },
         true, true, false},
        {"the column moved under the canvas",
         [&] {
             column->SetAnchoredPosition({40, 60});
         },
         false, false, true},
        {"the free panel moved",
         [&] {
             panel->SetAnchoredPosition({120, -300});
         },
         false, false, true},
        {"the free panel resized: the group stretched inside it lays out again",
         [&] {
             // At a height of 500 the two items, preferring 30 each, share the spare 440 and
             // become 250 high.
             panel->SetSizeDelta({260, 500});
         },
         true, false, true},
        {"the free panel's pivot",
         [&] {
             // A pivot change is handled like a resize, not like a move: the subtree is laid out
             // again.
             panel->SetPivot({0, 1});
         },
         true, false, true},
    };
    for (const Case& c : cases) {
        Frame();
        Frame();
        const std::vector<Rect> before = Placement();
        // Held by value, so it keeps the counts from before the change while the engine goes on
        // counting.
        const auto work = Engine::UI::detail::Work();
        const int passes = probe->passes;
        c.change();
        Frame();
        const std::vector<Rect> framed = Placement();
        EXPECT_EQ(Engine::UI::detail::Work().canvasLayouts, work.canvasLayouts)
            << c.what << ": the canvas is not laid out whole";
        // This checks whether any subtree was laid out, not how many, so the number of passes may
        // change without breaking the test.
        EXPECT_EQ(Engine::UI::detail::Work().subtreeLayouts > work.subtreeLayouts, c.laysOut) << c.what;
        EXPECT_EQ(probe->passes > passes, c.reachesProbe) << c.what;
        // Forced after the counters are checked, so that its own work is not taken for the
        // frame's.
        LayoutRebuilder::ForceRebuildLayoutImmediate(canvas->GetRectTransform());
        const std::vector<Rect> full = Placement();
        ASSERT_EQ(framed.size(), full.size()) << c.what;
        // No case here adds or removes a rectangle, so the earlier list can be read with the same
        // index.
        bool moved = false;
        for (size_t i = 0; i < framed.size(); ++i) {
            ExpectRect(framed[i], full[i], std::string(c.what) + ", rectangle " + std::to_string(i));
            moved = moved || !(before[i] == framed[i]);
        }
        EXPECT_EQ(moved, c.moves) << c.what;
    }
}

// Counts the size changes reported to it.
class SizeProbe : public UIBehaviour {
public:
    int reports = 0;

protected:
    void OnRectTransformDimensionsChange() override { ++reports; }
};

// A resize laid out without the rest of the canvas still reports, in its frame, the sizes it
// changed: by anchoring and by a group.
TEST_F(DeepLayoutTest, ASizeChangedByAPartialLayoutIsReportedInItsFrame) {
    RectTransform* panel = RequireRectTransform(CreateUIObject("panel", canvas->GetTransform()));
    panel->SetSizeDelta({300, 200});
    RectTransform* inner = StretchToParent(CreateUIObject("inner", panel));
    inner->GetGameObject()->AddComponent<VerticalLayoutGroup>()->childForceExpandHeight = true;
    RectTransform* top = AddChild(inner, "top", -1, 30);
    AddChild(inner, "bottom", -1, 30);
    // One probe sits where anchoring changes the size, one where a group does, and one in the
    // column, which the panel's resize must not touch.
    auto* stretched = inner->GetGameObject()->AddComponent<SizeProbe>();
    auto* placed = top->GetGameObject()->AddComponent<SizeProbe>();
    auto* elsewhere = Item(1, 1)->GetGameObject()->AddComponent<SizeProbe>();
    Frame();
    Frame();
    // Building the tree has already produced reports, so the checks count from here.
    const int before[] = {stretched->reports, placed->reports, elsewhere->reports};
    const auto work = Engine::UI::detail::Work();
    // Just the height changes. The inner rectangle grows from 200 to 400, and each of its two
    // items from 100 to (400 - 60) / 2 + 30 = 200.
    panel->SetSizeDelta({300, 400});
    Frame();
    ASSERT_EQ(Engine::UI::detail::Work().canvasLayouts, work.canvasLayouts);
    // Exactly one report, so a size that was set and reported twice in the frame would fail as
    // well.
    EXPECT_EQ(stretched->reports, before[0] + 1) << "stretched over the panel";
    EXPECT_EQ(placed->reports, before[1] + 1) << "given more height by its group";
    EXPECT_FLOAT_EQ(top->GetRect().height, 200);
    EXPECT_EQ(elsewhere->reports, before[2]);
}

// Children of groups moved and resized every frame, as tweens do, stay where the groups put them
// frame after frame; a rectangle destroyed with its change pending is forgotten.
TEST_F(DeepLayoutTest, RectanglesChangedEveryFrameStayWhereAFullPassPutsThem) {
    for (int i = 0; i < 12; ++i) {
        const float f = static_cast<float>(i);
        // Three kinds of write meet in the same frame: a move that the second row undoes, a resize
        // that the first row accepts, from 40 up to 95 wide, and a shift of the whole third row
        // that the column undoes.
        dynamic_cast<RectTransform*>(Item(1, 1))->SetAnchoredPosition({3 * f, -2 * f});
        dynamic_cast<RectTransform*>(Item(0, 2))->SetSizeDelta({40 + 5 * f, 40});
        rows[2]->SetLocalPosition({f, 2 * f, 0});
        Frame();
        const std::vector<Rect> framed = Placement();
        LayoutRebuilder::ForceRebuildLayoutImmediate(canvas->GetRectTransform());
        const std::vector<Rect> full = Placement();
        ASSERT_EQ(framed.size(), full.size());
        for (size_t r = 0; r < framed.size(); ++r)
            ExpectRect(framed[r], full[r], "frame " + std::to_string(i) + ", rectangle " + std::to_string(r));
    }
    auto* gone = dynamic_cast<RectTransform*>(Item(2, 0));
    gone->SetSizeDelta({77, 40});
    // Destroyed before any frame has taken up its new size. The pointer must not be used from here
    // on, and Item(2, 0) now gives the next sibling.
    Object::DestroyImmediate(gone->GetGameObject());
    // A second change, to a living item, gives the next frame real layout work to do alongside the
    // one whose rectangle is gone.
    dynamic_cast<RectTransform*>(Item(1, 0))->SetSizeDelta({66, 40});
    Frame();
    const std::vector<Rect> framed = Placement();
    LayoutRebuilder::ForceRebuildLayoutImmediate(canvas->GetRectTransform());
    const std::vector<Rect> full = Placement();
    ASSERT_EQ(framed.size(), full.size());
    for (size_t r = 0; r < framed.size(); ++r)
        ExpectRect(framed[r], full[r], "after the destroyed item, rectangle " + std::to_string(r));
}
