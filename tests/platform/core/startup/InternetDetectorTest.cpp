// The staged internet probe against a loopback server: reachability, the HTTPS probes'
// statuses and methods, the ping stage and its time bound.

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>

#include "Externals/DeviceProfile.h"
#include "Externals/Ping.h"
#include "Externals/Reachability.h"
#include "core/startup/InternetDetector.h"
#include "platform/PlatformTesting.h"

namespace {

using Externals::Ping;
using TessorinSDK::InternetDetector;

Sandbox::Reply StatusReply(int status, std::string body = "") {
    Sandbox::Reply reply;
    reply.status = status;
    reply.contentType = "text/plain";
    reply.body = std::move(body);
    return reply;
}

class InternetDetectorTest : public PlatformTesting::SandboxTest {
protected:
    InternetDetectorTest() {
        auto& routes = server.Routes();
        routes.Add(
            "*", "/generate_204", [](const Sandbox::Request&) { return StatusReply(204); }, false);
        // No Location: the 301 itself is the answer.
        routes.Add(
            "*", "/moved", [](const Sandbox::Request&) { return StatusReply(301); }, false);
        routes.Add(
            "*", "/missing", [](const Sandbox::Request&) { return StatusReply(404, "not here"); }, false);
        routes.Add(
            "*", "/broken", [](const Sandbox::Request&) { return StatusReply(503); }, false);
        routes.Add(
            "*", "/cdn-cgi/trace", [](const Sandbox::Request&) { return StatusReply(200, "ip=127.0.0.1"); },
            false);
        // A port nothing listens on: a server that was there and is gone.
        Sandbox::SandboxServer gone;
        gone.Start();
        closedBase = gone.BaseUrl();
        gone.Stop();
    }

    std::string Url(const std::string& path) const { return server.BaseUrl() + path; }

    // Runs the full probe; its answer, or nothing when it did not end in time.
    std::optional<bool> Probe(int maxFrames = 1000) {
        auto answer = std::make_shared<std::optional<bool>>();
        runner->StartCoroutine(
            InternetDetector::IsInternetConnectionAvailable([answer](bool online) { *answer = online; }));
        StepUntil([&] { return answer->has_value(); }, maxFrames);
        return *answer;
    }

    std::vector<std::string> Methods() const {
        std::vector<std::string> out;
        for (const auto& request : server.Requests())
            out.push_back(request.method + " " + request.Path());
        return out;
    }

    std::string closedBase;
};

TEST_F(InternetDetectorTest, NotReachableAnswersFalseAtOnceWithoutRequestsPingsOrLogLines) {
    Externals::Reachability::SetReachable(false);
    InternetDetector::SetHttpProbeUrls({Url("/generate_204")});
    Ping::SetScript({true, 0.0f, 5});
    auto answer = std::make_shared<std::optional<bool>>();
    runner->StartCoroutine(
        InternetDetector::IsInternetConnectionAvailable([answer](bool online) { *answer = online; }));
    ASSERT_TRUE(answer->has_value()) << "answered inside the starting call";
    EXPECT_FALSE(**answer);
    EXPECT_EQ(server.RequestCount(), 0u);
    EXPECT_TRUE(Ping::Started().empty());
    EXPECT_FALSE(logs.Contains("[InternetDetector]"));
}

TEST_F(InternetDetectorTest, HttpsStageOutcomes) {
    struct Case {
        const char* name;
        std::vector<std::string> paths;
        bool expected;
        std::vector<std::string> requests;
    };
    const std::vector<Case> cases = {
        {"204 first answers after one request", {"/generate_204", "/moved"}, true, {"HEAD /generate_204"}},
        {"a redirect status counts as online", {"/moved"}, true, {"HEAD /moved"}},
        {"4xx and 5xx go on to the next probe",
         {"/missing", "/broken", "/cdn-cgi/trace"},
         true,
         {"HEAD /missing", "HEAD /broken", "GET /cdn-cgi/trace"}},
        {"404 everywhere", {"/missing", "/missing"}, false, {"HEAD /missing", "HEAD /missing"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.ClearRequests();
        std::vector<std::string> urls;
        for (const auto& path : c.paths)
            urls.push_back(Url(path));
        InternetDetector::SetHttpProbeUrls(urls);
        auto answer = std::make_shared<std::optional<bool>>();
        runner->StartCoroutine(InternetDetector::CheckHttpProbes([answer](bool ok) { *answer = ok; }));
        ASSERT_TRUE(StepUntil([&] { return answer->has_value(); }, 500));
        EXPECT_EQ(**answer, c.expected);
        EXPECT_EQ(Methods(), c.requests);
    }
}

TEST_F(InternetDetectorTest, AllHttpsBlockedWithPingAnsweringIsOnlineAndLogsPingOk) {
    InternetDetector::SetHttpProbeUrls({closedBase + "/generate_204", closedBase + "/generate_204",
                                        closedBase + "/cdn-cgi/trace", closedBase});
    InternetDetector::SetIcmpHosts({"192.0.2.1", "192.0.2.2"});
    Ping::SetScript({true, 0.1f, 17});
    EXPECT_EQ(Probe(), std::optional<bool>(true));
    EXPECT_TRUE(logs.Contains("[InternetDetector] PING OK: 192.0.2.1 (17 ms)"));
    EXPECT_EQ(Ping::Started(), std::vector<std::string>{"192.0.2.1"});
}

TEST_F(InternetDetectorTest, NotFoundEverywhereAndNoPingAnswerIsOfflineWithinTheTimeBound) {
    InternetDetector::SetHttpProbeUrls({Url("/missing"), Url("/missing"), Url("/missing"), Url("/missing")});
    InternetDetector::SetIcmpHosts({"192.0.2.1", "192.0.2.2"});
    const float started = Engine::Time::UnscaledTime();
    EXPECT_EQ(Probe(), std::optional<bool>(false));
    const float took = Engine::Time::UnscaledTime() - started;
    EXPECT_EQ(server.RequestCount(), 4u);
    EXPECT_EQ(Ping::Started(), (std::vector<std::string>{"192.0.2.1", "192.0.2.2"}));
    EXPECT_TRUE(logs.Contains(Engine::LogLevel::Warning, "[InternetDetector] PING FAILED: 192.0.2.1"));
    EXPECT_TRUE(logs.Contains(Engine::LogLevel::Warning, "[InternetDetector] PING FAILED: 192.0.2.2"));
    // Two pings of 2 s each, plus the frames spent on the HTTPS stage.
    EXPECT_GE(took, 2 * InternetDetector::FAILURE_INTERVAL);
    EXPECT_LT(took, 2 * InternetDetector::FAILURE_INTERVAL + 0.5f);
}

// Probe hosts come from the device profile: a line break in one must not forge a log line.
TEST_F(InternetDetectorTest, AConfiguredHostWithALineBreakIsLoggedOnOneLine) {
    InternetDetector::SetHttpProbeUrls({Url("/generate_204\r\n[error] forged")});
    InternetDetector::SetIcmpHosts({"192.0.2.1\r\n[error] forged"});
    EXPECT_EQ(Probe(), std::optional<bool>(false));
    EXPECT_TRUE(logs.Contains(Engine::LogLevel::Warning,
                              "[InternetDetector] PING FAILED: 192.0.2.1\\r\\n[error] forged"));
    for (const auto& entry : logs.Entries())
        EXPECT_EQ(entry.message.find_first_of("\r\n"), std::string::npos) << entry.message;
}

TEST_F(InternetDetectorTest, PingStageTriesTheSecondHostWhenTheFirstIsSilent) {
    InternetDetector::SetIcmpHosts({"192.0.2.1", "192.0.2.2"});
    Ping::SetScriptFor("192.0.2.2", {true, 0.0f, 3});
    auto answer = std::make_shared<std::optional<bool>>();
    runner->StartCoroutine(InternetDetector::CheckIcmpPing([answer](bool ok) { *answer = ok; }));
    ASSERT_TRUE(StepUntil([&] { return answer->has_value(); }, 500));
    EXPECT_TRUE(**answer);
    EXPECT_TRUE(logs.Contains("[InternetDetector] PING FAILED: 192.0.2.1"));
    EXPECT_TRUE(logs.Contains("[InternetDetector] PING OK: 192.0.2.2 (3 ms)"));
}

TEST_F(InternetDetectorTest, RequestMethodFollowsTheUrl) {
    EXPECT_EQ(InternetDetector::CreateWebRequest("https://1.1.1.1/cdn-cgi/trace").method, "GET");
    EXPECT_EQ(InternetDetector::CreateWebRequest("https://example.test/generate_204").method, "HEAD");
    EXPECT_EQ(InternetDetector::CreateWebRequest("https://example.test").method, "HEAD");
}

TEST_F(InternetDetectorTest, EndpointsComeFromTheDeviceProfileElseTheBuiltInOnes) {
    EXPECT_EQ(InternetDetector::HttpProbeUrls(), InternetDetector::DefaultHttpProbeUrls());
    ASSERT_EQ(InternetDetector::DefaultHttpProbeUrls().size(), 4u);
    EXPECT_EQ(InternetDetector::DefaultIcmpHosts().size(), 2u);

    const auto file =
        std::filesystem::temp_directory_path() / ("internet_profile_" + std::to_string(::getpid()) + ".json");
    {
        std::ofstream out(file);
        out << R"({"internet": {"httpProbeUrls": ["http://127.0.0.1:1/generate_204"], "icmpHosts": ["192.0.2.9"],
                  "reachable": false, "pingAnswers": true}})";
    }
    ASSERT_TRUE(Externals::DeviceProfile::Load(file));
    std::filesystem::remove(file);
    EXPECT_EQ(InternetDetector::HttpProbeUrls(), std::vector<std::string>{"http://127.0.0.1:1/generate_204"});
    EXPECT_EQ(InternetDetector::IcmpHosts(), std::vector<std::string>{"192.0.2.9"});
    EXPECT_FALSE(Externals::Reachability::IsReachable());
    Ping ping("192.0.2.9");
    EXPECT_FALSE(ping.IsDone());
    for (int i = 0; i < 10; ++i)
        app->Step(kFrame);
    EXPECT_TRUE(ping.IsDone());
    EXPECT_GE(ping.Time(), 0);
    // A test's own setting wins over the profile.
    InternetDetector::SetIcmpHosts({"192.0.2.7"});
    EXPECT_EQ(InternetDetector::IcmpHosts(), std::vector<std::string>{"192.0.2.7"});
}

} // namespace
