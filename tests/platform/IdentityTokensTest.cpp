// The unified-id token's life cycle through the real client against the sandbox: the status
// answer at the end of start-up, the token handed to the ad SDKs, the periodic expiry check with
// its refresh window, failures; and the hashed-e-mail calls behind the status gate.

#include <algorithm>
#include <chrono>
#include <map>
#include <string>
#include <vector>

#include "Externals/AdIdentitySdks.h"
#include "Externals/AppInfo.h"
#include "PlatformTesting.h"

namespace {

using namespace std::chrono_literals;
using Externals::AdIdentitySdks;

// Times on one day: refresh from 10:00, the identity expires at 11:00, refreshable until 12:00.
Sandbox::UnifiedIdToken TokenOfTheDay(const std::string& token) {
    // After the token come the identity's expiry, the end of the refresh window and the refresh
    // start. The span from 10:00 to 11:00 gives the token one hour, and the window stays open one
    // hour more.
    return {token, "2026-03-01T11:00:00Z", "2026-03-01T12:00:00Z", "2026-03-01T10:00:00Z"};
}

// Records the client's unified-id events, so that tests can tell a fetched token from a refreshed
// one and an answer of "do not use" from no answer at all.
class IdentityTokensTest : public PlatformTesting::ClientTest<> {
protected:
    IdentityTokensTest() {
        // Subscribed before any test calls StartUp, so answers given during start-up are recorded
        // too.
        client->OnStatusChanged += [this](bool use) { statusAnswers.push_back(use); };
        client->OnTokenSet += [this] { ++tokensSet; };
    }

    // Start-up up to a token set up from the sandbox's scripted reply.
    void StartWithToken(const std::string& token) {
        // The reply is scripted before start-up because the client asks for the status and the
        // token on its own, without a call from the test.
        server.Identity().SetShouldUseUnifiedId(true);
        server.Identity().SetTokenReply(TokenOfTheDay(token));
        StartUp();
        // Waiting for the event alone is not enough: while an update is still in progress,
        // UpdateToken and RefreshToken are refused, and a test's next step could fail for that
        // reason.
        ASSERT_TRUE(StepUntil([&] { return tokensSet == 1 && !client->IsUpdateInProgress(); }));
    }
    // Unified-id requests in the order they were made, without the other start-up traffic, so
    // tests can compare whole sequences.
    std::vector<std::string> IdentityPaths() const {
        std::vector<std::string> paths;
        for (const auto& path : Paths())
            if (path.rfind("/unifiedid/", 0) == 0) paths.push_back(path);
        return paths;
    }

    // One entry for each answer in order. A failed identity status call adds nothing, so an empty
    // list differs from one holding false.
    std::vector<bool> statusAnswers;
    // Counts fetched tokens only; a refresh replaces the token but leaves this number alone.
    int tokensSet = 0;
};

TEST_F(IdentityTokensTest, AUseAnswerFetchesATokenForTheAdSdksAndReusesItUntilItExpires) {
    StartWithToken("tok-1");
    const auto paths = Paths();
    const auto status = std::find(paths.begin(), paths.end(), "/android/status/v2");
    ASSERT_NE(status, paths.end());
    // Comparing everything after the client's status call shows both the order and that no other
    // request came in between or after.
    EXPECT_EQ(std::vector<std::string>(status + 1, paths.end()),
              (std::vector<std::string>{"/unifiedid/status", "/unifiedid/token"}))
        << "asked once the status call has ended";
    const auto asked = server.RequestsTo("/unifiedid/status");
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(Param(asked[0], "userId"), std::optional<std::string>(client->UserId()));
    EXPECT_EQ(Param(asked[0], "idfv"), std::optional<std::string>("set-1"));
    EXPECT_TRUE(client->IsUnifiedIdInitialized());
    EXPECT_EQ(statusAnswers, std::vector<bool>{true});

    const auto given = AdIdentitySdks::Current();
    const std::string source = TessorinApi::TNAPI::kUnifiedIdSource;
    // Mediation, bidding and audio each keep their own copy of the token, so each is checked on
    // its own.
    EXPECT_EQ(given.mediationExtras.at("uid2_token"), "tok-1");
    EXPECT_EQ(given.biddingExtendedIds.at(source), "tok-1");
    ASSERT_TRUE(given.biddingUnifiedIds.has_value());
    EXPECT_EQ(*given.biddingUnifiedIds, (std::map<std::string, std::string>{{source, "tok-1"}}));
    EXPECT_EQ(given.audioExtendedIds.at(source), "tok-1");

    // Checks every 5 s find the token valid for its hour.
    clock->Advance(59min);
    // Twenty seconds hold four of the 5 s checks, and 59 min plus 20 s still falls short of the 60
    // min lifetime.
    StepSeconds(20.0f);
    EXPECT_EQ(IdentityPaths().size(), 2u) << "a valid token is not asked for again";
    EXPECT_FALSE(client->IsTokenExpired());
    EXPECT_TRUE(client->CanRefresh());
}

// The token identifies the player to the ad networks: it reaches them, never the log.
TEST_F(IdentityTokensTest, TheTokenIsNeverLogged) {
    // Both tokens begin with "tok-private-7", so the single search at the end finds either of them
    // in a log line.
    StartWithToken("tok-private-77");
    server.Identity().SetRefreshReply(TokenOfTheDay("tok-private-78"));
    clock->Advance(61min);
    ASSERT_TRUE(
        StepUntil([&] { return Count("/unifiedid/refresh") == 1 && !client->IsUpdateInProgress(); }, 300));
    // Shows that the second token really arrived; otherwise the log search would prove nothing
    // about the refresh path.
    EXPECT_EQ(AdIdentitySdks::Current().mediationExtras.at("uid2_token"), "tok-private-78");
    for (const auto& entry : logs.Entries())
        EXPECT_EQ(entry.message.find("tok-private-7"), std::string::npos) << entry.message;
}

// Follows one expiry from the check that notices it to the new token reaching the ad SDKs, and
// then makes sure the checks fall quiet again.
TEST_F(IdentityTokensTest, AnExpiredTokenIsRefreshedWithinItsWindowWithoutATokenSetEvent) {
    StartWithToken("tok-1");
    server.Identity().SetRefreshReply(TokenOfTheDay("tok-2"));
    // 61 min is past the one-hour lifetime but well inside the two hours between 10:00 and 12:00,
    // so the token is both expired and refreshable.
    clock->Advance(61min);
    EXPECT_TRUE(client->IsTokenExpired());
    EXPECT_TRUE(client->CanRefresh());
    ASSERT_TRUE(
        StepUntil([&] { return Count("/unifiedid/refresh") == 1 && !client->IsUpdateInProgress(); }, 300));
    // Renewal starts with a new status request, which is why the list grows by two and a second
    // true answer is recorded.
    EXPECT_EQ(IdentityPaths(), (std::vector<std::string>{"/unifiedid/status", "/unifiedid/token",
                                                         "/unifiedid/status", "/unifiedid/refresh"}));
    EXPECT_EQ(AdIdentitySdks::Current().mediationExtras.at("uid2_token"), "tok-2");
    EXPECT_EQ(tokensSet, 1) << "a refresh raises no token-set event";
    EXPECT_EQ(statusAnswers, (std::vector<bool>{true, true}));
    // The refresh restarted the elapsed time: the new token is good for another hour.
    EXPECT_FALSE(client->IsTokenExpired());
    // Long enough for two more checks, which would add requests if the new token still counted as
    // expired.
    StepSeconds(10.0f);
    EXPECT_EQ(IdentityPaths().size(), 4u);
}

// Covers both sides of the window's end: inside it a failure leads to another refresh, beyond it
// the client goes back to a plain fetch.
TEST_F(IdentityTokensTest, FailedRefreshesKeepTheOldTokenAndPastTheWindowANewOneIsFetched) {
    StartWithToken("tok-1");
    server.AddFault("/unifiedid/refresh", Sandbox::Fault::Status(500, 100));
    clock->Advance(61min);
    ASSERT_TRUE(
        StepUntil([&] { return Count("/unifiedid/refresh") == 2 && !client->IsUpdateInProgress(); }, 600))
        << "each 5 s check tries again while the token counts as expired";
    EXPECT_TRUE(logs.Contains(Engine::LogLevel::Error, "[TessorinApi] [OnTokenRefreshError] "));
    EXPECT_EQ(AdIdentitySdks::Current().mediationExtras.at("uid2_token"), "tok-1") << "the old token stays";

    // Past 12:00 the token can no longer be refreshed: the plain status and a new token follow.
    server.Identity().SetTokenReply(TokenOfTheDay("tok-3"));
    // With the 61 min already passed this makes 121, just over the 120 min from 10:00 to 12:00.
    // The failed refreshes have not restarted the count.
    clock->Advance(60min);
    EXPECT_FALSE(client->CanRefresh());
    // More than two refreshes may have gone out by now, so the number is taken here and compared
    // again after the new token has come.
    const size_t refreshes = Count("/unifiedid/refresh");
    // A fetch raises the token-set event, unlike a refresh, so the second event marks the
    // replacement token.
    ASSERT_TRUE(StepUntil([&] { return tokensSet == 2; }, 300));
    EXPECT_EQ(Count("/unifiedid/refresh"), refreshes);
    EXPECT_EQ(Count("/unifiedid/token"), 2u);
    EXPECT_EQ(AdIdentitySdks::Current().mediationExtras.at("uid2_token"), "tok-3");
}

TEST_F(IdentityTokensTest, TimesOutOfOrderLogAtEveryCheckAndTheTokenIsNeverRenewed) {
    server.Identity().SetShouldUseUnifiedId(true);
    // The identity expires before the refresh time: no span to measure against.
    server.Identity().SetTokenReply(Sandbox::UnifiedIdToken{"tok-1", "2026-03-01T09:00:00Z",
                                                            "2026-03-01T12:00:00Z", "2026-03-01T10:00:00Z"});
    StartUp();
    // The token is still accepted and announced with such times; only the later expiry checks fail
    // on them.
    ASSERT_TRUE(StepUntil([&] { return tokensSet == 1; }));
    // Drops errors from checks made during the wait, so the count below covers the next 15 s
    // alone: 15 / 5 = 3 checks.
    logs.Clear();
    // A day lies beyond all three times, so the missing renewal comes from their order and not
    // from too short a wait.
    clock->Advance(24h);
    StepSeconds(15.0f);
    const auto errors = logs.Messages(Engine::LogLevel::Error);
    EXPECT_EQ(std::count(errors.begin(), errors.end(),
                         "[TessorinApi] [IsTokenExpired] Failed to parse time stamps"),
              3);
    EXPECT_EQ(IdentityPaths().size(), 2u);
}

TEST_F(IdentityTokensTest, AFetchOrRefreshIsRefusedWhileOneIsInFlight) {
    StartWithToken("tok-1");
    // The delay keeps the next fetch open long enough for the two calls below to meet it.
    server.AddFault("/unifiedid/token", Sandbox::Fault::Delay(50ms));
    // An explicit call fetches even though the present token is still valid.
    client->UpdateToken();
    ASSERT_TRUE(client->IsUpdateInProgress());
    client->UpdateToken();
    client->RefreshToken();
    EXPECT_TRUE(
        logs.Contains(Engine::LogLevel::Error, "[TessorinApi] [UpdateToken] Update is already in progress"));
    EXPECT_TRUE(
        logs.Contains(Engine::LogLevel::Error, "[TessorinApi] [RefreshToken] Update is already in progress"));
    ASSERT_TRUE(StepUntil([&] { return !client->IsUpdateInProgress(); }));
    // One fetch from start-up and one from the delayed call; the refused calls sent nothing.
    EXPECT_EQ(Count("/unifiedid/token"), 2u);
    EXPECT_EQ(Count("/unifiedid/refresh"), 0u);
}

TEST_F(IdentityTokensTest, NoTokenIsAskedBeforeTheUseAnswerAndAFailedFetchLeavesNothingToRenew) {
    // Made before StartUp, when no use answer exists. Each call must log its refusal and leave the
    // in-progress flag clear, or the start-up fetch would be refused in turn.
    client->UpdateToken();
    client->RefreshToken();
    EXPECT_TRUE(
        logs.Contains(Engine::LogLevel::Error, "[TessorinApi] [UpdateToken] Controller is not initalized"));
    EXPECT_TRUE(
        logs.Contains(Engine::LogLevel::Error, "[TessorinApi] [RefreshToken] Controller is not initalized"));
    EXPECT_FALSE(client->IsUpdateInProgress());

    server.Identity().SetShouldUseUnifiedId(true);
    server.AddFault("/unifiedid/token", Sandbox::Fault::Status(500));
    StartUp();
    // No token-set event follows a failed fetch, so the wait goes by the request count and the
    // flag.
    ASSERT_TRUE(StepUntil([&] { return Count("/unifiedid/token") == 1 && !client->IsUpdateInProgress(); }));
    EXPECT_TRUE(logs.Contains(Engine::LogLevel::Error, "[TessorinApi] [OnTokenUpdateError] "));
    EXPECT_EQ(tokensSet, 0);
    EXPECT_TRUE(AdIdentitySdks::Current().mediationExtras.empty());
    clock->Advance(24h);
    // Time for two 5 s checks, either of which would send a request if a missing token counted as
    // expired.
    StepSeconds(12.0f);
    EXPECT_EQ(IdentityPaths().size(), 2u) << "without times the token never counts as expired";
}

// What start-up leaves when the status answer is not "use".
struct StatusCase {
    // Becomes the last part of the test's name, so it must be unique and hold only letters, digits
    // or underscores.
    const char* name;
    bool enabled;           // the settings' switch
    bool statusCallFails;   // the client's own status call fails, so there is no user id
    bool identityCallFails; // "unifiedid/status" fails
    bool initialized;       // IsUnifiedIdInitialized afterwards
    // {false} means the event was raised with "do not use"; {} means it was not raised.
    std::vector<bool> answers;
    const char* errorLine; // nullptr: none expected
};

// The fixture is not parameterised itself, so the parameter interface is mixed in beside it.
class UnifiedIdStatusTest : public IdentityTokensTest, public ::testing::WithParamInterface<StatusCase> {};

TEST_P(UnifiedIdStatusTest, FetchesNoToken) {
    const StatusCase& c = GetParam();
    if (c.statusCallFails) server.AddFault("/android/status/v2", Sandbox::Fault::Status(503, 5));
    if (c.identityCallFails) server.AddFault("/unifiedid/status", Sandbox::Fault::Status(500));
    StartUp(c.enabled);
    ASSERT_TRUE(StepUntil([&] { return client->IsStatusComplete(); }));
    // Leaves room for two periodic checks, so a token request made late would be seen as well.
    StepSeconds(12.0f);
    // The question is asked once even when the client's own status call has failed; only the
    // settings' switch suppresses it.
    EXPECT_EQ(Count("/unifiedid/status"), c.enabled ? 1u : 0u);
    EXPECT_EQ(Count("/unifiedid/token"), 0u);
    EXPECT_EQ(client->IsUnifiedIdInitialized(), c.initialized);
    EXPECT_EQ(statusAnswers, c.answers);
    if (c.errorLine) {
        EXPECT_TRUE(logs.Contains(Engine::LogLevel::Error, c.errorLine));
    }
    if (c.enabled) {
        const auto asked = server.RequestsTo("/unifiedid/status");
        ASSERT_EQ(asked.size(), 1u);
        EXPECT_EQ(Param(asked[0], "userId").has_value(), !c.statusCallFails)
            << "without a user id the call goes out without the parameter";
        EXPECT_EQ(Param(asked[0], "packageId"), std::optional<std::string>(Externals::AppInfo::Identifier()));
    }
}

// No row scripts a "use" answer, so the sandbox's default reply gives false. A failed identity
// status call still leaves the client initialized, but without an answer.
INSTANTIATE_TEST_SUITE_P(
    Answers, UnifiedIdStatusTest,
    ::testing::Values(
        StatusCase{"DoNotUse", true, false, false, false, {false}, nullptr},
        StatusCase{"StatusCallFailed", true, true, false, false, {false}, nullptr},
        StatusCase{"IdentityStatusFails", true, false, true, true, {}, "[TessorinApi] [OnGetStatusError] "},
        StatusCase{"Disabled", false, false, false, false, {}, nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

class HashedEmailTest : public PlatformTesting::ClientTest<> {};

TEST_F(HashedEmailTest, TheStatusWaitsForTheClientsStatusCallAndTheHashGoesAtOnce) {
    server.Identity().SetShouldUseRampId(true);
    // Unified id is switched off here, which keeps its requests out of this test.
    StartUp(false);
    // Stops between two points of start-up: the standard payload exists, but the status call has
    // not ended. Both calls below must be made in that gap.
    ASSERT_TRUE(StepUntil([&] { return client->GetStandardRequestPayload().has_value(); }));
    ASSERT_FALSE(client->IsStatusComplete());
    std::optional<TessorinApi::Requests::LiveRamp::LiveRampStatusResponse> status;
    std::optional<TessorinApi::Requests::LiveRamp::LiveRampEmailHashResponse> hash;
    // With no error callback, a failed call would leave its optional empty and the wait below
    // would run out.
    client->CheckLiveRampStatus([&](auto reply) { status = reply; }, nullptr);
    client->UpdateLiveRampHashedEmail([&](auto reply) { hash = reply; }, nullptr);
    SettleTransfers();
    EXPECT_EQ(Count("/rampid/emailHash"), 1u);
    EXPECT_EQ(Count("/rampid/status"), 0u) << "held until the status call ends";

    ASSERT_TRUE(StepUntil([&] { return status.has_value() && hash.has_value(); }));
    const auto paths = Paths();
    EXPECT_LT(std::find(paths.begin(), paths.end(), "/android/status/v2"),
              std::find(paths.begin(), paths.end(), "/rampid/status"));
    EXPECT_TRUE(status->shouldUseRampId);
    // No hash was scripted, so the reply carries the values of a default-made EmailHash.
    EXPECT_EQ(hash->SHA256, Sandbox::EmailHash{}.sha256);
    EXPECT_EQ(hash->MD5, Sandbox::EmailHash{}.md5);
    EXPECT_FALSE(Param(server.RequestsTo("/rampid/emailHash")[0], "userId").has_value())
        << "sent before the status reply gave a user id";
    EXPECT_EQ(Param(server.RequestsTo("/rampid/status")[0], "userId"),
              std::optional<std::string>(client->UserId()));
}

} // namespace
