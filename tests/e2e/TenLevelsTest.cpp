// The program from the boot scene against a sandbox: ten levels won by a click script, each
// one's score report signed, taken and credited once, and the progress stored.

#include <filesystem>
#include <map>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "ClickPlan.h"
#include "Engine/PlayerPrefs.h"
#include "ProgramRun.h"
#include "Sandbox/SandboxServer.h"

namespace E2e {
namespace {

TEST(EndToEnd, TenLevelsWonAreReportedCreditedAndStored) {
    constexpr int kLevels = 10;
    std::map<int, LevelPlan> plans;
    for (int number = 1; number <= kLevels; ++number) {
        auto plan = PlanLevel(LevelId(number));
        ASSERT_TRUE(plan) << "no winning moves for " << LevelId(number);
        plans.emplace(number, std::move(*plan));
    }
    const auto dir = FreshDir("ten_levels");
    // The player has dragged the floating coin widget to the top right, off the boards' bolts.
    std::filesystem::create_directories(dir / "data");
    ASSERT_TRUE(Engine::PlayerPrefs::Open(dir / "data" / "prefs.sqlite"));
    Engine::PlayerPrefs::SetFloat("WidgetUIPosition_x", 390);
    Engine::PlayerPrefs::SetFloat("WidgetUIPosition_y", 1e6f);
    Engine::PlayerPrefs::Save();
    ASSERT_TRUE(Engine::PlayerPrefs::Flush());
    Engine::PlayerPrefs::Close();
    ASSERT_TRUE(Engine::PlayerPrefs::Open(""));
    const Script script = ScriptFor(plans, 1, kLevels);
    WriteText(dir / "ten_levels.clicks", script.text);

    Sandbox::ServerOptions options;
    options.recordLimit = 10000;
    Sandbox::SandboxServer sandbox(options);
    sandbox.Start();
    WriteText(dir / "device_profile.json", DeviceProfileFor(sandbox.BaseUrl()));

    // The script's own frames, then a wall-clock second for the last report to go out.
    constexpr int kSpeed = 20;
    ProgramRun run({"--data-dir", (dir / "data").string(), "--device-profile",
                    (dir / "device_profile.json").string(), "--script-clicks",
                    (dir / "ten_levels.clicks").string(), "--speed", std::to_string(kSpeed), "--frames",
                    std::to_string(script.frames + 60 * kSpeed)},
                   dir / "game.log");
    ASSERT_GT(run.pid(), 0);
    const int status = run.Wait();
    sandbox.Stop();
    const std::string log = ReadText(dir / "game.log");
    ASSERT_EQ(status, 0) << log;
    EXPECT_EQ(LastLevelLoaded(log), kLevels + 1) << log;

    const auto users = sandbox.State().Users();
    ASSERT_EQ(users.size(), 1u);
    const Sandbox::User& user = users.front();
    int64_t reported = 0;
    const auto reports = sandbox.RequestsTo("/webhooks/game-score");
    for (const auto& report : reports) {
        EXPECT_EQ(report.Param("user_id"), user.userId);
        reported += std::stoll(report.Param("amount").value_or("0"));
    }
    // One report per win, each credited: a refused one adds nothing, a repeated one is refused.
    EXPECT_EQ(reports.size(), static_cast<size_t>(kLevels));
    EXPECT_EQ(reported, kLevels);
    EXPECT_EQ(user.status.coinsBalance, sandbox.State().DefaultStatus().coinsBalance + kLevels);

    const StoredPrefs prefs = ReadPrefs(dir / "data" / "prefs.sqlite");
    ASSERT_TRUE(prefs.opens) << prefs.problem;
    EXPECT_EQ(prefs.Int("CurrentLevelNumber"), kLevels);
    EXPECT_EQ(prefs.Int("Level"), kLevels + 1);
    EXPECT_TRUE(SetAsideFiles(dir / "data").empty());

    // Every interstitial the levels showed is counted once in the store, under its placement:
    // the displays are the interstitial impressions the log reports.
    std::map<std::string, int> impressions;
    std::istringstream lines(log);
    for (std::string line; std::getline(lines, line);) {
        if (line.find("LogEvent: ad_impression - ") == std::string::npos ||
            line.find(R"("ad_format":"INTER")") == std::string::npos)
            continue;
        ++impressions["inter"];
        for (const char* placement : {"midInter", "standardInter", "earlyInter"})
            if (line.find(std::string(R"("Placement":")") + placement + "\"") != std::string::npos)
                ++impressions[placement];
    }
    EXPECT_GE(impressions["inter"], 1) << "the levels showed interstitials";
    EXPECT_EQ(prefs.Int("c__inter_show").value_or(0), impressions["inter"]);
    EXPECT_EQ(prefs.Int("c__midInter_show").value_or(0), impressions["midInter"]);
    EXPECT_EQ(prefs.Int("c__standardInter_show").value_or(0), impressions["standardInter"]);
    EXPECT_EQ(prefs.Int("c__earlyInter_show").value_or(0), impressions["earlyInter"]);
    EXPECT_FALSE(prefs.Int("c__ad_OTHER_show")) << "every display is counted under the placement shown";
}

} // namespace
} // namespace E2e
