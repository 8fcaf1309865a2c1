// The program from the boot scene for a highly trusted player with cold-launch app-open ads on:
// a relaunch within the absence limit shows the ad's card, the first scene comes only after it
// closed, and its revenue reaches the sandbox with a token the sandbox accepts.

#include <string>

#include <gtest/gtest.h>

#include "ProgramRun.h"
#include "Sandbox/SandboxServer.h"

namespace E2e {
namespace {

std::string AppOpenProfile(const std::string& url) {
    std::string profile = DeviceProfileFor(url);
    const std::string members = R"("AppOpenAds": {"isAppOpenAdsEnabled": true, "isColdLaunchEnabled": true, )"
                                R"("maxAbsenceIntervalInSec": 3600, "adUnitId": "e2e-app-open"}, )"
                                R"("AdService": {"adMobRevenueTokenSecret": ")" +
                                std::string(Sandbox::IdentityState::kDefaultRevenueSecret) + R"("}, )";
    const std::string anchor = R"("remoteConfig": {)";
    profile.insert(profile.find(anchor) + anchor.size(), members);
    return profile;
}

TEST(EndToEnd, ATrustedPlayersRelaunchShowsTheAppOpenAdBeforeTheFirstScene) {
    const auto dir = FreshDir("app_open_relaunch");
    Sandbox::SandboxServer sandbox;
    Sandbox::StatusProfile trusted;
    trusted.isHT = true;
    sandbox.State().SetDefaultStatus(trusted);
    sandbox.Start();
    WriteText(dir / "device_profile.json", AppOpenProfile(sandbox.BaseUrl()));
    std::string log;
    for (const char* run : {"first", "second"}) {
        ProgramRun program({"--data-dir", (dir / "data").string(), "--device-profile",
                            (dir / "device_profile.json").string(), "--speed", "8", "--frames",
                            std::to_string(20 * 60)},
                           dir / (std::string(run) + ".log"));
        ASSERT_GT(program.pid(), 0);
        const int status = program.Wait();
        log = ReadText(dir / (std::string(run) + ".log"));
        ASSERT_EQ(status, 0) << log;
    }
    const auto posts = sandbox.Identity().RevenuePosts();
    sandbox.Stop();

    // The relaunch, within an hour of the first launch.
    const size_t shown = log.find("[AppOpenAdsController] Showing the app open ad");
    const size_t ended = log.find("[AppOpenAdsController] The app open ad ended");
    const size_t menu = log.find("[ScreenStatus] CurrentScreen sets MainMenu");
    ASSERT_NE(shown, std::string::npos) << log;
    ASSERT_NE(ended, std::string::npos) << log;
    ASSERT_NE(menu, std::string::npos) << log;
    EXPECT_LT(shown, ended);
    EXPECT_LT(ended, menu) << "the first scene waits for the card";
    EXPECT_EQ(log.find(Sandbox::IdentityState::kDefaultRevenueSecret), std::string::npos)
        << "the secret is never logged";

    ASSERT_EQ(posts.size(), 2u) << "one report per launch";
    for (const auto& post : posts)
        EXPECT_TRUE(post.tokenValid) << post.body;
}

} // namespace
} // namespace E2e
