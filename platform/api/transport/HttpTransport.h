#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace TessorinApi {

namespace detail {
struct HttpExchangeState;
} // namespace detail

// Limits put on every request, so a stalled peer cannot hold the calls queued behind it.
struct TransportSettings {
    // Seconds allowed for the connection (and TLS handshake) to be made.
    float connectTimeoutSeconds = 15.0f;
    // Seconds without a single byte moving before a request is given up.
    float stallTimeoutSeconds = 30.0f;
    // A PEM file of the certificate authorities trusted in place of the system's; empty: the system's.
    std::string caCertificatesFile;
    // Bytes of a reply body kept at most; a longer reply fails rather than filling memory.
    size_t maxReplyBytes = 16u << 20;
};

struct HttpRequest {
    std::string method = "GET"; // "GET", "POST" or "HEAD"
    std::string url;
    // Sent in this order; a later header of the same name replaces an earlier one.
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body; // POST only
    // The whole request, connection included, must end within this; 0 sets no such limit.
    float timeoutSeconds = 0.0f;
    // Bytes of the reply body kept at most when below the transport's bound; 0: the transport's.
    size_t maxReplyBytes = 0;
};

enum class HttpOutcome {
    InProgress,
    Success,
    ConnectionError,     // nothing usable came back: refused, reset, time-out, TLS, name lookup
    ProtocolError,       // an HTTP status of 400 or more
    DataProcessingError, // the reply arrived but could not be taken in
};

// One request in flight. Dropping the last handle (or Abort) cancels the transfer; nothing is reported.
class HttpExchange {
public:
    HttpExchange() = default;
    explicit HttpExchange(std::shared_ptr<detail::HttpExchangeState> state) : _state(std::move(state)) {}
    ~HttpExchange();
    HttpExchange(HttpExchange&&) noexcept = default;
    HttpExchange& operator=(HttpExchange&& other) noexcept;
    HttpExchange(const HttpExchange&) = delete;
    HttpExchange& operator=(const HttpExchange&) = delete;

    explicit operator bool() const { return static_cast<bool>(_state); }
    bool IsDone() const;
    HttpOutcome Outcome() const;
    bool Failed() const { return IsDone() && Outcome() != HttpOutcome::Success; }
    // 0 until a status line arrived.
    long StatusCode() const;
    const std::string& Body() const;
    // Our own description of a failure: the cause in plain words, or the HTTP status line.
    const std::string& Error() const;
    // Whether the request may have reached the peer: false only when it surely never left (no
    // connection, name lookup or TLS set-up failed), so a caller may send it again without a repeat.
    bool MayHaveBeenSent() const;
    void Abort();

private:
    std::shared_ptr<detail::HttpExchangeState> _state;
};

// HTTP over libcurl's multi interface, driven once per frame from the application's
// BeforeUpdate hook: no frame ever waits on the network, and every outcome is taken
// in on the main thread. One per running Application.
class HttpTransport {
public:
    HttpTransport();
    ~HttpTransport();
    HttpTransport(const HttpTransport&) = delete;
    HttpTransport& operator=(const HttpTransport&) = delete;

    // The running application's transport, made (and hooked into the frame) on first use.
    static HttpTransport& Current();

    // Read when a request is sent; a new Application starts from the defaults.
    static const TransportSettings& Settings();
    static void SetSettings(const TransportSettings& settings);

    HttpExchange Send(HttpRequest request);
    // Moves every transfer on without waiting; the frame hook calls it, tests may too.
    void Poll();
    // Transfers not yet finished or cleaned up.
    size_t ActiveCount() const;
    // Requests sent and outcomes taken in since the transport was made: a frame that sends one as
    // another's reply comes leaves the active count as it was.
    uint64_t SentCount() const;
    uint64_t TakenInCount() const;

private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
};

} // namespace TessorinApi
