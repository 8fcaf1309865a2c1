// The push channel client against the sandbox's websocket on loopback: reconnects, back-off,
// suspension, frames, and certificate checks against a TLS loopback server. The clock is the
// frames' own, so back-offs of many seconds pass without real waiting.

#include <openssl/sha.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "Engine/Base64.h"
#include "Engine/Engine.h"
#include "Sandbox/SandboxServer.h"
#include "meta/push/MetaMessageClient.h"
#include "platform/LoopbackServers.h"
#include "platform/core/SdkTesting.h"
#include "tessorin/gameapi/game-messaging.pb.h"

using TessorinSDK::MetaMessageClient;
using State = MetaMessageClient::ConnectionState;

namespace {

constexpr float kFrame = 0.05f;

class MetaMessageClientTest : public SdkTesting::SdkTest {
protected:
    MetaMessageClientTest() {
        server.Start();
        userId = server.State().Status("com.tessorin.boltsandplanks", "idfv-1", "", "").userId;
        PointAt("127.0.0.1:" + std::to_string(server.Port()));
    }
    ~MetaMessageClientTest() override {
        if (client) client->Dispose();
        client.reset();
    }

    static void PointAt(const std::string& host, bool plain = true, std::string caFile = "") {
        TessorinSDK::PushChannelSettings settings;
        settings.productionHost = host;
        settings.developmentHost = host;
        settings.plainOnLoopback = plain;
        settings.caCertificatesFile = std::move(caFile);
        MetaMessageClient::SetSettings(settings);
    }

    void MakeClient() {
        client = MetaMessageClient::Create(userId);
        client->OnConnected.Add([this] { ++connected; });
        client->OnDisconnected.Add([this] { ++disconnected; });
        client->OnError.Add([this](std::string text) {
            errors.push_back(text);
            if (text == "Max reconnect attempts reached")
                maxReachedAt.push_back(Engine::Time::UnscaledTime());
        });
        client->OnBinaryMessageReceived.Add([this](std::string bytes) {
            EXPECT_TRUE(Engine::IsMainThread());
            frames.push_back(bytes);
        });
    }

    // Frames of simulated time until `done` holds or `seconds` have passed. While an attempt is
    // in flight the clock stands still for a moment, so the worker's real time does not count as
    // back-off; a peer that never answers still lets the clock run out its time-out.
    template <class F> bool RunUntil(F done, float seconds) {
        const float end = Engine::Time::UnscaledTime() + seconds;
        int settled = -1;
        while (!done()) {
            if (Engine::Time::UnscaledTime() >= end) return false;
            if (client && client->State() == State::Connecting && settled != client->ReconnectAttempts()) {
                settled = client->ReconnectAttempts();
                const auto realEnd = std::chrono::steady_clock::now() + std::chrono::milliseconds(500);
                while (client->State() == State::Connecting && std::chrono::steady_clock::now() < realEnd)
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
            // The socket's worker gets a moment of real time each frame.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            app->Step(kFrame);
            NoteAttempts();
        }
        return true;
    }
    void Run(float seconds) {
        RunUntil([] { return false; }, seconds);
    }

    // The simulated time of each "Reconnect attempt" line, with its text.
    void NoteAttempts() {
        const auto lines = SdkTesting::SdkLines(log);
        for (size_t i = seen; i < lines.size(); ++i)
            if (lines[i].find("MetaMessageClient: Reconnect attempt") != std::string::npos) {
                attempts.push_back(lines[i]);
                attemptAt.push_back(Engine::Time::UnscaledTime());
            }
        seen = lines.size();
    }

    static std::string Message(const std::string& id) {
        tessorin::gameapi::messaging::InGameMessage message;
        message.set_id(id);
        message.mutable_balance_update_payload()->set_coins(100);
        return message.SerializeAsString();
    }

    Engine::LogCapture log;
    Sandbox::SandboxServer server;
    std::string userId;
    std::shared_ptr<MetaMessageClient> client;
    int connected = 0;
    int disconnected = 0;
    std::vector<std::string> errors;
    std::vector<float> maxReachedAt;
    std::vector<std::string> frames;
    std::vector<std::string> attempts;
    std::vector<float> attemptAt;
    size_t seen = 0;
};

// A TLS peer that completes any websocket handshake it is offered.
void AcceptWebSocket(LoopbackTesting::Connection& connection) {
    const std::string head = connection.ReadHead();
    std::string lower = head;
    for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const auto at = lower.find("sec-websocket-key:");
    if (at == std::string::npos) return;
    const auto start = head.find_first_not_of(' ', at + 18);
    const std::string key = head.substr(start, head.find("\r\n", start) - start);
    const std::string text = key + "258EAFA5-E914-47DA-95CA-C5AB0DC85B11";
    unsigned char digest[SHA_DIGEST_LENGTH];
    SHA1(reinterpret_cast<const unsigned char*>(text.data()), text.size(), digest);
    connection.Write("HTTP/1.1 101 Switching Protocols\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
                     "Sec-WebSocket-Accept: " +
                     Engine::Base64::Encode(std::string(reinterpret_cast<char*>(digest), sizeof digest)) +
                     "\r\n\r\n");
}

TEST_F(MetaMessageClientTest, RefusedFiveTimesWaitsGrowingBackOffsThenReportsOnce) {
    server.AddFault("/websocket", Sandbox::Fault::Status(503, 100));
    MakeClient();
    client->ConnectAsync();
    Run(60);

    ASSERT_EQ(attempts.size(), 5u);
    for (int i = 0; i < 5; ++i)
        EXPECT_NE(attempts[i].find("Reconnect attempt " + std::to_string(i + 1) + "/5 (connect)"),
                  std::string::npos)
            << attempts[i];
    ASSERT_EQ(maxReachedAt.size(), 1u);
    EXPECT_EQ(server.RequestsTo("/websocket").size(), 5u);
    EXPECT_EQ(connected, 0);
    // The wait after attempt n is n * 2 s plus up to a quarter of that; the measure may run over
    // by two frames (the attempt's settling and the resume).
    std::vector<float> ends(attemptAt.begin() + 1, attemptAt.end());
    ends.push_back(maxReachedAt[0]);
    int jittered = 0;
    for (int i = 0; i < 5; ++i) {
        const float base = 2.0f * static_cast<float>(i + 1);
        const float waited = ends[i] - attemptAt[i];
        EXPECT_GE(waited, base - 0.001f) << "after attempt " << i + 1;
        EXPECT_LT(waited, base * 1.25f + 2 * kFrame + 0.001f) << "after attempt " << i + 1;
        if (waited > base + 2 * kFrame + 0.001f) ++jittered;
    }
    // Without jitter every wait ends within two frames of its base; with it, all five landing
    // there has a chance of about three in a million.
    EXPECT_GT(jittered, 0) << "the back-off carries no jitter";
}

TEST_F(MetaMessageClientTest, AStalledHandshakeTimesOutAfterTenSecondsAndTheNextAttemptConnects) {
    server.AddFault("/websocket", Sandbox::Fault::Stall());
    MakeClient();
    client->ConnectAsync();
    ASSERT_TRUE(RunUntil([&] { return connected == 1; }, 30));
    ASSERT_EQ(attempts.size(), 2u);
    const float gap = attemptAt[1] - attemptAt[0];
    EXPECT_GE(gap, 12.0f - 0.001f);
    EXPECT_LT(gap, 12.5f + 2 * kFrame + 0.001f);
    EXPECT_TRUE(client->IsConnected());
    EXPECT_EQ(client->State(), State::Connected);
}

TEST_F(MetaMessageClientTest, AnUncleanDropReconnectsAndACleanCloseDoesNot) {
    MakeClient();
    client->ConnectAsync();
    ASSERT_TRUE(RunUntil([&] { return connected == 1; }, 5));

    server.Push().Disconnect(userId, false);
    ASSERT_TRUE(RunUntil([&] { return connected == 2; }, 10));
    EXPECT_EQ(disconnected, 1);
    ASSERT_EQ(attempts.size(), 2u);
    EXPECT_NE(attempts[1].find("Reconnect attempt 1/5 (close)"), std::string::npos) << attempts[1];

    server.Push().Disconnect(userId, true);
    ASSERT_TRUE(RunUntil([&] { return disconnected == 2; }, 5));
    Run(30);
    EXPECT_EQ(connected, 2);
    EXPECT_EQ(attempts.size(), 2u);
    EXPECT_EQ(server.Push().AcceptedConnections(userId), 2u);
    EXPECT_FALSE(client->IsConnected());
    EXPECT_EQ(client->State(), State::Idle);
    EXPECT_TRUE(errors.empty());
}

// The drop lands before the retry loop has read its attempt's success: the close's restart is
// refused while that loop runs, so the loop itself must start again.
TEST_F(MetaMessageClientTest, AnUncleanDropBeforeTheLoopReadsItsSuccessStillReconnects) {
    MakeClient();
    client->ConnectAsync();
    for (int i = 0; i < 20 && client->State() != State::Connecting; ++i)
        app->Step(kFrame);
    ASSERT_EQ(client->State(), State::Connecting);
    // No frame runs from here until the socket has opened and dropped again.
    const auto waitFor = [](auto done) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!done() && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return done();
    };
    ASSERT_TRUE(waitFor([&] { return server.Push().OpenConnections(userId) == 1; }));
    ASSERT_TRUE(waitFor([&] { return client->State() == State::Connected; }));
    server.Push().Disconnect(userId, false);
    ASSERT_TRUE(waitFor([&] { return client->State() == State::Idle; }));

    ASSERT_TRUE(RunUntil([&] { return connected == 2 && client->IsConnected(); }, 10));
    ASSERT_EQ(attempts.size(), 2u);
    EXPECT_NE(attempts[0].find("Reconnect attempt 1/5 (connect)"), std::string::npos) << attempts[0];
    EXPECT_NE(attempts[1].find("Reconnect attempt 1/5 (close)"), std::string::npos) << attempts[1];
    EXPECT_EQ(server.Push().AcceptedConnections(userId), 2u);
    EXPECT_TRUE(errors.empty());
}

// A close frame's code decides: going away (1001) and server error (1011) are what a restarting or
// failing server sends and reconnect at once; 1000 and every other code count as clean.
TEST_F(MetaMessageClientTest, CloseCodesOfARestartingOrFailingServerReconnectAndOthersDoNot) {
    struct Case {
        int code;
        bool reconnects;
    };
    const Case cases[] = {{1000, false}, {1001, true},  {1011, true},
                          {1003, false}, {1008, false}, {4000, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        std::atomic<int> served{0};
        // The first connection is closed with the code; later ones stay open.
        LoopbackTesting::LoopbackServer peer([&](LoopbackTesting::Connection& connection) {
            AcceptWebSocket(connection);
            if (served++ > 0) return;
            const char frame[] = {'\x88', '\x02', static_cast<char>(c.code >> 8),
                                  static_cast<char>(c.code & 0xFF)};
            connection.Write(std::string_view(frame, sizeof frame));
            connection.Shutdown(); // the server's end of the close; the client's reply still arrives
        });
        PointAt("127.0.0.1:" + std::to_string(peer.Port()));
        connected = disconnected = 0;
        errors.clear();
        attempts.clear();
        MakeClient();
        client->ConnectAsync();
        ASSERT_TRUE(RunUntil([&] { return disconnected == 1; }, 10));
        Run(3);
        EXPECT_EQ(served.load(), c.reconnects ? 2 : 1);
        EXPECT_EQ(connected, c.reconnects ? 2 : 1);
        EXPECT_EQ(client->IsConnected(), c.reconnects);
        ASSERT_EQ(attempts.size(), c.reconnects ? 2u : 1u);
        if (c.reconnects) {
            EXPECT_NE(attempts[1].find("Reconnect attempt 1/5 (close)"), std::string::npos) << attempts[1];
        }
        client->Dispose();
        client.reset();
    }
}

TEST_F(MetaMessageClientTest, FocusLossCancelsTheBackOffSilentlyAndFocusStartsAgainAtAttemptOne) {
    server.AddFault("/websocket", Sandbox::Fault::Status(503, 100));
    MakeClient();
    client->ConnectAsync();
    ASSERT_TRUE(RunUntil([&] { return server.RequestsTo("/websocket").size() == 2; }, 10));
    Run(0.5f); // inside the wait after attempt 2

    app->SetFocus(false);
    EXPECT_EQ(client->State(), State::Suspended);
    client->ConnectAsync();
    EXPECT_TRUE(log.Contains("MetaMessageClient: Skipping connect while suspended"));
    Run(1); // the wait after attempt 2 would still run
    EXPECT_EQ(attempts.size(), 2u);

    app->SetFocus(true);
    ASSERT_TRUE(RunUntil([&] { return attempts.size() == 3; }, 1));
    EXPECT_NE(attempts[2].find("Reconnect attempt 1/5 (resume)"), std::string::npos) << attempts[2];

    // A long absence ends the loop without the error.
    app->SetFocus(false);
    Run(60);
    EXPECT_EQ(attempts.size(), 3u);
    EXPECT_TRUE(maxReachedAt.empty());

    server.ClearFaults();
    app->SetFocus(true);
    ASSERT_TRUE(RunUntil([&] { return connected == 1; }, 5));
    ASSERT_EQ(attempts.size(), 4u);
    EXPECT_NE(attempts[3].find("Reconnect attempt 1/5 (resume)"), std::string::npos) << attempts[3];
    EXPECT_TRUE(maxReachedAt.empty());
}

// Lost and regained with no frame between: the back-off's loop has not yet seen its cancellation
// when the resume asks for a new one.
TEST_F(MetaMessageClientTest, FocusLostAndRegainedBetweenTwoFramesStartsAgainAtAttemptOne) {
    server.AddFault("/websocket", Sandbox::Fault::Status(503, 100));
    MakeClient();
    client->ConnectAsync();
    ASSERT_TRUE(RunUntil([&] { return server.RequestsTo("/websocket").size() == 2; }, 10));
    Run(0.5f); // inside the wait after attempt 2

    app->SetFocus(false);
    app->SetFocus(true);
    // The new loop's first attempt is refused too; the old loop winding down must leave it running,
    // so that attempt's close does not start yet another loop.
    ASSERT_TRUE(RunUntil(
        [&] { return server.RequestsTo("/websocket").size() == 3 && client->State() == State::Idle; }, 1));
    server.ClearFaults();
    ASSERT_TRUE(RunUntil([&] { return connected == 1; }, 10));
    ASSERT_EQ(attempts.size(), 4u);
    EXPECT_NE(attempts[2].find("Reconnect attempt 1/5 (resume)"), std::string::npos) << attempts[2];
    EXPECT_NE(attempts[3].find("Reconnect attempt 2/5 (resume)"), std::string::npos) << attempts[3];
    Run(30);
    EXPECT_TRUE(maxReachedAt.empty());
    EXPECT_EQ(attempts.size(), 4u) << "one loop, not two";
    EXPECT_TRUE(client->IsConnected());
}

TEST_F(MetaMessageClientTest, FramesArriveInOrderOnTheMainThreadAsTheyCame) {
    // Whatever the bytes: a malformed frame, a message without an id and a repeat are handed on as sent.
    std::vector<std::string> sent;
    for (int i = 0; i < 20; ++i)
        sent.push_back(Message("m" + std::to_string(i)));
    sent.insert(sent.begin() + 5, std::string("\xff\xff\xff\x01 not a message", 18));
    sent.insert(sent.begin() + 9, Message(""));
    sent.push_back(sent.back());
    for (size_t i = 0; i < sent.size() / 2; ++i)
        server.Push().Enqueue(userId, sent[i]); // waiting before the connection
    MakeClient();
    client->ConnectAsync();
    ASSERT_TRUE(RunUntil([&] { return connected == 1; }, 5));
    for (size_t i = sent.size() / 2; i < sent.size(); ++i)
        server.Push().Enqueue(userId, sent[i]);
    ASSERT_TRUE(RunUntil([&] { return frames.size() == sent.size(); }, 5));
    EXPECT_EQ(frames, sent);
}

// Frames come over while no frame of the game runs, so they pile up in the client's queue: past
// either bound the oldest go, with their ids logged, and the newest always reach the main thread.
TEST_F(MetaMessageClientTest, ABurstOverTheFrameQueuesBoundDropsTheOldestAndLogsTheirIds) {
    struct Case {
        const char* name;
        size_t maxFrames;      // 0: the default
        size_t maxBytesFrames; // the byte bound in frames of this case's size; 0: the default
        int sent;
        size_t bodyBytes;
        int dropped;
        // The ids end in a line break, which the log shows escaped.
        bool lineBreak = false;
    };
    const Case cases[] = {
        {"by count", 50, 0, 60, 0, 10},
        {"ids kept to one line", 50, 0, 60, 0, 10, true},
        {"by bytes", 0, 10, 20, 1990, 10},
        {"default count of 10000", 0, 0, 10'050, 0, 50},
        {"default 16 MiB", 0, 0, 17, 1'000'000, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TessorinSDK::PushChannelSettings settings = MetaMessageClient::Settings();
        const TessorinSDK::PushChannelSettings defaults;
        const auto frame = [&](int i) {
            char id[16];
            std::snprintf(id, sizeof id, c.lineBreak ? "f%05d\n" : "f%05d", i);
            tessorin::gameapi::messaging::InGameMessage message;
            message.set_id(id);
            message.set_body_text(std::string(c.bodyBytes, 'b'));
            return message.SerializeAsString();
        };
        settings.maxQueuedFrames = c.maxFrames ? c.maxFrames : defaults.maxQueuedFrames;
        settings.maxQueuedBytes =
            c.maxBytesFrames ? c.maxBytesFrames * frame(0).size() : defaults.maxQueuedBytes;
        frames.clear();
        connected = 0;
        client = MetaMessageClient::Create(userId, settings);
        client->OnConnected.Add([this] { ++connected; });
        client->OnBinaryMessageReceived.Add([this](std::string bytes) { frames.push_back(bytes); });
        client->ConnectAsync();
        ASSERT_TRUE(RunUntil([&] { return connected == 1; }, 5));

        for (int i = 0; i < c.sent; ++i)
            server.Push().Enqueue(userId, frame(i));
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (client->QueuedFrames() + client->DroppedFrames() < static_cast<size_t>(c.sent) &&
               std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        ASSERT_EQ(client->DroppedFrames(), static_cast<size_t>(c.dropped));
        app->Step(kFrame);

        ASSERT_EQ(frames.size(), static_cast<size_t>(c.sent - c.dropped));
        for (size_t i = 0; i < frames.size(); ++i)
            ASSERT_EQ(frames[i], frame(c.dropped + static_cast<int>(i))) << i;
        std::string ids;
        for (int i = 0; i < c.dropped; ++i) {
            char id[16];
            std::snprintf(id, sizeof id, c.lineBreak ? "f%05d\\n" : "f%05d", i);
            ids += (i ? ", " : "") + std::string(id);
        }
        EXPECT_TRUE(log.Contains("MetaMessageClient: Frame queue over its bound (" +
                                 std::to_string(settings.maxQueuedFrames) + " frames, " +
                                 std::to_string(settings.maxQueuedBytes) + " bytes), dropped the oldest " +
                                 std::to_string(c.dropped) + ": " + ids))
            << ids;
        client->Dispose();
        client.reset();
        server.Push().Disconnect(userId, true);
        RunUntil([&] { return server.Push().OpenConnections(userId) == 0; }, 5);
    }
}

TEST_F(MetaMessageClientTest, AFrameOverTheSizeBoundEndsTheConnectionInsteadOfFillingMemory) {
    MakeClient();
    client->ConnectAsync();
    ASSERT_TRUE(RunUntil([&] { return connected == 1; }, 5));
    server.Push().Enqueue(userId, std::string(2u << 20, 'x'));
    ASSERT_TRUE(RunUntil([&] { return disconnected == 1; }, 5));
    Run(0.5f);
    EXPECT_TRUE(frames.empty());
}

TEST_F(MetaMessageClientTest, FramesThatArriveWhileSuspendedAreDropped) {
    MakeClient();
    client->ConnectAsync();
    ASSERT_TRUE(RunUntil([&] { return connected == 1; }, 5));
    app->SetFocus(false);
    server.Push().Enqueue(userId, Message("while-away"));
    std::this_thread::sleep_for(std::chrono::milliseconds(300)); // reaches the suspended client
    Run(1);
    app->SetFocus(true);
    server.Push().Enqueue(userId, Message("back"));
    ASSERT_TRUE(RunUntil([&] { return !frames.empty(); }, 5));
    Run(0.5f);
    EXPECT_EQ(frames, std::vector<std::string>{Message("back")});
    EXPECT_EQ(connected, 1) << "the socket stayed open while suspended";
}

TEST_F(MetaMessageClientTest, DisposeEndsTheChannelWithoutAnotherAttempt) {
    MakeClient();
    client->ConnectAsync();
    ASSERT_TRUE(RunUntil([&] { return connected == 1; }, 5));
    client->Dispose();
    client->Dispose();
    EXPECT_EQ(client->State(), State::Disposed);
    ASSERT_TRUE(RunUntil([&] { return server.Push().OpenConnections(userId) == 0; }, 5));
    Run(20);
    EXPECT_EQ(attempts.size(), 1u);
    EXPECT_EQ(client->State(), State::Disposed);
    EXPECT_TRUE(errors.empty());
}

TEST_F(MetaMessageClientTest, TheAddressEscapesItsValuesAndUsesPlainTextOnlyOnLoopback) {
    struct Case {
        std::string host;
        bool plain;
        std::string start;
    };
    const Case cases[] = {
        {"127.0.0.1:9000", true, "ws://127.0.0.1:9000/websocket?"},
        {"localhost:9000", true, "ws://localhost:9000/websocket?"},
        {"push.example.com", true, "wss://push.example.com/websocket?"},
        {"127.0.0.1.example.com", true, "wss://127.0.0.1.example.com/websocket?"},
        {"[::1]:9000", true, "ws://[::1]:9000/websocket?"},
        {"10.0.0.1:9000", true, "wss://10.0.0.1:9000/websocket?"},
        {"127.0.0.1:9000", false, "wss://127.0.0.1:9000/websocket?"},
    };
    for (const auto& c : cases) {
        PointAt(c.host, c.plain);
        auto made = MetaMessageClient::Create("a b/ü&=");
        EXPECT_EQ(made->Address(),
                  c.start + "userId=a%20b%2F%C3%BC%26%3D&packageName=com.tessorin.boltsandplanks")
            << c.host;
        made->Dispose();
    }
}

TEST_F(MetaMessageClientTest, TlsConnectsOnlyToATrustedCertificateForTheHost) {
    struct Case {
        const char* name;
        std::string dnsName; // empty: made for 127.0.0.1
        bool trusted;
        bool connects;
    };
    const Case cases[] = {
        {"untrusted", "", false, false},
        {"trusted, another host", "push.example.com", true, false},
        {"trusted, this host", "", true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto certificate =
            LoopbackTesting::MakeSelfSigned(c.dnsName.empty() ? "127.0.0.1" : "", c.dnsName);
        LoopbackTesting::LoopbackServer tls(AcceptWebSocket, &certificate);
        LoopbackTesting::TempFile ca(certificate.certificatePem);
        PointAt("127.0.0.1:" + std::to_string(tls.Port()), false, c.trusted ? ca.Path() : "");
        connected = 0;
        errors.clear();
        MakeClient();
        EXPECT_EQ(client->Address().rfind("wss://", 0), 0u);
        client->ConnectAsync();
        RunUntil([&] { return connected > 0 || !errors.empty(); }, 5);
        EXPECT_EQ(connected > 0, c.connects);
        if (!c.connects) {
            ASSERT_FALSE(errors.empty());
            EXPECT_NE(errors[0].find("TLS handshake failed"), std::string::npos) << errors[0];
        }
        client->Dispose();
        client.reset();
    }
}

} // namespace
