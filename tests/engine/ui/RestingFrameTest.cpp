// A frame at rest visits nothing of the UI; what changes still takes effect the next frame.
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "UITesting.h"
#include "ui/UITree.h"

using namespace UITesting;
using UIWork = Engine::UI::detail::UIWork;

namespace {

// Brings the scene to rest with the pointer over row 3's button, so a test can count the UI's work
// over idle frames, or make one change and look at the very next frame. Rectangles made here are
// placed by their lower left corner, which is also the point they shrink and scale about.
class RestingFrameTest : public UITest {
protected:
    RestingFrameTest() {
        events = MakeEventSystem();
        canvas = MakeCanvas();
        // A screenful of rows under a group, each with an image, a button and a label.
        group = MakeRect("group", canvas->GetTransform(), {0, 0, 1000, 2000})
                    ->GetGameObject()
                    ->AddComponent<CanvasGroup>();
        // Row i covers y from 100 * i to 100 * i + 100, so the twenty rows fill the group's height
        // of 2000.
        for (int i = 0; i < 20; ++i) {
            auto* row =
                MakeRect("row" + std::to_string(i), group->GetTransform(), {0, 100.0f * i, 1000, 100});
            MakeImage("icon", row, {0, 0, 100, 100});
            MakeButton("button", row, {200, 0, 100, 100});
            auto* label = MakeRect("label", row, {400, 0, 300, 100})->GetGameObject()->AddComponent<Text>();
            label->SetText("row " + std::to_string(i));
        }
        button = group->GetTransform()->Find("row3/button")->GetGameObject()->GetComponent<Button>();
        // Row 3 spans y 300..400 and its button x 200..300, so this point is the middle of that
        // button. Tests that move the pointer away come back to it.
        Input::InjectPointerMove(250, 350);
        Frame();
        Frame();
    }

    // Returns the counters by value, so a stored result is a snapshot. The counters run on from
    // earlier work, which is why tests compare differences and not totals.
    UIWork Work() const { return Engine::UI::detail::Work(); }
    // Gives the name of the object the pointer has entered, or an empty string for none. Every
    // row's button has the same name, so this tells the kind of object, not the row.
    std::string Over() const {
        GameObject* over = events->GetPointerEventData().pointerEnter.Get();
        return over ? over->GetName() : "";
    }

    EventSystem* events = nullptr;
    Canvas* canvas = nullptr;
    CanvasGroup* group = nullptr;
    Button* button = nullptr;
};

// Checking the pointer target first matters: with nothing under the pointer, unchanged counters
// would prove little.
TEST_F(RestingFrameTest, AFrameAtRestCastsNothingWalksNoCanvasAndLooksUpNoGroup) {
    ASSERT_EQ(Over(), "button");
    const UIWork before = Work();
    for (int i = 0; i < 5; ++i)
        Frame();
    const UIWork after = Work();
    EXPECT_EQ(after.casts, before.casts) << "the pointer and the UI stayed as they were";
    EXPECT_EQ(after.canvasWalks, before.canvasWalks);
    EXPECT_EQ(after.targetListBuilds, before.targetListBuilds);
    EXPECT_EQ(after.groupLookups, before.groupLookups) << "the selectables keep the groups they found";
    EXPECT_EQ(after.layoutInputChecks, before.layoutInputChecks)
        << "images and texts mark their own changes: none of them is compared";
    EXPECT_EQ(Over(), "button");

    // The pointer-over-UI test at the pointer's point reuses the frame's cast.
    const Vector2 at = EventSystem::PointerScreenPosition();
    EXPECT_EQ(EventSystem::RaycastCountAt(at.x, at.y), 1);
    EXPECT_EQ(Work().casts, before.casts);
    // This point is on row 3's icon, away from the resting pointer, so the frame's result cannot
    // be reused and exactly one cast is added.
    EXPECT_EQ(EventSystem::RaycastCountAt(50, 350), 1) << "another point is cast";
    EXPECT_EQ(Work().casts, before.casts + 1);
}

TEST_F(RestingFrameTest, TemplatesAndTextsAddNothingToAFramesLayoutChecks) {
    // A single layout element serves as the unit of measure. The later counts are compared with
    // its cost instead of a fixed number.
    auto* fields = CreateUIObject("fields", canvas->GetTransform())->AddComponent<LayoutElement>();
    Frame();
    // Counts the comparisons over four frames. Each use follows a frame of its own, so work caused
    // by creating or disabling objects stays out of the count.
    auto checksOverFrames = [&] {
        const uint64_t from = Work().layoutInputChecks;
        for (int i = 0; i < 4; ++i)
            Frame();
        return Work().layoutInputChecks - from;
    };
    const uint64_t one = checksOverFrames();
    EXPECT_GT(one, 0u) << "a layout element's inputs are plain fields, compared each update";

    // The template holds ten layout elements, ten texts and one layout group. Eleven of these have
    // inputs that get compared; the texts do not.
    Templates::Register("Test/LaidOutRow", [](GameObject* root) {
        RequireRectTransform(root);
        for (int i = 0; i < 10; ++i) {
            auto* cell = CreateUIObject("cell", root->GetTransform());
            cell->AddComponent<LayoutElement>();
            cell->AddComponent<Text>()->SetText("cell");
        }
        root->AddComponent<HorizontalLayoutGroup>();
    });
    // The template has to exist while the checks are counted, or the unchanged count below would
    // say nothing about templates.
    ASSERT_NE(Templates::Get("Test/LaidOutRow"), nullptr);
    for (int i = 0; i < 10; ++i)
        CreateUIObject("more", canvas->GetTransform())->AddComponent<Text>()->SetText("more");
    Frame();
    EXPECT_EQ(checksOverFrames(), one) << "a template is not live, and texts are not compared";

    // Takes the unit element out, so whatever is counted after the copy comes from the copy alone.
    fields->SetEnabled(false);
    Frame();
    EXPECT_EQ(checksOverFrames(), 0u) << "a disabled layout element is not compared";
    GameObject* copy = Templates::Instantiate("Test/LaidOutRow", canvas->GetTransform());
    ASSERT_NE(copy, nullptr);
    Frame();
    // Ten cells plus the horizontal group make eleven times the cost of one element. The ten texts
    // in the cells, and the ten made directly on the canvas, add nothing.
    EXPECT_EQ(checksOverFrames(), one * 11) << "the copy's ten elements and its group are live";
}

// Each change under a pointer that does not move, and each move or press, is seen the next frame.
TEST_F(RestingFrameTest, WhatChangesUnderAStillPointerTakesEffectTheNextFrame) {
    RectTransform* row = dynamic_cast<RectTransform*>(group->GetTransform()->Find("row3"));
    auto* image = button->GetGameObject()->GetComponent<Image>();
    RectTransform* buttonRect = button->GetRectTransform();
    // Kept so that the group can be put back exactly after the case that moves it.
    const Vector3 groupAt = group->GetTransform()->GetLocalPosition();
    // One change, the name of the object the pointer must be over a frame later, and the button's
    // state then. Normal stands for anything but highlighted, as the check at the end of the loop
    // shows.
    struct Case {
        const char* what;
        std::function<void()> change;
        std::string over;
        Selectable::SelectionState state;
    };
    // Covers x 150..350 and y 300..400, around the pointer at (250, 350). It stays inactive until
    // the first case turns it on.
    GameObject* cover = MakeImage("cover", canvas->GetTransform(), {150, 300, 200, 100})->GetGameObject();
    cover->SetActive(false);
    // Behind the main canvas until its order changes: what the pointer meets once the button is gone.
    Canvas* top = MakeCanvas("top", -1);
    MakeImage("on top", top->GetTransform(), {150, 300, 200, 100});
    using State = Selectable::SelectionState;
    // The changes capture the scene's objects by reference and run later, inside the loop. A new
    // case that alters something else needs a matching line in the reset there.
    const std::vector<Case> cases = {
        {"an object over it activated", [&] { cover->SetActive(true); }, "cover", State::Normal},
        {"its graphic stops taking the pointer", [&] { image->raycastTarget = false; }, "on top",
         State::Normal},
        {"the group stops blocking raycasts", [&] { group->blocksRaycasts = false; }, "on top",
         State::Normal},
        {"the group stops the interaction", [&] { group->interactable = false; }, "button", State::Disabled},
        {"its row moved away",
         [&] {
             // Row 3 then covers y 1500..1600, far from the pointer's y of 350.
             row->SetAnchoredPosition({0, 1500});
         },
         "on top", State::Normal},
        {"it shrank where it stands",
         [&] {
             // The button shrinks towards its lower left corner, to x 200..210 and y 300..310, so
             // the point (250, 350) falls outside it.
             buttonRect->SetSizeDelta({10, 10});
         },
         "on top", State::Normal},
        {"the row scaled down",
         [&] {
             // Scaling about the row's lower left corner at (0, 300) brings the button to x 20..30
             // and y 300..310.
             row->SetLocalScale({0.1f, 0.1f, 1});
         },
         "on top", State::Normal},
        {"the group's object moved away",
         [&] {
             // The button and its row keep their own values here, so the change has to be noticed
             // through an ancestor.
             group->GetTransform()->SetLocalPosition(groupAt + Vector3{0, 5000, 0});
         },
         "on top", State::Normal},
        {"the canvas disabled", [&] { canvas->SetEnabled(false); }, "on top", State::Normal},
        {"another canvas sorted in front", [&] { top->sortingOrder = 1; }, "on top", State::Normal},
        {"its graphic disabled", [&] { image->SetEnabled(false); }, "on top", State::Normal},
        {"the pointer moved off", [&] { Input::InjectPointerMove(50, 150); }, "icon", State::Normal},
        {"a press where it rests", [&] { Input::InjectPointerDown(250, 350); }, "button", State::Pressed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Back to the resting state: over the button, nothing covering it.
        cover->SetActive(false);
        image->raycastTarget = true;
        image->SetEnabled(true);
        group->blocksRaycasts = group->interactable = true;
        group->GetTransform()->SetLocalPosition(groupAt);
        row->SetAnchoredPosition({0, 300});
        buttonRect->SetSizeDelta({100, 100});
        row->SetLocalScale({1, 1, 1});
        canvas->SetEnabled(true);
        top->sortingOrder = -1;
        Input::InjectPointerMove(250, 350);
        // A press still held would leave the button pressed, and the check for the highlighted
        // state below would fail.
        if (Input::GetMouseButton(0)) Input::InjectPointerUp(250, 350);
        Frame();
        Frame();
        ASSERT_EQ(Over(), "button");
        ASSERT_EQ(button->GetSelectionState(), State::Highlighted);
        // A further frame without a cast proves that the reset has settled. Without this, a cast
        // still owed to the reset could pick up the change and hide that the change itself went
        // unnoticed.
        const uint64_t casts = Work().casts;
        Frame();
        ASSERT_EQ(Work().casts, casts) << "at rest before the change";

        c.change();
        Frame();
        EXPECT_EQ(Over(), c.over);
        // Where the pointer has left, it is enough that the highlight is gone. Disabled and
        // pressed are compared exactly.
        if (c.state == State::Normal)
            EXPECT_NE(button->GetSelectionState(), State::Highlighted);
        else
            EXPECT_EQ(button->GetSelectionState(), c.state);
    }
}

// The mask's image and its child cover the same area, so the pointer is inside the mask
// throughout. Inverting rules the child out there, and the pointer falls through to the mask's own
// image.
TEST_F(RestingFrameTest, AnInvertedMaskTakesEffectTheNextFrame) {
    auto* hole = MakeImage("hole", canvas->GetTransform(), {0, 0, 1000, 2000});
    auto* mask = hole->GetGameObject()->AddComponent<Mask>();
    MakeImage("inside", hole->GetTransform(), {0, 0, 1000, 2000});
    Frame();
    EXPECT_EQ(Over(), "inside");
    mask->inverted = true;
    Frame();
    EXPECT_EQ(Over(), "hole") << "an inverted mask lets its content take the pointer only outside it";
}

} // namespace
