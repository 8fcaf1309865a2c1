// What protects every request: the connect and stall time-outs, certificate and host-name
// verification, and redirects that may not leave https.

#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "LoopbackServers.h"
#include "PlatformTesting.h"
#include "TransportTesting.h"
#include "Sandbox/Endpoints.h"

namespace {

using LoopbackTesting::Connection;
using LoopbackTesting::LoopbackServer;
using TessorinApi::HttpExchange;
using TessorinApi::HttpOutcome;
using TessorinApi::HttpRequest;
using TessorinApi::HttpTransport;
using TessorinApi::TransportSettings;

// A complete reply whose Content-Length of 2 matches the body "ok"; the two must change together,
// or the client would wait for missing bytes or cut the body short. "Connection: close" keeps the
// client from reusing the connection for another request.
const char* const kOk = "HTTP/1.1 200 OK\r\nContent-Length: 2\r\nConnection: close\r\n\r\nok";

// Works on the transport's settings, which are read, changed and set again as a whole. A test puts
// its settings in place first and sends afterwards, mostly to loopback peers that it scripts
// itself.
class TransportSafetyTest : public PlatformTesting::SandboxTest {
protected:
    // Waits for the end of the request: the tests check IsDone() straight after it, without
    // stepping frames themselves.
    HttpExchange Get(const std::string& url) { return TransportTesting::Get(url); }
    HttpExchange Await(HttpRequest request) { return TransportTesting::Await(std::move(request)); }

    // Changes a copy of the current settings and sets it back, so fields that `change` leaves
    // alone keep their values. The parameter is a plain function pointer, which only a lambda
    // without captures converts to.
    static void Use(void (*change)(TransportSettings&)) {
        TransportSettings settings = HttpTransport::Settings();
        change(settings);
        HttpTransport::SetSettings(settings);
    }

    // Makes the file's certificates the ones the transport trusts. It needs `file`, and a
    // capturing lambda would not fit Use(), so it repeats the read, change and set steps. The
    // settings get only the path: the file has to exist for as long as requests may load it.
    static void Trust(const LoopbackTesting::TempFile& file) {
        TransportSettings settings = HttpTransport::Settings();
        settings.caCertificatesFile = file.Path();
        HttpTransport::SetSettings(settings);
    }
};

TEST_F(TransportSafetyTest, EveryRequestIsBoundedByDefault) {
    const TransportSettings defaults;
    EXPECT_EQ(defaults.connectTimeoutSeconds, 15.0f);
    EXPECT_EQ(defaults.stallTimeoutSeconds, 30.0f);
    EXPECT_EQ(defaults.caCertificatesFile, "");
    // A new application starts from them.
    Use([](TransportSettings& s) { s.connectTimeoutSeconds = s.stallTimeoutSeconds = 1.0f; });
    // The old application is destroyed before the new one is built. Assigning directly would
    // construct the second while the first was still alive, and the first one's teardown would
    // then run after the new one's set-up.
    app.reset();
    app = std::make_unique<Engine::Application>();
    EXPECT_EQ(HttpTransport::Settings().connectTimeoutSeconds, 15.0f);
    EXPECT_EQ(HttpTransport::Settings().stallTimeoutSeconds, 30.0f);
}

TEST_F(TransportSafetyTest, ConnectThatIsNeverAnsweredEndsWithTheConnectTimeOut) {
    LoopbackTesting::FullBacklogListener listener;
    // The queue has to be full for a connect attempt to stay unanswered. With room left, the
    // system would complete the connection by itself and the connect time-out would have nothing
    // to end.
    ASSERT_TRUE(listener.Full()) << "the listener's queue did not fill";
    Use([](TransportSettings& s) { s.connectTimeoutSeconds = 0.3f; });
    const HttpExchange exchange = Get("http://127.0.0.1:" + std::to_string(listener.Port()) + "/");
    ASSERT_TRUE(exchange.IsDone());
    EXPECT_EQ(exchange.Outcome(), HttpOutcome::ConnectionError);
    // rfind with position 0 can match only at the very start, so a result of 0 means "starts
    // with". The text that follows the prefix is left open, and is printed on failure.
    EXPECT_EQ(exchange.Error().rfind("Connection timeout: no connection to host within 0.3 s", 0), 0u)
        << exchange.Error();
}

TEST_F(TransportSafetyTest, PeerThatGoesQuietEndsWithTheStallTimeOut) {
    struct Case {
        const char* name;
        std::string sent; // what the peer writes after reading the request, before it stalls
    };
    const Case cases[] = {
        {"nothing after the request", ""},
        {"half a status line", "HTTP/1.1 20"},
        {"the head and part of the body", "HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\nthe first"},
    };
    Use([](TransportSettings& s) { s.stallTimeoutSeconds = 0.5f; });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The peer lives inside the loop body, so it is gone before `c`, which its handler holds
        // by reference. Reading the head first makes sure that the request has been sent when the
        // silence begins.
        LoopbackServer quiet([&c](Connection& connection) {
            connection.ReadHead();
            if (!c.sent.empty()) connection.Write(c.sent);
        });
        const HttpExchange exchange = Get(quiet.BaseUrl() + "/");
        ASSERT_TRUE(exchange.IsDone());
        EXPECT_EQ(exchange.Outcome(), HttpOutcome::ConnectionError);
        // The whole text is compared and is the same for all three cases: how far the reply had
        // got before the silence makes no difference to the error.
        EXPECT_EQ(exchange.Error(), "Network timeout: no data for 0.5 s (stalled transfer)");
    }
}

TEST_F(TransportSafetyTest, CertificatesAreVerifiedWithTheirHostName) {
    // One certificate is made for the address the test connects to, the other for a different host
    // name. Trusting the second one separates the two checks: its signature is accepted, and only
    // the name can make it fail.
    const auto forLoopback = LoopbackTesting::MakeSelfSigned("127.0.0.1");
    const auto forAnotherHost = LoopbackTesting::MakeSelfSigned("", "elsewhere.invalid");
    const LoopbackTesting::TempFile forLoopbackFile(forLoopback.certificatePem);
    const LoopbackTesting::TempFile forAnotherHostFile(forAnotherHost.certificatePem);
    struct Case {
        const char* name;
        // A reference to a certificate declared above, so the cases must not outlive it. `trusted`
        // is a pointer because it may be null, which means that no certificate file is set.
        const LoopbackTesting::Certificate& served;
        const LoopbackTesting::TempFile* trusted;
        bool succeeds;
    };
    const Case cases[] = {
        {"self-signed, not trusted", forLoopback, nullptr, false},
        {"trusted and made for the address", forLoopback, &forLoopbackFile, true},
        {"trusted but made for another host", forAnotherHost, &forAnotherHostFile, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from default settings. Otherwise a case with no trusted file, placed
        // after one that has it, would still accept the earlier certificate.
        HttpTransport::SetSettings(TransportSettings{});
        if (c.trusted) Trust(*c.trusted);
        // Declared before the server, so that it is destroyed after the server whose handler
        // counts into it.
        std::atomic<int> requests{0};
        LoopbackServer server(
            [&requests](Connection& connection) {
                // When the client gives up during the handshake there is no request head to read.
                // Returning here keeps such a connection out of the count, so `requests` holds
                // only requests that really arrived.
                if (connection.ReadHead().empty()) return;
                ++requests;
                connection.Write(kOk);
            },
            &c.served);
        const HttpExchange exchange = Get(server.BaseUrl() + "/");
        ASSERT_TRUE(exchange.IsDone());
        if (c.succeeds) {
            EXPECT_EQ(exchange.Outcome(), HttpOutcome::Success) << exchange.Error();
            EXPECT_EQ(exchange.Body(), "ok");
            continue;
        }
        EXPECT_EQ(exchange.Outcome(), HttpOutcome::ConnectionError);
        // The prefix ends in an open bracket because the reason inside it comes from the
        // verification and differs between the untrusted certificate and the wrong host.
        EXPECT_EQ(exchange.Error().rfind("Secure connection failed: certificate verification failed (", 0),
                  0u)
            << exchange.Error();
        EXPECT_EQ(requests, 0) << "no request went out";
    }
}

TEST_F(TransportSafetyTest, SecureRequestIsNotRedirectedToPlainHttp) {
    const auto certificate = LoopbackTesting::MakeSelfSigned("127.0.0.1");
    const LoopbackTesting::TempFile trusted(certificate.certificatePem);
    Trust(trusted);
    // The plain target is the sandbox itself and not a loopback peer, because its request count
    // shows whether a refused redirect was followed after all.
    const std::string plainTarget = server.BaseUrl() + Sandbox::kEchoPath;
    // Each answers "/moved" with a redirect to where the request's X-To header says.
    auto redirector = [](Connection& connection) {
        const std::string head = connection.ReadHead();
        const auto start = head.find("X-To: ");
        // "GET /moved " includes the space after the path, so "/moved" must match in full. Other
        // paths, such as "/final", get the closing 200. The path check is what ends the chain if
        // the client repeats X-To on the second request; looking at the header alone would
        // redirect again.
        if (head.rfind("GET /moved ", 0) != 0 || start == std::string::npos) {
            connection.Write(kOk);
            return;
        }
        // 6 is the length of "X-To: ". With the header at position 40 and its line end at 75, the
        // value starts at 46 and is 75 - 40 - 6 = 29 characters long.
        const std::string to = head.substr(start + 6, head.find("\r\n", start) - start - 6);
        connection.Write("HTTP/1.1 302 Found\r\nLocation: " + to +
                         "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
    };
    // Both peers run the same handler, and only the certificate differs. That leaves the scheme as
    // the one thing that can change the result between the cases.
    LoopbackServer secure(redirector, &certificate);
    LoopbackServer plain(redirector);

    struct Case {
        const char* name;
        std::string from;
        std::string to;
        bool followed;
    };
    const Case cases[] = {
        {"https to http", secure.BaseUrl(), plainTarget, false},
        {"https to https", secure.BaseUrl(), secure.BaseUrl() + "/final", true},
        {"http to http", plain.BaseUrl(), plainTarget, true},
        {"http to https", plain.BaseUrl(), secure.BaseUrl() + "/final", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Empties the sandbox's record, so that the count checked for the refused redirect covers
        // this case alone.
        server.ClearRequests();
        HttpRequest request;
        request.url = c.from + "/moved";
        request.headers.emplace_back("X-To", c.to);
        const HttpExchange exchange = Await(std::move(request));
        ASSERT_TRUE(exchange.IsDone());
        if (c.followed) {
            EXPECT_EQ(exchange.Outcome(), HttpOutcome::Success) << exchange.Error();
            continue;
        }
        EXPECT_EQ(exchange.Outcome(), HttpOutcome::ConnectionError);
        // Only the start is compared, as the bracket goes on with details of the refused redirect.
        EXPECT_EQ(exchange.Error().rfind("Redirect refused: a secure request is only followed to https (", 0),
                  0u)
            << exchange.Error();
        EXPECT_EQ(server.RequestCount(), 0u) << "nothing reached the plain server";
    }
}

// A peer that answers in something other than HTTP, or with a head past curl's bounds, is named for
// what it did, never as a lack of memory or a bad address of ours.
TEST_F(TransportSafetyTest, RepliesThatAreNotHttpSayWhatThePeerSent) {
    // Builds a head that is too long in total while each line stays short. A line takes 1014 to
    // 1016 bytes, so 400 of them make about 406 kB: over the 307200 bytes allowed for all headers,
    // yet far below the 102400 allowed for one line.
    std::string headerBlock = "HTTP/1.1 200 OK\r\n";
    for (int i = 0; i < 400; ++i)
        headerBlock += "X-Filler-" + std::to_string(i) + ": " + std::string(1000, 'b') + "\r\n";
    headerBlock += "\r\n";
    // Has to exist before the cases, because one of them writes its address into a Location
    // header. There the first peer answers in proper HTTP, and the error must come from the second
    // hop.
    LoopbackServer garbage([](Connection& connection) {
        connection.ReadHead();
        connection.Write("GARBAGE");
    });
    struct Case {
        const char* name;
        std::string reply; // empty: the request goes to `url`
        std::string url;
        HttpOutcome outcome;
        std::string error; // the whole error, or its start when it ends in "("
    };
    const Case cases[] = {
        {"no status line", "GARBAGE", "", HttpOutcome::ConnectionError,
         "Reply is not HTTP: the server answered without an HTTP status line ("},
        {"an unknown HTTP version", "HTTP/9.9 200 OK\r\n\r\n", "", HttpOutcome::ConnectionError,
         "Reply is not HTTP: the server answered without an HTTP status line ("},
        {"a header line without a colon", "HTTP/1.1 200 OK\r\nno colon here\r\n\r\n", "",
         HttpOutcome::ConnectionError, "Reply is not HTTP: the server's reply is malformed ("},
        {"a 2 MB header line", "HTTP/1.1 200 OK\r\nX-Big: " + std::string(size_t{2} << 20, 'a') + "\r\n\r\n",
         "", HttpOutcome::DataProcessingError,
         "Reply header too long: a header line of more than 102400 bytes"},
        {"400 kB of header lines", headerBlock, "", HttpOutcome::DataProcessingError,
         "Reply header too long: more than 307200 bytes of headers ("},
        {"a redirect to a peer that is not HTTP",
         "HTTP/1.1 302 Found\r\nLocation: " + garbage.BaseUrl() + "/\r\nContent-Length: 0\r\n\r\n", "",
         HttpOutcome::ConnectionError,
         "Reply is not HTTP: the server answered without an HTTP status line ("},
        {"an address of another scheme", "", "ftp://127.0.0.1/file", HttpOutcome::ConnectionError,
         "Unsupported protocol in request address ("},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LoopbackServer peer([&c](Connection& connection) {
            connection.ReadHead();
            connection.Write(c.reply);
        });
        // A case without a reply goes to its own address, and the peer started for it is never
        // contacted. The other cases go to the peer and leave `url` empty.
        const HttpExchange exchange = Get(c.reply.empty() ? c.url : peer.BaseUrl() + "/");
        ASSERT_TRUE(exchange.IsDone());
        EXPECT_EQ(exchange.Outcome(), c.outcome);
        // back() needs a non-empty string, so each case must give an error text. A text ending in
        // "(" is compared as a prefix, because what follows the bracket is detail the case doesn't
        // fix; one without it must match in full, as the 2 MB header line's does.
        if (c.error.back() == '(')
            EXPECT_EQ(exchange.Error().rfind(c.error, 0), 0u) << exchange.Error();
        else
            EXPECT_EQ(exchange.Error(), c.error);
        EXPECT_EQ(exchange.Error().find("memory"), std::string::npos) << exchange.Error();
    }
}

// The reason phrase is the peer's own text: callers log the error, so it comes escaped.
TEST_F(TransportSafetyTest, AStatusLineCannotCarryControlCharactersIntoTheError) {
    LoopbackServer peer([](Connection& connection) {
        connection.ReadHead();
        // A hex escape in a literal runs on for as long as hex digits follow. The "[" after \x1b
        // and the space after \x7f end them; a letter from a to f or a digit there would become
        // part of the escape.
        connection.Write("HTTP/1.1 503 Busy\x1b[2J\x7f now\r\nContent-Length: 0\r\n\r\n");
    });
    const HttpExchange exchange = Get(peer.BaseUrl() + "/");
    ASSERT_TRUE(exchange.IsDone());
    EXPECT_EQ(exchange.Outcome(), HttpOutcome::ProtocolError);
    // Each control byte comes out as four visible characters, a backslash, an x and two upper-case
    // hex digits: byte 1b becomes \x1B. The printable "[2J" in between stays as it was.
    EXPECT_EQ(exchange.Error(), "HTTP/1.1 503 Busy\\x1B[2J\\x7F now");
}

// Loading the certificate store reads a file and takes tens of milliseconds: it must happen off
// the frame thread. Here the store is a pipe that blocks whoever opens it until it is written, so
// a frame that loads it would never return.
TEST_F(TransportSafetyTest, TheCertificateStoreIsLoadedOffTheFrameThread) {
    const auto certificate = LoopbackTesting::MakeSelfSigned("127.0.0.1");
    // The process id keeps test processes that run at the same time from sharing a pipe.
    const auto fifo = std::filesystem::temp_directory_path() / ("ca-pipe-" + std::to_string(::getpid()));
    // mkfifo fails if the path already exists, so a pipe left behind by an aborted run has to go
    // first.
    std::filesystem::remove(fifo);
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    Use([](TransportSettings&) {});
    TransportSettings settings = HttpTransport::Settings();
    settings.caCertificatesFile = fifo.string();
    HttpTransport::SetSettings(settings);
    LoopbackServer server(
        [](Connection& connection) {
            if (!connection.ReadHead().empty()) connection.Write(kOk);
        },
        &certificate);

    // Whoever writes the pipe first unblocks its reader; the watchdog does only if frames stopped.
    std::atomic<bool> writerClaimed{false}, framesRan{false}, rescued{false};
    // Both the test and the watchdog may call this, and exchange() lets just the first one
    // through. A second writer would block in open, since no reader would be left. The temporary
    // stream closes at the end of its statement, which gives the reader its end of file.
    auto writePipe = [&] {
        if (writerClaimed.exchange(true)) return;
        std::ofstream(fifo) << certificate.certificatePem;
    };
    // Without this thread a frame that blocked on the pipe would hang the test for good. It waits
    // up to 10 seconds for the frames to finish and, if they don't, frees the reader itself so
    // that the test can fail with a message.
    std::thread watchdog([&] {
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!framesRan && std::chrono::steady_clock::now() < giveUp)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        if (!framesRan) {
            // Set before the pipe is written, so the flag is already up when the blocked frame
            // continues.
            rescued = true;
            writePipe();
        }
    });

    HttpRequest request;
    request.url = server.BaseUrl() + "/";
    HttpExchange exchange = HttpTransport::Current().Send(std::move(request));
    // Thirty polls with 2 ms between them give the transport at least 60 ms to start on the store.
    // If Poll() opened the pipe itself, the loop would stop there until the watchdog stepped in.
    for (int frame = 0; frame < 30; ++frame) {
        HttpTransport::Current().Poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // Must come before the pipe is written and the watchdog joined: it tells the watchdog that no
    // rescue is needed and lets it leave its loop early.
    framesRan = true;
    EXPECT_FALSE(exchange.IsDone()) << "the store was not read yet";
    // Opening the pipe for writing waits until the transport's reader has opened it too, so this
    // call returns only once the store is really being loaded.
    writePipe();
    // A std::thread destroyed while still joinable ends the program. The checks between its start
    // and this join are therefore EXPECTs, which don't leave the test early.
    watchdog.join();
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // The store can be read now, so the request may finish. The deadline turns a request that
    // never ends into a failed outcome check.
    while (!exchange.IsDone() && std::chrono::steady_clock::now() < giveUp) {
        HttpTransport::Current().Poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_FALSE(rescued) << "a frame waited for the certificate store";
    EXPECT_EQ(exchange.Outcome(), HttpOutcome::Success) << exchange.Error();
    std::filesystem::remove(fifo);
}

} // namespace
