// The program from the boot scene against a sandbox with the push channel and the toasts switched
// on by remote values: the won level's credit comes back as a pushed balance update whose toast,
// its icon fetched from the sandbox, stands at the top of the screenshot.

#include <optional>

#include <gtest/gtest.h>

#include "ClickPlan.h"
#include "Engine/Renderer.h"
#include "ProgramRun.h"
#include "Sandbox/Endpoints.h"
#include "Sandbox/SandboxServer.h"

namespace E2e {
namespace {

// Pixels of the picture's top `rows` rows that pass a test.
template <class Test> int CountTop(const Engine::Bitmap& picture, int rows, Test test) {
    int count = 0;
    for (int y = 0; y < rows && y < picture.Height(); ++y)
        for (int x = 0; x < picture.Width(); ++x)
            count += test(picture.GetPixel(x, y)) ? 1 : 0;
    return count;
}

TEST(EndToEnd, AWonLevelsCreditShowsAsAToastWithTheServersIcon) {
    const std::optional<Script> script = FirstLevelScript();
    ASSERT_TRUE(script) << "no winning moves for " << LevelId(1);
    const auto dir = FreshDir("toast");
    WriteText(dir / "level.clicks", script->text);

    Sandbox::SandboxServer sandbox;
    sandbox.Start();
    const std::string icon = sandbox.BaseUrl() + Sandbox::kIconPrefix + "coin.png";
    sandbox.Messages().SetCreditIcon(icon);
    // Long enough to stand in the screenshot however late the credit comes.
    sandbox.Messages().SetCreditSeconds(600);
    WriteText(
        dir / "device_profile.json",
        DeviceProfileFor(sandbox.BaseUrl(), R"("IsWebSocketEnabled": true, "IsNotificationsEnabled": true)"));

    // As for the coin bar: the script, then forty seconds of game time for the report and the push.
    const auto png = dir / "frame.png";
    const auto [exit, log] = RunScriptedWin(dir, script->frames);
    sandbox.Stop();
    ASSERT_EQ(exit, 0) << log;
    ASSERT_EQ(sandbox.RequestsTo("/webhooks/game-score").size(), 1u) << log;

    EXPECT_NE(log.find("BalanceUpdateHandler: Creating BalanceUpdate notification - +1 coins!"),
              std::string::npos)
        << log;
    // The icon was asked for once, and it loaded.
    EXPECT_EQ(sandbox.RequestsTo(std::string(Sandbox::kIconPrefix) + "coin.png").size(), 1u) << log;
    EXPECT_EQ(log.find("Failed to load icon from URL"), std::string::npos) << log;

    // The toast's white ground with its dark text in the top band of the screen.
    const auto picture = Engine::Bitmap::LoadPng(png);
    ASSERT_TRUE(picture);
    ASSERT_EQ(picture->Height(), 1920);
    constexpr int kBand = 240;
    const int ground = CountTop(*picture, kBand, [](Engine::Color32 p) {
        return std::min({p.r, p.g, p.b}) >= 245;
    });
    const int ink = CountTop(*picture, kBand, [](Engine::Color32 p) {
        return std::max({p.r, p.g, p.b}) <= 60;
    });
    EXPECT_GT(ground, 960 * 180 / 2) << png;
    EXPECT_GT(ink, 300) << png;
    // The sandbox's gold coin, drawn from the fetched picture where the toast's icon stands.
    const int gold = CountTop(*picture, kBand, [](Engine::Color32 p) {
        return p.r >= 220 && p.g >= 160 && p.g <= 215 && p.b <= 80;
    });
    EXPECT_GT(gold, 4000) << png;
}

} // namespace
} // namespace E2e
