// A UI line stretches from the centre of one rectangle to the centre of another and follows them.
#include <cmath>

#include <gtest/gtest.h>

#include "Engine/UI/UILine.h"
#include "UITesting.h"

using namespace UITesting;

namespace {

class UILineTest : public UITest {};

TEST_F(UILineTest, TheLineJoinsTheCentresTurnedAlongThemAndFollowsAMovedEnd) {
    Canvas* canvas = MakeCanvas();
    Transform* at = canvas->GetTransform();
    RectTransform* a = MakeRect("A", at, {100, 100, 40, 40});
    RectTransform* b = MakeRect("B", at, {400, 500, 40, 40});
    RectTransform* lineRect = RequireRectTransform(CreateUIObject("Line", at));
    auto* line = lineRect->GetGameObject()->AddComponent<UILine>();
    // Set before connecting, because the line is laid out by that call and measured below without
    // running a frame.
    line->thickness = 4;
    line->Connect(a, b);
    EXPECT_NEAR(lineRect->GetSizeDelta().x, 500, 1e-3f) << "from (120, 120) to (420, 520)";
    EXPECT_NEAR(lineRect->GetSizeDelta().y, 4, 1e-6f);
    // The midpoint of the two centres: (120 + 420) / 2 and (120 + 520) / 2.
    const Vector3 middle = lineRect->GetPosition();
    EXPECT_NEAR(middle.x, 270, 1e-3f);
    EXPECT_NEAR(middle.y, 320, 1e-3f);
    // The ends are 300 apart in x and 400 in y, about 53.13 degrees; the factor turns radians into
    // degrees.
    EXPECT_NEAR(lineRect->GetLocalEulerAngles().z, std::atan2(400.0f, 300.0f) * 57.29578f, 1e-2f);

    // Puts the second centre at (120, 520), straight above the first, so the line is 400 long and
    // upright.
    b->SetAnchoredPosition({100, 500});
    Frame();
    EXPECT_NEAR(lineRect->GetSizeDelta().x, 400, 1e-3f) << "an end moved: laid again at the frame's end";
    EXPECT_NEAR(lineRect->GetLocalEulerAngles().z, 90, 1e-2f);
}

} // namespace
