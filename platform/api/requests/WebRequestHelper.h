#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include <nlohmann/ordered_map.hpp>

#include "Engine/Debug.h"
#include "Engine/Routine.h"
#include "api/requests/QueryRecord.h"
#include "api/requests/RecordJson.h"
#include "api/requests/SignatureDelegate.h"
#include "api/transport/HttpTransport.h"

namespace TessorinApi::Requests {

// How a reply body becomes the success callback's argument: text is passed on untouched,
// a record is read by the general JSON reader (no record for an empty body).
template <class TResponse> struct ResponseTraits {
    using Arg = std::optional<TResponse>;
    static Arg Read(const std::string& body) { return ReadRecord<TResponse>(body); }
};
template <> struct ResponseTraits<std::string> {
    using Arg = std::string;
    static Arg Read(const std::string& body) { return body; }
};

namespace detail {
void LogHelperError(std::string_view message);
std::string JoinAddress(const std::string& baseUrl, const std::string& endpoint, const std::string& query);
} // namespace detail

// The HTTP layer under every game-API call: a query built from a request record, an optional
// signature, HTTP Basic credentials, a fixed number of attempts 2 s of game time apart, and one
// outcome handed to the success or the error callback on the main thread.
//
// The routines keep the helper alive and read its attempt count, credentials and headers at each
// attempt. Made with make_shared, later changes reach running routines; a helper on the stack is
// copied when a routine is made.
template <class TRequest, class TResponse>
class WebRequestHelper : public std::enable_shared_from_this<WebRequestHelper<TRequest, TResponse>> {
public:
    using ResponseArg = typename ResponseTraits<TResponse>::Arg;
    using SuccessCallback = std::function<void(ResponseArg)>;
    using ErrorCallback = std::function<void(const std::string&)>;
    // Told after each attempt, before its outcome is handed on, whether its request may have
    // reached the server (false only when it surely never left the device).
    using AttemptWatch = std::function<void(bool mayHaveBeenSent)>;
    // Sent in the order the caller added them; a name set again keeps its place.
    using Headers = nlohmann::ordered_map<std::string, std::string>;

    // Address prefix; empty means the endpoint is already a full address.
    std::string baseUrl;
    // Placed after "Basic " in the Authorization header; empty sends no header.
    std::string credentials;
    SignatureDelegate encoder;
    // Made off the main thread instead of `encoder` (GET only).
    DeferredSignatureDelegate deferredEncoder;
    std::string signatureParameterName;

    WebRequestHelper(std::string baseUrl, std::string credentials)
        : baseUrl(std::move(baseUrl)), credentials(std::move(credentials)) {}
    WebRequestHelper(const WebRequestHelper& other)
        : std::enable_shared_from_this<WebRequestHelper>(), baseUrl(other.baseUrl),
          credentials(other.credentials), encoder(other.encoder), deferredEncoder(other.deferredEncoder),
          signatureParameterName(other.signatureParameterName), _retries(other._retries),
          _customHeaders(other._customHeaders), _attemptWatch(other._attemptWatch) {}

    // The total number of attempts; below 2 means one.
    WebRequestHelper& WithRetries(int retries) {
        _retries = retries < 2 ? 1 : retries;
        return *this;
    }
    WebRequestHelper& WithSignature(SignatureDelegate signer, std::string parameterName) {
        encoder = std::move(signer);
        signatureParameterName = std::move(parameterName);
        return *this;
    }
    // The GET request waits, frames going on, until its signature has been made elsewhere.
    WebRequestHelper& WithDeferredSignature(DeferredSignatureDelegate signer, std::string parameterName) {
        deferredEncoder = std::move(signer);
        signatureParameterName = std::move(parameterName);
        return *this;
    }
    // Extra headers for GET requests; the caller's map is held, not copied.
    WebRequestHelper& WithHeaders(std::shared_ptr<Headers> headers) {
        _customHeaders = std::move(headers);
        return *this;
    }

    WebRequestHelper& WithAttemptWatch(AttemptWatch watch) {
        _attemptWatch = std::move(watch);
        return *this;
    }

    int Retries() const { return _retries; }
    const std::shared_ptr<Headers>& CustomHeaders() const { return _customHeaders; }

    // Base, "/", endpoint, "?" and the record's query (plus "&name=signature" when signed).
    std::string BuildRequest(const std::string& endpoint, const TRequest& requestPayload) const {
        std::string query = BuildQuery(requestPayload);
        if (encoder) query += "&" + signatureParameterName + "=" + encoder(query);
        return detail::JoinAddress(baseUrl, endpoint, query);
    }

    // Not started: the caller starts it on a component.
    Engine::Routine PerformGetRequestCoroutine(std::string endpoint, TRequest requestPayload,
                                               SuccessCallback onSuccess, ErrorCallback onError) const {
        return GetRoutine(Keep(), std::move(endpoint), std::move(requestPayload), std::move(onSuccess),
                          std::move(onError));
    }

    Engine::Routine PerformPostRequestCoroutine(std::string endpoint, TRequest requestPayload,
                                                std::string jsonContent, SuccessCallback onSuccess,
                                                ErrorCallback onError) const {
        return PostRoutine(Keep(), std::move(endpoint), std::move(requestPayload), std::move(jsonContent),
                           std::move(onSuccess), std::move(onError));
    }

    // "[WebRequestHelper] " and the message, at error level.
    static void LogError(std::string_view message) { detail::LogHelperError(message); }

private:
    int _retries = 1;
    std::shared_ptr<Headers> _customHeaders;
    AttemptWatch _attemptWatch;

    std::shared_ptr<const WebRequestHelper> Keep() const {
        if (auto self = this->weak_from_this().lock()) return self;
        return std::make_shared<const WebRequestHelper>(*this);
    }

    HttpRequest MakeRequest(const char* method, const std::string& url) const {
        HttpRequest request;
        request.method = method;
        request.url = url;
        if (!credentials.empty()) request.headers.emplace_back("Authorization", "Basic " + credentials);
        return request;
    }

    static std::shared_ptr<HttpExchange> Send(HttpRequest request) {
        return std::make_shared<HttpExchange>(HttpTransport::Current().Send(std::move(request)));
    }

    static Engine::WaitUntil Completion(const std::shared_ptr<HttpExchange>& exchange) {
        return Engine::WaitUntil([exchange] { return exchange->IsDone(); });
    }

    void NoteAttempt(const HttpExchange& exchange) const {
        if (_attemptWatch) _attemptWatch(exchange.MayHaveBeenSent());
    }

    // Reads the body and calls onSuccess; the failure's message when either raised one.
    static std::optional<std::string> Deliver(const std::string& body, const SuccessCallback& onSuccess) {
        try {
            ResponseArg value = ResponseTraits<TResponse>::Read(body);
            if (onSuccess) onSuccess(std::move(value));
            return std::nullopt;
        } catch (...) {
            return Engine::ExceptionMessage(std::current_exception());
        }
    }

    static std::optional<std::string> TryBuild(const WebRequestHelper& helper, const std::string& endpoint,
                                               const TRequest& payload, std::string& url) {
        try {
            url = helper.BuildRequest(endpoint, payload);
            return std::nullopt;
        } catch (...) {
            return Engine::ExceptionMessage(std::current_exception());
        }
    }

    // Starts the deferred signature of the record's query; the failure's message when it cannot start.
    static std::optional<std::string> TryStartSigning(const WebRequestHelper& helper, const TRequest& payload,
                                                      std::string& query, DeferredSignature& pending) {
        try {
            query = BuildQuery(payload);
            pending = helper.deferredEncoder(query);
            if (!pending.ready || !pending.take)
                return std::string("The signer gave no signature to wait for");
            return std::nullopt;
        } catch (...) {
            return Engine::ExceptionMessage(std::current_exception());
        }
    }

    static std::optional<std::string> TryFinishSigning(const WebRequestHelper& helper,
                                                       const std::string& endpoint, const std::string& query,
                                                       DeferredSignature& pending, std::string& url) {
        try {
            url = detail::JoinAddress(helper.baseUrl, endpoint,
                                      query + "&" + helper.signatureParameterName + "=" + pending.take());
            return std::nullopt;
        } catch (...) {
            return Engine::ExceptionMessage(std::current_exception());
        }
    }

    static Engine::Routine GetRoutine(std::shared_ptr<const WebRequestHelper> helper, std::string endpoint,
                                      TRequest payload, SuccessCallback onSuccess, ErrorCallback onError) {
        std::string url;
        std::optional<std::string> buildError;
        if (helper->deferredEncoder) {
            std::string query;
            DeferredSignature pending;
            buildError = TryStartSigning(*helper, payload, query, pending);
            if (!buildError) {
                if (!pending.ready()) {
                    const Engine::WaitUntil signedWait(pending.ready);
                    co_yield signedWait;
                }
                buildError = TryFinishSigning(*helper, endpoint, query, pending, url);
            }
        } else {
            buildError = TryBuild(*helper, endpoint, payload, url);
        }
        // A signer that fails must not lose the call silently: it ends as an error.
        if (buildError) {
            std::string message =
                "[PerformGetRequestCoroutine] Error: Failed to build the request address: " + *buildError;
            LogError(message);
            if (onError) onError(message);
            co_return;
        }
        while (!url.empty() && url.back() == '?')
            url.pop_back();
        bool failed = false;
        std::string failure;
        const auto wait = std::make_shared<const Engine::WaitForSeconds>(2.0f);
        for (int attempt = 0; attempt < helper->_retries; ++attempt) {
            HttpRequest request = helper->MakeRequest("GET", url);
            if (auto headers = helper->_customHeaders)
                for (const auto& [name, value] : *headers)
                    request.headers.emplace_back(name, value);
            auto exchange = Send(std::move(request));
            co_yield Completion(exchange);
            helper->NoteAttempt(*exchange);
            if (exchange->Failed()) {
                failed = true;
                failure = "[PerformGetRequestCoroutine] Error: " + exchange->Error();
            } else if (auto readError = Deliver(exchange->Body(), onSuccess)) {
                failed = true;
                failure = "[PerformGetRequestCoroutine] Error: Failed to parse response: " + *readError;
            } else {
                co_return;
            }
            exchange.reset();
            co_yield wait;
        }
        if (failed) {
            LogError(failure);
            if (onError) onError(failure);
        }
    }

    static Engine::Routine PostRoutine(std::shared_ptr<const WebRequestHelper> helper, std::string endpoint,
                                       TRequest payload, std::string jsonContent, SuccessCallback onSuccess,
                                       ErrorCallback onError) {
        std::string url;
        if (auto buildError = TryBuild(*helper, endpoint, payload, url)) {
            std::string message = "Failed to build the request address: " + *buildError;
            LogError("[PerformPostRequestCoroutine] " + message);
            if (onError) onError(message);
            co_return;
        }
        const auto wait = std::make_shared<const Engine::WaitForSeconds>(2.0f);
        for (int attempt = 0; attempt < helper->_retries; ++attempt) {
            HttpRequest request = helper->MakeRequest("POST", url);
            request.headers.emplace_back("Content-Type", "application/json");
            request.body = jsonContent;
            auto exchange = Send(std::move(request));
            co_yield Completion(exchange);
            helper->NoteAttempt(*exchange);
            if (exchange->Failed()) {
                const std::string error = exchange->Error();
                LogError("[PerformPostRequestCoroutine] WebRequest Error: " + error + ". url: " + url);
                if (attempt + 1 < helper->_retries) {
                    exchange.reset();
                    co_yield wait;
                    continue;
                }
                if (onError) onError(error);
                co_return;
            }
            // A reply that cannot be read is reported at once, not retried.
            if (auto readError = Deliver(exchange->Body(), onSuccess)) {
                LogError("[PerformPostRequestCoroutine] Failed to parse response: " + *readError +
                         ". url: " + url + " content: " + jsonContent);
                if (onError) onError(*readError);
            }
            co_return;
        }
    }
};

} // namespace TessorinApi::Requests
