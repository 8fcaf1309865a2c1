// The sandbox's two event endpoints: game events on the game API, recorded by user; analytics
// messages on the events endpoint, which takes its own token instead of the game API's credentials.

#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "RawHttp.h"
#include "Sandbox/Endpoints.h"
#include "tessorin/gameapi/MessageCodec.h"
#include "tessorin/gameapi/game-events.pb.h"

namespace {

namespace gameapi = tessorin::gameapi;
using RawHttp::Basic;
using RawHttp::Send;

Sandbox::ServerOptions Options() {
    Sandbox::ServerOptions options;
    options.eventsToken = "t0ken";
    options.eventRecordLimit = 2;
    return options;
}

class EventsEndpointsTest : public ::testing::Test {
protected:
    EventsEndpointsTest() : server(Options()) { server.Start(); }

    int TrackEvent(const std::string& body, bool withCredentials = true) {
        return Send(server.Port(), "POST", "/webhooks/games/track-event", body,
                    withCredentials ? std::optional<std::string>(Basic("sandbox:sandbox")) : std::nullopt)
            .status;
    }
    static std::string Envelope(const std::string& userId, int level) {
        gameapi::events::GameEvent event;
        event.set_package_id("com.example.bolts");
        event.mutable_user()->mutable_user_id()->set_value(userId);
        event.mutable_level_start()->set_index(level);
        std::string json;
        EXPECT_TRUE(gameapi::WriteJson(event, json));
        return json;
    }
    int PostMessage(const std::string& body, std::optional<std::string> token) {
        std::vector<std::string> headers;
        if (token) headers.push_back("x-api-token: " + *token);
        return Send(server.Port(), "POST", Sandbox::kEventsPath, body, std::nullopt, headers).status;
    }

    Sandbox::SandboxServer server;
};

TEST_F(EventsEndpointsTest, GameEventsAreReadCheckedAndRecordedByUser) {
    EXPECT_EQ(TrackEvent(Envelope("u-1", 1)), 200);
    EXPECT_EQ(TrackEvent(Envelope("u-2", 2)), 200);
    EXPECT_EQ(TrackEvent(Envelope("u-1", 3), false), 401) << "the game API's credentials";
    EXPECT_EQ(TrackEvent("{broken"), 400);
    EXPECT_EQ(TrackEvent(R"({"packageId":"p"})"), 400) << "an envelope without a payload";
    ASSERT_EQ(server.Events().GameEventsOf("u-1").size(), 1u);
    gameapi::events::GameEvent event;
    ASSERT_TRUE(gameapi::ParseJson(server.Events().GameEventsOf("u-1")[0], event));
    EXPECT_EQ(event.level_start().index(), 1);

    EXPECT_EQ(TrackEvent(Envelope("u-3", 4)), 200);
    const auto kept = server.Events().GameEvents();
    ASSERT_EQ(kept.size(), 2u) << "only the newest are kept";
    EXPECT_EQ(kept[0].userId, "u-2");
    EXPECT_EQ(kept[1].userId, "u-3");
}

TEST_F(EventsEndpointsTest, MessagesNeedTheTokenAndAJsonObjectInsideTheMessage) {
    const std::string body = R"({"message":"{\"event\":\"level_start\",\"level_idx\":3}"})";
    EXPECT_EQ(PostMessage(body, std::nullopt), 401);
    EXPECT_EQ(PostMessage(body, "wrong"), 401);
    EXPECT_EQ(PostMessage(R"({"message":{"event":"x"}})", "t0ken"), 400) << "the message is a text";
    EXPECT_EQ(PostMessage(R"({"message":"[1]"})", "t0ken"), 400);
    EXPECT_TRUE(server.Events().Messages().empty());
    EXPECT_EQ(PostMessage(body, "t0ken"), 200);
    EXPECT_EQ(server.Events().Messages(),
              std::vector<std::string>{R"({"event":"level_start","level_idx":3})"});

    server.Events().SetToken("other");
    EXPECT_EQ(PostMessage(body, "t0ken"), 401);
}

TEST(SandboxEventsRecord, KeepsTheNewestWithinItsByteBoundDroppingTheOldestFirst) {
    struct Case {
        std::vector<std::string> added;
        std::vector<std::string> kept;
    };
    const Case cases[] = {
        {{"aaaa", "bbbb", "cccc"}, {"bbbb", "cccc"}},
        {{"aaaaa", "bb", "ccccc"}, {"bb", "ccccc"}},
        {{"aaaaaaaaaa"}, {"aaaaaaaaaa"}},
        {{"aaaa", "bbbbbbbbbbb"}, {"aaaa"}},               // larger than the bound alone: not kept
        {{"a", "b", "c", "d", "e"}, {"b", "c", "d", "e"}}, // the count bound still holds
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.added.size());
        Sandbox::EventsRecord record("t", 4, 10);
        for (const auto& text : c.added) {
            record.AddMessage(text);
            record.AddGameEvent({"", text});
        }
        EXPECT_EQ(record.Messages(), c.kept);
        std::vector<std::string> events;
        for (const auto& entry : record.GameEvents())
            events.push_back(entry.json);
        EXPECT_EQ(events, c.kept);
    }

    Sandbox::EventsRecord record("t", 100, 10);
    record.AddGameEvent({"u-1", "12345"});
    record.AddGameEvent({"u-2", "12345"}); // the user id counts too: 6 + 6 bytes
    ASSERT_EQ(record.GameEvents().size(), 1u);
    EXPECT_EQ(record.GameEvents()[0].userId, "u-2");
    record.AddMessage("aaaaaaaaaa");
    record.Clear();
    record.AddMessage("aaaaa");
    record.AddMessage("bbbbb");
    EXPECT_EQ(record.Messages(), (std::vector<std::string>{"aaaaa", "bbbbb"})) << "Clear frees the bound";
}

// Posts of a few megabytes each, as the body limit lets through, stay within 16 MiB.
TEST(SandboxEventsRecord, TheServersBoundIsASettingOfSixteenMebibytesByDefault) {
    EXPECT_EQ(Sandbox::ServerOptions{}.eventRecordBytes, 16777216u);
    Sandbox::SandboxServer server;
    server.Start();
    const size_t size = 3500 * 1000;
    for (char c = 'a'; c < 'g'; ++c) {
        const std::string message = nlohmann::json{{"p", std::string(size, c)}}.dump();
        const std::string body = nlohmann::json{{"message", message}}.dump();
        ASSERT_EQ(Send(server.Port(), "POST", Sandbox::kEventsPath, body, std::nullopt,
                       {"x-api-token: sandbox-events"})
                      .status,
                  200);
    }
    const auto kept = server.Events().Messages();
    size_t bytes = 0;
    std::string firsts;
    for (const auto& message : kept) {
        bytes += message.size();
        firsts += message.at(6);
    }
    EXPECT_EQ(firsts, "cdef") << "the newest four, the oldest dropped first";
    EXPECT_LE(bytes, 16777216u);

    Sandbox::ServerOptions options;
    options.eventRecordBytes = 10;
    Sandbox::SandboxServer bounded(options);
    bounded.Events().AddMessage("aaaaaa");
    bounded.Events().AddMessage("bbbbbb");
    EXPECT_EQ(bounded.Events().Messages(), std::vector<std::string>{"bbbbbb"})
        << "the setting reaches the record";
}

} // namespace
