// Offscreen frame of the HUD's booster buttons over the fullest level.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "Engine/UI/UI.h"
#include "PlayTesting.h"
#include "ui/SceneUI.h"

namespace {

using namespace PlayTesting;
using Engine::Color32;

class BoosterButtonsFrameTest : public PlayTest {};

TEST_F(BoosterButtonsFrameTest, TheFiveButtonsDrawInARowBelowTheBoard) {
    // Without a font the run ends here as skipped, before any level is opened, so a machine
    // lacking it reports no failure.
    if (!Engine::Painter::HasFont()) GTEST_SKIP() << "no DejaVu font installed";
    Engine::Renderer::InstallTextMeasurer();
    ASSERT_NE(OpenLevel("level_12"), nullptr);
    // The tap-to-play overlay fades out and the buttons' show animation ends.
    Step(60);

    const Engine::Bitmap frame = Engine::Renderer::RenderFrame();
    const auto& buttons = UI::SceneUI::Instance()->GameWindow()->GetBoosterButtonMap();
    // An assertion rather than an expectation: the loop and the pairwise check below say little
    // about a row with a button missing.
    ASSERT_EQ(buttons.size(), 5u);
    const Color32 face = Color32::From({0.95f, 0.62f, 0.18f, 1.0f});
    std::vector<Engine::Rect> rects;
    for (const auto& entry : buttons) {
        auto* rect = entry.second->GetGameObject()->GetComponent<Engine::UI::RectTransform>();
        const Engine::Rect r = Engine::UI::RectTransformUtility::ScreenRect(rect);
        // The sample is four pixels in from the rect's minimum corner and must equal the face
        // colour exactly, with no tolerance.
        EXPECT_EQ(frame.GetPixelAtScreen(r.XMin() + 4, r.YMin() + 4), face)
            << Infrastructure::ToString(entry.first);
        // Along the bottom edge, none over another.
        EXPECT_LT(r.YMax(), frame.Height() * 0.1f);
        rects.push_back(r);
    }
    // The map's order need not be the order on screen, so sorting by left edge lets the loop
    // compare neighbours only. A button at 100 that is 80 wide needs the next to start at 180 or
    // later; touching edges pass.
    std::sort(rects.begin(), rects.end(), [](const auto& a, const auto& b) { return a.XMin() < b.XMin(); });
    for (size_t i = 1; i < rects.size(); ++i)
        EXPECT_GE(rects[i].XMin(), rects[i - 1].XMin() + rects[i - 1].width);
    const auto file = std::filesystem::path(testing::TempDir()) / "booster_buttons.png";
    EXPECT_TRUE(frame.SavePng(file)) << file;
}

} // namespace
