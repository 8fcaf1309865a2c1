#include <chrono>

#include "Externals/AppInfo.h"
#include "api/TNAPI.h"
#include "api/requests/WebRequestHelper.h"

namespace TessorinApi {

namespace {

using ScoreRequest = Requests::ScoreSend::ScoreRequest;

// Whole seconds since 1970 in UTC, truncated to 32 bits as the platform reads them.
std::string UnixTimestampNow() {
    const auto seconds =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch());
    return std::to_string(static_cast<int32_t>(seconds.count()));
}

} // namespace

void TNAPI::Handshake(const std::string& publicKey,
                      std::function<void(std::optional<Requests::Score::ScoreGamekeyResponse>)> onSuccess,
                      std::function<void(const std::string&)> onFail) {
    Requests::Score::ScoreGamekeyRequestAndroid request;
    // The handshake may run before the client's own start-up waits have filled these.
    request.applicationId = packageId.empty() ? Externals::AppInfo::Identifier() : packageId;
    request.gaid = Idfa();
    request.idfv = Idfv();
    request.userId = userId;
    request.gameVersion = gameVersion.empty() ? Externals::AppInfo::Version() : gameVersion;
    request.sdkVersion = sdkVersion.empty() ? SdkVersion() : sdkVersion;
    request.publicKey = publicKey;
    auto helper = std::make_shared<
        Requests::WebRequestHelper<Requests::Score::ScoreGamekeyRequestAndroid, Requests::Score::ScoreGamekeyResponse>>(
        apiBaseURL, credentials);
    helper->WithRetries(1);
    StartCoroutine(
        helper->PerformGetRequestCoroutine("post/game-key", std::move(request), std::move(onSuccess), std::move(onFail)));
}

namespace {

// The gated step of both score calls: no user id, no request.
template <class TResponse>
void SendScoreGated(TNAPI& client, const char* path, std::function<ScoreRequest()> build,
                    SignatureDelegate encoder, std::function<void(std::optional<TResponse>)> onSuccess,
                    std::function<void(const std::string&)> onError) {
    client.ExecuteOnStatusComplete([&client, path, build = std::move(build), encoder = std::move(encoder),
                                    onSuccess = std::move(onSuccess), onError = std::move(onError)]() mutable {
        if (client.UserId().empty()) {
            if (onError) onError("User ID is not set");
            return;
        }
        auto helper = std::make_shared<Requests::WebRequestHelper<ScoreRequest, TResponse>>(client.ApiBaseUrl(),
                                                                                             client.Credentials());
        helper->WithRetries(1);
        helper->WithSignature(std::move(encoder), "signature");
        client.StartCoroutine(
            helper->PerformGetRequestCoroutine(path, build(), std::move(onSuccess), std::move(onError)));
    });
}

} // namespace

void TNAPI::SendGameScore(std::optional<int> score, std::optional<int> amount, std::optional<bool> isBoss,
                          std::optional<bool> isNewRecord, std::optional<int> milestone, SignatureDelegate encoder,
                          std::function<void(std::optional<Requests::ScoreSend::ScoreResponse>)> onSuccess,
                          std::function<void(const std::string&)> onError) {
    SendScoreGated<Requests::ScoreSend::ScoreResponse>(
        *this, "webhooks/game-score",
        [=, this] {
            return ScoreRequest{packageId, gameVersion, sdkVersion, userId,      Idfa(),         Idfv(),
                                score,     amount,      isBoss,     isNewRecord, milestone,      TN_API_VERSION,
                                UnixTimestampNow(), {}};
        },
        std::move(encoder), std::move(onSuccess), std::move(onError));
}

void TNAPI::SendGameScoreAsync(
    std::optional<int> score, std::optional<int> amount, std::optional<bool> isBoss, std::optional<bool> isNewRecord,
    std::optional<int> milestone, SignatureDelegate encoder,
    std::function<void(std::optional<Requests::ScoreSend::ScoreResponseAsync>)> onSuccess,
    std::function<void(const std::string&)> onError) {
    SendScoreGated<Requests::ScoreSend::ScoreResponseAsync>(
        *this, "webhooks/game-score/async",
        [=, this] {
            return ScoreRequest{packageId, gameVersion, sdkVersion, userId,      Idfa(),         Idfv(),
                                score,     amount,      isBoss,     isNewRecord, milestone,      TN_API_VERSION,
                                UnixTimestampNow(), {}};
        },
        std::move(encoder), std::move(onSuccess), std::move(onError));
}

} // namespace TessorinApi
