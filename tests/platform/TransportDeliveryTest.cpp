// Whether a finished request may have reached its server: the mark that tells a caller whether it
// may send a request again without the server taking it twice.

#include <chrono>
#include <optional>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "LoopbackServers.h"
#include "PlatformTesting.h"
#include "TransportTesting.h"
#include "Sandbox/Endpoints.h"
#include "api/requests/EmptyRecords.h"
#include "api/requests/WebRequestHelper.h"

namespace {

using LoopbackTesting::Connection;
using LoopbackTesting::LoopbackServer;
using TessorinApi::HttpExchange;
using TessorinApi::HttpOutcome;
using TessorinApi::HttpRequest;
using TessorinApi::HttpTransport;
using TessorinApi::TransportSettings;

const char* const kOk = "HTTP/1.1 200 OK\r\nContent-Length: 2\r\nConnection: close\r\n\r\nok";

class TransportDeliveryTest : public PlatformTesting::SandboxTest {
protected:
    HttpExchange Get(const std::string& url) { return TransportTesting::Get(url); }
};

TEST_F(TransportDeliveryTest, OnlyARequestThatSurelyNeverLeftIsMarkedUnsent) {
    TransportSettings settings;
    settings.connectTimeoutSeconds = 0.3f;
    settings.stallTimeoutSeconds = 0.5f;
    HttpTransport::SetSettings(settings);

    // A port that refuses: bound by a sandbox that is then stopped.
    Sandbox::SandboxServer closed;
    closed.Start();
    const std::string refused = closed.BaseUrl();
    closed.Stop();
    LoopbackTesting::FullBacklogListener unanswered;
    ASSERT_TRUE(unanswered.Full()) << "the listener's queue did not fill";
    const auto certificate = LoopbackTesting::MakeSelfSigned("127.0.0.1");
    int tlsRequests = 0;
    LoopbackServer untrusted(
        [&tlsRequests](Connection& connection) {
            if (!connection.ReadHead().empty()) ++tlsRequests;
            connection.Write(kOk);
        },
        &certificate);
    // Speaks plain HTTP where TLS is expected.
    LoopbackServer plain([](Connection& connection) {
        connection.ReadHead();
        connection.Write(kOk);
    });
    LoopbackServer quiet([](Connection& connection) { connection.ReadHead(); });
    LoopbackServer garbage([](Connection& connection) {
        connection.ReadHead();
        connection.Write("GARBAGE");
    });
    const std::string echo = server.BaseUrl() + Sandbox::kEchoPath;

    struct Case {
        const char* name;
        std::string url;
        std::optional<Sandbox::Fault> fault;
        HttpOutcome outcome;
        bool mayHaveBeenSent;
    };
    const Case cases[] = {
        {"connection refused", refused + "/", std::nullopt, HttpOutcome::ConnectionError, false},
        {"connect never answered", "http://127.0.0.1:" + std::to_string(unanswered.Port()) + "/",
         std::nullopt, HttpOutcome::ConnectionError, false},
        {"host name not found", "http://no-such-host.invalid/", std::nullopt, HttpOutcome::ConnectionError,
         false},
        {"certificate refused", untrusted.BaseUrl() + "/", std::nullopt, HttpOutcome::ConnectionError, false},
        {"TLS handshake failed", "https://127.0.0.1:" + std::to_string(plain.Port()) + "/", std::nullopt,
         HttpOutcome::ConnectionError, false},
        {"reset after the request arrived", echo, Sandbox::Fault::Reset(), HttpOutcome::ConnectionError,
         true},
        {"no answer to the request", quiet.BaseUrl() + "/", std::nullopt, HttpOutcome::ConnectionError, true},
        {"a reply that is not HTTP", garbage.BaseUrl() + "/", std::nullopt, HttpOutcome::ConnectionError, true},
        {"an error status", echo, Sandbox::Fault::Status(500), HttpOutcome::ProtocolError, true},
        {"answered", echo, std::nullopt, HttpOutcome::Success, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.ClearFaults();
        if (c.fault) server.AddFault(Sandbox::kEchoPath, *c.fault);
        const HttpExchange exchange = Get(c.url);
        ASSERT_TRUE(exchange.IsDone());
        EXPECT_EQ(exchange.Outcome(), c.outcome) << exchange.Error();
        EXPECT_EQ(exchange.MayHaveBeenSent(), c.mayHaveBeenSent) << exchange.Error();
    }
    EXPECT_EQ(tlsRequests, 0);
}

// The request helper hands the mark of every attempt on, before the attempt's outcome.
TEST_F(TransportDeliveryTest, TheHelperReportsEachAttemptsMarkBeforeItsOutcome) {
    Sandbox::SandboxServer closed;
    closed.Start();
    const std::string refused = closed.BaseUrl();
    closed.Stop();
    using Helper =
        TessorinApi::Requests::WebRequestHelper<TessorinApi::Requests::Empty::EmptyRequest, std::string>;
    struct Case {
        const char* name;
        std::string base;
        bool post;
        std::string expected; // one letter per attempt (s: may have been sent, n: not), then the outcome
    };
    const Case cases[] = {
        {"GET refused twice", refused, false, "nnE"},
        {"POST refused twice", refused, true, "nnE"},
        {"GET answered", server.BaseUrl(), false, "sS"},
        {"POST answered", server.BaseUrl(), true, "sS"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto helper = std::make_shared<Helper>(c.base, "");
        helper->WithRetries(2);
        std::string seen;
        helper->WithAttemptWatch([&seen](bool sent) { seen += sent ? 's' : 'n'; });
        bool done = false;
        auto onSuccess = [&](std::string) { seen += 'S', done = true; };
        auto onError = [&](const std::string&) { seen += 'E', done = true; };
        runner->StartCoroutine(c.post
                                   ? helper->PerformPostRequestCoroutine("echo", {}, "{}", onSuccess, onError)
                                   : helper->PerformGetRequestCoroutine("echo", {}, onSuccess, onError));
        ASSERT_TRUE(StepUntil([&] { return done; }));
        EXPECT_EQ(seen, c.expected);
    }
}

} // namespace
