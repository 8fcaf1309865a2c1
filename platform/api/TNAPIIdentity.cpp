// The client's identity tokens (the unified id's life cycle, the hashed e-mail's two calls) and
// its plain calls: ad-unit ids, kit configuration, ad revenue, command ids and the web client.

#include <cctype>

#include <openssl/evp.h>

#include "Engine/Debug.h"
#include "Engine/Serialization.h"
#include "Engine/Time.h"
#include "Externals/AdIdentitySdks.h"
#include "Externals/AppInfo.h"
#include "ads/AdMobRequestApiDto.h"
#include "api/TNAPI.h"
#include "api/UserService.h"
#include "api/requests/EmptyRecords.h"
#include "api/requests/WebRequestHelper.h"

namespace TessorinApi {

namespace {

using EmptyRequest = Requests::Empty::EmptyRequest;
// The command call's query record: no properties.
using CommandRequest = Requests::Empty::EmptyRequest;
using namespace Requests::UnifiedId;
using namespace Requests::LiveRamp;
using namespace Requests::WebApp;
using Requests::TessoMeta::MetaResponse;

template <class TRequest, class TResponse>
void StartGet(TNAPI& client, const std::string& endpoint, TRequest query, int attempts,
              typename Requests::WebRequestHelper<TRequest, TResponse>::SuccessCallback onSuccess,
              TNAPI::ErrorCallback onError) {
    auto helper = std::make_shared<Requests::WebRequestHelper<TRequest, TResponse>>(client.ApiBaseUrl(),
                                                                                    client.Credentials());
    helper->WithRetries(attempts);
    client.StartCoroutine(helper->PerformGetRequestCoroutine(endpoint, std::move(query), std::move(onSuccess),
                                                             std::move(onError)));
}

template <class TRequest>
void StartPost(TNAPI& client, const std::string& endpoint, TRequest query, std::string body, int attempts,
               TNAPI::TextCallback onSuccess, TNAPI::ErrorCallback onError) {
    auto helper = std::make_shared<Requests::WebRequestHelper<TRequest, std::string>>(client.ApiBaseUrl(),
                                                                                      client.Credentials());
    helper->WithRetries(attempts);
    client.StartCoroutine(helper->PerformPostRequestCoroutine(endpoint, std::move(query), std::move(body),
                                                              std::move(onSuccess), std::move(onError)));
}

bool IsBlank(const std::string& text) {
    for (unsigned char c : text)
        if (!std::isspace(c)) return false;
    return true;
}

// Lower-case hexadecimal SHA-1 of the bytes.
std::string Sha1Hex(const std::string& bytes) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_sha1(), nullptr) != 1) return "";
    static constexpr char kHex[] = "0123456789abcdef";
    std::string hex;
    for (unsigned int i = 0; i < length; ++i) {
        hex += kHex[digest[i] >> 4];
        hex += kHex[digest[i] & 0x0F];
    }
    return hex;
}

} // namespace

StandardRequestPayload TNAPI::StandardQuery() const {
    return _standardRequestPayload.value_or(StandardRequestPayload{});
}

// ---- Requests of the identity schemes

void TNAPI::CheckUnifiedIdStatus(RecordCallback<UnifiedIdStatusResponse> onSuccess, ErrorCallback onError) {
    ExecuteOnStatusComplete([this, onSuccess = std::move(onSuccess), onError = std::move(onError)] {
        StartGet<StandardRequestPayload, UnifiedIdStatusResponse>(*this, "unifiedid/status", StandardQuery(),
                                                                  1, onSuccess, onError);
    });
}

void TNAPI::UpdateUnifiedIdToken(RecordCallback<UnifiedIdTokenResponse> onSuccess, ErrorCallback onError) {
    StartGet<StandardRequestPayload, UnifiedIdTokenResponse>(*this, "unifiedid/token", StandardQuery(), 1,
                                                             std::move(onSuccess), std::move(onError));
}

void TNAPI::RefreshUnifiedIdToken(RecordCallback<UnifiedIdRefreshResponse> onSuccess, ErrorCallback onError) {
    StartGet<StandardRequestPayload, UnifiedIdRefreshResponse>(*this, "unifiedid/refresh", StandardQuery(), 1,
                                                               std::move(onSuccess), std::move(onError));
}

void TNAPI::CheckLiveRampStatus(RecordCallback<LiveRampStatusResponse> onSuccess, ErrorCallback onFail) {
    ExecuteOnStatusComplete([this, onSuccess = std::move(onSuccess), onFail = std::move(onFail)] {
        StartGet<StandardRequestPayload, LiveRampStatusResponse>(*this, "rampid/status", StandardQuery(), 1,
                                                                 onSuccess, onFail);
    });
}

void TNAPI::UpdateLiveRampHashedEmail(RecordCallback<LiveRampEmailHashResponse> onSuccess,
                                      ErrorCallback onFail) {
    StartGet<StandardRequestPayload, LiveRampEmailHashResponse>(*this, "rampid/emailHash", StandardQuery(), 1,
                                                                std::move(onSuccess), std::move(onFail));
}

// ---- The unified id's life cycle

void TNAPI::CheckUnifiedIdStatus() {
    CheckUnifiedIdStatus(
        [this](const std::optional<UnifiedIdStatusResponse>& reply) { OnGetStatusSuccess(reply); },
        [this](const std::string& error) { OnGetStatusError(error); });
}

void TNAPI::CheckUnifiedIdStatusRefresh() {
    CheckUnifiedIdStatus(
        [this](const std::optional<UnifiedIdStatusResponse>& reply) { OnGetStatusSuccessRefresh(reply); },
        [this](const std::string& error) { OnGetStatusError(error); });
}

void TNAPI::OnGetStatusSuccess(const std::optional<UnifiedIdStatusResponse>& reply) {
    // An empty body carries no answer: read as "do not use".
    const bool use = reply && reply->shouldUseUnifiedId;
    OnStatusChanged.Invoke(use);
    if (!use) return;
    isUnifiedIdInitialized = true;
    UpdateToken();
}

void TNAPI::OnGetStatusSuccessRefresh(const std::optional<UnifiedIdStatusResponse>& reply) {
    const bool use = reply && reply->shouldUseUnifiedId;
    OnStatusChanged.Invoke(use);
    if (!use) return;
    isUnifiedIdInitialized = true;
    RefreshToken();
}

void TNAPI::OnGetStatusError(const std::string& error) {
    LogError("[OnGetStatusError] " + Engine::EscapeForLog(error));
    isUnifiedIdInitialized = true;
}

bool TNAPI::BeginTokenRequest(const std::string& operation) {
    if (!isUnifiedIdInitialized) {
        LogError("[" + operation + "] Controller is not initalized");
        return false;
    }
    if (isUpdateInProgress) {
        LogError("[" + operation + "] Update is already in progress");
        return false;
    }
    isUpdateInProgress = true;
    return true;
}

void TNAPI::UpdateToken() {
    if (!BeginTokenRequest("UpdateToken")) return;
    UpdateUnifiedIdToken(
        [this](const std::optional<UnifiedIdTokenResponse>& reply) {
            isUpdateInProgress = false;
            const UnifiedIdTokenResponse token = reply.value_or(UnifiedIdTokenResponse{});
            SetupToken(token.advertisingToken, token.identityExpires, token.refreshExpires,
                       token.refreshFrom);
            OnTokenSet.Invoke();
        },
        [this](const std::string& error) {
            LogError("[OnTokenUpdateError] " + Engine::EscapeForLog(error));
            isUpdateInProgress = false;
        });
}

void TNAPI::RefreshToken() {
    if (!BeginTokenRequest("RefreshToken")) return;
    RefreshUnifiedIdToken(
        [this](const std::optional<UnifiedIdRefreshResponse>& reply) {
            isUpdateInProgress = false;
            const UnifiedIdRefreshResponse token = reply.value_or(UnifiedIdRefreshResponse{});
            SetupToken(token.advertisingToken, token.identityExpires, token.refreshExpires,
                       token.refreshFrom);
        },
        [this](const std::string& error) {
            LogError("[OnTokenRefreshError] " + Engine::EscapeForLog(error));
            isUpdateInProgress = false;
        });
}

void TNAPI::SetupToken(const std::string& token, const std::string& newIdentityExpires,
                       const std::string& newRefreshExpires, const std::string& newRefreshFrom) {
    isUpdateInProgress = false;
    identityExpires = newIdentityExpires;
    refreshExpires = newRefreshExpires;
    refreshFrom = newRefreshFrom;
    Externals::AdIdentitySdks::SetMediationExtraParameter("uid2_token", token);
    Externals::AdIdentitySdks::SetBiddingExtendedUserId(kUnifiedIdSource, token);
    Externals::AdIdentitySdks::SetBiddingPublisherUnifiedIds({{kUnifiedIdSource, token}});
    Externals::AdIdentitySdks::SetAudioExtendedUserId(kUnifiedIdSource, token);
    elapsedTimer.Start();
}

void TNAPI::FixedUpdate() {
    timer += Engine::Time::DeltaTime();
    if (timer < COOLDOWN) return;
    timer = 0.0f;
    ValidateState();
}

void TNAPI::ValidateState() {
    if (!isUnifiedIdInitialized || !IsTokenExpired() || isUpdateInProgress) return;
    if (CanRefresh())
        CheckUnifiedIdStatusRefresh();
    else
        CheckUnifiedIdStatus();
}

// Both tests treat the set-up moment as the token's refreshFrom.
bool TNAPI::IsTokenExpired() const {
    if (refreshFrom.empty() || refreshExpires.empty()) return false;
    const auto span = TessorinSDK::TimeUtils::GetDurationSafe(refreshFrom, identityExpires);
    if (!span) {
        LogError("[IsTokenExpired] Failed to parse time stamps");
        return false;
    }
    return TessorinSDK::DurationComparer::CompareDurations(elapsedTimer.GetElapsedTime(), *span) > 0;
}

bool TNAPI::CanRefresh() const {
    if (refreshFrom.empty() || refreshExpires.empty()) return false;
    const auto span = TessorinSDK::TimeUtils::GetDurationSafe(refreshFrom, refreshExpires);
    if (!span) {
        LogError("[CanRefresh] Failed to parse time stamps");
        return false;
    }
    return TessorinSDK::DurationComparer::CompareDurations(elapsedTimer.GetElapsedTime(), *span) < 0;
}

// ---- Plain calls

void TNAPI::GetAdUnitIds(TextCallback onSuccess, ErrorCallback onError) {
    TessorinSDK::OrderedStringMap pairs{{"packageId", Externals::AppInfo::Identifier()},
                                        {"gameVersion", Externals::AppInfo::Version()},
                                        {"sdkVersion", SdkVersion()}};
    if (_userService) {
        for (auto& pair : _userService->GetIdentifiers(true, false))
            pairs.push_back(std::move(pair));
        for (auto& pair : _userService->GetConsentDataParamsDict())
            pairs.push_back(std::move(pair));
    }
    std::string query;
    for (const auto& [name, value] : pairs) {
        if (value.empty()) continue;
        if (!query.empty()) query += '&';
        query += Requests::EscapeDataString(name) + "=" + Requests::EscapeDataString(value);
    }
    std::string endpoint = "get/adUnitIds?" + query;
    while (!endpoint.empty() && endpoint.back() == '?')
        endpoint.pop_back();
    StartGet<EmptyRequest, std::string>(*this, endpoint, EmptyRequest{}, 5, std::move(onSuccess),
                                        std::move(onError));
}

void TNAPI::GetMetaConfig(const std::string& endPoint, RecordCallback<MetaResponse> onSuccess,
                          ErrorCallback onFail) {
    StartGet<StandardRequestPayload, MetaResponse>(*this, endPoint, StandardQuery(), 1, std::move(onSuccess),
                                                   std::move(onFail));
}

void TNAPI::PostAdMobRevenue(TessorinSDK::AdMobRequestApiDto* postMsg,
                             const std::string& adMobRevenueTokenSecret) {
    if (!postMsg) return;
    postMsg->token = Sha1Hex(postMsg->eventId + adMobRevenueTokenSecret);
    postMsg->userId = userId;
    postMsg->idfa = Idfa();
    postMsg->idfv = Idfv();
    postMsg->packageName = packageId;
    StartPost(*this, "webhooks/revenues/admob", EmptyRequest{}, Engine::JsonUtility::ToJson(*postMsg), 1,
              nullptr, nullptr);
}

void TNAPI::SendCommandIdText(const std::string& commandId, TextCallback onBody, ErrorCallback onError) {
    if (IsBlank(commandId)) {
        if (onError) onError("commandID is not valid");
        return;
    }
    // The id comes from the server: encoded, so a "/" or "?" in it cannot change the address.
    std::string endpoint = "commands/" + Requests::EscapeDataString(commandId);
    ExecuteOnStatusComplete(
        [this, endpoint = std::move(endpoint), onBody = std::move(onBody), onError = std::move(onError)] {
            StartGet<CommandRequest, std::string>(*this, endpoint, CommandRequest{}, 1, onBody, onError);
        });
}

// ---- The web client

void TNAPI::WebAppGetUserId(RecordCallback<GetUserIdResponse> onSuccess, ErrorCallback onFail) {
    GetUserIdRequest query{packageId, Idfv(), gameVersion, SdkVersion()};
    StartGet<GetUserIdRequest, GetUserIdResponse>(*this, "webclient/get-userid", std::move(query), 5,
                                                  std::move(onSuccess), std::move(onFail));
}

void TNAPI::WebAppUserStatus(const std::optional<std::string>& adjustUserId,
                             RecordCallback<UserStatusResponse> onSuccess, ErrorCallback onFail) {
    UserStatusRequest query{packageId, adjustUserId.value_or(userId), Idfa(), Idfv(), gameVersion};
    StartGet<UserStatusRequest, UserStatusResponse>(*this, "webclient/user-status", std::move(query), 5,
                                                    std::move(onSuccess), std::move(onFail));
}

void TNAPI::WebAppRegisterUser(bool notificationEnabled, const std::string& token,
                               const std::optional<std::string>& adjustUserId, TextCallback onSuccess,
                               ErrorCallback onFail) {
    if (!adjustUserId || adjustUserId->empty()) {
        LogError("[WebAppRegisterUser] adjustUserId is empty");
        if (onFail) onFail("adjustUserId is empty");
        return;
    }
    RegisterUserRequestPayload body{Idfv(), token, notificationEnabled};
    RegisterUserRequest query{*adjustUserId, packageId, gameVersion, SdkVersion()};
    StartPost(*this, "webclient/register-user", std::move(query), Requests::WriteRecord(body), 5,
              std::move(onSuccess), std::move(onFail));
}

void TNAPI::WebAppSubmitUserData(const std::optional<std::string>& adjustUserId,
                                 SubmitUserDataRequestPayload payload, TextCallback onSuccess,
                                 ErrorCallback onFail) {
    payload.idfv = Idfv();
    payload.idfa = Idfa();
    SubmitUserDataRequest query{packageId, gameVersion, SdkVersion(), adjustUserId.value_or(userId)};
    StartPost(*this, "webclient/user-data", std::move(query),
              Requests::WriteRecord(payload, webAppJsonSerializerSettings.omitNullMembers), 5,
              std::move(onSuccess), std::move(onFail));
}

void TNAPI::WebAppLocationVerificationReport(const std::optional<std::string>& adjustUserId,
                                             const std::optional<std::string>& isoCountry, bool provided,
                                             bool isMocked, const std::string& verificationSessionId,
                                             TextCallback onSuccess, ErrorCallback onFail) {
    LocationVerificationPayload body{provided, isMocked, isoCountry};
    LocationVerificationRequest query{adjustUserId.value_or(userId), packageId, gameVersion, SdkVersion(),
                                      verificationSessionId};
    StartPost(*this, "webclient/gps-location", std::move(query),
              Requests::WriteRecord(body, webAppJsonSerializerSettings.omitNullMembers), 1,
              std::move(onSuccess), std::move(onFail));
}

} // namespace TessorinApi
