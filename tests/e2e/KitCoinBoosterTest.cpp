// The program from the boot scene against a sandbox that serves the kit booster's parameters
// "30,20", the kit booster switched on by a remote value: its button over the level, the offer a
// tap on it opens, the confirmation once the rewarded video has closed by itself, and the expiry
// toast after the 20-second boost. Each run starts afresh and ends on its screenshot; the frames
// stay in the test's folder for a look.

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ClickPlan.h"
#include "Engine/Renderer.h"
#include "PictureText.h"
#include "ProgramRun.h"
#include "Sandbox/IdentityState.h"
#include "Sandbox/SandboxServer.h"
#include "tessorin/gameapi/MessageCodec.h"
#include "tessorin/gameapi/game-events.pb.h"

namespace E2e {
namespace {

using GameEvent = tessorin::gameapi::events::GameEvent;

constexpr int kSpeed = 4;
// World units of the 1080 x 1920 frame: 192 pixels a unit, the origin at its centre.
constexpr float kPixelsPerUnit = 192.0f;
constexpr int kWidth = 1080;
constexpr int kHeight = 1920;
// The stand-in's banner across the bottom of the frame; the safe areas stand above it.
constexpr int kBannerHeight = 170;
constexpr int kAreaHeight = kHeight - kBannerHeight;
// The frame's pixel row of a height in the area above the banner, 0 at its bottom and 1 at its top.
constexpr float AreaRow(float anchor) {
    return (1.0f - anchor) * kAreaHeight;
}
constexpr float WorldY(float row) {
    return (kHeight / 2.0f - row) / kPixelsPerUnit;
}
// The level scene places the button's centre at (0.85, 0.8) of the game window's "TopButtons" safe
// area (no notch and no top coin bar here).
constexpr float kButtonAnchorX = 0.85f;
constexpr float kButtonAnchorY = 0.8f;
const Engine::Vector2 kButton{(kButtonAnchorX - 0.5f) * kWidth / kPixelsPerUnit,
                              WorldY(AreaRow(kButtonAnchorY))};
// The offer's box is centred in the area; its "Watch video" button 260 pixels below the box's centre.
constexpr float kOfferCentreRow = AreaRow(0.5f);
const Engine::Vector2 kWatch{0, WorldY(kOfferCentreRow + 260.0f)};
// Game frames from the tap to play until the rewarded video has loaded and the button stands.
constexpr int kButtonAfterFrames = 6 * 60;
// From the tap on the button until the offer has played its entrance.
constexpr int kWatchAfterFrames = 2 * 60;
// From the tap on "Watch video": the stand-in's video closes by itself, the confirmation enters.
constexpr int kConfirmationFrames = 2 * 60;
// From the tap on "Watch video": the 20-second boost, the toast half a second after its end.
constexpr int kExpiryFrames = 22 * 60;

bool Near(Engine::Color32 a, Engine::Color32 b, int tolerance) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
}

// Whether `text`, drawn in `color` at `size` pixels, stands in the frame's rows [top, bottom), on a
// ground clearly of another colour.
bool ShowsText(const Engine::Bitmap& picture, const std::string& text, float size, Engine::Color32 color,
               int top, int bottom) {
    return E2e::ShowsText(
        picture, text, size, top, bottom, [&](Engine::Color32 c) { return Near(c, color, 24); },
        [&](Engine::Color32 c) { return !Near(c, color, 90); });
}

constexpr Engine::Color32 kWhite{255, 255, 255, 255};
// The toast's title colour.
constexpr Engine::Color32 kGold{255, 214, 76, 255};

// The booster's start and end events the sandbox took, oldest first.
std::vector<GameEvent> BoosterEvents(Sandbox::SandboxServer& sandbox) {
    std::vector<GameEvent> events;
    for (const auto& entry : sandbox.Events().GameEvents()) {
        GameEvent event;
        EXPECT_TRUE(tessorin::gameapi::ParseJson(entry.json, event)) << entry.json;
        if (event.payload_case() == GameEvent::kCoinsBoosterSessionStart ||
            event.payload_case() == GameEvent::kCoinsBoosterSessionFinish)
            events.push_back(event);
    }
    return events;
}

struct BoosterRun {
    int exit = -1;
    std::string log;
    std::vector<GameEvent> events;
    std::filesystem::path png;
};

class KitCoinBoosterTest : public ::testing::Test {
protected:
    // ctest runs each test in a process of its own, side by side: the folder is shared, so each run
    // clears only its own files.
    static void SetUpTestSuite() {
        dir = std::filesystem::path(E2E_WORK_DIR) / "kit_coin_booster";
        std::filesystem::create_directories(dir);
    }

    // A run of `name` on a sandbox and data folder of its own: the level opened, then `clicks`
    // (world taps after so many frames), then `after` frames more and the screenshot.
    static BoosterRun Run(const std::string& name, const std::vector<std::pair<int, Engine::Vector2>>& clicks,
                          int after) {
        for (const char* suffix : {".clicks", ".profile.json", ".png", ".log"})
            std::filesystem::remove(dir / (name + suffix));
        std::filesystem::remove_all(dir / (name + ".data"));
        ScriptWriter script;
        script.PressAfter(60, kMenuPlay);
        script.PressAfter(120, kTapToPlay);
        for (const auto& [frames, at] : clicks)
            script.PressAfter(frames, at);
        WriteText(dir / (name + ".clicks"), script.Text());

        Sandbox::SandboxServer sandbox;
        sandbox.Start();
        sandbox.Identity().SetMetaConfiguration(Sandbox::IdentityState::kCoinsBoosterPath,
                                                {"booster-1", "30,20"});
        // The kit booster on; the holder's offer does not open by itself, so the taps decide.
        std::string profile = DeviceProfileFor(sandbox.BaseUrl());
        const std::string remote = R"("remoteConfig": {)";
        profile.insert(
            profile.find(remote) + remote.size(),
            R"("coin_booster_enabled": true, "min_moves_to_activate_meta_booster_popup": 100000, )");
        WriteText(dir / (name + ".profile.json"), profile);

        BoosterRun result;
        result.png = dir / (name + ".png");
        ProgramRun run({"--data-dir", (dir / (name + ".data")).string(), "--device-profile",
                        (dir / (name + ".profile.json")).string(), "--script-clicks",
                        (dir / (name + ".clicks")).string(), "--speed", std::to_string(kSpeed), "--frames",
                        std::to_string(script.Frames() + after), "--screenshot", result.png.string()},
                       dir / (name + ".log"));
        if (run.pid() > 0) result.exit = run.Wait();
        sandbox.Stop();
        result.log = ReadText(dir / (name + ".log"));
        result.events = BoosterEvents(sandbox);
        return result;
    }

    static inline std::filesystem::path dir;
};

TEST_F(KitCoinBoosterTest, TheButtonStandsOverTheLevel) {
    const BoosterRun run = Run("kit_booster_button", {}, kButtonAfterFrames);
    ASSERT_EQ(run.exit, 0) << run.log;
    const auto picture = Engine::Bitmap::LoadPng(run.png);
    ASSERT_TRUE(picture);
    ASSERT_EQ(picture->Width(), kWidth);
    ASSERT_EQ(picture->Height(), kHeight);
    ASSERT_TRUE(Engine::Painter::HasFont());
    const int row = static_cast<int>(AreaRow(kButtonAnchorY));
    EXPECT_TRUE(ShowsText(*picture, "Boost", 36, kWhite, row - 75, row + 75)) << run.png;
    // No offer over it.
    EXPECT_FALSE(ShowsText(*picture, "Watch video", 44, kWhite, 0, kHeight)) << run.png;
    EXPECT_TRUE(run.events.empty());
}

TEST_F(KitCoinBoosterTest, ATapOnTheButtonOpensTheOffer) {
    const BoosterRun run = Run("kit_booster_offer", {{kButtonAfterFrames, kButton}}, kWatchAfterFrames);
    ASSERT_EQ(run.exit, 0) << run.log;
    const auto picture = Engine::Bitmap::LoadPng(run.png);
    ASSERT_TRUE(picture);
    // The offer's two lines, 40 pixels below the box's centre.
    const int kTextTop = static_cast<int>(kOfferCentreRow) - 60;
    const int kTextBottom = static_cast<int>(kOfferCentreRow) + 140;
    EXPECT_TRUE(ShowsText(*picture, "Boost your earnings", 48, kWhite, kTextTop, kTextBottom)) << run.png;
    EXPECT_TRUE(ShowsText(*picture, "for 20 seconds", 48, kWhite, kTextTop, kTextBottom)) << run.png;
    EXPECT_TRUE(run.events.empty());
}

TEST_F(KitCoinBoosterTest, TheRewardedVideoStartsTheBoostAndTheConfirmationCountsDown) {
    const BoosterRun run =
        Run("kit_booster_confirmation", {{kButtonAfterFrames, kButton}, {kWatchAfterFrames, kWatch}},
            kConfirmationFrames);
    ASSERT_EQ(run.exit, 0) << run.log;
    const auto picture = Engine::Bitmap::LoadPng(run.png);
    ASSERT_TRUE(picture);
    // Its box centred where the offer's was: the line 120 pixels above the centre, the caption 20 below.
    const int centre = static_cast<int>(kOfferCentreRow);
    EXPECT_TRUE(ShowsText(*picture, "Your coins are boosted!", 52, kWhite, centre - 220, centre - 20))
        << run.png;
    EXPECT_TRUE(ShowsText(*picture, "Time left", 40, kWhite, centre - 40, centre + 80)) << run.png;
    // The booster's own rewarded placement paid for it, and the boost has started.
    EXPECT_NE(run.log.find(R"("ad_format":"REWARDED")"), std::string::npos) << run.log;
    EXPECT_NE(run.log.find(R"("Placement":"tessoMetaBooster")"), std::string::npos) << run.log;
    ASSERT_EQ(run.events.size(), 1u) << run.log;
    EXPECT_EQ(run.events.front().payload_case(), GameEvent::kCoinsBoosterSessionStart);
}

TEST_F(KitCoinBoosterTest, TheBoostEndsWithItsStartsIdAndTheExpiryToastShows) {
    const BoosterRun run = Run("kit_booster_expired",
                               {{kButtonAfterFrames, kButton}, {kWatchAfterFrames, kWatch}}, kExpiryFrames);
    ASSERT_EQ(run.exit, 0) << run.log;
    const auto picture = Engine::Bitmap::LoadPng(run.png);
    ASSERT_TRUE(picture);
    EXPECT_TRUE(ShowsText(*picture, "Booster Expired!", 56, kGold, 0, 400)) << run.png;

    std::vector<std::string> started, finished;
    for (const GameEvent& event : run.events) {
        if (event.payload_case() == GameEvent::kCoinsBoosterSessionStart) {
            started.push_back(event.coins_booster_session_start().session_id());
            const auto& start = event.coins_booster_session_start();
            EXPECT_EQ(start.expires_at().seconds() - start.started_at().seconds(), 20);
        } else {
            finished.push_back(event.coins_booster_session_finish().session_id());
        }
    }
    ASSERT_EQ(started.size(), 1u) << run.log;
    ASSERT_EQ(finished.size(), 1u) << run.log;
    EXPECT_EQ(finished.front(), started.front());
    EXPECT_FALSE(started.front().empty());
}

} // namespace
} // namespace E2e
