// The sandbox's push channel: whom it lets connect, the control call, and what an independent
// websocket client receives (read back by protoc as InGameMessage).

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "RawHttp.h"
#include "Sandbox/SandboxServer.h"

namespace {

constexpr const char* kPackage = "com.tessorin.boltsandplanks";

class PushChannelTest : public ::testing::Test {
protected:
    PushChannelTest() {
        server.Start();
        userId = server.State().Status(kPackage, "idfv-1", "", "").userId;
    }
    RawHttp::Reply Upgrade(const std::string& query) {
        const std::string request =
            "GET /websocket" + query +
            " HTTP/1.1\r\nHost: 127.0.0.1\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
            "Sec-WebSocket-Version: 13\r\nSec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\n\r\n";
        return RawHttp::Exchange(server.Port(), request);
    }
    RawHttp::Reply Control(const std::string& target, const std::string& body) {
        return RawHttp::Send(server.Port(), "POST", target, body, RawHttp::Basic("sandbox:sandbox"));
    }

    Sandbox::SandboxServer server;
    std::string userId;
};

TEST_F(PushChannelTest, ConnectsAreRefusedWithoutAKnownUserAndAPackage) {
    struct Case {
        std::string query;
        int status;
    };
    const Case cases[] = {
        {"?packageName=p", 400},
        {"?userId=&packageName=p", 400},
        {"?userId=" + userId, 400},
        {"?userId=nobody&packageName=p", 404},
        {"?userId=nobody&packageName=" + std::string(kPackage), 404},
        {"?userId=" + userId + "&packageName=p", 403},
        {"?userId=" + userId + "&packageName=com.tessorin.boltsandplanksx", 403},
        {"?userId=" + userId + "&packageName=COM.TESSORIN.BOLTSANDPLANKS", 403},
        {"?userId=" + userId + "&packageName=com.felsor.bolts", 403},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Upgrade(c.query).status, c.status) << c.query;
    EXPECT_EQ(
        RawHttp::Send(server.Port(), "GET", "/websocket?userId=" + userId + "&packageName=" + kPackage, "")
            .status,
        426)
        << "a plain request is not an upgrade";
    EXPECT_EQ(server.Push().AcceptedConnections(userId), 0u);
}

TEST_F(PushChannelTest, TheControlCallQueuesAMessageAndNeedsCredentials) {
    const std::string message = R"({"id":"m1","balanceUpdatePayload":{"coins":"120","coinsAdded":"20"}})";
    EXPECT_EQ(RawHttp::Send(server.Port(), "POST", "/sandbox/push?userId=" + userId, message).status, 401);
    EXPECT_EQ(Control("/sandbox/push?userId=" + userId, R"({"id":7})").status, 400);
    EXPECT_EQ(Control("/sandbox/push", message).status, 400);
    EXPECT_EQ(Control("/sandbox/push?userId=nobody", message).status, 404);
    EXPECT_EQ(server.Push().Waiting("nobody"), 0u) << "nothing waits for a user who cannot connect";
    EXPECT_EQ(server.Push().Waiting(userId), 0u);
    EXPECT_EQ(Control("/sandbox/push?userId=" + userId, message).status, 200);
    EXPECT_EQ(server.Push().Waiting(userId), 1u);
}

std::string ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The client's frames decoded by tools of their own: Python's websockets and protoc.
TEST_F(PushChannelTest, AnIndependentClientReceivesEachMessageAsOneBinaryInGameMessage) {
    if (std::system("/usr/bin/python3 -c 'import websockets' >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "python3-websockets is not installed";
    if (std::system("protoc --version >/dev/null 2>&1") != 0) GTEST_SKIP() << "protoc is not installed";

    const auto dir =
        std::filesystem::temp_directory_path() / ("push-frames-" + std::to_string(server.Port()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const char* messages[] = {
        R"({"id":"m1","balanceUpdatePayload":{"coins":"120","coinsAdded":"20"}})",
        R"({"id":"m2","type":"CASHOUT_READY","bodyText":"Ready","countdownTimer":0})",
        R"({"id":"m3","balanceUpdatePayload":{"coins":"150","coinsAdded":"30"}})",
    };
    for (const char* message : messages)
        ASSERT_EQ(Control("/sandbox/push?userId=" + userId, message).status, 200);

    const std::string url = "ws://127.0.0.1:" + std::to_string(server.Port()) +
                            "/websocket?userId=" + userId + "&packageName=" + kPackage;
    const std::string run = "/usr/bin/python3 " + std::string(TESTS_DIR) + "/sandbox/push_client.py '" + url +
                            "' 3 " + dir.string();
    ASSERT_EQ(std::system(run.c_str()), 0) << run;

    const std::string decodedFile = (dir / "decoded.txt").string();
    std::vector<std::string> decoded;
    for (int n = 0; n < 3; ++n) {
        const std::string decode =
            "protoc --decode=tessorin.gameapi.messaging.InGameMessage -I " + std::string(PROJECT_DIR) + " " +
            std::string(PROJECT_DIR) + "/tessorin/gameapi/game-messaging.proto < " +
            (dir / ("frame-" + std::to_string(n) + ".bin")).string() + " > " + decodedFile;
        ASSERT_EQ(std::system(decode.c_str()), 0) << decode;
        decoded.push_back(ReadAll(decodedFile));
    }
    EXPECT_EQ(decoded[0], "id: \"m1\"\nbalance_update_payload {\n  coins: 120\n  coins_added: 20\n}\n");
    EXPECT_EQ(decoded[1], "id: \"m2\"\ntype: CASHOUT_READY\nbody_text: \"Ready\"\ncountdown_timer {\n}\n");
    EXPECT_EQ(decoded[2], "id: \"m3\"\nbalance_update_payload {\n  coins: 150\n  coins_added: 30\n}\n");
    EXPECT_EQ(server.Push().AcceptedConnections(userId), 1u);
    std::filesystem::remove_all(dir);
}

} // namespace
