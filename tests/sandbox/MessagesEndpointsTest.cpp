// The sandbox's in-game message and game-data endpoints: whom they answer, and scripted results.

#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "RawHttp.h"
#include "Sandbox/SandboxServer.h"
#include "tessorin/gameapi/MessageCodec.h"
#include "tessorin/gameapi/game-data.pb.h"
#include "tessorin/gameapi/game-status.pb.h"

namespace {

namespace gameapi = tessorin::gameapi;

constexpr const char* kMessages = "/android/messaging/v2/fetch-in-game-messages?";
constexpr const char* kGameData = "/android/data/v2/fetch-game-data?";

class MessagesEndpointsTest : public ::testing::Test {
protected:
    MessagesEndpointsTest() {
        server.Start();
        userId = server.State().Status("com.felsor.bolts", "idfv-1", "", "").userId;
    }
    RawHttp::Reply Post(const std::string& target, const std::string& body) {
        return RawHttp::Send(server.Port(), "POST", target, body, RawHttp::Basic("sandbox:sandbox"));
    }
    gameapi::data::FetchGameDataResponse GameData(const std::string& kinds) {
        auto reply = Post(kGameData, R"({"packageId":"com.felsor.bolts","user":{"userId":")" + userId +
                                         R"("},"desiredDataInResponse":)" + kinds + "}");
        EXPECT_EQ(reply.status, 200) << reply.body;
        gameapi::data::FetchGameDataResponse response;
        EXPECT_TRUE(gameapi::ParseJson(reply.body, response, gameapi::JsonRead::Strict)) << reply.body;
        return response;
    }

    Sandbox::SandboxServer server;
    std::string userId;
};

TEST_F(MessagesEndpointsTest, RequestsNamingNoKnownUserAreRefused) {
    struct Case {
        const char* target;
        std::string body;
        int status;
    };
    const Case cases[] = {
        {kMessages, R"({"packageId":"p","userId":{"userId":"nobody"}})", 404},
        {kGameData, R"({"packageId":"p","user":{"userId":"nobody"}})", 404},
        {kMessages, R"({"packageId":"p","userId":{"idfv":"idfv-1"}})", 400},
        {kGameData, R"({"packageId":"p"})", 400},
        {kMessages, R"({"userId":{"userId":")" + userId + R"("}})", 400},
        {kGameData, R"({"packageId":"p","user":{"userId":")" + userId + R"("},"extra":1})", 400},
        {kMessages, R"({"packageId":"p","userId":{"userId":")" + userId + R"("}})", 200},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Post(c.target, c.body).status, c.status) << c.target << " " << c.body;
    EXPECT_THROW(server.Messages().AddMessage(userId, R"({"id":7})"), std::invalid_argument);
    EXPECT_TRUE(server.Messages().Messages(userId).empty());
}

TEST_F(MessagesEndpointsTest, ScriptedResultsAreUsedUpPerKindAndUser) {
    server.Messages().ScriptResult(userId, Sandbox::DataKind::AccountBalance,
                                   {Sandbox::ResultStatus::Timeout, true, 2});
    server.Messages().ScriptResult("someone-else", Sandbox::DataKind::CashoutData,
                                   {Sandbox::ResultStatus::Error, false, 1});
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        const auto response =
            GameData(R"(["ACCOUNT_BALANCE","CASHOUT_DATA","UNSET_DESIRED_DATA_IN_RESPONSE"])");
        ASSERT_EQ(response.results_size(), 3);
        EXPECT_EQ(response.results(0).status(), round < 2 ? gameapi::data::TIMEOUT : gameapi::data::SUCCESS);
        EXPECT_TRUE(response.results(0).has_account_balance());
        EXPECT_EQ(response.results(1).status(), gameapi::data::SUCCESS) << "another user's script";
        EXPECT_FALSE(response.results(1).cashout_data().has_next_cashout_in_seconds());
        EXPECT_EQ(response.results(2).status(), gameapi::data::ERROR) << "no such kind";
    }
}

} // namespace
