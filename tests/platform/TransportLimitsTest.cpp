// The transport's HEAD requests and its whole-request time-out.

#include <chrono>
#include <string>

#include <gtest/gtest.h>

#include "PlatformTesting.h"

namespace {

using TessorinApi::HttpExchange;
using TessorinApi::HttpOutcome;
using TessorinApi::HttpRequest;
using TessorinApi::HttpTransport;

class TransportLimitsTest : public PlatformTesting::SandboxTest {
protected:
    TransportLimitsTest() {
        server.Routes().Add(
            "*", "/page",
            [](const Sandbox::Request& request) {
                Sandbox::Reply reply;
                reply.contentType = "text/plain";
                reply.body = "a page of text";
                return reply;
            },
            false);
    }

    HttpExchange Send(const std::string& method, float timeoutSeconds = 0) {
        HttpRequest request;
        request.method = method;
        request.url = server.BaseUrl() + "/page";
        request.timeoutSeconds = timeoutSeconds;
        return HttpTransport::Current().Send(std::move(request));
    }
};

TEST_F(TransportLimitsTest, HeadSendsHeadAndEndsWithoutWaitingForABody) {
    HttpExchange exchange = Send("HEAD");
    ASSERT_TRUE(StepUntil([&] { return exchange.IsDone(); }, 200));
    EXPECT_EQ(exchange.Outcome(), HttpOutcome::Success);
    EXPECT_EQ(exchange.StatusCode(), 200);
    EXPECT_EQ(exchange.Body(), "");
    ASSERT_EQ(server.Requests().size(), 1u);
    EXPECT_EQ(server.Requests()[0].method, "HEAD");
}

TEST_F(TransportLimitsTest, WholeRequestTimeOutEndsASlowReplyAsAConnectionError) {
    server.AddFault("/page", Sandbox::Fault::Delay(std::chrono::milliseconds(1500)));
    const auto started = std::chrono::steady_clock::now();
    HttpExchange exchange = Send("GET", 0.3f);
    ASSERT_TRUE(StepUntil([&] { return exchange.IsDone(); }, 200));
    const auto took = std::chrono::steady_clock::now() - started;
    EXPECT_EQ(exchange.Outcome(), HttpOutcome::ConnectionError);
    EXPECT_NE(exchange.Error().find("Request timeout: no complete reply within 0.3 s"), std::string::npos)
        << exchange.Error();
    EXPECT_LT(took, std::chrono::milliseconds(1200));

    // Without the limit the same delay is waited out.
    server.AddFault("/page", Sandbox::Fault::Delay(std::chrono::milliseconds(400)));
    HttpExchange patient = Send("GET");
    ASSERT_TRUE(StepUntil([&] { return patient.IsDone(); }, 200));
    EXPECT_EQ(patient.Outcome(), HttpOutcome::Success);
    EXPECT_EQ(patient.Body(), "a page of text");
}

} // namespace
