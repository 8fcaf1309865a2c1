// Offscreen frames of levels: what is drawn where the level file puts it.
#include <gtest/gtest.h>

#include <set>

#include <nlohmann/json.hpp>

#include "Engine/UI/UI.h"
#include "PlayTesting.h"
#include "puzzle/level/LevelBuilder.h"

namespace {

using namespace PlayTesting;
using Engine::Color;
using Engine::Color32;
using Engine::Vector2;

class LevelFrameTest : public PlayTest {};

// The level file is read twice: parsed into a description that supplies the expected positions,
// and opened as a live level that is rendered. The expectations therefore follow the file if its
// layout is edited.
TEST_F(LevelFrameTest, PlanksAndSocketsAreDrawnWhereTheLevelPutsThem) {
    auto json = Engine::Resources::LoadJson("levels/example_two_moves");
    ASSERT_TRUE(json);
    auto description = Gameplay::LevelBuilder::Parse(*json, "example_two_moves", nullptr);
    ASSERT_TRUE(description);
    Gameplay::Level* level = OpenLevel("example_two_moves");
    ASSERT_NE(level, nullptr);
    // The tap-to-play overlay fades out.
    Step(40);

    // A colour of its own for each plank, so one drawn in another's place shows.
    const Color colours[] = {{0.9f, 0.2f, 0.2f}, {0.2f, 0.8f, 0.3f}, {0.3f, 0.4f, 0.95f}};
    auto planks = level->GetGameObject()->GetComponentsInChildren<Gameplay::Plank>();
    // The equal count keeps both loops over planks in range, and plank i of the hierarchy is taken
    // to be plank i of the file. The colour table has three entries, so the level may hold three
    // planks at most.
    ASSERT_EQ(planks.size(), description->planks.size());
    for (size_t i = 0; i < planks.size(); ++i)
        planks[i]->_spriteRenderer->SetColor(colours[i]);

    // The bitmap is a snapshot, so the colours have to be set before this call.
    const Engine::Bitmap frame = Engine::Renderer::RenderFrame();
    ASSERT_EQ(frame.Width(), 540);
    for (size_t i = 0; i < description->planks.size(); ++i) {
        const Vector2 at = description->planks[i].position;
        const Engine::Vector3 now = planks[i]->GetTransform()->GetPosition();
        // The pixels are read at the file's positions, so a plank that had already slid away would
        // look like a drawing error. Checking the transform first tells the two cases apart.
        ASSERT_NEAR(now.x, at.x, 0.02f) << "plank " << i << " has not moved yet";
        ASSERT_NEAR(now.y, at.y, 0.02f) << "plank " << i;
        EXPECT_EQ(PixelAt(frame, at), Color32::From(colours[i])) << "plank " << i;
    }

    const Color32 background = Color32::From(Engine::Renderer::Background());
    const Color32 pin = Color32::From({0.15f, 0.15f, 0.15f});
    const Color32 hat = Color32::From({0.75f, 0.75f, 0.8f});
    for (size_t i = 0; i < description->sockets.size(); ++i) {
        const Vector2 at = description->sockets[i].position;
        if (description->sockets[i].bolt) {
            // The sample lies up and to the right of the socket's centre: for a bolt at (-1.5,
            // 1.5) it is read at (-1.42, 1.58).
            EXPECT_EQ(PixelAt(frame, at + Vector2{0.08f, 0.08f}), hat) << "the bolt in socket " << i;
        } else {
            EXPECT_EQ(PixelAt(frame, at), pin) << "the pin of socket " << i;
            // These two points bound the size of the drawn socket. An empty socket at (-1.5, 3.5)
            // must leave (-1.15, 3.5) and (-1.5, 3.85) as background, so no plank of the level may
            // cover them either.
            EXPECT_EQ(PixelAt(frame, at + Vector2{0.35f, 0}), background) << "beside socket " << i;
            EXPECT_EQ(PixelAt(frame, at + Vector2{0, 0.35f}), background) << "above socket " << i;
        }
    }
    // Nothing where the level has nothing.
    EXPECT_EQ(PixelAt(frame, {0, -3}), background);
}

TEST_F(LevelFrameTest, LocksAndRoundPlanksDrawAsTheirShapes) {
    // Entries in "holes" are indices into "sockets", counted from 0. Hole 2 is thus the bolted
    // socket at (0, -2), the centre of the round plank.
    WriteLevel("locks", R"({
      "time": 60,
      "sockets": [
        { "position": [-1, 2], "padlock": true },
        { "position": [1, 2], "rewardLock": true },
        { "position": [0, -2], "bolt": true }
      ],
      "planks": [ { "shape": "circle", "size": [1.6, 1.6], "position": [0, -2], "holes": [2] } ]
    })");
    Restart(true);
    Gameplay::Level* level = OpenLevel("locks");
    ASSERT_NE(level, nullptr);
    Step(40);
    auto sockets = level->GetGameObject()->GetComponentsInChildren<Gameplay::Socket>();
    // The order matters as well as the count, because sockets[0] is used below as the padlocked
    // one.
    ASSERT_EQ(sockets.size(), 3u);

    Engine::Bitmap frame = Engine::Renderer::RenderFrame();
    const Color32 background = Color32::From(Engine::Renderer::Background());
    const Color32 plank = Color32::From({0.8f, 0.6f, 0.35f});
    // Both samples stand 0.55 to the side of the centre, clear of the bolt there and inside the
    // radius of 0.8.
    EXPECT_EQ(PixelAt(frame, {0.55f, -2}), plank);
    EXPECT_EQ(PixelAt(frame, {-0.55f, -2}), plank);
    // The point is 0.75 right of and 0.75 above the centre. That is inside the 1.6 by 1.6 box,
    // whose half side is 0.8, but about 1.06 from the centre, so a circle misses it and a square
    // would cover it.
    EXPECT_EQ(PixelAt(frame, {0.75f, -1.25f}), background) << "a round plank leaves its box's corners";

    const Color32 gold = Color32::From({0.95f, 0.74f, 0.2f});
    const Color32 steel = Color32::From({0.72f, 0.74f, 0.78f});
    EXPECT_EQ(PixelAt(frame, {-1 + 0.12f, 2 - 0.1f}), gold) << "the padlock's body";
    EXPECT_EQ(PixelAt(frame, {1, 2 + 0.056f}), steel) << "a link of the chain";
    // Only "not steel" is asked for, since what shows through the open link does not matter to
    // this test.
    EXPECT_NE(PixelAt(frame, {1, 2}), steel) << "the middle link is open";

    // Opened, the padlock is gone and the pin shows.
    sockets[0]->OpenPadlock();
    // The earlier bitmap does not change, so a new one is needed. No step runs in between: opening
    // the padlock must show in the very next render.
    frame = Engine::Renderer::RenderFrame();
    EXPECT_EQ(PixelAt(frame, {-1, 2}), Color32::From({0.15f, 0.15f, 0.15f}));
    EXPECT_NE(PixelAt(frame, {-1 + 0.12f, 2 - 0.1f}), gold);
}

TEST_F(LevelFrameTest, KeysPadlocksChainsAndMagnetsDrawAsTheirShapes) {
    // The parts refer to each other by index: the key opens socket 0, the chain hangs from plank
    // 0, and the power socket watches socket 2, the empty one at (0, -3).
    WriteLevel("items", R"({
      "time": 60,
      "sockets": [ { "position": [-1.5, 3], "padlock": true }, { "position": [1.5, 3], "bolt": true },
                   { "position": [0, -3] } ],
      "planks": [ { "size": [0.5, 1.5], "position": [1.5, 2.5], "holes": [1] } ],
      "chains": [ { "planks": [0], "end": [1.5, 0.5] } ],
      "keys": [ { "position": [1.5, -1.5], "socket": 0 } ],
      "powerSockets": [ { "position": [0, -4], "sockets": [2],
                          "magnets": [ { "position": [-1.5, -1.5], "radius": 0.8 } ] } ]
    })");
    Restart(true);
    Gameplay::Level* level = OpenLevel("items");
    ASSERT_NE(level, nullptr);
    Step(40);
    const Engine::Bitmap frame = Engine::Renderer::RenderFrame();
    const Color32 gold = Color32::From({0.95f, 0.74f, 0.2f});
    const Color32 steel = Color32::From({0.72f, 0.74f, 0.78f});
    const Color32 magnet = Color32::From({0.85f, 0.2f, 0.2f});
    EXPECT_EQ(PixelAt(frame, {1.5f + 0.12f, -1.5f}), gold) << "the key's shaft";
    EXPECT_EQ(PixelAt(frame, {-1.5f + 0.12f, 3 - 0.1f}), gold) << "the padlock on its socket";
    EXPECT_EQ(PixelAt(frame, {-1.5f, -1.5f + 0.15f}), magnet) << "the magnet's bar";
    // Links hang below the plank's centre.
    int links = 0;
    // The level file gives only the chain's two ends, so the links are searched for rather than
    // read at fixed points. The window lies between the plank's centre at y 2.5 and the chain's
    // end at y 0.5. It takes roughly 180 by 40 samples, and the total counts samples, not links.
    for (float y = 0.6f; y < 2.4f; y += 0.01f)
        for (float x = 1.3f; x < 1.7f; x += 0.01f)
            if (PixelAt(frame, {x, y}) == steel) ++links;
    EXPECT_GT(links, 20) << "the chain's links";
    // The circuit's one socket is empty: its green lamp is lit.
    EXPECT_EQ(PixelAt(frame, {-0.2f, -4}), Color32::From({0.2f, 0.9f, 0.3f}));
}

TEST_F(LevelFrameTest, TheUiDrawsOverTheBoard) {
    if (!Engine::Painter::HasFont()) GTEST_SKIP() << "no DejaVu font installed";
    Engine::Renderer::InstallTextMeasurer();
    ASSERT_NE(OpenLevel("example_two_moves"), nullptr);
    Step(40);
    // A timer label across the top of the screen, over the empty sky above the board.
    auto* canvas = Engine::UI::CreateUIObject("Canvas")->AddComponent<Engine::UI::Canvas>();
    auto* rect =
        Engine::UI::RequireRectTransform(Engine::UI::CreateUIObject("Timer", canvas->GetTransform()));
    // Anchors at (0, 1) and (1, 1) stretch the label along its parent's top edge, so the width in
    // SetSizeDelta is relative: -40 makes it 40 narrower than the parent. The height of 80 is
    // absolute, and with the pivot at the top the label starts 20 below that edge.
    rect->SetAnchorMin({0, 1});
    rect->SetAnchorMax({1, 1});
    rect->SetPivot({0.5f, 1});
    rect->SetSizeDelta({-40, 80});
    rect->SetAnchoredPosition({0, -20});
    auto* text = rect->GetGameObject()->AddComponent<Engine::UI::Text>();
    text->SetFontSize(48);
    text->SetAlignment(Engine::UI::TextAnchor::MiddleCenter);
    text->SetText("1:59");
    Step();

    const Engine::Bitmap frame = Engine::Renderer::RenderFrame();
    const Color32 background = Color32::From(Engine::Renderer::Background());
    const Engine::Rect area = Engine::UI::RectTransformUtility::ScreenRect(rect);
    int inked = 0;
    // The half added to x and y reads each pixel at its middle. Whatever differs from the
    // background counts as ink, blended glyph edges included, so the label must lie where the
    // board draws nothing.
    for (int y = static_cast<int>(area.YMin()); y < static_cast<int>(area.YMax()); ++y)
        for (int x = static_cast<int>(area.XMin()); x < static_cast<int>(area.XMax()); ++x)
            if (!(frame.GetPixelAtScreen(x + 0.5f, y + 0.5f) == background)) ++inked;
    EXPECT_GT(inked, 100) << "the label's rectangle holds its text";
    // The board is still drawn beneath.
    EXPECT_EQ(PixelAt(frame, {0, 1.5f}), Color32::From({0.8f, 0.6f, 0.35f}));
}

TEST_F(LevelFrameTest, EverySpriteTheBuilderNamesHasShapes) {
    WriteLevel("all", R"({
      "time": 60,
      "sockets": [ { "position": [0, 0], "bolt": true }, { "position": [1, 1], "padlock": true } ],
      "planks": [ { "size": [2, 0.5], "position": [0, 0], "holes": [0] },
                  { "shape": "circle", "size": [1, 1], "position": [1, 1], "holes": [1] } ]
    })");
    Restart(true);
    Gameplay::Level* level = OpenLevel("all");
    ASSERT_NE(level, nullptr);
    std::set<std::string> names;
    for (auto* sprite : level->GetGameObject()->GetComponentsInChildren<Engine::SpriteRenderer>(true))
        names.insert(sprite->GetSpriteName());
    // The comparison is exact, so a sprite added to the builder fails here until it is listed.
    // Repeats collapse in the set: two sockets give one "socket". The padlock in the level adds no
    // name of its own.
    EXPECT_EQ(names,
              (std::set<std::string>{"bolt_hat", "bolt_highlight", "bolt_rod", "plank", "plank_circle",
                                     "plank_circle_outline", "plank_hole", "plank_outline", "socket"}));
    const auto& table = Gameplay::SpriteShapes::Table();
    for (const auto& name : names) {
        auto it = table.find(name);
        // An entry with an empty shape list fails just like a missing one. The end check comes
        // first because the iterator may not be read without it.
        EXPECT_TRUE(it != table.end() && !it->second.empty()) << name;
    }
}

} // namespace
