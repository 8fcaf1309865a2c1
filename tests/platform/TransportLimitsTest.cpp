// The transport's HEAD requests, its whole-request time-out and its bound on a reply's size.

#include <chrono>
#include <string>

#include <gtest/gtest.h>

#include "PlatformTesting.h"

namespace {

using TessorinApi::HttpExchange;
using TessorinApi::HttpOutcome;
using TessorinApi::HttpRequest;
using TessorinApi::HttpTransport;

// Runs each transport test against the sandbox server, with two routes that answer any method: a
// fixed text at "/page" and a body of a chosen size at "/sized". A test sends through
// HttpTransport::Current(), steps frames until the exchange reports that it is done, and only then
// looks at the outcome, body and error.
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
        server.Routes().Add(
            "*", "/sized",
            [](const Sandbox::Request& request) {
                Sandbox::Reply reply;
                reply.contentType = "application/octet-stream";
                // The first query pair's value is the size, whatever the pair is called:
                // "/sized?bytes=1000" answers 1000 bytes. Without a pair at(0) throws, and so does
                // stoul on a value that doesn't start with a number.
                reply.body = std::string(std::stoul(request.QueryPairs().at(0).second), 'x');
                return reply;
            },
            false);
    }

    // Returns an exchange that may still be running, so callers step until IsDone(). A time-out of
    // 0 leaves the whole request unlimited.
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
    // The route's handler fills in its text for HEAD as well, so an empty body here belongs to the
    // method and not to the route.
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
    // The bound lies between the 300 ms limit and the 1500 ms delay, so a transport that waited
    // for the reply before reporting the time-out would fail here.
    EXPECT_LT(took, std::chrono::milliseconds(1200));

    // Without the limit the same delay is waited out.
    server.AddFault("/page", Sandbox::Fault::Delay(std::chrono::milliseconds(400)));
    // The 400 ms delay is longer than the 0.3 s used above, so success shows that the earlier
    // limit did not carry over to this request.
    HttpExchange patient = Send("GET");
    ASSERT_TRUE(StepUntil([&] { return patient.IsDone(); }, 200));
    EXPECT_EQ(patient.Outcome(), HttpOutcome::Success);
    EXPECT_EQ(patient.Body(), "a page of text");
}

TEST_F(TransportLimitsTest, AReplyLongerThanTheBoundFailsWithoutKeepingIt) {
    // Returns a finished exchange. A requestBound of 0 leaves only the transport's own bound in
    // force. The wait is checked with EXPECT because ASSERT returns without a value, which a
    // lambda that returns an exchange can't do.
    auto get = [&](size_t bytes, size_t requestBound = 0) {
        HttpRequest request;
        request.url = server.BaseUrl() + "/sized?bytes=" + std::to_string(bytes);
        request.maxReplyBytes = requestBound;
        HttpExchange exchange = HttpTransport::Current().Send(std::move(request));
        EXPECT_TRUE(StepUntil([&] { return exchange.IsDone(); }, 400));
        return exchange;
    };
    // The default holds a reply of 16 MiB and no more.
    EXPECT_EQ(HttpTransport::Settings().maxReplyBytes, size_t{16} << 20);
    HttpExchange largest = get(size_t{16} << 20);
    EXPECT_EQ(largest.Outcome(), HttpOutcome::Success) << largest.Error();
    EXPECT_EQ(largest.Body().size(), size_t{16} << 20);
    // 16 << 20 is 16777216 bytes. A reply of exactly that size passed above, so the bound is
    // inclusive and one byte more is the first size to fail.
    HttpExchange over = get((size_t{16} << 20) + 1);
    EXPECT_EQ(over.Outcome(), HttpOutcome::DataProcessingError);
    EXPECT_EQ(over.Error(), "Reply too large: more than 16777216 bytes");
    EXPECT_TRUE(over.Body().empty());

    auto settings = HttpTransport::Settings();
    settings.maxReplyBytes = 1000;
    HttpTransport::SetSettings(settings);
    EXPECT_EQ(get(1000).Outcome(), HttpOutcome::Success);
    HttpExchange small = get(1001);
    EXPECT_EQ(small.Outcome(), HttpOutcome::DataProcessingError);
    EXPECT_EQ(small.Error(), "Reply too large: more than 1000 bytes");

    // A request may ask for less than the transport holds, never for more.
    EXPECT_EQ(get(500, 500).Outcome(), HttpOutcome::Success);
    HttpExchange tighter = get(501, 500);
    EXPECT_EQ(tighter.Outcome(), HttpOutcome::DataProcessingError);
    EXPECT_EQ(tighter.Error(), "Reply too large: more than 500 bytes");
    // The smaller of the two bounds counts: 1001 bytes are within the request's 5000 but over the
    // transport's 1000, so the reply is still refused.
    EXPECT_EQ(get(1001, 5000).Outcome(), HttpOutcome::DataProcessingError);
}

} // namespace
