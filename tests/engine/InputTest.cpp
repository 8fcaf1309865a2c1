/*
 * Feeds synthetic pointer and touch events to the input system and checks what a behaviour's
 * Update sees, frame by frame. PointerLog condenses a frame into one short string, so a whole
 * gesture reads as a vector. Injected events show up in the next step, which makes the
 * interleaving of injections and Frame calls significant.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "EngineTesting.h"

using namespace Engine;
using EngineTesting::EngineTest;

namespace {

// What a behaviour's Update saw of the pointer, one entry a frame.
struct PointerLog : Behaviour {
    // An entry holds the down, held and up flags, the touch count and the position: "DH-1@10,20"
    // is a fresh press, held, with one touch at 10,20.
    std::vector<std::string> frames;
    void Update() override {
        Vector3 p = Input::MousePosition();
        frames.push_back(std::string(Input::GetMouseButtonDown(0) ? "D" : "-") +
                         (Input::GetMouseButton(0) ? "H" : "-") + (Input::GetMouseButtonUp(0) ? "U" : "-") +
                         std::to_string(Input::TouchCount()) + "@" + std::to_string(static_cast<int>(p.x)) +
                         "," + std::to_string(static_cast<int>(p.y)));
    }
};

class InputTest : public EngineTest {
protected:
    PointerLog* MakeLog() { return GameObject::Create("input")->AddComponent<PointerLog>(); }
    void Frame() { app->Step(0.02f); }
};

TEST_F(InputTest, PressAndReleaseHoldForExactlyTheFrameAfterInjection) {
    auto* seen = MakeLog();
    Frame();
    Input::InjectPointerDown(10, 20);
    Frame();
    Frame();
    Input::InjectPointerMove(30, 40);
    Frame();
    Input::InjectPointerUp(35, 45);
    Frame();
    Frame();
    EXPECT_EQ(seen->frames, (std::vector<std::string>{"---0@0,0", "DH-1@10,20", "-H-1@10,20", "-H-1@30,40",
                                                      "--U1@35,45", "---0@35,45"}));
    EXPECT_FALSE(Input::GetMouseButtonDown(1)) << "only the primary pointer";
}

// Further fingers only count, from the frame after they land until the one after they lift.
TEST_F(InputTest, FurtherTouchesAddToTheTouchCountAndMoveNothing) {
    auto* seen = MakeLog();
    Input::InjectPointerDown(10, 20);
    Input::InjectTouchDown(7);
    Input::InjectTouchDown(8);
    // A repeated landing of the same id counts once: the pointer plus touches 7 and 8 make 3.
    Input::InjectTouchDown(8);
    Frame();
    Input::InjectTouchUp(7);
    // No touch 99 ever landed, so just 7 leaves the count, which drops to 2.
    Input::InjectTouchUp(99);
    Frame();
    // Without coordinates the release keeps the last position. The pointer still counts on its
    // release frame, hence 2 with touch 8.
    Input::InjectPointerUp();
    Frame();
    Input::InjectTouchUp(8);
    Frame();
    EXPECT_EQ(seen->frames,
              (std::vector<std::string>{"DH-3@10,20", "-H-2@10,20", "--U2@10,20", "---0@10,20"}));
}

TEST_F(InputTest, ATapWithinOneFrameIsBothPressedAndReleasedAndStateResetsPerApplication) {
    auto* seen = MakeLog();
    // Press and release arrive before the same frame, so down and up are both reported but held is
    // not.
    Input::InjectPointerDown(5, 5);
    Input::InjectPointerUp();
    Frame();
    Frame();
    EXPECT_EQ(seen->frames, (std::vector<std::string>{"D-U1@5,5", "---0@5,5"}));

    Input::InjectPointerDown(7, 7);
    Frame();
    EXPECT_TRUE(Input::GetMouseButton(0));
    // This press is still queued when Restart comes, while the one at 7,7 is already held; both
    // must vanish.
    Input::InjectPointerDown(9, 9);
    Restart();
    seen = MakeLog();
    Frame();
    EXPECT_EQ(seen->frames, (std::vector<std::string>{"---0@0,0"}))
        << "neither held nor queued events survive";
}

} // namespace
