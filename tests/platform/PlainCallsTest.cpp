// The client's plain calls through the real client against the sandbox: the ad-unit query with
// its consent pair, kit configuration, the ad-revenue token, command ids, the web client's
// bodies, and the paths, methods and attempts of each call.

#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Externals/AppInfo.h"
#include "PlatformTesting.h"
#include "ads/AdMobRequestApiDto.h"

namespace {

using namespace TessorinApi::Requests;

class PlainCallsTest : public PlatformTesting::ClientTest<> {
protected:
    // Start-up to the end of the client's status call.
    void Started() {
        StartUp(false);
        ASSERT_TRUE(StepUntil([&] { return client->IsStatusComplete(); }));
        server.ClearRequests();
    }
    std::vector<std::string> ParamNames(const Sandbox::Request& request) const {
        std::vector<std::string> names;
        for (const auto& pair : request.QueryPairs())
            names.push_back(pair.first);
        return names;
    }
    static nlohmann::json Body(const Sandbox::Request& request) {
        return nlohmann::json::parse(request.body);
    }
};

TEST_F(PlainCallsTest, AdUnitIdsCarryTheConsentPairOnlyOnceConsentHasLoadedAndLeaveOutEmptyPairs) {
    Plugin::Answer limited;
    limited.error = "limited";
    Plugin::SetAnswer(Plugin::Query::Gaid, limited);
    std::vector<std::string> replies;
    // Right after Init: consent has not loaded and no identifier has answered yet.
    StartUp(false);
    client->GetAdUnitIds([&](std::string text) { replies.push_back(text); }, nullptr);
    ASSERT_TRUE(StepUntil([&] { return replies.size() == 1; }));
    auto asked = server.RequestsTo("/get/adUnitIds");
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(ParamNames(asked[0]), (std::vector<std::string>{"packageId", "gameVersion"}))
        << "no identifiers yet and no SDK version here: all left out, and no consent pair";

    ASSERT_TRUE(StepUntil([&] { return client->IsStatusComplete(); }));
    server.ClearRequests();
    client->GetAdUnitIds([&](std::string text) { replies.push_back(text); }, nullptr);
    ASSERT_TRUE(StepUntil([&] { return replies.size() == 2; }));
    asked = server.RequestsTo("/get/adUnitIds");
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].Query(), "packageId=" + Externals::AppInfo::Identifier() + "&gameVersion=" +
                                    Externals::AppInfo::Version() + "&userId=reader-1&idfv=set-1&c_adv=true")
        << "the empty advertising id is left out";

    const auto reply = nlohmann::json::parse(replies[1]);
    for (const char* key : {"banner_ad_unit_id", "rewarded_ad_unit_id", "interstitial_ad_unit_id",
                            "interstitial_high_ad_unit_id", "interstitial_medium_ad_unit_id"})
        EXPECT_TRUE(reply.contains(key)) << key;
    EXPECT_EQ(reply["banner_ad_unit_id"], Sandbox::AdUnitIds{}.banner);
}

TEST_F(PlainCallsTest, KitConfigurationCarriesTheStandardQuery) {
    Started();
    server.Identity().SetMetaConfiguration(Sandbox::IdentityState::kCelebrationPath,
                                           {"cel-7", "1,2,3,4,5,6"});
    std::optional<TessoMeta::MetaResponse> booster, celebration;
    client->GetMetaConfig(
        "android/coins-booster-configuration", [&](auto reply) { booster = reply; }, nullptr);
    client->GetMetaConfig(
        "android/celebration-configuration", [&](auto reply) { celebration = reply; }, nullptr);
    ASSERT_TRUE(StepUntil([&] { return booster && celebration; }));
    EXPECT_EQ(booster->parameters, "30,600");
    EXPECT_EQ(celebration->configurationId, "cel-7");
    EXPECT_EQ(celebration->userId, client->UserId());
    const auto asked = server.RequestsTo("/android/coins-booster-configuration");
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(ParamNames(asked[0]),
              (std::vector<std::string>{"packageId", "userId", "idfa", "idfv", "gameVersion"}));
}

TEST_F(PlainCallsTest, TheRevenuePostCarriesTheEventsTokenAndTheClientsIdentity) {
    Started();
    TessorinSDK::AdMobRequestApiDto revenue;
    revenue.eventId = "evt-1";
    revenue.amount = "0.0125";
    client->PostAdMobRevenue(&revenue, Sandbox::IdentityState::kDefaultRevenueSecret);
    TessorinSDK::AdMobRequestApiDto forged;
    forged.eventId = "evt-2";
    client->PostAdMobRevenue(&forged, "not-the-secret");
    client->PostAdMobRevenue(nullptr, "secret");
    StepUntil([&] { return server.Identity().RevenuePosts().size() == 2; });
    StepSeconds(0.2f);

    const auto posts = server.Identity().RevenuePosts();
    ASSERT_EQ(posts.size(), 2u) << "a missing record sends nothing";
    // SHA-1 of "evt-1" followed by the secret, lower-case hex.
    EXPECT_EQ(posts[0].token, "867fcaecc3b45d473dc9619da502715d56a36fac");
    EXPECT_TRUE(posts[0].tokenValid);
    EXPECT_FALSE(posts[1].tokenValid);
    const auto body = nlohmann::ordered_json::parse(posts[0].body);
    EXPECT_EQ(body["userId"], client->UserId());
    EXPECT_EQ(body["idfv"], "set-1");
    EXPECT_EQ(body["idfa"], "ad-1");
    EXPECT_EQ(body["packageName"], Externals::AppInfo::Identifier());
    EXPECT_EQ(body["amount"], "0.0125");
    EXPECT_EQ(body.begin().key(), "userId") << "members in declaration order";
    EXPECT_EQ(Count("/webhooks/revenues/admob"), 2u) << "one attempt each; the refused one is not sent again";
}

TEST_F(PlainCallsTest, CommandIdsAreCheckedThenHeldForTheStatusAndSentEncoded) {
    std::vector<std::string> errors;
    std::optional<Score::CommandResponce> reply;
    auto onError = [&](const std::string& error) { errors.push_back(error); };
    client->SendCommandId<Score::CommandResponce>("   ", nullptr, onError);
    client->SendCommandId<Score::CommandResponce>("", nullptr, onError);
    EXPECT_EQ(errors, (std::vector<std::string>{"commandID is not valid", "commandID is not valid"}));

    server.Identity().SetCommandReply("cmd/7?x=1", R"({"balance":"120"})");
    StartUp(false);
    client->SendCommandId<Score::CommandResponce>(
        "cmd/7?x=1", [&](auto r) { reply = r; }, onError);
    ASSERT_TRUE(StepUntil([&] { return reply.has_value(); }));
    EXPECT_EQ(reply->balance, "120");
    EXPECT_EQ(errors.size(), 2u);
    const auto requests = server.Requests();
    ASSERT_EQ(requests.back().target, "/commands/cmd%2F7%3Fx%3D1");
    EXPECT_EQ(requests.back().method, "GET");
    const auto paths = Paths();
    EXPECT_EQ(paths[paths.size() - 2], "/android/status/v2") << "held until the status call ended";
}

TEST_F(PlainCallsTest, RegisteringWithoutAnIdFailsAtOnceAndWithOneSendsTheBody) {
    Started();
    std::vector<std::string> errors;
    auto onFail = [&](const std::string& error) { errors.push_back(error); };
    client->WebAppRegisterUser(true, "push-1", std::string(), nullptr, onFail);
    client->WebAppRegisterUser(true, "push-1", std::nullopt, nullptr, onFail);
    EXPECT_EQ(errors, (std::vector<std::string>{"adjustUserId is empty", "adjustUserId is empty"}));
    EXPECT_TRUE(
        logs.Contains(Engine::LogLevel::Error, "[TessorinApi] [WebAppRegisterUser] adjustUserId is empty"));

    std::optional<std::string> done;
    client->WebAppRegisterUser(
        false, "push-1", std::string("adj-9"), [&](std::string text) { done = text; }, onFail);
    ASSERT_TRUE(StepUntil([&] { return done.has_value(); }));
    const auto asked = server.RequestsTo("/webclient/register-user");
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].method, "POST");
    EXPECT_EQ(ParamNames(asked[0])[0], "userId");
    EXPECT_EQ(Param(asked[0], "userId"), std::optional<std::string>("adj-9"));
    EXPECT_EQ(asked[0].body,
              R"({"idfv":"set-1","firebaseDeviceToken":"push-1","notificationEnabled":false})");
}

TEST_F(PlainCallsTest, WebClientBodiesLeaveOutNullsAndUseTheClientsIdentity) {
    Started();
    WebApp::SubmitUserDataRequestPayload payload;
    payload.firebaseDeviceToken = "push-1";
    payload.idfa = "stale";
    int answered = 0;
    client->WebAppSubmitUserData(
        std::nullopt, payload, [&](std::string) { ++answered; }, nullptr);
    client->WebAppLocationVerificationReport(
        std::string("adj-9"), std::nullopt, true, false, "session-3", [&](std::string) { ++answered; },
        nullptr);
    ASSERT_TRUE(StepUntil([&] { return answered == 2; }));

    const auto submitted = server.RequestsTo("/webclient/user-data");
    ASSERT_EQ(submitted.size(), 1u);
    EXPECT_EQ(submitted[0].body, R"({"firebaseDeviceToken":"push-1","idfa":"ad-1","idfv":"set-1"})");
    EXPECT_EQ(Param(submitted[0], "userId"), std::optional<std::string>(client->UserId()))
        << "no id given: the client's own";
    const auto located = server.RequestsTo("/webclient/gps-location");
    ASSERT_EQ(located.size(), 1u);
    EXPECT_EQ(located[0].body, R"({"provided":true,"mocked":false})");
    EXPECT_EQ(ParamNames(located[0]).back(), "verificationSessionId");
    EXPECT_EQ(Param(located[0], "userId"), std::optional<std::string>("adj-9"));
}

TEST_F(PlainCallsTest, WebClientRepliesAreReadIntoTheirRecords) {
    Started();
    std::optional<WebApp::GetUserIdResponse> id;
    std::optional<WebApp::UserStatusResponse> status;
    client->WebAppGetUserId([&](auto reply) { id = reply; }, nullptr);
    client->WebAppUserStatus(
        std::nullopt, [&](auto reply) { status = reply; }, nullptr);
    ASSERT_TRUE(StepUntil([&] { return id && status; }));
    EXPECT_EQ(id->userId, client->UserId()) << "the sandbox knows the install by its idfv";
    EXPECT_EQ(id->platform, "android");
    EXPECT_TRUE(status->verifications.empty());
    EXPECT_EQ(ParamNames(server.RequestsTo("/webclient/get-userid")[0]),
              (std::vector<std::string>{"packageId", "idfv", "gameVersion"}));
    EXPECT_EQ(ParamNames(server.RequestsTo("/webclient/user-status")[0]),
              (std::vector<std::string>{"packageId", "userId", "idfa", "idfv", "gameVersion"}));
}

// Every call against a failing sandbox: its path, method and number of attempts.
TEST_F(PlainCallsTest, EachCallUsesItsPathMethodAndAttempts) {
    Started();
    struct Case {
        const char* path;
        const char* method;
        size_t attempts;
        std::function<void(TessorinApi::TNAPI::ErrorCallback)> call;
    };
    TessorinApi::TNAPI& c = *client;
    const Case cases[] = {
        {"/get/adUnitIds", "GET", 5, [&](auto e) { c.GetAdUnitIds(nullptr, e); }},
        {"/android/coins-booster-configuration", "GET", 1,
         [&](auto e) { c.GetMetaConfig("android/coins-booster-configuration", nullptr, e); }},
        {"/unifiedid/status", "GET", 1, [&](auto e) { c.CheckUnifiedIdStatus(nullptr, e); }},
        {"/unifiedid/token", "GET", 1, [&](auto e) { c.UpdateUnifiedIdToken(nullptr, e); }},
        {"/unifiedid/refresh", "GET", 1, [&](auto e) { c.RefreshUnifiedIdToken(nullptr, e); }},
        {"/rampid/status", "GET", 1, [&](auto e) { c.CheckLiveRampStatus(nullptr, e); }},
        {"/rampid/emailHash", "GET", 1, [&](auto e) { c.UpdateLiveRampHashedEmail(nullptr, e); }},
        {"/commands/c-1", "GET", 1,
         [&](auto e) { c.SendCommandId<Score::CommandResponce>("c-1", nullptr, e); }},
        {"/webclient/get-userid", "GET", 5, [&](auto e) { c.WebAppGetUserId(nullptr, e); }},
        {"/webclient/user-status", "GET", 5, [&](auto e) { c.WebAppUserStatus(std::nullopt, nullptr, e); }},
        {"/webclient/register-user", "POST", 5,
         [&](auto e) { c.WebAppRegisterUser(true, "t", std::string("a"), nullptr, e); }},
        {"/webclient/user-data", "POST", 5,
         [&](auto e) { c.WebAppSubmitUserData(std::nullopt, {}, nullptr, e); }},
        {"/webclient/gps-location", "POST", 1,
         [&](auto e) {
             c.WebAppLocationVerificationReport(std::nullopt, "DE", true, true, "s", nullptr, e);
         }},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.path);
        server.ClearRequests();
        server.ClearFaults();
        server.AddFault(row.path, Sandbox::Fault::Status(500, 10));
        bool failed = false;
        row.call([&](const std::string&) { failed = true; });
        ASSERT_TRUE(StepUntil([&] { return failed; }, 1000));
        const auto asked = server.RequestsTo(row.path);
        ASSERT_EQ(asked.size(), row.attempts);
        EXPECT_EQ(asked[0].method, row.method);
        EXPECT_EQ(server.RequestCount(), row.attempts) << "nothing else is sent";
    }
}

} // namespace
