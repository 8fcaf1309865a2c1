// The hosted services' dependency check: its answer comes on a later frame, from the
// script or the device profile; and the other connectivity stand-ins' device profile.

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <unistd.h>

#include <gtest/gtest.h>

#include "Engine/Application.h"
#include "Engine/Debug.h"
#include "Externals/DeviceProfile.h"
#include "Externals/HostedDependencies.h"
#include "Externals/Ping.h"
#include "Externals/Reachability.h"
#include "Externals/SystemUrl.h"

namespace {

using Externals::HostedDependencies;

// Runs each test in a started Application, with log output to stderr switched off for as long as
// that Application lives.
class HostedDependenciesTest : public ::testing::Test {
protected:
    HostedDependenciesTest() {
        Engine::Debug::SetStderrEnabled(false);
        app = std::make_unique<Engine::Application>();
        app->Start();
    }
    ~HostedDependenciesTest() override {
        // Destroyed by hand before stderr is switched on again, so that anything logged during
        // teardown stays quiet too.
        app.reset();
        Engine::Debug::SetStderrEnabled(true);
    }
    // Has to return void, because ASSERT_TRUE leaves the function with a plain return. The profile
    // file is removed at once, so later reads rest on what Load kept.
    void LoadProfile(const std::string& json) {
        const auto file =
            std::filesystem::temp_directory_path() / ("deps_profile_" + std::to_string(::getpid()) + ".json");
        std::ofstream(file) << json;
        ASSERT_TRUE(Externals::DeviceProfile::Load(file));
        std::filesystem::remove(file);
    }
    // Asks once and runs one frame. The result is empty if no answer came in that frame.
    std::optional<std::string> Check() {
        // Shared with the callback, so an answer that came after this function had returned would
        // still have a place to write to.
        auto status = std::make_shared<std::optional<std::string>>();
        HostedDependencies::CheckAndFix([status](const std::string& s) { *status = s; });
        EXPECT_FALSE(status->has_value()) << "never inside the call";
        app->Step(0.02f);
        return *status;
    }
    std::unique_ptr<Engine::Application> app;
};

TEST_F(HostedDependenciesTest, AnswersAvailableOnTheNextFrameUnlessScripted) {
    EXPECT_EQ(Check(), std::optional<std::string>("Available"));
    HostedDependencies::SetStatus("UnavailableMissing");
    EXPECT_EQ(Check(), std::optional<std::string>("UnavailableMissing"));
    EXPECT_EQ(HostedDependencies::CheckCount(), 2);
}

// The single call made while held is answered on the first frame after the release, without asking
// again.
TEST_F(HostedDependenciesTest, HeldAnswersWaitUntilReleased) {
    HostedDependencies::Hold(true);
    auto status = std::make_shared<std::optional<std::string>>();
    HostedDependencies::CheckAndFix([status](const std::string& s) { *status = s; });
    app->RunFrames(5, 0.02f);
    EXPECT_FALSE(status->has_value());
    HostedDependencies::Hold(false);
    app->Step(0.02f);
    EXPECT_EQ(*status, std::optional<std::string>("Available"));
}

// Follows the order of precedence: the profile first, then a test's own setting over it, then the
// defaults once a new Application starts.
TEST_F(HostedDependenciesTest, TheDeviceProfileConfiguresTheConnectivityStandIns) {
    LoadProfile(R"({"hostedServices": {"dependencyStatus": "UnavailableUpdating"},
                    "internet": {"reachable": false, "pingAnswers": true}})");
    EXPECT_EQ(Check(), std::optional<std::string>("UnavailableUpdating"));
    EXPECT_FALSE(Externals::Reachability::IsReachable());
    Externals::Ping ping("192.0.2.1");
    app->RunFrames(5, 0.02f);
    EXPECT_TRUE(ping.IsDone());

    // A test's own settings win over the profile; a new Application forgets both.
    Externals::Reachability::SetReachable(true);
    EXPECT_TRUE(Externals::Reachability::IsReachable());
    Externals::SystemUrl::Open("mailto:a@b.test?body=x");
    EXPECT_EQ(Externals::SystemUrl::Opened().size(), 1u);
    // Resetting first ends the old Application before the new one is built. A plain assignment
    // would build the new one while the old one still existed.
    app.reset();
    app = std::make_unique<Engine::Application>();
    app->Start();
    EXPECT_TRUE(Externals::Reachability::IsReachable());
    EXPECT_FALSE(Externals::Ping("192.0.2.1").IsDone());
    EXPECT_TRUE(Externals::SystemUrl::Opened().empty());
}

} // namespace
