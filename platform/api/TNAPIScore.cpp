/*
 * Sends the key handshake and the signed score calls, all as GET requests through a
 * WebRequestHelper. The handshakes go out straight away, while the four public score methods
 * funnel into SendScore, which waits for ExecuteOnStatusComplete and a user id before building the
 * request. Send then attaches the signature and starts the coroutine. The score methods differ in
 * just two choices: the plain or async endpoint with its response type, and an immediate or
 * deferred signature delegate.
 */
#include <algorithm>

#include "Engine/Time.h"
#include "Externals/AppInfo.h"
#include "api/ScoreSenderUtils.h"
#include "api/TNAPI.h"
#include "api/requests/WebRequestHelper.h"

namespace TessorinApi {

namespace {

using ScoreRequest = Requests::ScoreSend::ScoreRequest;

int64_t UnixSecondsNow() {
    return TessorinSDK::ScoreSenderUtils::DatetimeToTimestamp({});
}

// TResponse sets what the helper parses the reply into. onSuccess receives a std::optional, so
// receivers must check it for a value before reading it.
template <class TResponse>
void Send(TNAPI* client, const char* path, ScoreRequest request, SignatureDelegate encoder,
          DeferredSignatureDelegate deferredEncoder, std::function<void(std::optional<TResponse>)> onSuccess,
          std::function<void(const std::string&)> onError, TNAPI::ScoreAttemptWatch onAttempt) {
    auto helper = std::make_shared<Requests::WebRequestHelper<ScoreRequest, TResponse>>(
        client->ApiBaseUrl(), client->Credentials());
    helper->WithRetries(1);
    // One signing form is used per request. If both delegates were given, the deferred one would
    // win and encoder would be ignored; the callers in this namespace pass nullptr for the one
    // they do not use. Both forms use the name "signature".
    if (deferredEncoder)
        helper->WithDeferredSignature(std::move(deferredEncoder), "signature");
    else
        helper->WithSignature(std::move(encoder), "signature");
    helper->WithAttemptWatch(std::move(onAttempt));
    client->StartCoroutine(helper->PerformGetRequestCoroutine(path, std::move(request), std::move(onSuccess),
                                                              std::move(onError)));
}

} // namespace

// Does not go through ExecuteOnStatusComplete, unlike the score calls, so userId may still be
// empty and is then sent as it is. Only the package id, game version and SDK version have a
// fallback.
void TNAPI::Handshake(const std::string& publicKey,
                      std::function<void(std::optional<Requests::Score::ScoreGamekeyResponse>)> onSuccess,
                      std::function<void(const std::string&)> onFail) {
    Requests::Score::ScoreGamekeyRequestAndroid request;
    // The handshake may run before the client's own start-up waits have filled these.
    request.applicationId = packageId.empty() ? Externals::AppInfo::Identifier() : packageId;
    // These two come from the accessors at the time of the call and have no fallback here.
    request.gaid = Idfa();
    request.idfv = Idfv();
    request.userId = userId;
    request.gameVersion = gameVersion.empty() ? Externals::AppInfo::Version() : gameVersion;
    request.sdkVersion = sdkVersion.empty() ? SdkVersion() : sdkVersion;
    request.publicKey = publicKey;
    auto helper = std::make_shared<Requests::WebRequestHelper<Requests::Score::ScoreGamekeyRequestAndroid,
                                                              Requests::Score::ScoreGamekeyResponse>>(
        apiBaseURL, credentials);
    // The callbacks are passed on to the helper unwrapped, so here, unlike in SendScore, neither
    // is tested for being empty first.
    helper->WithRetries(1);
    StartCoroutine(helper->PerformGetRequestCoroutine("post/game-key", std::move(request),
                                                      std::move(onSuccess), std::move(onFail)));
}

// The same exchange on the same path with the iOS record, which is filled without an advertising
// id or a user id. A change to the shared fields has to be made in both handshakes.
void TNAPI::_HandshakeIos(const std::string& publicKey,
                          std::function<void(std::optional<Requests::Score::ScoreGamekeyResponse>)> onSuccess,
                          std::function<void(const std::string&)> onFail) {
    Requests::Score::ScoreGameKeyRequestIos request;
    // Uses the same fallback as Handshake, because the client's fields may still be empty at this
    // point.
    request.applicationId = packageId.empty() ? Externals::AppInfo::Identifier() : packageId;
    request.idfv = Idfv();
    request.gameVersion = gameVersion.empty() ? Externals::AppInfo::Version() : gameVersion;
    request.sdkVersion = sdkVersion.empty() ? SdkVersion() : sdkVersion;
    request.publicKey = publicKey;
    auto helper = std::make_shared<Requests::WebRequestHelper<Requests::Score::ScoreGameKeyRequestIos,
                                                              Requests::Score::ScoreGamekeyResponse>>(
        apiBaseURL, credentials);
    helper->WithRetries(1);
    StartCoroutine(helper->PerformGetRequestCoroutine("post/game-key", std::move(request),
                                                      std::move(onSuccess), std::move(onFail)));
}

// The gated step of both score calls: no user id, no request.
template <class TResponse>
void TNAPI::SendScore(const char* path, std::optional<int> score, std::optional<int> amount,
                      std::optional<bool> isBoss, std::optional<bool> isNewRecord,
                      std::optional<int> milestone, SignatureDelegate encoder,
                      DeferredSignatureDelegate deferredEncoder,
                      std::function<void(std::optional<TResponse>)> onSuccess,
                      std::function<void(const std::string&)> onError, ScoreAttemptWatch onAttempt) {
    // The default capture copies path as a bare pointer, so it must outlive the wait; the callers
    // pass string literals. The delegates and callbacks are moved in, and mutable is what lets the
    // body move them out again. After one run they are moved-from, so the lambda is good for a
    // single run.
    ExecuteOnStatusComplete([=, this, encoder = std::move(encoder),
                             deferredEncoder = std::move(deferredEncoder), onSuccess = std::move(onSuccess),
                             onError = std::move(onError), onAttempt = std::move(onAttempt)]() mutable {
        // Checked when the lambda runs, so an id that arrives during the wait counts. onError is
        // then the only callback that hears of the dropped score.
        if (userId.empty()) {
            if (onError) onError("User ID is not set");
            return;
        }
        // The values are matched to ScoreRequest by position. score, amount and milestone share
        // one type, as do the two flags and the leading strings, so swapping neighbours would
        // still compile and send wrong data. The ids and the timestamp are taken here, after the
        // wait, so the time sent is that of building the request and not of the original call.
        ScoreRequest request{packageId,
                             gameVersion,
                             sdkVersion,
                             userId,
                             Idfa(),
                             Idfv(),
                             score,
                             amount,
                             isBoss,
                             isNewRecord,
                             milestone,
                             TN_API_VERSION,
                             std::to_string(static_cast<int32_t>(UnixSecondsNow())),
                             {}};
        Send<TResponse>(this, path, std::move(request), std::move(encoder), std::move(deferredEncoder),
                        std::move(onSuccess), std::move(onError), std::move(onAttempt));
    });
}

// The optional arguments are passed on unchanged, so an unset score stays distinct from a score of
// 0. SendGameScore(120, ...) with no milestone gives a request whose score holds 120 and whose
// milestone holds nothing.
void TNAPI::SendGameScore(std::optional<int> score, std::optional<int> amount, std::optional<bool> isBoss,
                          std::optional<bool> isNewRecord, std::optional<int> milestone,
                          SignatureDelegate encoder, ScoreCallback onSuccess,
                          std::function<void(const std::string&)> onError, ScoreAttemptWatch onAttempt) {
    // The nullptr stands for the deferred delegate, which makes Send take its WithSignature
    // branch.
    SendScore<Requests::ScoreSend::ScoreResponse>(
        "webhooks/game-score", score, amount, isBoss, isNewRecord, milestone, std::move(encoder), nullptr,
        std::move(onSuccess), std::move(onError), std::move(onAttempt));
}

// Differs from SendGameScore in the endpoint and in the response type handed to onSuccess. The
// wait, the user id check and the signing are the same.
void TNAPI::SendGameScoreAsync(std::optional<int> score, std::optional<int> amount,
                               std::optional<bool> isBoss, std::optional<bool> isNewRecord,
                               std::optional<int> milestone, SignatureDelegate encoder,
                               ScoreAsyncCallback onSuccess, std::function<void(const std::string&)> onError,
                               ScoreAttemptWatch onAttempt) {
    SendScore<Requests::ScoreSend::ScoreResponseAsync>(
        "webhooks/game-score/async", score, amount, isBoss, isNewRecord, milestone, std::move(encoder),
        nullptr, std::move(onSuccess), std::move(onError), std::move(onAttempt));
}

// The overload is chosen by the type of encoder. The nullptr now takes the immediate delegate's
// place, so Send uses WithDeferredSignature.
void TNAPI::SendGameScore(std::optional<int> score, std::optional<int> amount, std::optional<bool> isBoss,
                          std::optional<bool> isNewRecord, std::optional<int> milestone,
                          DeferredSignatureDelegate encoder, ScoreCallback onSuccess,
                          std::function<void(const std::string&)> onError, ScoreAttemptWatch onAttempt) {
    SendScore<Requests::ScoreSend::ScoreResponse>(
        "webhooks/game-score", score, amount, isBoss, isNewRecord, milestone, nullptr, std::move(encoder),
        std::move(onSuccess), std::move(onError), std::move(onAttempt));
}

void TNAPI::SendGameScoreAsync(std::optional<int> score, std::optional<int> amount,
                               std::optional<bool> isBoss, std::optional<bool> isNewRecord,
                               std::optional<int> milestone, DeferredSignatureDelegate encoder,
                               ScoreAsyncCallback onSuccess, std::function<void(const std::string&)> onError,
                               ScoreAttemptWatch onAttempt) {
    // The delegate must stay in the second of the two signature positions: in the first it would
    // be taken as the immediate kind.
    SendScore<Requests::ScoreSend::ScoreResponseAsync>(
        "webhooks/game-score/async", score, amount, isBoss, isNewRecord, milestone, nullptr,
        std::move(encoder), std::move(onSuccess), std::move(onError), std::move(onAttempt));
}

} // namespace TessorinApi
