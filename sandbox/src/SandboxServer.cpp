// The only translation unit that sees Boost.Beast: sockets and HTTP framing for the server core.
#include "Sandbox/SandboxServer.h"

#include <cstdio>
#include <optional>
#include <stdexcept>
#include <thread>

#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/websocket/rfc6455.hpp>

#include "PushSession.h"
#include "Sandbox/Endpoints.h"
#include "ServerCore.h"

namespace Sandbox {

namespace net = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = net::ip::tcp;

namespace {

// Beast's own default for requests, named here because a longer header is answered with 431.
constexpr uint32_t kHeaderLimit = 8 * 1024;
// After an error answer, what the client still sends is read and dropped for this long: closing
// with unread bytes would reset the connection and could lose the answer on its way.
constexpr auto kDrainTime = std::chrono::seconds(3);

// The status that tells a client why its request could not be read; 0 when nobody is left to tell.
int StatusForReadError(const beast::error_code& ec) {
    if (ec == http::error::body_limit) return 413;
    if (ec == http::error::header_limit) return 431;
    // This must come before the category test below: end_of_stream belongs to the same HTTP
    // category and would otherwise be answered with 400.
    if (ec == http::error::end_of_stream) return 0; // closed before a request began
    if (ec.category() == http::make_error_code(http::error::bad_method).category()) return 400;
    return 0; // time-outs, resets, Stop
}

const char* ReadErrorMessage(int status) {
    switch (status) {
    case 413:
        return "request body too large";
    case 431:
        return "request header too large";
    default:
        return "malformed request";
    }
}

// One connection, serving one request: Read, OnRead, Act and Write follow each other as completion
// handlers on the server's single I/O thread, so the members need no lock. Each pending operation
// holds a shared_ptr to the session, which is what keeps it alive; once no operation is pending,
// the session is destroyed.
class Session : public std::enable_shared_from_this<Session> {
public:
    Session(tcp::socket socket, ServerCore& core, size_t bodyLimit)
        : _stream(std::move(socket)), _timer(_stream.get_executor()), _core(core), _bodyLimit(bodyLimit) {}

    void Run() { Read(); }

    // Closing the socket makes a pending read or write complete with an error, and cancelling the
    // timer ends a delayed answer's wait the same way, so the handlers let go of the session.
    // Errors are ignored because the peer may already have gone.
    void Close() {
        beast::error_code ignored;
        _timer.cancel();
        _stream.socket().shutdown(tcp::socket::shutdown_both, ignored);
        _stream.socket().close(ignored);
    }

private:
    void Read() {
        _parser.emplace();
        _parser->body_limit(_bodyLimit);
        _parser->header_limit(kHeaderLimit);
        // One deadline for the whole request, header and body together; it is not renewed as bytes
        // arrive.
        _stream.expires_after(std::chrono::seconds(60));
        http::async_read(_stream, _buffer, *_parser,
                         [self = shared_from_this()](beast::error_code ec, size_t) { self->OnRead(ec); });
    }

    void OnRead(beast::error_code ec) {
        if (ec) {
            // Replaces what is left of the read deadline, so that the error answer gets its own
            // time to go out.
            _stream.expires_after(kDrainTime);
            if (const int status = StatusForReadError(ec)) {
                Write(Reply::Error(status, ReadErrorMessage(status)), true);
                return;
            }
            Close();
            return;
        }
        auto message = _parser->release();
        Request request;
        request.method = std::string(message.method_string());
        request.target = std::string(message.target());
        for (const auto& field : message)
            request.headers.emplace_back(std::string(field.name_string()), std::string(field.value()));
        // The handshake needs the original Beast message, which the core never sees. It is copied
        // here, before its body is moved out below, so that the copy is complete.
        if (request.Path() == kPushPath) {
            _pushUser = request.Param("userId").value_or("");
            _upgrade.emplace(message);
        }
        request.body = std::move(message.body());

        Decision decision = _core.Handle(std::move(request));
        // The 60 seconds set for reading would otherwise also run against a stalled connection's
        // reads or the write of a delayed answer.
        _stream.expires_never();
        // Tested first, so a stall wins over a delay or a reset in the same decision.
        if (decision.stall) {
            // Holds the connection, reading and dropping, until the client gives up.
            _discard.resize(16 * 1024);
            Drain();
            return;
        }
        // The wait runs on the timer and not in a sleep, so the I/O thread goes on serving other
        // connections. The handler keeps its own copy of the decision, as the local one is gone by
        // then. After a cancelled wait nothing is sent.
        if (decision.delay.count() > 0) {
            _timer.expires_after(decision.delay);
            _timer.async_wait([self = shared_from_this(), decision](beast::error_code waitError) {
                if (!waitError) self->Act(decision);
            });
            return;
        }
        Act(decision);
    }

    void Act(const Decision& decision) {
        if (decision.reset) {
            // Linger 0 makes close send a reset instead of a normal end.
            beast::error_code ignored;
            _stream.socket().set_option(net::socket_base::linger(true, 0), ignored);
            _stream.socket().close(ignored);
            return;
        }
        // Status 101 is a handler's signal to switch protocols and is not written out here. The
        // push channel takes over only if OnRead kept the request, which it does for kPushPath
        // alone, and if that request really asks for a websocket; otherwise the client gets 426.
        if (decision.reply.status == 101) {
            if (_upgrade && beast::websocket::is_upgrade(*_upgrade)) {
                // The socket leaves the session here. No further operation is started on it, so
                // the session ends while the push session carries on.
                StartPushSession(std::move(_stream), std::move(*_upgrade), _pushUser, _core.push);
                return;
            }
            Write(Reply::Error(426, "websocket upgrade required"), false);
            return;
        }
        Write(decision.reply, false);
    }

    // `drain`: the request was not read to its end, so the rest is read and dropped before closing.
    void Write(const Reply& reply, bool drain) {
        // async_write only refers to the response, so the completion handler shares its ownership
        // to keep it alive until the write is done.
        auto response = std::make_shared<http::response<http::string_body>>();
        response->version(11);
        response->result(static_cast<unsigned>(reply.status));
        response->set(http::field::server, "sandbox");
        response->set(http::field::content_type, reply.contentType);
        // set replaces a field of the same name, so a reply's own header overrides the two above,
        // and of two equal names the last one stays.
        for (const auto& [name, value] : reply.headers)
            response->set(name, value);
        response->body() = reply.body;
        // One request per connection keeps every attempt visible as its own exchange.
        response->keep_alive(false);
        // Must follow the body, since it derives Content-Length from it.
        response->prepare_payload();
        http::async_write(_stream, *response,
                          [self = shared_from_this(), response, drain](beast::error_code ec, size_t) {
                              // After a failed write there is no answer left to protect, so the
                              // session closes without draining.
                              if (drain && !ec) {
                                  self->StartDrain();
                                  return;
                              }
                              self->Close();
                          });
    }

    void StartDrain() {
        beast::error_code ignored;
        // Ends only the sending side: the client sees that the answer is complete, while its
        // remaining bytes can still be read.
        _stream.socket().shutdown(tcp::socket::shutdown_send, ignored);
        _discard.resize(16 * 1024);
        // Set once for the whole drain. Drain does not renew it, so a client that keeps sending is
        // still cut off after kDrainTime.
        _stream.expires_after(kDrainTime);
        Drain();
    }

    // Reads into the same buffer over and over until an error, which may be the client closing,
    // the deadline or Close. Callers size _discard first, because its size is the most that one
    // read can take.
    void Drain() {
        _stream.async_read_some(net::buffer(_discard),
                                [self = shared_from_this()](beast::error_code ec, size_t) {
                                    if (ec) {
                                        self->Close();
                                        return;
                                    }
                                    self->Drain();
                                });
    }

    beast::tcp_stream _stream;
    net::steady_timer _timer;
    beast::flat_buffer _buffer;
    std::optional<http::request_parser<http::string_body>> _parser;
    // A push connect's request, kept for the websocket handshake.
    std::optional<http::request<http::string_body>> _upgrade;
    std::string _pushUser;
    std::string _discard;
    ServerCore& _core;
    const size_t _bodyLimit;
};

} // namespace

// The member order matters: core is built from options, so options comes first. Sessions refer to
// core, so it is declared before io and outlives the handlers that io still holds.
struct SandboxServer::Impl {
    ServerOptions options;
    ServerCore core;
    std::unique_ptr<net::io_context> io;
    std::unique_ptr<tcp::acceptor> acceptor;
    // The pause after a failed accept.
    std::unique_ptr<net::steady_timer> acceptPause;
    // Set while accepts fail, so a run of failures is logged once.
    bool acceptFailing = false;
    // Weak, so that the list does not keep finished sessions alive; Stop uses it to close those
    // still open. Touched only on the I/O thread.
    std::vector<std::weak_ptr<Session>> sessions;
    std::thread thread;
    uint16_t port = 0;
    bool running = false;

    explicit Impl(ServerOptions o)
        : options(std::move(o)),
          core(options.credentials, options.stateDir, options.recordLimit, options.eventsToken,
               options.eventRecordLimit, options.eventRecordBytes) {}

    // One accept is pending at a time, and its handler starts the next, either directly or after
    // the pause.
    void Accept() {
        acceptor->async_accept([this](beast::error_code ec, tcp::socket socket) {
            if (ec) {
                // Only Stop closes the acceptor; anything else (out of descriptors, a connection
                // reset before it was taken) passes, so the sandbox takes connections again.
                if (ec == net::error::operation_aborted || !acceptor->is_open()) return;
                if (!acceptFailing)
                    std::fprintf(stderr, "sandbox: accept failed, retrying: %s\n", ec.message().c_str());
                acceptFailing = true;
                // Without the pause, a lasting failure such as having no free descriptors would
                // make accept fail again at once and keep the thread spinning.
                acceptPause->expires_after(options.acceptRetryDelay);
                acceptPause->async_wait([this](beast::error_code waitError) {
                    if (!waitError && acceptor->is_open()) Accept();
                });
                return;
            }
            if (acceptFailing) std::fprintf(stderr, "sandbox: accepting again\n");
            acceptFailing = false;
            auto session = std::make_shared<Session>(std::move(socket), core, options.bodyLimit);
            // Drops finished sessions on each accept, so the list does not grow with the number of
            // connections ever served.
            std::erase_if(sessions, [](const std::weak_ptr<Session>& s) { return s.expired(); });
            sessions.push_back(session);
            session->Run();
            Accept();
        });
    }
};

SandboxServer::SandboxServer(ServerOptions options) {
    // Basic authentication sends user and password joined by a colon, and the core compares that
    // whole text, so credentials without a colon could not match a proper client header.
    if (options.credentials.find(':') == std::string::npos)
        throw std::invalid_argument("Sandbox credentials are given as user:password");
    _impl = std::make_unique<Impl>(std::move(options));
}

// The I/O thread works on a raw pointer to Impl, so it has to be joined before Impl is freed.
SandboxServer::~SandboxServer() {
    Stop();
}

// Does nothing when already running. Each start makes a new io_context, so the server can be
// started again after Stop; the core with its state, routes and recorded requests lives on between
// runs.
void SandboxServer::Start() {
    if (_impl->running) return;
    _impl->io = std::make_unique<net::io_context>(1);
    _impl->acceptor = std::make_unique<tcp::acceptor>(*_impl->io);
    beast::error_code ec;
    const tcp::endpoint endpoint(net::ip::make_address("127.0.0.1"), _impl->options.port);
    _impl->acceptor->open(endpoint.protocol(), ec);
    // Each step runs only if the ones before it succeeded, so ec keeps the first failure for the
    // message below.
    if (!ec) _impl->acceptor->set_option(net::socket_base::reuse_address(true), ec);
    if (!ec) _impl->acceptor->bind(endpoint, ec);
    if (!ec) _impl->acceptor->listen(net::socket_base::max_listen_connections, ec);
    if (ec) {
        // The acceptor goes before the io_context it was made from. After the throw, running is
        // still false and Start can be tried again.
        _impl->acceptor.reset();
        _impl->io.reset();
        throw std::runtime_error("The sandbox cannot listen on 127.0.0.1:" +
                                 std::to_string(_impl->options.port) + ": " + ec.message());
    }
    // Asked of the socket because a configured port of 0 lets the system choose a free one.
    _impl->port = _impl->acceptor->local_endpoint().port();
    _impl->acceptPause = std::make_unique<net::steady_timer>(*_impl->io);
    // Queued before the thread starts, since run returns at once when there is no work.
    _impl->Accept();
    _impl->running = true;
    _impl->thread = std::thread([impl = _impl.get()] {
        // An exception from a completion handler leaves run; it is logged and the loop enters run
        // again, so one failing connection does not end the server. A normal return means that
        // Stop was called.
        for (;;) {
            try {
                impl->io->run();
                return;
            } catch (const std::exception& e) {
                std::fprintf(stderr, "sandbox: %s\n", e.what());
            }
        }
    });
}

// The closing is posted to the I/O thread, which alone uses the acceptor and the session list, and
// this thread then waits for it to finish. A route handler must not call Stop: it runs on the I/O
// thread, which cannot join itself.
void SandboxServer::Stop() {
    if (!_impl || !_impl->running) return;
    net::post(*_impl->io, [impl = _impl.get()] {
        beast::error_code ignored;
        impl->acceptor->close(ignored);
        impl->acceptPause->cancel();
        for (auto& weak : impl->sessions)
            if (auto session = weak.lock()) session->Close();
        impl->sessions.clear();
        impl->io->stop();
    });
    if (_impl->thread.joinable()) _impl->thread.join();
    // The timer and the acceptor belong to the io_context and must go first. Destroying the
    // io_context then drops the handlers that never ran, and with them the last sessions.
    _impl->acceptPause.reset();
    _impl->acceptor.reset();
    _impl->io.reset();
    _impl->running = false;
}

bool SandboxServer::IsRunning() const {
    return _impl->running;
}
// 0 before the first Start; after Stop it still gives the last port used.
uint16_t SandboxServer::Port() const {
    return _impl->port;
}
std::string SandboxServer::BaseUrl() const {
    return "http://127.0.0.1:" + std::to_string(_impl->port);
}
std::string SandboxServer::CredentialText() const {
    return EncodeBase64(_impl->options.credentials);
}

std::vector<Request> SandboxServer::Requests() const {
    return _impl->core.Requests();
}

// Compares the path without its query, so "/a" also finds a request for "/a?x=1".
std::vector<Request> SandboxServer::RequestsTo(const std::string& path) const {
    std::vector<Request> matching;
    for (auto& request : _impl->core.Requests())
        if (request.Path() == path) matching.push_back(std::move(request));
    return matching;
}

// Counts the requests still held, not all that came in: the core drops the oldest at its limit and
// leaves out unauthorized ones.
size_t SandboxServer::RequestCount() const {
    return _impl->core.Requests().size();
}
void SandboxServer::ClearRequests() {
    _impl->core.ClearRequests();
}
void SandboxServer::AddFault(const std::string& path, Fault fault) {
    _impl->core.AddFault(path, std::move(fault));
}
void SandboxServer::ClearFaults() {
    _impl->core.ClearFaults();
}
Router& SandboxServer::Routes() {
    return _impl->core.router;
}
GameState& SandboxServer::State() {
    return _impl->core.state;
}
MessagesState& SandboxServer::Messages() {
    return _impl->core.messages;
}
OfferBook& SandboxServer::Offers() {
    return _impl->core.offers;
}
IdentityState& SandboxServer::Identity() {
    return _impl->core.identity;
}
EventsRecord& SandboxServer::Events() {
    return _impl->core.events;
}
PushChannel& SandboxServer::Push() {
    return _impl->core.push;
}
std::string SandboxServer::Base64(const std::string& bytes) {
    return EncodeBase64(bytes);
}

} // namespace Sandbox
