// Attempts, their spacing in game time, what is logged and which callback runs, for GET and POST;
// reply reading; the errors' texts; and cancelled requests.

#include <optional>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "PlatformTesting.h"
#include "Sandbox/Endpoints.h"
#include "api/requests/EmptyRecords.h"
#include "api/requests/WebRequestHelper.h"

namespace {

using TessorinApi::Requests::Prop;
using TessorinApi::Requests::WebRequestHelper;
using TessorinApi::Requests::Empty::EmptyRequest;
using TessorinApi::Requests::Empty::EmptyResponse;

// The echo's reply, with member names in another case than the JSON's.
struct EchoReply {
    // The sandbox writes this member as "method", so it is filled only if names are compared
    // without regard to case.
    std::string Method;
    std::string TARGET;
    std::string body;
    // Lists the members for the reply reader as pairs of name and member pointer. The name given
    // here is also the one that a failed read reports: a bad value for the JSON's "method" is
    // reported as 'Method'.
    static auto Properties() {
        return std::make_tuple(Prop("Method", &EchoReply::Method), Prop("TARGET", &EchoReply::TARGET),
                               Prop("body", &EchoReply::body));
    }
};

// Collects what the two callbacks of one helper call did. They write into it by reference, so it
// has to outlive the coroutine.
template <class Response> struct Calls {
    int successes = 0;
    int errors = 0;
    // Empty until onSuccess has run. For a record type the argument is itself an optional, so
    // there are two layers: the outer one says that the callback ran, the inner one that the reply
    // held a record.
    std::optional<typename WebRequestHelper<EmptyRequest, Response>::ResponseArg> value;
    std::string error;
    // Game time at which onError last ran, comparable with the arrival times; -1 while there has
    // been no error.
    float errorTime = -1;
    // True from the first callback of either kind. It doesn't mean that the coroutine has ended,
    // as a GET can go on after a throwing onSuccess.
    bool Done() const { return successes + errors > 0; }
};

class TransportTest : public PlatformTesting::SandboxTest {
protected:
    // Starts a GET or a POST to "echo", steps until a callback has run, and then keeps stepping
    // for 150 more rounds, so that a surplus attempt or a second callback would show in the
    // counts. `duringSuccess` runs inside onSuccess and may throw, to stand for a listener that
    // fails.
    template <class Response>
    void Run(WebRequestHelper<EmptyRequest, Response>& helper, bool post, Calls<Response>& calls,
             std::function<void()> duringSuccess = nullptr) {
        auto onSuccess = [&calls, duringSuccess](auto value) {
            // The call is counted and its value stored before `duringSuccess` runs, so a success
            // whose listener throws is still counted.
            ++calls.successes;
            calls.value = std::move(value);
            if (duringSuccess) duringSuccess();
        };
        auto onError = [&calls](const std::string& e) {
            ++calls.errors;
            calls.error = e;
            calls.errorTime = Engine::Time::GameTime();
        };
        if (post)
            runner->StartCoroutine(
                helper.PerformPostRequestCoroutine("echo", {}, "{\"n\":1}", onSuccess, onError));
        else
            runner->StartCoroutine(helper.PerformGetRequestCoroutine("echo", {}, onSuccess, onError));
        // A failed ASSERT returns from Run() only. The calling test carries on, with `calls` still
        // empty.
        ASSERT_TRUE(StepUntil([&] { return calls.Done(); }));
        // Nothing more happens afterwards.
        for (int i = 0; i < 150; ++i)
            StepUntil([] { return true; }, 1), app->Step(kFrame);
    }

    // Keeps just the error lines that start with the helper's own tag, so errors logged by other
    // code don't disturb the counts.
    std::vector<std::string> HelperErrors() const {
        std::vector<std::string> lines;
        for (auto& m : logs.Messages(Engine::LogLevel::Error))
            if (m.rfind("[WebRequestHelper] ", 0) == 0) lines.push_back(m);
        return lines;
    }

    // Checks the number of requests and the game time between them; 3 requests have 2 gaps. A gap
    // must be at least 2 seconds and may be up to three frames longer, because a reply is noticed
    // and the wait ended only when a frame is stepped.
    void ExpectSpacing(size_t requests) {
        ASSERT_EQ(arrivals.size(), requests);
        for (size_t i = 1; i < arrivals.size(); ++i) {
            const float gap = arrivals[i] - arrivals[i - 1];
            EXPECT_GE(gap, 2.0f) << "attempt " << i;
            EXPECT_LE(gap, 2.0f + 3 * kFrame) << "attempt " << i;
        }
    }
};

TEST_F(TransportTest, GetRetriesUntilTheSandboxAnswers) {
    // The fault is used up by two requests, so attempts one and two fail and the third reaches the
    // echo: three arrivals in all.
    server.AddFault(Sandbox::kEchoPath, Sandbox::Fault::Status(500, 2));
    WebRequestHelper<EmptyRequest, std::string> helper(server.BaseUrl(), "");
    helper.WithRetries(3);
    Calls<std::string> calls;
    Run(helper, false, calls);
    ExpectSpacing(3);
    EXPECT_EQ(calls.successes, 1);
    EXPECT_EQ(calls.errors, 0);
    EXPECT_NE(calls.value->find("\"method\":\"GET\""), std::string::npos);
    EXPECT_TRUE(HelperErrors().empty()) << "earlier failures are not logged";
}

TEST_F(TransportTest, GetThatNeverSucceedsReportsTheLastFailureOnceAfterTheLastWait) {
    // Faults are served in the order they were added: four 503 replies, then one 404. The
    // differing last status shows that the reported error is that of the fifth attempt and not of
    // the first.
    server.AddFault(Sandbox::kEchoPath, Sandbox::Fault::Status(503, 4));
    server.AddFault(Sandbox::kEchoPath, Sandbox::Fault::Status(404, 1));
    WebRequestHelper<EmptyRequest, std::string> helper(server.BaseUrl(), "");
    helper.WithRetries(5);
    Calls<std::string> calls;
    Run(helper, false, calls);
    ExpectSpacing(5);
    EXPECT_EQ(calls.successes, 0);
    ASSERT_EQ(calls.errors, 1);
    EXPECT_EQ(calls.error, "[PerformGetRequestCoroutine] Error: HTTP/1.1 404 Not Found");
    // Five attempts failed, but a GET logs only the final failure, with the same text that onError
    // receives.
    const auto lines = HelperErrors();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "[WebRequestHelper] " + calls.error);
    // The 2-second wait follows the last attempt too.
    EXPECT_GE(calls.errorTime - arrivals.back(), 2.0f);
    EXPECT_LE(calls.errorTime - arrivals.back(), 2.0f + 3 * kFrame);
}

TEST_F(TransportTest, PostLogsEveryFailedAttemptAndReportsTheLastAtOnce) {
    server.AddFault(Sandbox::kEchoPath, Sandbox::Fault::Status(500, 3));
    WebRequestHelper<EmptyRequest, std::string> helper(server.BaseUrl(), "");
    helper.WithRetries(3);
    Calls<std::string> calls;
    Run(helper, true, calls);
    ExpectSpacing(3);
    ASSERT_EQ(calls.errors, 1);
    EXPECT_EQ(calls.error, "HTTP/1.1 500 Internal Server Error");
    // Unlike a GET, a POST has no wait after its last attempt: the error arrives within two frames
    // of the request, not two seconds later.
    EXPECT_LE(calls.errorTime - arrivals.back(), 2 * kFrame);
    const std::string line = "[WebRequestHelper] [PerformPostRequestCoroutine] WebRequest Error: "
                             "HTTP/1.1 500 Internal Server Error. url: " +
                             server.BaseUrl() + "/echo?";
    // The parentheses matter: they build a vector of three copies of `line`, one for each failed
    // attempt.
    EXPECT_EQ(HelperErrors(), std::vector<std::string>(3, line));
}

TEST_F(TransportTest, PostRetriesUntilTheSandboxAnswers) {
    server.AddFault(Sandbox::kEchoPath, Sandbox::Fault::Status(502, 2));
    WebRequestHelper<EmptyRequest, std::string> helper(server.BaseUrl(), "");
    // The number counts all attempts, the first included. Two fail and the third succeeds, so the
    // fourth is never made.
    helper.WithRetries(4);
    Calls<std::string> calls;
    Run(helper, true, calls);
    ExpectSpacing(3);
    EXPECT_EQ(calls.successes, 1);
    EXPECT_EQ(calls.errors, 0);
    // One line for each of the two failed attempts: a later success doesn't take back what a POST
    // has logged.
    EXPECT_EQ(HelperErrors().size(), 2u);
}

TEST_F(TransportTest, OneAttemptByDefault) {
    // Five faults are more than the GET and the POST need, so an unwanted retry would meet a fault
    // as well and not be hidden by a success.
    server.AddFault(Sandbox::kEchoPath, Sandbox::Fault::Status(500, 5));
    for (bool post : {false, true}) {
        // Both records are emptied, so the second pass counts only its own request.
        server.ClearRequests();
        arrivals.clear();
        WebRequestHelper<EmptyRequest, std::string> helper(server.BaseUrl(), "");
        Calls<std::string> calls;
        Run(helper, post, calls);
        EXPECT_EQ(server.RequestCount(), 1u) << post;
        EXPECT_EQ(calls.errors, 1) << post;
    }
}

TEST_F(TransportTest, RecordRepliesAreReadIgnoringCase) {
    WebRequestHelper<EmptyRequest, EchoReply> helper(server.BaseUrl(), "");
    Calls<EchoReply> calls;
    Run(helper, true, calls);
    ASSERT_EQ(calls.successes, 1);
    ASSERT_TRUE(calls.value->has_value());
    EXPECT_EQ((*calls.value)->Method, "POST");
    // The question mark is there even though no parameters were passed; the logged addresses end
    // in it too.
    EXPECT_EQ((*calls.value)->TARGET, "/echo?");
    EXPECT_EQ((*calls.value)->body, "{\"n\":1}");
}

TEST_F(TransportTest, EmptyBodyIsEmptyTextOrNoRecord) {
    // One empty reply for each of the two helpers below.
    server.AddFault(Sandbox::kEchoPath, Sandbox::Fault::Body("", 2));
    WebRequestHelper<EmptyRequest, std::string> text(server.BaseUrl(), "");
    Calls<std::string> textCalls;
    Run(text, false, textCalls);
    ASSERT_EQ(textCalls.successes, 1);
    EXPECT_EQ(*textCalls.value, "");

    WebRequestHelper<EmptyRequest, EchoReply> record(server.BaseUrl(), "");
    Calls<EchoReply> recordCalls;
    Run(record, false, recordCalls);
    ASSERT_EQ(recordCalls.successes, 1);
    // An empty body is a success without a record, not a reading error: onSuccess runs and gets an
    // empty inner optional.
    EXPECT_FALSE(recordCalls.value->has_value());
}

TEST_F(TransportTest, UnreadableReplyIsRetriedOnGetAndReportedAtOnceOnPost) {
    // Only the first reply is broken. The GET takes that as a failed attempt, tries again and
    // reads the second reply, and nothing is logged because it succeeded in the end.
    server.AddFault(Sandbox::kEchoPath, Sandbox::Fault::BrokenBody(1));
    WebRequestHelper<EmptyRequest, EmptyResponse> get(server.BaseUrl(), "");
    get.WithRetries(2);
    Calls<EmptyResponse> getCalls;
    Run(get, false, getCalls);
    EXPECT_EQ(server.RequestCount(), 2u);
    EXPECT_EQ(getCalls.successes, 1);
    EXPECT_TRUE(HelperErrors().empty());

    server.ClearRequests();
    server.AddFault(Sandbox::kEchoPath, Sandbox::Fault::BrokenBody(1));
    WebRequestHelper<EmptyRequest, EmptyResponse> post(server.BaseUrl(), "");
    post.WithRetries(3);
    Calls<EmptyResponse> postCalls;
    Run(post, true, postCalls);
    // Three attempts were allowed, but one request went out: a POST repeats failed requests, not
    // replies that arrived and could not be read.
    EXPECT_EQ(server.RequestCount(), 1u);
    ASSERT_EQ(postCalls.errors, 1);
    EXPECT_EQ(postCalls.error.rfind("Invalid JSON: ", 0), 0u) << postCalls.error;
    const auto lines = HelperErrors();
    ASSERT_EQ(lines.size(), 1u);
    // The line for an unreadable POST reply carries the address and also the body that was sent,
    // which the line for a failed request leaves out.
    EXPECT_EQ(lines[0], "[WebRequestHelper] [PerformPostRequestCoroutine] Failed to parse response: " +
                            postCalls.error + ". url: " + server.BaseUrl() + "/echo? content: {\"n\":1}");
}

TEST_F(TransportTest, ValuesThatDoNotFitTheRecordFailTheRead) {
    // The JSON itself is valid, but it has an object where the record wants text. This reaches the
    // step that fills the members, past the parser that the broken body fails in.
    server.AddFault(Sandbox::kEchoPath, Sandbox::Fault::Body("{\"method\": {\"nested\": true}}"));
    WebRequestHelper<EmptyRequest, EchoReply> helper(server.BaseUrl(), "");
    Calls<EchoReply> calls;
    Run(helper, false, calls);
    ASSERT_EQ(calls.errors, 1);
    EXPECT_EQ(
        calls.error.rfind("[PerformGetRequestCoroutine] Error: Failed to parse response: Cannot read member "
                          "'Method'",
                          0),
        0u)
        << calls.error;
}

TEST_F(TransportTest, FailureInsideOnSuccessCountsAsReadingFailure) {
    WebRequestHelper<EmptyRequest, std::string> get(server.BaseUrl(), "");
    get.WithRetries(3);
    Calls<std::string> calls;
    int thrown = 0;
    // The post-increment makes only the first call throw. The first attempt then counts as failed
    // and the second succeeds, so two of the three allowed attempts are used.
    Run(get, false, calls, [&] {
        if (thrown++ == 0) throw std::runtime_error("listener broke");
    });
    EXPECT_EQ(server.RequestCount(), 2u);
    EXPECT_EQ(calls.successes, 2) << "onSuccess runs again on the next attempt";
    EXPECT_EQ(calls.errors, 0);

    server.ClearRequests();
    thrown = 0;
    WebRequestHelper<EmptyRequest, std::string> post(server.BaseUrl(), "");
    post.WithRetries(3);
    Calls<std::string> postCalls;
    // Throws on every call, yet there is still a single request: a POST passes the exception's
    // text to onError at once.
    Run(post, true, postCalls, [&] { throw std::runtime_error("listener broke"); });
    EXPECT_EQ(server.RequestCount(), 1u);
    EXPECT_EQ(postCalls.error, "listener broke");
}

TEST_F(TransportTest, NetworkFailuresNameTheirCause) {
    TessorinApi::TransportSettings settings;
    // Shorter than the 3000 ms delay of the stalled case, so the stall time-out ends that request
    // before its reply comes.
    settings.stallTimeoutSeconds = 1.0f;
    TessorinApi::HttpTransport::SetSettings(settings);

    // A port that refuses: bound by a sandbox that is then stopped.
    Sandbox::SandboxServer closed;
    closed.Start();
    // Taken between Start() and Stop(), while the port belongs to the running sandbox.
    const std::string refusedUrl = closed.BaseUrl();
    closed.Stop();

    struct Case {
        const char* name;
        std::string base;
        // Empty for the refused address, where no server is left to apply a fault.
        std::optional<Sandbox::Fault> fault;
        std::vector<std::string> words;
    };
    const Case cases[] = {
        {"refused", refusedUrl, std::nullopt, {"connection refused"}},
        {"reset", server.BaseUrl(), Sandbox::Fault::Reset(), {"network", "connection"}},
        {"stalled", server.BaseUrl(), Sandbox::Fault::Delay(std::chrono::milliseconds(3000)), {"timeout"}},
    };
    for (const auto& c : cases) {
        // Removes a fault that an earlier case may not have used up, so each case meets its own
        // fault or none.
        server.ClearFaults();
        if (c.fault) server.AddFault(Sandbox::kEchoPath, *c.fault);
        WebRequestHelper<EmptyRequest, std::string> helper(c.base, "");
        Calls<std::string> calls;
        Run(helper, true, calls);
        ASSERT_EQ(calls.errors, 1) << c.name;
        // The words are looked up in a lower-case copy, so the errors' capital letters don't
        // matter. Each character goes through unsigned char first, because std::tolower is
        // undefined for negative values.
        std::string lower = calls.error;
        for (auto& ch : lower)
            ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        // All of a case's words must occur: the reset has to mention both "network" and
        // "connection".
        for (const auto& word : c.words)
            EXPECT_NE(lower.find(word), std::string::npos) << c.name << ": " << calls.error;
    }
}

// A configured address is outside text: a line break in it must not start a log line of its own.
TEST_F(TransportTest, AnAddressWithALineBreakIsLoggedOnOneLine) {
    // The base address holds a real carriage return and line feed. The request fails as malformed,
    // and the log shows the break as the visible characters \r\n, with the rest of the text on the
    // same line.
    WebRequestHelper<EmptyRequest, std::string> helper(server.BaseUrl() + "\r\n[error] forged", "");
    Calls<std::string> calls;
    Run(helper, true, calls);
    ASSERT_EQ(calls.errors, 1);
    EXPECT_EQ(calls.error.rfind("Malformed request address (", 0), 0u) << calls.error;
    const auto lines = HelperErrors();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "[WebRequestHelper] [PerformPostRequestCoroutine] WebRequest Error: " + calls.error +
                            ". url: " + server.BaseUrl() + "\\r\\n[error] forged/echo?");
    // Looks at every entry of every level, not just at the helper's errors.
    for (const auto& entry : logs.Entries())
        EXPECT_EQ(entry.message.find_first_of("\r\n"), std::string::npos) << entry.message;
}

TEST_F(TransportTest, HttpErrorsCarryTheStatusLineAndNoNetworkWords) {
    for (int status : {400, 401, 404, 500}) {
        server.AddFault(Sandbox::kEchoPath, Sandbox::Fault::Status(status));
        WebRequestHelper<EmptyRequest, std::string> helper(server.BaseUrl(), "");
        Calls<std::string> calls;
        Run(helper, true, calls);
        EXPECT_EQ(calls.error.rfind("HTTP/1.1 " + std::to_string(status) + " ", 0), 0u) << calls.error;
        // These words appear in the errors of failed connections and time-outs. Keeping them out
        // of HTTP errors lets a caller that goes by the text tell the two kinds apart.
        for (const char* word : {"network", "timeout", "connection", "host", "refused"})
            EXPECT_EQ(calls.error.find(word), std::string::npos) << calls.error;
    }
}

TEST_F(TransportTest, RequestOfADestroyedOwnerIsAbortedWithoutCallbacks) {
    // Holds the reply back for 300 ms, so the request is still open when its owner is destroyed.
    server.AddFault(Sandbox::kEchoPath, Sandbox::Fault::Delay(std::chrono::milliseconds(300)));
    WebRequestHelper<EmptyRequest, std::string> helper(server.BaseUrl(), "");
    // Counts both callbacks together, since neither of them may run.
    int callbacks = 0;
    runner->StartCoroutine(helper.PerformGetRequestCoroutine(
        "echo", {}, [&](std::string) { ++callbacks; }, [&](const std::string&) { ++callbacks; }));
    auto& transport = TessorinApi::HttpTransport::Current();
    // Waits until the request has reached the server; destroying the owner sooner could cancel it
    // before it was sent. Only the transport is polled, with no frame stepped, so the coroutine
    // does not move on meanwhile.
    for (int i = 0; i < 2000 && server.RequestCount() == 0; ++i) {
        transport.Poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_EQ(server.RequestCount(), 1u);
    Engine::Object::Destroy(runner->GetGameObject());
    for (int i = 0; i < 5; ++i)
        app->Step(kFrame);
    // The transport must have let go of the request within the five frames after the owner's
    // destruction, and not merely have dropped its callbacks.
    EXPECT_EQ(transport.ActiveCount(), 0u);
    // 400 ms outlasts the server's 300 ms delay. A late reply would have arrived by now, and the
    // 200 frames that follow would give it time to reach a callback.
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    for (int i = 0; i < 200; ++i)
        app->Step(kFrame);
    EXPECT_EQ(callbacks, 0);
}

} // namespace
