// Frames of the canvas UI over the world: images, text, groups, masks, canvas order.
#include <gtest/gtest.h>

#include "Engine/Renderer.h"
#include "engine/ui/UITesting.h"

using namespace UITesting;

namespace {

class UiRenderTest : public UITest {
protected:
    // An opaque black clear colour, so a pixel nothing was drawn on compares equal to kBlack.
    UiRenderTest() { Renderer::SetBackground({0, 0, 0, 1}); }

    // Drawn at half the screen's size, so the UI's screen pixels are scaled too.
    Engine::Bitmap Frame() {
        // The qualified call runs the fixture's own frame before the picture is taken. Without the
        // qualifier this method would call itself.
        UITest::Frame();
        Engine::Bitmap frame(500, 1000);
        Renderer::RenderFrame(frame);
        return frame;
    }
    static Color32 At(const Engine::Bitmap& frame, float screenX, float screenY) {
        // UI points count y upwards and bitmap rows count downwards, so y is flipped before
        // halving. With a screen 2000 high, (150, 150) reads pixel (75, 925).
        return frame.GetPixel(static_cast<int>(screenX / 2), static_cast<int>((kScreenHeight - screenY) / 2));
    }
    Engine::UI::Image* Box(Transform* parent, Rect r, Color color) {
        auto* image = MakeImage("box", parent, r);
        image->SetColor(color);
        return image;
    }

    const Color32 kBlack{0, 0, 0, 255};
};

TEST_F(UiRenderTest, CanvasesDrawBySortingOrderOverTheWorld) {
    auto* back = MakeCanvas("back", 0);
    auto* front = MakeCanvas("front", 1);
    Box(back->GetTransform(), {100, 100, 200, 200}, {1, 0, 0, 1});
    Box(front->GetTransform(), {200, 200, 200, 200}, {0, 0, 1, 1});
    Engine::Bitmap frame = Frame();
    // The red box covers 100 to 300 and the blue one 200 to 400 on both axes. So (150, 150) is red
    // alone, (250, 250) lies in both, and (350, 150) is in neither.
    EXPECT_EQ(At(frame, 150, 150), (Color32{255, 0, 0, 255}));
    EXPECT_EQ(At(frame, 250, 250), (Color32{0, 0, 255, 255}));
    EXPECT_EQ(At(frame, 350, 150), kBlack);
    // Order 2 now beats the front canvas's 1, so the overlap turns red.
    back->sortingOrder = 2;
    frame = Frame();
    EXPECT_EQ(At(frame, 250, 250), (Color32{255, 0, 0, 255}));
    // In one canvas, later siblings draw over earlier ones.
    Box(back->GetTransform(), {120, 120, 50, 50}, {1, 1, 0, 1});
    frame = Frame();
    EXPECT_EQ(At(frame, 140, 140), (Color32{255, 255, 0, 255}));
}

TEST_F(UiRenderTest, GroupAlphaAndMasksShapeWhatShows) {
    auto* canvas = MakeCanvas();
    auto* faded = MakeRect("faded", canvas->GetTransform(), {0, 0, 1000, 400});
    // Half alpha over black gives 255 x 0.5 = 127.5, read back as 128. The frame's own alpha stays
    // 255.
    faded->GetGameObject()->AddComponent<CanvasGroup>()->alpha = 0.5f;
    Box(faded, {100, 100, 200, 200}, {0, 1, 0, 1});

    auto* masked = MakeRect("masked", canvas->GetTransform(), {500, 500, 100, 100});
    masked->GetGameObject()->AddComponent<RectMask2D>();
    // Placed relative to the masked rectangle, the box covers 450 to 650 on screen and the mask
    // lets 500 to 600 through. Both black points below are therefore inside the box but outside
    // the mask.
    Box(masked, {-50, -50, 200, 200}, {1, 1, 1, 1});

    Engine::Bitmap frame = Frame();
    EXPECT_EQ(At(frame, 200, 200), (Color32{0, 128, 0, 255}));
    EXPECT_EQ(At(frame, 520, 520), (Color32{255, 255, 255, 255}));
    EXPECT_EQ(At(frame, 480, 520), kBlack) << "cut off by the mask";
    EXPECT_EQ(At(frame, 520, 620), kBlack) << "cut off by the mask";
}

TEST_F(UiRenderTest, AFilledImageShowsOnlyItsFilledPart) {
    auto* canvas = MakeCanvas();
    auto* bar = Box(canvas->GetTransform(), {100, 100, 400, 100}, {1, 0, 0, 1});
    bar->type = Engine::UI::Image::Type::Filled;
    bar->fillMethod = Engine::UI::Image::FillMethod::Horizontal;
    // A quarter of 400 is 100, so the bar shows from x 100 to 200: the point at 150 is red and the
    // one at 300 is background.
    bar->SetFillAmount(0.25f);
    Engine::Bitmap frame = Frame();
    EXPECT_EQ(At(frame, 150, 150), (Color32{255, 0, 0, 255}));
    EXPECT_EQ(At(frame, 300, 150), kBlack);
}

TEST_F(UiRenderTest, TextInksItsRectangleInItsRunsColours) {
    // The skip comes before any text is set up, as the ink counts below need real glyphs.
    if (!Engine::Painter::HasFont()) GTEST_SKIP() << "no DejaVu font installed";
    Renderer::InstallTextMeasurer();
    auto* canvas = MakeCanvas();
    auto* rect = MakeRect("label", canvas->GetTransform(), {100, 1500, 800, 120});
    auto* text = rect->GetGameObject()->AddComponent<Text>();
    text->SetFontSize(60);
    text->SetColor({1, 1, 1, 1});
    text->SetText("Time <color=#FF0000>0:42</color>");
    Engine::Bitmap frame = Frame();

    int inked = 0, red = 0, outside = 0;
    for (int y = 0; y < frame.Height(); ++y)
        for (int x = 0; x < frame.Width(); ++x) {
            const Color32 p = frame.GetPixel(x, y);
            if (p == kBlack) continue;
            // The reverse of At: bitmap row 200 is screen y 2000 - 400 = 1600, inside the label's
            // 1500 to 1620.
            const float sx = x * 2.0f, sy = kScreenHeight - y * 2.0f;
            if (sx >= 100 && sx <= 900 && sy >= 1500 && sy <= 1620) {
                ++inked;
                // White ink fails the green limit, and edge pixels blended far towards black fail
                // the red one, so what counts is nearly pure red.
                if (p.r > 200 && p.g < 60) ++red;
            } else {
                ++outside;
            }
        }
    EXPECT_GT(inked, 200);
    EXPECT_GT(red, 20) << "the coloured run";
    EXPECT_EQ(outside, 0);
    // The measured width is the drawn font's: the run ends where its ink does.
    const float width = text->GetPreferredWidth();
    // Nine characters are visible at size 60. Had the tags been measured as text, 32 characters
    // would go far past 500.
    EXPECT_GT(width, 250);
    EXPECT_LT(width, 500);
}

} // namespace
