/*
 * Checks that Utils::Helper::IsPointerOverUI tells a press on blocking UI from a press beside it.
 * The helper reaches the UI through two static function hooks on Utils::UIRaycaster, which the
 * fixture points at the EventSystem. A test builds a canvas, and PressAt then sends a press, runs
 * a frame and asks the helper.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/ui/UITesting.h"
#include "kit/core/Helper.h"
#include "kit/core/UIRaycaster.h"

using namespace UITesting;

namespace {

// The game's start-up wires the kit's hook to the engine's event system the same way.
class PointerOverUITest : public UITest {
protected:
    PointerOverUITest() {
        Utils::UIRaycaster::RaycastAll = &EventSystem::RaycastCountAt;
        Utils::UIRaycaster::PointerPosition = &EventSystem::PointerScreenPosition;
    }
    // The hooks are static and outlive the fixture, so they are cleared to keep later tests in the
    // same process from inheriting them.
    ~PointerOverUITest() override {
        Utils::UIRaycaster::RaycastAll = nullptr;
        Utils::UIRaycaster::PointerPosition = nullptr;
    }
    // What a board's tap handler sees in the frame of the press.
    bool PressAt(float x, float y) {
        Input::InjectPointerDown(x, y);
        // The frame lets the injected press be processed before the question is asked. The release
        // and second frame below leave the pointer up for the next press.
        Frame();
        bool over = Utils::Helper::IsPointerOverUI();
        Input::InjectPointerUp(x, y);
        Frame();
        return over;
    }
};

struct BlockCase {
    std::string name;
    // A plain function pointer, so the lambdas in the table cannot capture; they work on the
    // button and group passed in.
    void (*setUp)(Button* button, CanvasGroup* group);
    bool blocked;
};

TEST_F(PointerOverUITest, ATapUnderAVisibleButtonIsBlockedAndUnderAPassThroughOneIsNot) {
    const std::vector<BlockCase> cases = {
        {"a visible button", [](Button*, CanvasGroup*) {}, true},
        {"a transparent button still takes the pointer",
         [](Button* b, CanvasGroup*) { b->GetComponent<Image>()->SetColor(Color::Clear()); }, true},
        {"a faded group that still blocks", [](Button*, CanvasGroup* g) { g->alpha = 0; }, true},
        {"raycast target off",
         [](Button* b, CanvasGroup*) { b->GetComponent<Image>()->raycastTarget = false; }, false},
        {"a group that does not block raycasts", [](Button*, CanvasGroup* g) { g->blocksRaycasts = false; },
         false},
        {"a hidden button", [](Button* b, CanvasGroup*) { b->GetGameObject()->SetActive(false); }, false},
    };
    for (const auto& c : cases) {
        // Starts afresh for each case, so a disabled image or hidden button does not carry over
        // into the next one.
        Restart();
        Screen::SetSize(1000, 2000);
        app->Start();
        MakeEventSystem();
        Canvas* canvas = MakeCanvas();
        auto* group = MakeRect("group", canvas->GetTransform(), {0, 0, 1000, 2000})
                          ->GetGameObject()
                          ->AddComponent<CanvasGroup>();
        Button* button = MakeButton("button", group->GetTransform(), {100, 100, 200, 100});
        c.setUp(button, group);
        // The button covers x 100 to 300 and y 100 to 200, so (150, 150) hits it. The point (600,
        // 600) misses it but still lies in the 1000 by 2000 group, which shows that a group alone
        // blocks nothing.
        EXPECT_EQ(PressAt(150, 150), c.blocked) << c.name;
        EXPECT_FALSE(PressAt(600, 600)) << c.name << ": beside the button";
    }
}

TEST_F(PointerOverUITest, WithoutAnEventSystemNothingIsUnderThePointer) {
    Canvas* canvas = MakeCanvas();
    MakeButton("button", canvas->GetTransform(), {0, 0, 1000, 2000});
    EXPECT_FALSE(PressAt(10, 10));
    EventSystem* events = MakeEventSystem();
    EXPECT_TRUE(PressAt(10, 10));
    events->SetEnabled(false);
    EXPECT_FALSE(PressAt(10, 10));
}

} // namespace
