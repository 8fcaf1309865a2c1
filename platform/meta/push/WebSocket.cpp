// The only translation unit of the SDK that sees Boost.Beast and its TLS layer.
#include "meta/push/WebSocket.h"

#include <atomic>
#include <deque>
#include <exception>
#include <optional>
#include <thread>
#include <utility>

#include <boost/asio.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/ssl.hpp>
#include <boost/beast/websocket.hpp>
#include <boost/beast/websocket/ssl.hpp>

namespace TessorinSDK {

namespace net = boost::asio;
namespace ssl = net::ssl;
namespace beast = boost::beast;
namespace websocket = beast::websocket;
using tcp = net::ip::tcp;

namespace {

// ParseUrl fills this for the later steps: host and port go to the resolver, hostHeader and target
// to the websocket handshake.
struct Address {
    bool tls = false;
    std::string host; // without brackets
    std::string port;
    // The authority as written in the URL, with any brackets and port still in it.
    std::string hostHeader;
    std::string target;
};

std::optional<Address> ParseUrl(const std::string& url) {
    Address address;
    std::string rest;
    if (url.rfind("wss://", 0) == 0) {
        address.tls = true;
        rest = url.substr(6);
    } else if (url.rfind("ws://", 0) == 0) {
        rest = url.substr(5);
    } else {
        return std::nullopt;
    }
    // Without a slash, npos makes substr take the whole rest as the authority, and the target
    // becomes "/".
    const size_t slash = rest.find('/');
    std::string authority = rest.substr(0, slash);
    address.target = slash == std::string::npos ? "/" : rest.substr(slash);
    address.hostHeader = authority;
    size_t colon = std::string::npos;
    // An IPv6 literal has colons of its own, so only a colon right after the closing bracket
    // starts a port.
    if (!authority.empty() && authority.front() == '[') {
        const size_t close = authority.find(']');
        if (close == std::string::npos) return std::nullopt;
        address.host = authority.substr(1, close - 1);
        if (close + 1 < authority.size() && authority[close + 1] == ':') colon = close + 1;
    } else {
        colon = authority.rfind(':');
        address.host = authority.substr(0, colon);
    }
    address.port = colon == std::string::npos ? (address.tls ? "443" : "80") : authority.substr(colon + 1);
    if (address.host.empty() || address.port.empty()) return std::nullopt;
    return address;
}

bool IsIpAddress(const std::string& host) {
    beast::error_code ec;
    net::ip::make_address(host, ec);
    return !ec;
}

} // namespace

// The connection as a chain of asynchronous steps on the worker: Start, ConnectTcp, AfterTcp,
// Upgrade, then Read, which re-arms itself. Each pending operation holds a shared_ptr to Impl,
// keeping it alive until the last one completes; with no work left, io.run returns and the thread
// ends. A single thread runs io, so the plain fields need no lock.
struct WebSocket::Impl : std::enable_shared_from_this<Impl> {
    using PlainStream = websocket::stream<beast::tcp_stream>;
    using SecureStream = websocket::stream<beast::ssl_stream<beast::tcp_stream>>;

    Impl(std::string u, Options o, Handlers h)
        : url(std::move(u)), options(std::move(o)), handlers(std::move(h)) {}

    // Declared first, destroyed last: the streams below use it.
    net::io_context io{1};
    const std::string url;
    const Options options;
    const Handlers handlers;
    // Atomic because State reads it on the caller's thread while the worker changes it.
    std::atomic<ReadyState> state{ReadyState::Connecting};
    std::atomic<bool> started{false};
    bool closeRequested = false; // worker thread only
    bool closeReported = false;  // worker thread only
    bool writing = false;
    // The front element is the text being sent. It has to stay in place until its write completes,
    // because the write refers to its memory.
    std::deque<std::string> outbox;
    Address address;
    tcp::resolver resolver{io};
    std::optional<ssl::context> tlsContext;
    // Start sets at most one of plain and secure. WithStream calls its argument with the one that
    // exists, and does nothing while neither does.
    std::unique_ptr<PlainStream> plain;
    std::unique_ptr<SecureStream> secure;
    beast::flat_buffer buffer;

    template <class F> void WithStream(F&& f) {
        if (secure)
            f(*secure);
        else if (plain)
            f(*plain);
    }

    // Once a close was requested, failing operations are its expected result, so onError is
    // skipped and only the close is reported.
    void Fail(const std::string& message) {
        if (!closeRequested && handlers.onError) handlers.onError(message);
        Finish(false);
    }

    // Several paths can end here for one socket, such as a pending read and async_close both
    // completing; closeReported lets only the first reach onClose. Closing the socket and
    // cancelling the resolver make operations still pending complete, which lets io.run return.
    void Finish(bool clean, int code = 0) {
        state = ReadyState::Closed;
        if (closeReported) return;
        closeReported = true;
        beast::error_code ignored;
        resolver.cancel();
        WithStream([&](auto& ws) { beast::get_lowest_layer(ws).socket().close(ignored); });
        if (handlers.onClose) handlers.onClose(clean, clean ? code : 0);
    }

    // Runs before io.run, so a Close or Send posted early waits in the queue until this has
    // returned.
    void Start() {
        auto parsed = ParseUrl(url);
        if (!parsed) {
            Fail("Invalid websocket address: " + url);
            return;
        }
        address = *parsed;
        if (address.tls) {
            try {
                // Loading the trust store takes a while: this runs on the worker, never on a frame.
                tlsContext.emplace(ssl::context::tls_client);
                tlsContext->set_verify_mode(ssl::verify_peer);
                if (options.caCertificatesFile.empty())
                    tlsContext->set_default_verify_paths();
                else
                    tlsContext->load_verify_file(options.caCertificatesFile);
                secure = std::make_unique<SecureStream>(io, *tlsContext);
                auto& tlsStream = secure->next_layer();
                // verify_peer checks the certificate chain; this callback adds the check that the
                // certificate was issued for this host.
                tlsStream.set_verify_callback(ssl::host_name_verification(address.host));
                // The TLS server name extension carries DNS names only, so an IP address is not
                // sent in it.
                if (!IsIpAddress(address.host))
                    SSL_set_tlsext_host_name(tlsStream.native_handle(), address.host.c_str());
            } catch (const std::exception& e) {
                Fail(std::string("TLS set-up failed: ") + e.what());
                return;
            }
        } else {
            plain = std::make_unique<PlainStream>(io);
        }
        resolver.async_resolve(
            address.host, address.port,
            [self = shared_from_this()](beast::error_code ec, tcp::resolver::results_type results) {
                if (ec) return self->Fail("Name lookup failed: " + ec.message());
                self->ConnectTcp(results);
            });
    }

    void ConnectTcp(const tcp::resolver::results_type& results) {
        // Cancelling cannot recall a completion that is already queued as a success. Each step
        // therefore looks at closeRequested again before it starts the next operation.
        if (closeRequested) return Finish(false);
        WithStream([&](auto& ws) {
            beast::get_lowest_layer(ws).async_connect(
                results, [self = shared_from_this()](beast::error_code ec, const tcp::endpoint&) {
                    if (ec) return self->Fail("Connect failed: " + ec.message());
                    self->AfterTcp();
                });
        });
    }

    void AfterTcp() {
        if (closeRequested) return Finish(false);
        if (secure) {
            secure->next_layer().async_handshake(
                ssl::stream_base::client, [self = shared_from_this()](beast::error_code ec) {
                    if (ec) return self->Fail("TLS handshake failed: " + ec.message());
                    self->Upgrade(*self->secure);
                });
            return;
        }
        Upgrade(*plain);
    }

    template <class WS> void Upgrade(WS& ws) {
        if (closeRequested) return Finish(false);
        // The websocket stream has its own timeouts, set on the next line, so the timer of the TCP
        // stream beneath it is switched off to keep the two from interfering.
        beast::get_lowest_layer(ws).expires_never();
        ws.set_option(websocket::stream_base::timeout::suggested(beast::role_type::client));
        ws.read_message_max(options.maxMessageBytes);
        ws.async_handshake(address.hostHeader, address.target,
                           [self = shared_from_this(), &ws](beast::error_code ec) {
                               if (ec) return self->Fail("Websocket handshake failed: " + ec.message());
                               if (self->closeRequested) return self->Finish(false);
                               // Set before onOpen, so that State already answers Open inside that
                               // handler.
                               self->state = ReadyState::Open;
                               if (self->handlers.onOpen) self->handlers.onOpen();
                               self->Read(ws);
                           });
    }

    template <class WS> void Read(WS& ws) {
        ws.async_read(buffer, [self = shared_from_this(), &ws](beast::error_code ec, size_t) {
            // Only error::closed means the peer's close frame arrived. Any other read error ends
            // as onClose(false, 0), without a call to onError.
            if (ec) return self->Finish(ec == websocket::error::closed, static_cast<int>(ws.reason().code));
            std::string data = beast::buffers_to_string(self->buffer.data());
            // async_read appends to the buffer, so without this the next message would begin with
            // the bytes of this one.
            self->buffer.consume(self->buffer.size());
            if (self->handlers.onMessage) self->handlers.onMessage(std::move(data), ws.got_binary());
            self->Read(ws);
        });
    }

    // Closing frames can be exchanged only on an open websocket. In any earlier state Finish drops
    // the connection at once, and the step that was pending ends in its own handler.
    void CloseOnWorker() {
        if (closeRequested || closeReported) return;
        closeRequested = true;
        if (state != ReadyState::Open) {
            Finish(false);
            return;
        }
        state = ReadyState::Closing;
        WithStream([&](auto& ws) {
            // The read that is still pending may complete first and report the close; Finish then
            // ignores this second call.
            ws.async_close(websocket::close_code::normal,
                           [self = shared_from_this(), &ws](beast::error_code ec) {
                               self->Finish(!ec, static_cast<int>(ws.reason().code));
                           });
        });
    }

    void Write() {
        // Beast allows one async_write at a time on a stream, so a call during a write returns
        // here and the completion handler takes the next text.
        if (writing || outbox.empty() || state != ReadyState::Open) return;
        writing = true;
        WithStream([&](auto& ws) {
            ws.text(true);
            ws.async_write(net::buffer(outbox.front()),
                           [self = shared_from_this()](beast::error_code ec, size_t) {
                               self->writing = false;
                               self->outbox.pop_front();
                               // A failed write raises onError and starts no further one; the
                               // close is reported through the read or through CloseOnWorker.
                               if (ec) {
                                   if (self->handlers.onError)
                                       self->handlers.onError("Send error: " + ec.message());
                                   return;
                               }
                               self->Write();
                           });
        });
    }
};

WebSocket::WebSocket(std::string url, Options options, Handlers handlers)
    : _impl(std::make_shared<Impl>(std::move(url), std::move(options), std::move(handlers))) {}

// Returns as soon as the close is posted. The handlers can still run on the worker afterwards, so
// what they capture must outlive this object.
WebSocket::~WebSocket() {
    Close();
}

void WebSocket::Connect() {
    if (_impl->started.exchange(true)) return;
    // The worker owns the connection for as long as it runs and ends by itself once the socket has
    // closed, so neither this call nor the destructor waits for it.
    std::thread([impl = _impl]() mutable {
        // An exception that left the thread function would terminate the process; this also
        // catches one thrown by a handler.
        try {
            impl->Start();
            impl->io.run();
        } catch (const std::exception& e) {
            if (impl->handlers.onError) impl->handlers.onError(e.what());
        }
        impl.reset();
    }).detach();
}

void WebSocket::Close() {
    // No worker exists yet to run a posted close, so the state is set directly.
    if (!_impl->started) {
        _impl->state = ReadyState::Closed;
        return;
    }
    // Weak: a handler left in the queue of a finished worker must not keep the socket alive.
    net::post(_impl->io, [weak = std::weak_ptr<Impl>(_impl)] {
        if (auto impl = weak.lock()) impl->CloseOnWorker();
    });
}

// Dropped before Connect. Otherwise the text moves to the worker, which alone touches the outbox,
// so this may be called from a thread other than the worker.
void WebSocket::Send(std::string text) {
    if (!_impl->started) return;
    net::post(_impl->io, [weak = std::weak_ptr<Impl>(_impl), text = std::move(text)]() mutable {
        if (auto impl = weak.lock()) {
            impl->outbox.push_back(std::move(text));
            impl->Write();
        }
    });
}

WebSocket::ReadyState WebSocket::State() const {
    return _impl->state;
}

} // namespace TessorinSDK
