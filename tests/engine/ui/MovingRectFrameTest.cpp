// Rectangles that tweens move or resize every frame, under a canvas of many components: after the
// first frames no frame asks anything of the heap, and the canvas is never laid out whole.
#include <algorithm>
#include <string>

#include <gtest/gtest.h>

#include "CountingAllocator.h"
#include "UITesting.h"
#include "ui/UITree.h"

using namespace UITesting;

namespace {

class MovingRectFrameTest : public UITest {
protected:
    MovingRectFrameTest() {
        MakeEventSystem();
        canvas = MakeCanvas();
        // A column of rows, each a group of an icon, a label and a button.
        column = RequireRectTransform(CreateUIObject("column", canvas->GetTransform()));
        column->SetSizeDelta({900, 1800});
        column->GetGameObject()->AddComponent<VerticalLayoutGroup>()->childForceExpandHeight = false;
        for (int r = 0; r < 30; ++r) {
            auto* row = RequireRectTransform(CreateUIObject("row" + std::to_string(r), column));
            row->GetGameObject()->AddComponent<LayoutElement>()->preferredHeight = 50;
            row->GetGameObject()->AddComponent<HorizontalLayoutGroup>()->childForceExpandWidth = false;
            auto* icon = RequireRectTransform(CreateUIObject("icon", row));
            icon->GetGameObject()->AddComponent<Image>();
            icon->GetGameObject()->AddComponent<LayoutElement>()->preferredWidth = 50;
            auto* label = RequireRectTransform(CreateUIObject("label", row));
            label->GetGameObject()->AddComponent<Text>()->SetText("row <b>" + std::to_string(r) + "</b>");
            auto* button = RequireRectTransform(CreateUIObject("button", row));
            button->GetGameObject()->AddComponent<Image>();
            button->GetGameObject()->AddComponent<Button>();
            button->GetGameObject()->AddComponent<LayoutElement>()->preferredWidth = 120;
        }
        // A logo's part, free of any group.
        part = MakeImage("part", canvas->GetTransform(), {400, 1900, 60, 60})->GetRectTransform();
        // The pointer rests over the first row's button, so the event system casts when anything moves.
        const Rect over =
            WorldRect(column->Find("row0/button")->GetGameObject()->GetComponent<RectTransform>());
        Input::InjectPointerMove(over.x + over.width / 2, over.y + over.height / 2);
        Frame();
        Frame();
    }

    // A yoyo loop up and down, as the menu logo's bobbing part and the booster's arrow move.
    static void Bob(Transform* target, float height) {
        const Vector3 start = target->GetLocalPosition();
        Tweens::NewSequence()
            .Then(Tweens::MoveLocal(target, start + Vector3{0, height, 0}, 0.3f).Curve(Easing::OutQuad))
            .Then(Tweens::MoveLocal(target, start, 0.3f).Curve(Easing::OutQuad))
            .Repeat(-1)
            .BindTo(target->GetGameObject());
    }

    // The allocations of `frames` frames; how far `watched` moved up and down through them.
    long CountedFrames(int frames, const Transform* watched, float& travel) {
        long made = 0;
        float lowest = watched->GetPosition().y, highest = lowest;
        for (int i = 0; i < frames; ++i) {
            made += CountingAllocator::Count([&] { Frame(); });
            lowest = std::min(lowest, watched->GetPosition().y);
            highest = std::max(highest, watched->GetPosition().y);
        }
        travel = highest - lowest;
        return made;
    }

    Canvas* canvas = nullptr;
    RectTransform* column = nullptr;
    RectTransform* part = nullptr;
};

TEST_F(MovingRectFrameTest, AFreeRectangleTweenedEveryFrameLaysOutNothingAndAllocatesNothing) {
    Bob(part, 24);
    Frame();
    Frame();
    const auto work = Engine::UI::detail::Work();
    float travel = 0;
    EXPECT_EQ(CountedFrames(120, part, travel), 0) << "allocations in 120 frames of a bobbing part";
    EXPECT_GT(travel, 20) << "the part bobs";
    EXPECT_EQ(Engine::UI::detail::Work().canvasLayouts, work.canvasLayouts);
    EXPECT_EQ(Engine::UI::detail::Work().subtreeLayouts, work.subtreeLayouts) << "no group reads where it is";
}

// A row's icon bobbed and its label resized every frame: the rows put them back each frame,
// laying out their own subtrees, without a list or a text layout copied on the heap.
TEST_F(MovingRectFrameTest, ChildrenOfGroupsMovedAndResizedEveryFrameAllocateNothing) {
    auto* icon = column->Find("row3/icon");
    auto* label = dynamic_cast<RectTransform*>(column->Find("row7/label"));
    const Vector3 placed = icon->GetLocalPosition();
    Bob(icon, 24);
    Tweens::Float([label] { return label->GetSizeDelta().y; },
                  [label](float h) {
                      label->SetSizeDelta({label->GetSizeDelta().x, h});
                  },
                  90, 0.4f)
        .Repeat(-1, LoopMode::BackAndForth)
        .BindTo(label->GetGameObject());
    for (int i = 0; i < 30; ++i)
        Frame();
    const auto work = Engine::UI::detail::Work();
    float travel = 0;
    EXPECT_EQ(CountedFrames(120, label, travel), 0) << "allocations in 120 frames";
    EXPECT_EQ(Engine::UI::detail::Work().canvasLayouts, work.canvasLayouts);
    EXPECT_GE(Engine::UI::detail::Work().subtreeLayouts, work.subtreeLayouts + 120)
        << "the rows lay out again each frame";
    EXPECT_EQ(icon->GetLocalPosition(), placed) << "the row keeps its icon in place";
}

} // namespace
