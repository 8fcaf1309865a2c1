#include "api/transport/HttpTransport.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstring>
#include <mutex>
#include <optional>
#include <thread>

#include <curl/curl.h>

#include "Engine/Application.h"
#include "Engine/Debug.h"

namespace TessorinApi {

namespace detail {
// Read and written on the main thread only, but for the abandoned mark, which the worker reads.
struct HttpExchangeState {
    HttpOutcome outcome = HttpOutcome::InProgress;
    long status = 0;
    std::string body;
    std::string error;
    bool mayHaveBeenSent = false;
    std::atomic<bool> abandoned{false};
    // The transport's count of transfers in flight; left once, by whichever ends it first.
    std::shared_ptr<std::atomic<size_t>> active;
    std::atomic<bool> counted{true};

    void Release() {
        if (active && counted.exchange(false)) --*active;
    }
};
} // namespace detail

namespace {

TransportSettings& SettingsSlot() {
    static TransportSettings settings;
    static const bool registered =
        (Engine::RegisterStaticReset([] { settings = TransportSettings{}; }), true);
    (void)registered;
    return settings;
}

void GlobalInit() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

std::string FormatSeconds(float seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(seconds));
    return text;
}

const char* StandardReason(long code) {
    switch (code) {
    case 400:
        return "Bad Request";
    case 401:
        return "Unauthorized";
    case 403:
        return "Forbidden";
    case 404:
        return "Not Found";
    case 405:
        return "Method Not Allowed";
    case 408:
        return "Request Timeout";
    case 409:
        return "Conflict";
    case 413:
        return "Payload Too Large";
    case 425:
        return "Too Early";
    case 429:
        return "Too Many Requests";
    case 500:
        return "Internal Server Error";
    case 501:
        return "Not Implemented";
    case 502:
        return "Bad Gateway";
    case 503:
        return "Service Unavailable";
    case 504:
        return "Gateway Timeout";
    default:
        return "";
    }
}

// The status line as received ("HTTP/1.1 404 Not Found"); HTTP/2 sends no reason phrase, so add one.
// The reason phrase is the peer's text, which callers log: it is escaped.
std::string StatusLineText(const std::string& received, long code) {
    std::string line = received;
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n' || line.back() == ' '))
        line.pop_back();
    line = Engine::EscapeForLog(line);
    if (line.empty()) line = "HTTP " + std::to_string(code);
    const std::string codeText = std::to_string(code);
    if (line.size() >= codeText.size() &&
        line.compare(line.size() - codeText.size(), codeText.size(), codeText) == 0) {
        const char* reason = StandardReason(code);
        if (*reason) line += std::string(" ") + reason;
    }
    return line;
}

// curl's own bound on the header block of one reply (a single line is bounded by
// CURL_MAX_HTTP_HEADER); curl ends a longer one as a receive error.
constexpr long kCurlMaxHeaderBlockBytes = 300 * 1024;

// What the peer did when curl stopped reading its reply's head, or nothing when it did not.
std::optional<std::string> DescribeBadReplyHead(CURL* easy, CURLcode code) {
    curl_off_t bodyBytes = 0;
    curl_easy_getinfo(easy, CURLINFO_SIZE_DOWNLOAD_T, &bodyBytes);
    long headerBytes = 0;
    curl_easy_getinfo(easy, CURLINFO_HEADER_SIZE, &headerBytes);
    // A header line over curl's bound fails the buffer that takes it in, which curl calls out of memory.
    if (code == CURLE_OUT_OF_MEMORY && bodyBytes == 0)
        return "Reply header too long: a header line of more than " + std::to_string(CURL_MAX_HTTP_HEADER) +
               " bytes";
    if (code == CURLE_RECV_ERROR && headerBytes > kCurlMaxHeaderBlockBytes)
        return "Reply header too long: more than " + std::to_string(kCurlMaxHeaderBlockBytes) +
               " bytes of headers";
    return std::nullopt;
}

// Our own words for what went wrong, so callers can tell network trouble (time-out,
// refused, reset, host) from other failures, and a peer that does not speak HTTP, by reading the text.
std::string DescribeCurlFailure(CURL* easy, CURLcode code, const char* errorBuffer,
                                const TransportSettings& settings, float requestTimeoutSeconds, bool secure) {
    long osErrno = 0;
    curl_easy_getinfo(easy, CURLINFO_OS_ERRNO, &osErrno);
    std::string detail = errorBuffer && *errorBuffer ? errorBuffer : curl_easy_strerror(code);
    while (!detail.empty() && (detail.back() == '\n' || detail.back() == '\r'))
        detail.pop_back();
    // curl quotes what it was given and what it received: escaped, as callers log it.
    const std::string tail = " (" + Engine::EscapeForLog(detail) + ")";
    if (auto badHead = DescribeBadReplyHead(easy, code)) {
        // curl's own word for a line over its bound is "out of memory", which misleads.
        return code == CURLE_OUT_OF_MEMORY ? *badHead : *badHead + tail;
    }
    switch (code) {
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
        return "Cannot resolve host: DNS lookup failed" + tail;
    case CURLE_COULDNT_CONNECT:
        if (osErrno == ECONNREFUSED) return "Cannot connect to host: connection refused" + tail;
        if (osErrno == ENETUNREACH || osErrno == EHOSTUNREACH)
            return "Cannot connect to host: network unreachable" + tail;
        return "Cannot connect to host: connection failed" + tail;
    case CURLE_OPERATION_TIMEDOUT: {
        if (requestTimeoutSeconds > 0)
            return "Request timeout: no complete reply within " + FormatSeconds(requestTimeoutSeconds) +
                   " s" + tail;
        curl_off_t connectTime = 0;
        curl_easy_getinfo(easy, CURLINFO_CONNECT_TIME_T, &connectTime);
        if (connectTime == 0)
            return "Connection timeout: no connection to host within " +
                   FormatSeconds(settings.connectTimeoutSeconds) + " s" + tail;
        return "Network timeout" + tail;
    }
    case CURLE_GOT_NOTHING:
        return "Network error: connection closed by the server without a reply" + tail;
    case CURLE_RECV_ERROR:
    case CURLE_SEND_ERROR:
        if (osErrno == ECONNRESET || osErrno == EPIPE)
            return "Network error: connection reset by peer" + tail;
        return std::string("Network error: connection failed while ") +
               (code == CURLE_RECV_ERROR ? "receiving" : "sending") + tail;
    case CURLE_PARTIAL_FILE:
        return "Network error: connection closed before the whole reply arrived" + tail;
    case CURLE_PEER_FAILED_VERIFICATION:
        return "Secure connection failed: certificate verification failed" + tail;
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE:
        return "Secure connection failed: TLS error" + tail;
    case CURLE_URL_MALFORMAT:
        return "Malformed request address" + tail;
    case CURLE_UNSUPPORTED_PROTOCOL: {
        // curl gives this code to an address of another scheme, to a redirect it may not follow
        // and to a reply that does not begin with an HTTP status line.
        long redirects = 0;
        curl_easy_getinfo(easy, CURLINFO_REDIRECT_COUNT, &redirects);
        const char* reached = nullptr;
        curl_easy_getinfo(easy, CURLINFO_EFFECTIVE_URL, &reached);
        const std::string scheme = Lower(std::string(reached ? reached : "").substr(0, 8));
        const bool https = scheme.rfind("https://", 0) == 0;
        const bool http = scheme.rfind("http://", 0) == 0;
        if (redirects > 0 && !https && (secure || !http)) {
            if (secure) return "Redirect refused: a secure request is only followed to https" + tail;
            return "Redirect refused: only http and https addresses are followed" + tail;
        }
        curl_off_t connectTime = 0;
        curl_easy_getinfo(easy, CURLINFO_CONNECT_TIME_T, &connectTime);
        if (connectTime > 0)
            return "Reply is not HTTP: the server answered without an HTTP status line" + tail;
        return "Unsupported protocol in request address" + tail;
    }
    case CURLE_WEIRD_SERVER_REPLY:
        return "Reply is not HTTP: the server's reply is malformed" + tail;
    case CURLE_TOO_MANY_REDIRECTS:
        return "Too many redirects" + tail;
    default:
        return std::string("Network error: ") + curl_easy_strerror(code) + tail;
    }
}

// Whether the request may have reached the peer: an answer, a followed redirect, a send that broke
// off or request bytes written.
bool RequestMayHaveLeft(CURL* easy, CURLcode code, long status) {
    // A send that broke off may have written part of the request.
    if (code == CURLE_OK || code == CURLE_SEND_ERROR || status > 0) return true;
    long redirects = 0;
    curl_easy_getinfo(easy, CURLINFO_REDIRECT_COUNT, &redirects);
    if (redirects > 0) return true;
    // Otherwise only the bytes written tell: a refused, unresolved, timed-out or TLS-refused
    // connect writes none, and a peer that answered other than in HTTP got the whole request.
    long requestBytes = 0;
    curl_easy_getinfo(easy, CURLINFO_REQUEST_SIZE, &requestBytes);
    return requestBytes > 0;
}

bool IsDataProcessingFailure(CURL* easy, CURLcode code) {
    return code == CURLE_WRITE_ERROR || code == CURLE_BAD_CONTENT_ENCODING ||
           code == CURLE_FILESIZE_EXCEEDED || code == CURLE_OUT_OF_MEMORY ||
           DescribeBadReplyHead(easy, code).has_value();
}

} // namespace

// ---------------------------------------------------------------- exchange handle

HttpExchange::~HttpExchange() {
    Abort();
}

HttpExchange& HttpExchange::operator=(HttpExchange&& other) noexcept {
    if (this != &other) {
        Abort();
        _state = std::move(other._state);
    }
    return *this;
}

bool HttpExchange::IsDone() const {
    return _state && _state->outcome != HttpOutcome::InProgress;
}
HttpOutcome HttpExchange::Outcome() const {
    return _state ? _state->outcome : HttpOutcome::InProgress;
}
long HttpExchange::StatusCode() const {
    return _state ? _state->status : 0;
}

const std::string& HttpExchange::Body() const {
    static const std::string none;
    return _state ? _state->body : none;
}

const std::string& HttpExchange::Error() const {
    static const std::string none;
    return _state ? _state->error : none;
}

bool HttpExchange::MayHaveBeenSent() const {
    // Unfinished, it may still be on its way.
    return !_state || _state->outcome == HttpOutcome::InProgress || _state->mayHaveBeenSent;
}

void HttpExchange::Abort() {
    // Only marked: the transport lets the transfer go on its next poll (or when it is destroyed).
    if (_state && _state->outcome == HttpOutcome::InProgress) {
        _state->abandoned = true;
        _state->Release();
    }
    _state.reset();
}

// ---------------------------------------------------------------- transport

// Transfers run on a worker thread of their own: name lookups, connects, TLS set-up (loading the
// certificate store takes tens of milliseconds) and handshakes never hold a frame. The main
// thread hands requests over and takes finished replies in at its Poll.
struct HttpTransport::Impl {
    // What a finished transfer hands back to the main thread.
    struct Result {
        std::shared_ptr<detail::HttpExchangeState> state;
        HttpOutcome outcome = HttpOutcome::InProgress;
        long status = 0;
        std::string body;
        std::string error;
        bool mayHaveBeenSent = false;
    };

    // Owned by the worker once handed over; the main thread only prepares it.
    struct Transfer {
        CURL* easy = nullptr;
        curl_slist* headers = nullptr;
        std::shared_ptr<detail::HttpExchangeState> state;
        char errorBuffer[CURL_ERROR_SIZE] = {};
        std::string body;
        std::string statusLine;
        // Stall watch: real time since a byte last moved, counted once connected.
        std::chrono::steady_clock::time_point lastActivity = std::chrono::steady_clock::now();
        curl_off_t lastDown = 0;
        curl_off_t lastUp = 0;
        float stallSeconds = 0;
        float timeoutSeconds = 0;
        size_t maxReplyBytes = 0;
        TransportSettings settings;
        bool stalled = false;
        bool tooLarge = false;
        bool secure = false;
        ~Transfer() {
            if (easy) curl_easy_cleanup(easy);
            if (headers) curl_slist_free_all(headers);
        }
    };

    CURLM* multi = nullptr;
    std::thread worker;

    // Shared between the threads, under the mutex.
    std::mutex mutex;
    std::vector<std::unique_ptr<Transfer>> incoming;
    std::vector<Result> finished;
    bool stopping = false;
    // Sent and not yet taken in by Poll nor abandoned.
    std::shared_ptr<std::atomic<size_t>> active = std::make_shared<std::atomic<size_t>>(0);
    // Main thread only.
    uint64_t sent = 0, takenIn = 0;

    // The worker's own.
    std::vector<std::unique_ptr<Transfer>> transfers;

    static size_t OnBody(char* data, size_t size, size_t count, void* user) {
        auto* transfer = static_cast<Transfer*>(user);
        std::string& body = transfer->body;
        if (size * count > transfer->maxReplyBytes - std::min(body.size(), transfer->maxReplyBytes)) {
            // Less than was given ends the transfer with a write error.
            transfer->tooLarge = true;
            return 0;
        }
        body.append(data, size * count);
        return size * count;
    }

    static size_t OnHeader(char* data, size_t size, size_t count, void* user) {
        auto* transfer = static_cast<Transfer*>(user);
        const size_t length = size * count;
        // Each response (a redirect, a 100 Continue) starts with its own status line; keep the last.
        if (length >= 5 && std::memcmp(data, "HTTP/", 5) == 0) transfer->statusLine.assign(data, length);
        return length;
    }

    // curl's own low-speed check averages over several seconds and lets a small request
    // hang well past the limit, so the stall is measured here.
    static int OnProgress(void* user, curl_off_t, curl_off_t downloaded, curl_off_t, curl_off_t uploaded) {
        auto* transfer = static_cast<Transfer*>(user);
        // An abandoned transfer stops at once.
        if (transfer->state->abandoned.load()) return 1;
        const auto now = std::chrono::steady_clock::now();
        curl_off_t connectTime = 0;
        curl_easy_getinfo(transfer->easy, CURLINFO_CONNECT_TIME_T, &connectTime);
        if (connectTime == 0 || downloaded != transfer->lastDown || uploaded != transfer->lastUp) {
            transfer->lastDown = downloaded;
            transfer->lastUp = uploaded;
            transfer->lastActivity = now;
            return 0;
        }
        if (transfer->stallSeconds > 0 &&
            now - transfer->lastActivity > std::chrono::duration<float>(transfer->stallSeconds)) {
            transfer->stalled = true;
            return 1;
        }
        return 0;
    }

    void Remove(size_t index) {
        curl_multi_remove_handle(multi, transfers[index]->easy);
        transfers.erase(transfers.begin() + static_cast<std::ptrdiff_t>(index));
    }

    void Reap() {
        for (size_t i = transfers.size(); i-- > 0;)
            if (transfers[i]->state->abandoned.load()) {
                transfers[i]->state->Release();
                Remove(i);
            }
    }

    void Finish(CURL* easy, CURLcode code) {
        for (size_t i = 0; i < transfers.size(); ++i) {
            Transfer& transfer = *transfers[i];
            if (transfer.easy != easy) continue;
            Result result;
            result.state = transfer.state;
            curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &result.status);
            result.mayHaveBeenSent = RequestMayHaveLeft(easy, code, result.status);
            if (code == CURLE_ABORTED_BY_CALLBACK && transfer.stalled) {
                result.outcome = HttpOutcome::ConnectionError;
                result.error = "Network timeout: no data for " + FormatSeconds(transfer.stallSeconds) +
                               " s (stalled transfer)";
            } else if (code == CURLE_WRITE_ERROR && transfer.tooLarge) {
                result.outcome = HttpOutcome::DataProcessingError;
                result.error =
                    "Reply too large: more than " + std::to_string(transfer.maxReplyBytes) + " bytes";
            } else if (code != CURLE_OK) {
                result.outcome = IsDataProcessingFailure(easy, code) ? HttpOutcome::DataProcessingError
                                                                     : HttpOutcome::ConnectionError;
                result.error = DescribeCurlFailure(easy, code, transfer.errorBuffer, transfer.settings,
                                                   transfer.timeoutSeconds, transfer.secure);
            } else if (result.status >= 400) {
                result.outcome = HttpOutcome::ProtocolError;
                result.error = StatusLineText(transfer.statusLine, result.status);
                // An error reply's body says why; callers may report it.
                result.body = std::move(transfer.body);
            } else {
                result.outcome = HttpOutcome::Success;
                result.body = std::move(transfer.body);
            }
            Remove(i);
            std::lock_guard lock(mutex);
            finished.push_back(std::move(result));
            return;
        }
    }

    void Run() {
        for (;;) {
            {
                std::lock_guard lock(mutex);
                if (stopping) return;
                for (auto& transfer : incoming) {
                    curl_multi_add_handle(multi, transfer->easy);
                    transfers.push_back(std::move(transfer));
                }
                incoming.clear();
            }
            Reap();
            int running = 0;
            curl_multi_perform(multi, &running);
            int left = 0;
            while (CURLMsg* message = curl_multi_info_read(multi, &left))
                if (message->msg == CURLMSG_DONE) Finish(message->easy_handle, message->data.result);
            // Woken early by a new request or by the transport going away; the short wait keeps
            // the stall watch and aborts timely while transfers run.
            curl_multi_poll(multi, nullptr, 0, transfers.empty() ? 1000 : 20, nullptr);
        }
    }

    void Wake() { curl_multi_wakeup(multi); }
};

HttpTransport::HttpTransport() : _impl(std::make_unique<Impl>()) {
    GlobalInit();
    _impl->multi = curl_multi_init();
    _impl->worker = std::thread([impl = _impl.get()] { impl->Run(); });
}

HttpTransport::~HttpTransport() {
    {
        std::lock_guard lock(_impl->mutex);
        _impl->stopping = true;
    }
    _impl->Wake();
    _impl->worker.join();
    for (auto& transfer : _impl->transfers)
        curl_multi_remove_handle(_impl->multi, transfer->easy);
    _impl->transfers.clear();
    _impl->incoming.clear();
    curl_multi_cleanup(_impl->multi);
}

HttpTransport& HttpTransport::Current() {
    Engine::AssertMainThread("HttpTransport");
    auto* existing = Engine::Application::FindSubsystem<HttpTransport>();
    if (existing) return *existing;
    auto& transport = Engine::Application::Subsystem<HttpTransport>();
    if (auto* app = Engine::Application::Current())
        app->AddHook(Engine::FrameHook::BeforeUpdate, [&transport] { transport.Poll(); });
    return transport;
}

const TransportSettings& HttpTransport::Settings() {
    return SettingsSlot();
}
void HttpTransport::SetSettings(const TransportSettings& settings) {
    SettingsSlot() = settings;
}

HttpExchange HttpTransport::Send(HttpRequest request) {
    Engine::AssertMainThread("HttpTransport::Send");
    auto transfer = std::make_unique<Impl::Transfer>();
    transfer->state = std::make_shared<detail::HttpExchangeState>();
    CURL* easy = curl_easy_init();
    transfer->easy = easy;
    const TransportSettings& settings = Settings();

    curl_easy_setopt(easy, CURLOPT_URL, request.url.c_str());
    // The address goes out exactly as built: no merged slashes, no resolved dot segments.
    curl_easy_setopt(easy, CURLOPT_PATH_AS_IS, 1L);
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    // A secure request must not be let down to plain HTTP by a redirect.
    const bool secure = Lower(request.url.substr(0, 8)) == "https://";
    transfer->secure = secure;
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, secure ? "https" : "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 10L);
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!settings.caCertificatesFile.empty()) {
        curl_easy_setopt(easy, CURLOPT_CAINFO, settings.caCertificatesFile.c_str());
        curl_easy_setopt(easy, CURLOPT_CAPATH, nullptr);
    }
    if (settings.connectTimeoutSeconds > 0)
        curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS,
                         std::max(1L, std::lround(settings.connectTimeoutSeconds * 1000.0f)));
    transfer->settings = settings;
    transfer->stallSeconds = settings.stallTimeoutSeconds;
    transfer->maxReplyBytes = request.maxReplyBytes > 0
                                  ? std::min(request.maxReplyBytes, settings.maxReplyBytes)
                                  : settings.maxReplyBytes;
    if (request.timeoutSeconds > 0) {
        transfer->timeoutSeconds = request.timeoutSeconds;
        curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS,
                         std::max(1L, std::lround(request.timeoutSeconds * 1000.0f)));
    }
    curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, &Impl::OnProgress);
    curl_easy_setopt(easy, CURLOPT_XFERINFODATA, transfer.get());
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer->errorBuffer);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Impl::OnBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, transfer.get());
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &Impl::OnHeader);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, transfer.get());

    if (request.method == "POST") {
        curl_easy_setopt(easy, CURLOPT_POST, 1L);
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
        curl_easy_setopt(easy, CURLOPT_COPYPOSTFIELDS, request.body.c_str());
        // No 100-continue round trip for larger bodies.
        transfer->headers = curl_slist_append(transfer->headers, "Expect:");
    } else if (request.method == "GET") {
        curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    } else if (request.method == "HEAD") {
        // A real HEAD: curl must not wait for a body the reply does not carry.
        curl_easy_setopt(easy, CURLOPT_NOBODY, 1L);
    } else {
        curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, request.method.c_str());
    }

    // A later header of the same name replaces the earlier one, as setting a request header does.
    std::vector<std::pair<std::string, std::string>> headers;
    for (auto& [name, value] : request.headers) {
        auto same = std::find_if(headers.begin(), headers.end(),
                                 [&](const auto& h) { return Lower(h.first) == Lower(name); });
        if (same != headers.end())
            same->second = value;
        else
            headers.emplace_back(name, value);
    }
    for (auto& [name, value] : headers) {
        // curl drops "Name:" and sends an empty value for "Name;".
        std::string line = value.empty() ? name + ";" : name + ": " + value;
        transfer->headers = curl_slist_append(transfer->headers, line.c_str());
    }
    if (transfer->headers) curl_easy_setopt(easy, CURLOPT_HTTPHEADER, transfer->headers);

    HttpExchange exchange(transfer->state);
    transfer->state->active = _impl->active;
    ++*_impl->active;
    ++_impl->sent;
    {
        std::lock_guard lock(_impl->mutex);
        _impl->incoming.push_back(std::move(transfer));
    }
    // Start connecting now rather than at the worker's next round.
    _impl->Wake();
    return exchange;
}

void HttpTransport::Poll() {
    std::vector<Impl::Result> finished;
    {
        std::lock_guard lock(_impl->mutex);
        if (_impl->finished.empty()) return;
        finished.swap(_impl->finished);
    }
    for (auto& result : finished) {
        detail::HttpExchangeState& state = *result.state;
        state.Release();
        ++_impl->takenIn;
        if (state.abandoned.load()) continue;
        state.status = result.status;
        state.body = std::move(result.body);
        state.error = std::move(result.error);
        state.mayHaveBeenSent = result.mayHaveBeenSent;
        state.outcome = result.outcome;
    }
}

size_t HttpTransport::ActiveCount() const {
    return _impl->active->load();
}

uint64_t HttpTransport::SentCount() const {
    return _impl->sent;
}

uint64_t HttpTransport::TakenInCount() const {
    return _impl->takenIn;
}

} // namespace TessorinApi
