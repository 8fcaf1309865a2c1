// VPN detection over injected interface lists, the one-scan-per-frame cache and a failing enumeration.

#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Engine/Engine.h"
#include "core/startup/VPNDetector.h"

namespace {

using TessorinSDK::NetworkInterfaceInfo;
using TessorinSDK::VPNDetector;

class VPNDetectorTest : public ::testing::Test {
protected:
    VPNDetectorTest() {
        Engine::Debug::SetStderrEnabled(false);
        app = std::make_unique<Engine::Application>();
        app->Start();
    }
    ~VPNDetectorTest() override {
        app.reset();
        Engine::Debug::SetStderrEnabled(true);
    }
    void UseInterfaces(std::vector<NetworkInterfaceInfo> interfaces) {
        VPNDetector::SetInterfaceSource([this, interfaces] {
            ++scans;
            return interfaces;
        });
    }

    std::unique_ptr<Engine::Application> app;
    Engine::LogCapture logs;
    int scans = 0;
};

TEST_F(VPNDetectorTest, FindsTheFirstUpVpnLikeInterface) {
    struct Case {
        const char* name;
        std::vector<NetworkInterfaceInfo> interfaces;
        bool expected;
        std::string found;
    };
    const std::vector<Case> cases = {
        {"tun0 down is ignored", {{"lo", true, false}, {"tun0", false, false}}, false, ""},
        {"tun0 up is found", {{"eth0", true, false}, {"tun0", true, false}}, true, "tun0"},
        {"wlan0 is no VPN", {{"wlan0", true, false}}, false, ""},
        {"wg0", {{"wlan0", true, false}, {"wg0", true, false}}, true, "wg0"},
        {"WireGuard, any case", {{"WireGuard", true, false}}, true, "WireGuard"},
        {"a point-to-point link of any name", {{"rmnet_data0", true, true}}, true, "rmnet_data0"},
        {"a point-to-point link that is down", {{"rmnet_data0", false, true}}, false, ""},
        {"the first of two in the system's order",
         {{"utun3", true, false}, {"tun0", true, false}},
         true,
         "utun3"},
        {"tailscale", {{"tailscale0", true, false}}, true, "tailscale0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UseInterfaces(c.interfaces);
        VPNDetector detector;
        detector.FoundVpnInterfaceName = "stale";
        EXPECT_EQ(detector.IsVPNDetected(), c.expected);
        EXPECT_EQ(detector.FoundVpnInterfaceName, c.found);
    }
}

TEST_F(VPNDetectorTest, TwoCallsInOneFrameScanOnceAndTheNextFrameScansAgain) {
    UseInterfaces({{"tun0", true, false}});
    VPNDetector detector;
    EXPECT_TRUE(detector.IsVPNDetected());
    UseInterfaces({{"wlan0", true, false}});
    EXPECT_TRUE(detector.IsVPNDetected()) << "the same frame answers from its scan";
    EXPECT_EQ(scans, 1);
    app->Step(0.02f);
    EXPECT_FALSE(detector.IsVPNDetected());
    EXPECT_EQ(detector.FoundVpnInterfaceName, "");
    EXPECT_EQ(scans, 2);
}

TEST_F(VPNDetectorTest, AFailingEnumerationWarnsOnTheConsoleAndAnswersFalseForTheFrame) {
    VPNDetector::SetInterfaceSource([this]() -> std::vector<NetworkInterfaceInfo> {
        ++scans;
        throw std::runtime_error("no netlink");
    });
    VPNDetector detector;
    EXPECT_FALSE(detector.IsVPNDetected());
    EXPECT_FALSE(detector.IsVPNDetected());
    EXPECT_EQ(scans, 1);
    EXPECT_TRUE(logs.Contains(Engine::LogLevel::Warning,
                              "[VPNDetector] Failed to enumerate network interfaces: no netlink"));
    EXPECT_FALSE(logs.Contains("[TessorinSDK]"));
}

TEST_F(VPNDetectorTest, TheSystemListNamesEachInterfaceOnce) {
    const auto interfaces = VPNDetector::SystemInterfaces();
    for (size_t i = 0; i < interfaces.size(); ++i) {
        for (size_t j = i + 1; j < interfaces.size(); ++j)
            EXPECT_NE(interfaces[i].name, interfaces[j].name);
    }
    VPNDetector::SetInterfaceSource(nullptr);
    VPNDetector detector;
    detector.IsVPNDetected(); // the real scan runs without failing
    EXPECT_FALSE(logs.Contains("[VPNDetector]"));
}

} // namespace
