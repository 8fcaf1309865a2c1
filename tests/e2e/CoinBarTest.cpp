// The program from the boot scene against a sandbox with the push channel and the top coin bar
// switched on by remote values: the won level's verified score comes back as a pushed balance
// update, and the bar at the top of the screen shows the new balance.

#include <optional>

#include <gtest/gtest.h>

#include "ClickPlan.h"
#include "Engine/Renderer.h"
#include "PictureText.h"
#include "ProgramRun.h"
#include "Sandbox/SandboxServer.h"
#include "tessorin/gameapi/game-messaging.pb.h"

namespace E2e {
namespace {

// Whether `text`, drawn white at `size` pixels, stands on a dark ground in the picture's top `rows` rows.
bool ShowsWhiteText(const Engine::Bitmap& picture, const std::string& text, float size, int rows) {
    return E2e::ShowsText(
        picture, text, size, 0, rows,
        [](Engine::Color32 c) {
            return std::min({c.r, c.g, c.b}) >= 240;
        },
        [](Engine::Color32 c) {
            return std::max({c.r, c.g, c.b}) <= 160;
        });
}

TEST(EndToEnd, AWonLevelsScoreIsPushedBackAndTheTopCoinBarShowsTheNewBalance) {
    const std::optional<Script> script = FirstLevelScript();
    ASSERT_TRUE(script) << "no winning moves for " << LevelId(1);
    const auto dir = FreshDir("coin_bar");
    WriteText(dir / "level.clicks", script->text);

    Sandbox::SandboxServer sandbox;
    auto status = sandbox.State().DefaultStatus();
    status.coinsBalance = 777;
    sandbox.State().SetDefaultStatus(status);
    sandbox.Start();
    WriteText(dir / "device_profile.json",
              DeviceProfileFor(sandbox.BaseUrl(), R"("IsWebSocketEnabled": true, "IsTopUIEnabled": true)"));

    // The script's frames, then forty seconds of game time for the report, the push, the bar's hold
    // of the added coins and its count-up: eight wall-clock seconds at the pace, more when the
    // frames are slower. The report waits for the run's score key, made and registered in real
    // time, which on a loaded sanitizer build takes seconds.
    const auto png = dir / "frame.png";
    const auto [exit, log] = RunScriptedWin(dir, script->frames);
    sandbox.Stop();
    ASSERT_EQ(exit, 0) << log;

    const auto users = sandbox.State().Users();
    ASSERT_EQ(users.size(), 1u);
    const std::string& userId = users.front().userId;
    ASSERT_EQ(sandbox.RequestsTo("/webhooks/game-score").size(), 1u) << log;
    EXPECT_EQ(users.front().status.coinsBalance, 778);

    // The sandbox wrote the credit to the program's websocket...
    std::string creditId;
    for (const std::string& frame : sandbox.Push().Delivered(userId)) {
        tessorin::gameapi::messaging::InGameMessage message;
        if (message.ParseFromString(frame) && message.has_balance_update_payload() &&
            message.balance_update_payload().coins() == 778 &&
            message.balance_update_payload().coins_added() == 1)
            creditId = message.id();
    }
    ASSERT_FALSE(creditId.empty()) << "no pushed credit of 1 coin to 778\n" << log;
    // ...where the program took it in, not through a pull (pulled once, at start-up, before the win).
    EXPECT_NE(log.find("MetaService: Processed new InGameMessage from WebSocket - ID: " + creditId),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("MetaService: Balance updated from message - Coins: 778"), std::string::npos) << log;
    EXPECT_EQ(sandbox.RequestsTo("/android/messaging/v2/fetch-in-game-messages").size(), 1u);

    // The bar at the top of the screen shows the new balance, no longer the old one.
    const auto picture = Engine::Bitmap::LoadPng(png);
    ASSERT_TRUE(picture);
    ASSERT_TRUE(Engine::Painter::HasFont());
    constexpr int kBarRows = 150;
    EXPECT_TRUE(ShowsWhiteText(*picture, "778", 60, kBarRows));
    EXPECT_FALSE(ShowsWhiteText(*picture, "777", 60, kBarRows));
}

} // namespace
} // namespace E2e
