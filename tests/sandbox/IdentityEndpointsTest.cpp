// The sandbox's prefix routes and the calls whose answers it checks itself: the revenue token
// and the command replies.

#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "RawHttp.h"
#include "Sandbox/Endpoints.h"
#include "Sandbox/Router.h"
#include "Sandbox/SandboxServer.h"

namespace {

using RawHttp::Basic;
using RawHttp::Send;

TEST(SandboxRouter, AnExactRouteOnAPrefixsPathLeavesThePrefixInPlace) {
    Sandbox::Router router;
    router.AddPrefix("GET", "/commands/",
                     [](const Sandbox::Request&) { return Sandbox::Reply::Json("prefix"); });
    router.Add("GET", "/commands/", [](const Sandbox::Request&) { return Sandbox::Reply::Json("root"); });
    ASSERT_TRUE(router.Find("GET", "/commands/").handler);
    EXPECT_EQ(router.Find("GET", "/commands/").handler(Sandbox::Request{}).body, "root");
    ASSERT_TRUE(router.Find("GET", "/commands/a").handler);
    EXPECT_EQ(router.Find("GET", "/commands/a").handler(Sandbox::Request{}).body, "prefix");
}

TEST(SandboxRouter, APrefixServesOnlyPathsBeyondItAndExactPathsComeFirst) {
    Sandbox::Router router;
    router.AddPrefix("GET", "/commands/",
                     [](const Sandbox::Request&) { return Sandbox::Reply::Json("prefix"); });
    router.Add("GET", "/commands/fixed",
               [](const Sandbox::Request&) { return Sandbox::Reply::Json("exact"); });
    router.Add("POST", "/commands/posted",
               [](const Sandbox::Request&) { return Sandbox::Reply::Json("posted"); });
    struct Case {
        const char* method;
        const char* path;
        const char* served; // nullptr: no handler
        bool known;
    };
    const Case cases[] = {
        {"GET", "/commands/a%2Fb", "prefix", true}, {"GET", "/commands/fixed", "exact", true},
        {"GET", "/commands/", nullptr, false},      {"GET", "/commandsX", nullptr, false},
        {"POST", "/commands/a", nullptr, true},     {"GET", "/commands/posted", nullptr, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.method) + " " + c.path);
        const auto lookup = router.Find(c.method, c.path);
        EXPECT_EQ(lookup.pathKnown, c.known);
        if (!c.served) {
            EXPECT_FALSE(lookup.handler);
            continue;
        }
        ASSERT_TRUE(lookup.handler);
        EXPECT_EQ(lookup.handler(Sandbox::Request{}).body, c.served);
    }
}

class IdentityEndpointsTest : public ::testing::Test {
protected:
    IdentityEndpointsTest() { server.Start(); }
    RawHttp::Reply Get(const std::string& target) {
        return Send(server.Port(), "GET", target, "", Basic("sandbox:sandbox"));
    }
    Sandbox::SandboxServer server;
};

TEST_F(IdentityEndpointsTest, RevenuePostsAreRecordedAndOnlyTheSecretsTokenIsTaken) {
    server.Identity().SetRevenueSecret("s3");
    // SHA-1 of "e-1s3".
    const std::string good = R"({"eventId":"e-1","token":"ac3784e05cc51773d27e1f5a3da1324c4aa439bf"})";
    const auto accepted =
        Send(server.Port(), "POST", "/webhooks/revenues/admob", good, Basic("sandbox:sandbox"));
    const auto refused = Send(server.Port(), "POST", "/webhooks/revenues/admob",
                              R"({"eventId":"e-1","token":"x"})", Basic("sandbox:sandbox"));
    EXPECT_EQ(accepted.status, 200);
    EXPECT_EQ(refused.status, 403);
    const auto posts = server.Identity().RevenuePosts();
    ASSERT_EQ(posts.size(), 2u);
    EXPECT_TRUE(posts[0].tokenValid);
    EXPECT_FALSE(posts[1].tokenValid);
}

TEST_F(IdentityEndpointsTest, RevenueMembersThatAreNotTextAreRefusedAndNotRecorded) {
    for (const char* body : {R"({"eventId":7,"token":"x"})", R"({"eventId":"e-1","token":["x"]})",
                             R"({"eventId":null,"token":{}})"}) {
        SCOPED_TRACE(body);
        EXPECT_EQ(
            Send(server.Port(), "POST", "/webhooks/revenues/admob", body, Basic("sandbox:sandbox")).status,
            400);
    }
    EXPECT_TRUE(server.Identity().RevenuePosts().empty());
}

// A body nested `depth` arrays and objects deep, the outer object included.
std::string Nested(const std::string& members, int depth) {
    return "{" + members + R"(,"extra":)" + std::string(depth - 1, '[') + std::string(depth - 1, ']') + "}";
}

TEST_F(IdentityEndpointsTest, BodiesNestedDeeperThanAHundredLevelsAreRefused) {
    server.Identity().SetRevenueSecret("s3");
    const std::string revenue = R"("eventId":"e-1","token":"ac3784e05cc51773d27e1f5a3da1324c4aa439bf")";
    struct Case {
        int depth;
        int status;
    };
    const Case cases[] = {{100, 200}, {101, 400}, {100000, 400}};
    size_t recorded = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.depth);
        EXPECT_EQ(Send(server.Port(), "POST", "/webhooks/revenues/admob", Nested(revenue, c.depth),
                       Basic("sandbox:sandbox"))
                      .status,
                  c.status);
        if (c.status == 200) ++recorded;
        EXPECT_EQ(server.Identity().RevenuePosts().size(), recorded) << "a refused body is not recorded";
        for (const char* path :
             {"/webclient/register-user", "/webclient/user-data", "/webclient/gps-location"})
            EXPECT_EQ(Send(server.Port(), "POST", std::string(path) + "?packageId=p",
                           Nested(R"("a":1)", c.depth), Basic("sandbox:sandbox"))
                          .status,
                      c.status)
                << path;
    }
}

TEST_F(IdentityEndpointsTest, CommandsAnswerByTheDecodedIdAndUnknownOnesAreNotFound) {
    server.Identity().SetCommandReply("a/b", R"({"balance":"5"})");
    const auto known = Get("/commands/a%2Fb");
    EXPECT_EQ(known.status, 200);
    EXPECT_EQ(known.body, R"({"balance":"5"})");
    EXPECT_EQ(Get("/commands/zz").status, 404);
    EXPECT_EQ(Get("/get/adUnitIds").status, 400) << "the package is required";
}

TEST_F(IdentityEndpointsTest, TheAdUnitFallbackFileIsPublicAndServedForAnyPackageUntilRemoved) {
    const std::string file = std::string(Sandbox::kAdUnitsFallbackPrefix) + "com.example.game.json";
    const auto served = Send(server.Port(), "GET", file);
    ASSERT_EQ(served.status, 200) << "no credentials needed";
    const auto json = nlohmann::json::parse(served.body);
    EXPECT_EQ(json["banner_ad_unit_id"], Sandbox::AdUnitIds::Fallback().banner);
    EXPECT_EQ(json["interstitial_medium_ad_unit_id"], Sandbox::AdUnitIds::Fallback().interstitialMedium);
    EXPECT_EQ(json.size(), 5u);
    EXPECT_EQ(Send(server.Port(), "GET", std::string(Sandbox::kAdUnitsFallbackPrefix) + ".json").status, 404)
        << "a package is named";
    EXPECT_EQ(
        Send(server.Port(), "GET", std::string(Sandbox::kAdUnitsFallbackPrefix) + "com.example.game").status,
        404);
    server.Identity().SetFallbackAdUnitIds(std::nullopt);
    EXPECT_EQ(Send(server.Port(), "GET", file).status, 404);
}

TEST(SandboxIdentityState, KeepsOnlyTheNewestHundredRevenuePosts) {
    Sandbox::IdentityState state;
    for (int i = 0; i < 101; ++i)
        state.RecordRevenue({"{}", "e-" + std::to_string(i), "", false});
    const auto posts = state.RevenuePosts();
    ASSERT_EQ(posts.size(), 100u);
    EXPECT_EQ(posts.front().eventId, "e-1");
    EXPECT_EQ(posts.back().eventId, "e-100");
}

} // namespace

namespace {

TEST_F(IdentityEndpointsTest, IdentityAnswersAreKeptPerUserOverTheAnswerForAll) {
    server.Identity().SetShouldUseRampId(true);
    server.Identity().SetShouldUseRampId("u-2", false);
    server.Identity().SetShouldUseUnifiedId("u-2", true);
    Sandbox::EmailHash own;
    own.sha256 = "own-256";
    server.Identity().SetEmailHash("u-2", own);
    struct Case {
        const char* user;
        bool rampId;
        bool unifiedId;
        const char* sha256;
    };
    const Sandbox::EmailHash shared;
    const Case cases[] = {{"u-1", true, false, shared.sha256.c_str()}, {"u-2", false, true, "own-256"}};
    for (const auto& c : cases) {
        const std::string query = std::string("?packageId=app&userId=") + c.user;
        EXPECT_EQ(nlohmann::json::parse(Get("/rampid/status" + query).body).at("shouldUseRampId"), c.rampId)
            << c.user;
        EXPECT_EQ(nlohmann::json::parse(Get("/unifiedid/status" + query).body).at("shouldUseUnifiedId"),
                  c.unifiedId)
            << c.user;
        EXPECT_EQ(nlohmann::json::parse(Get("/rampid/emailHash" + query).body).at("SHA256"), c.sha256)
            << c.user;
    }
}

TEST_F(IdentityEndpointsTest, ARelativeTokenReplyCountsItsTimesFromTheAnswer) {
    using namespace std::chrono;
    auto now = sys_days{year{2026} / 3 / 1} + hours{10};
    server.Identity().SetClock([&now] { return system_clock::time_point(now); });
    server.Identity().SetTokenReply(Sandbox::RelativeUnifiedIdToken{"tok-r", 30min, 2h, -5min});
    auto token = nlohmann::json::parse(Get("/unifiedid/token?packageId=app").body);
    EXPECT_EQ(token.at("advertisingToken"), "tok-r");
    EXPECT_EQ(token.at("identityExpires"), "2026-03-01T10:30:00Z");
    EXPECT_EQ(token.at("refreshExpires"), "2026-03-01T12:00:00Z");
    EXPECT_EQ(token.at("refreshFrom"), "2026-03-01T09:55:00Z");
    now += 1h;
    token = nlohmann::json::parse(Get("/unifiedid/token?packageId=app").body);
    EXPECT_EQ(token.at("identityExpires"), "2026-03-01T11:30:00Z") << "counted from each answer";
    server.Identity().SetTokenReply(Sandbox::UnifiedIdToken{"fixed", "a", "b", "c"});
    EXPECT_EQ(nlohmann::json::parse(Get("/unifiedid/token?packageId=app").body).at("identityExpires"), "a");
    server.Identity().SetClock(nullptr);
}

} // namespace
