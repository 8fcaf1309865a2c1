// A headless session of the program against a sandbox: the ads take their unit ids from the
// game API, and from the sandbox's public fallback file while the API fails.

#include <gtest/gtest.h>

#include "Externals/AppInfo.h"
#include "ProgramRun.h"
#include "Sandbox/SandboxServer.h"

namespace E2e {
namespace {

// As scripts/with-sandbox writes it, with the public storage at the sandbox too.
std::string ProfileWithStorage(const std::string& url) {
    std::string profile = DeviceProfileFor(url);
    return "{\"publicStorage\": {\"host\": \"" + url.substr(url.find("://") + 3) + "\"}, " +
           profile.substr(1);
}

TEST(EndToEnd, TheAdsTakeTheirUnitIdsFromTheGameApiOrElseFromTheFallbackFile) {
    struct Case {
        const char* name;
        bool apiDown;
        const char* applied; // the log line of the ids the ads start with
    };
    const Case cases[] = {
        {"game_api", false,
         "RemoteAdUnits: Set adSettings: sandbox-banner "
         "sandbox-interstitial-high,sandbox-interstitial-medium,sandbox-interstitial sandbox-rewarded"},
        {"fallback_file", true,
         "RemoteAdUnits: Set adSettings: sandbox-fallback-banner "
         "sandbox-fallback-interstitial-high,sandbox-fallback-interstitial-medium,sandbox-fallback-"
         "interstitial "
         "sandbox-fallback-rewarded"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto dir = FreshDir(std::string("ad_unit_ids_") + c.name);
        Sandbox::SandboxServer sandbox;
        sandbox.Start();
        if (c.apiDown) sandbox.AddFault("/get/adUnitIds", Sandbox::Fault::Status(503, 1000));
        WriteText(dir / "device_profile.json", ProfileWithStorage(sandbox.BaseUrl()));
        ProgramRun run({"--data-dir", (dir / "data").string(), "--device-profile",
                        (dir / "device_profile.json").string(), "--speed", "2", "--frames", "900"},
                       dir / "game.log");
        ASSERT_GT(run.pid(), 0);
        const int status = run.Wait();
        sandbox.Stop();
        const std::string log = ReadText(dir / "game.log");
        ASSERT_EQ(status, 0) << log;

        EXPECT_GE(sandbox.RequestsTo("/get/adUnitIds").size(), 1u) << "the sandbox recorded the call";
        const auto fallback = sandbox.RequestsTo(std::string("/public-plarnest/conf/default_ad_unit_ids_") +
                                                 Externals::AppInfo::Identifier() + ".json");
        EXPECT_EQ(fallback.size(), c.apiDown ? 1u : 0u);
        EXPECT_NE(log.find("RemoteAdUnits: Data retrieved OK: {"), std::string::npos) << log;
        EXPECT_NE(log.find(c.applied), std::string::npos) << log;
        // With the API down, the client logs each failed attempt as an error.
        if (!c.apiDown) {
            EXPECT_EQ(log.find("[error]"), std::string::npos) << log;
        }
    }
}

} // namespace
} // namespace E2e
