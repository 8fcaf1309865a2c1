#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Engine/Behaviour.h"
#include "Engine/Event.h"
#include "Engine/Routine.h"
#include "api/APIService.h"
#include "api/EventTracker.h"
#include "api/commands/CommandsExecutor.h"
#include "api/requests/RecordJson.h"
#include "api/requests/ReplyRecords.h"
#include "api/requests/ScoreRecords.h"
#include "api/requests/SignatureDelegate.h"
#include "api/requests/StandardRequestPayload.h"
#include "api/requests/WebAppRecords.h"
#include "api/time/TimeHelpers.h"

namespace tessorin::gameapi::offers {
class GetOffersResponse;
class GetUserOffersResponse;
class CreateUserOfferResponse;
enum OfferAction : int;
} // namespace tessorin::gameapi::offers

namespace TessorinSDK {
class AdMobRequestApiDto;
class ConditionWaitActionQueue;
class UserService;
} // namespace TessorinSDK

namespace tessorin::gameapi::messaging {
class FetchInGameMessagesResponse;
} // namespace tessorin::gameapi::messaging
namespace tessorin::gameapi::data {
class FetchGameDataResponse;
enum DesiredDataInResponse : int;
} // namespace tessorin::gameapi::data

namespace TessorinApi {

// The client's summary of a status reply.
struct StatusResponse {
    std::string userId;
    std::string adVariant;
    std::string lft;
    bool isHT = false;

    static const StatusResponse Empty;
};

// The client of the platform's game API: waits for consent and identifiers, announces the install
// once, asks for the player's status and publishes what it says; holds back calls that need it.
class TNAPI : public Engine::Behaviour {
public:
    static constexpr int TN_API_VERSION = 2;
    static constexpr float COOLDOWN = 5.0f;
    static constexpr const char* kFirstLaunchKey = "tn_first_launch_tracked";
    static constexpr const char* kHasUserIdKey = "HAS_TN_USER_ID";

    TNAPI();
    TNAPI(const TNAPI& other);
    TNAPI& operator=(const TNAPI&) = delete;
    ~TNAPI() override;

    Engine::Event<> OnUserIdReady;
    // Set in the scene; when unset, Init takes the SDK root's user service.
    TessorinSDK::UserService* _userService = nullptr;

    void Awake() override;
    void Update() override;

    void Init(const TessorinSDK::APISettings& settings, std::string credentials,
              std::function<void(bool)> onInit);
    void ExecuteOnStatusComplete(std::function<void()> action);
    void ExecuteWhenInited(std::function<void()> action);
    void SetUserId(const std::string& userId);
    void OnConsentChanged();

    const std::string& UserId() const { return userId; }
    bool IsHT() const { return isHT; }
    std::string Idfa() const;
    std::string Idfv() const;
    const std::string& ApiBaseUrl() const { return apiBaseURL; }
    const std::string& Credentials() const { return credentials; }
    bool IsInited() const { return _isInited; }
    bool IsStatusComplete() const { return _isStatusComplete; }
    const std::optional<StatusResponse>& GetStatusResponse() const { return _statusResponce; }
    TessorinApi::EventTracker* GetEventTracker() const { return _eventTracker.get(); }
    bool IsHighlyTrustedUser() const { return _statusResponce && _statusResponce->isHT; }
    bool IsUnifiedIdInitialized() const { return isUnifiedIdInitialized; }
    int SessionKeepAliveIntervalInMinutes() const { return sessionKeepAliveIntervalInMinutes; }
    bool FirstLaunchTracked() const { return firstLaunchTracked; }
    const std::optional<StandardRequestPayload>& GetStandardRequestPayload() const {
        return _standardRequestPayload;
    }
    CommandId::CommandsExecutor* GetCommandsExecutor() const { return _commandsExecutor.get(); }

    // Hands a command id to the client's executor, which follows one command at a time; before
    // the client has woken there is no executor, and the command fails at once.
    template <class T>
    void ExecuteCommand(std::string commandId, std::function<void(T)> onSuccess,
                        std::function<void()> onFail) {
        if (!_commandsExecutor) {
            if (onFail) onFail();
            return;
        }
        _commandsExecutor->Execute<T>(std::move(commandId), std::move(onSuccess), std::move(onFail));
    }
    void ExecuteCommand(std::string commandId,
                        std::function<void(Requests::Score::CommandResponce)> onSuccess,
                        std::function<void()> onFail) {
        ExecuteCommand<Requests::Score::CommandResponce>(std::move(commandId), std::move(onSuccess),
                                                         std::move(onFail));
    }
    // The reply is not wanted.
    void ExecuteCommand(std::string commandId, std::function<void()> onSuccess,
                        std::function<void()> onFail) {
        std::function<void(Requests::Score::CommandResponce)> wrapped;
        if (onSuccess)
            wrapped = [onSuccess = std::move(onSuccess)](const Requests::Score::CommandResponce&) {
                onSuccess();
            };
        ExecuteCommand(std::move(commandId), std::move(wrapped), std::move(onFail));
    }

    // In-game messages and game data.
    using FetchMessagesSuccess =
        std::function<void(const tessorin::gameapi::messaging::FetchInGameMessagesResponse&)>;
    using FetchGameDataSuccess = std::function<void(const tessorin::gameapi::data::FetchGameDataResponse&)>;
    using FetchFailure = std::function<void(const std::string&)>;
    // The player's pending messages; after the status call, and only with a user id.
    void FetchNewMessages(FetchMessagesSuccess onSuccess, FetchFailure onFail);
    // The desired kinds of the player's account data, in the caller's order; gated like messages.
    void FetchGameData(std::vector<tessorin::gameapi::data::DesiredDataInResponse> desiredData,
                       FetchGameDataSuccess onSuccess, FetchFailure onFail);
    // Offers: sent at once, not held for the status call. Each ends in exactly one callback; a
    // reply that cannot be read, or a success callback that throws, reaches onError.
    using OfferErrorCallback = std::function<void(const std::string&)>;
    void
    GetAvailableOfferTypes(std::function<void(const tessorin::gameapi::offers::GetOffersResponse&)> onSuccess,
                           OfferErrorCallback onError);
    void GetAvailableUserOffers(
        std::function<void(const tessorin::gameapi::offers::GetUserOffersResponse&)> onSuccess,
        OfferErrorCallback onError);
    void CreateNewUserOffer(
        int offerId, std::function<void(const tessorin::gameapi::offers::CreateUserOfferResponse&)> onSuccess,
        OfferErrorCallback onError);
    // `offerId` is the user offer's own id, not its definition's.
    void UpdateUserOfferState(int offerId, tessorin::gameapi::offers::OfferAction action,
                              std::function<void()> onSuccess, OfferErrorCallback onError);
    // Identity tokens and the plain GET calls
    using ErrorCallback = std::function<void(const std::string&)>;
    // No record when the reply body is empty.
    template <class R> using RecordCallback = std::function<void(std::optional<R>)>;
    using TextCallback = std::function<void(std::string)>;
    // The domain of the unified-id service: the source the ad SDKs file the token under.
    static constexpr const char* kUnifiedIdSource = "uidapi.com";

    Engine::Event<bool> OnStatusChanged = NoOpEvent<bool>();
    Engine::Event<> OnTokenSet = NoOpEvent<>();

    void FixedUpdate() override;

    void CheckUnifiedIdStatus(RecordCallback<Requests::UnifiedId::UnifiedIdStatusResponse> onSuccess,
                              ErrorCallback onError);
    void UpdateUnifiedIdToken(RecordCallback<Requests::UnifiedId::UnifiedIdTokenResponse> onSuccess,
                              ErrorCallback onError);
    void RefreshUnifiedIdToken(RecordCallback<Requests::UnifiedId::UnifiedIdRefreshResponse> onSuccess,
                               ErrorCallback onError);
    void CheckLiveRampStatus(RecordCallback<Requests::LiveRamp::LiveRampStatusResponse> onSuccess,
                             ErrorCallback onFail);
    void UpdateLiveRampHashedEmail(RecordCallback<Requests::LiveRamp::LiveRampEmailHashResponse> onSuccess,
                                   ErrorCallback onFail);

    // The unified-id token's life cycle: status, fetch or refresh, set-up, the periodic check.
    void CheckUnifiedIdStatus();
    void CheckUnifiedIdStatusRefresh();
    void UpdateToken();
    void RefreshToken();
    void SetupToken(const std::string& token, const std::string& identityExpires,
                    const std::string& refreshExpires, const std::string& refreshFrom);
    void ValidateState();
    bool IsTokenExpired() const;
    bool CanRefresh() const;
    bool IsUpdateInProgress() const { return isUpdateInProgress; }

    // The reply text goes to onSuccess unread.
    void GetAdUnitIds(TextCallback onSuccess, ErrorCallback onError);
    void GetMetaConfig(const std::string& endPoint,
                       RecordCallback<Requests::TessoMeta::MetaResponse> onSuccess, ErrorCallback onFail);
    // Fills the record's token and identity members, then posts it; the outcome is not read.
    void PostAdMobRevenue(TessorinSDK::AdMobRequestApiDto* postMsg,
                          const std::string& adMobRevenueTokenSecret);
    template <class T>
    void SendCommandId(const std::string& commandId, RecordCallback<T> onSuccess, ErrorCallback onError) {
        // Read here, inside the transport's success step, so a reply that does not fit T fails the call.
        TextCallback onBody = [onSuccess = std::move(onSuccess)](std::string body) {
            std::optional<T> reply = Requests::ReadRecord<T>(body);
            if (onSuccess) onSuccess(std::move(reply));
        };
        SendCommandIdText(commandId, std::move(onBody), std::move(onError));
    }

    void WebAppGetUserId(RecordCallback<Requests::WebApp::GetUserIdResponse> onSuccess, ErrorCallback onFail);
    void WebAppUserStatus(const std::optional<std::string>& adjustUserId,
                          RecordCallback<Requests::WebApp::UserStatusResponse> onSuccess,
                          ErrorCallback onFail);
    void WebAppRegisterUser(bool notificationEnabled, const std::string& token,
                            const std::optional<std::string>& adjustUserId, TextCallback onSuccess,
                            ErrorCallback onFail);
    void WebAppSubmitUserData(const std::optional<std::string>& adjustUserId,
                              Requests::WebApp::SubmitUserDataRequestPayload payload, TextCallback onSuccess,
                              ErrorCallback onFail);
    void WebAppLocationVerificationReport(const std::optional<std::string>& adjustUserId,
                                          const std::optional<std::string>& isoCountry, bool provided,
                                          bool isMocked, const std::string& verificationSessionId,
                                          TextCallback onSuccess, ErrorCallback onFail);
    // Score reports and the key handshake.
    using ScoreCallback = std::function<void(std::optional<Requests::ScoreSend::ScoreResponse>)>;
    using ScoreAsyncCallback = std::function<void(std::optional<Requests::ScoreSend::ScoreResponseAsync>)>;
    // Registers the run's public key; not gated, an empty user id is left out.
    void Handshake(const std::string& publicKey,
                   std::function<void(std::optional<Requests::Score::ScoreGamekeyResponse>)> onSuccess,
                   std::function<void(const std::string&)> onFail);
    // The iPhone form of the handshake; nothing calls it.
    void _HandshakeIos(const std::string& publicKey,
                       std::function<void(std::optional<Requests::Score::ScoreGamekeyResponse>)> onSuccess,
                       std::function<void(const std::string&)> onFail);
    // Told, once the request has ended, whether it may have reached the platform.
    using ScoreAttemptWatch = std::function<void(bool mayHaveBeenSent)>;
    // Gated; without a user id "User ID is not set" goes to onError and nothing is sent.
    void SendGameScore(std::optional<int> score, std::optional<int> amount, std::optional<bool> isBoss,
                       std::optional<bool> isNewRecord, std::optional<int> milestone,
                       SignatureDelegate encoder, ScoreCallback onSuccess,
                       std::function<void(const std::string&)> onError,
                       ScoreAttemptWatch onAttempt = nullptr);
    void SendGameScoreAsync(std::optional<int> score, std::optional<int> amount, std::optional<bool> isBoss,
                            std::optional<bool> isNewRecord, std::optional<int> milestone,
                            SignatureDelegate encoder, ScoreAsyncCallback onSuccess,
                            std::function<void(const std::string&)> onError,
                            ScoreAttemptWatch onAttempt = nullptr);
    // The same with the signature made off the main thread; the request waits for it.
    void SendGameScore(std::optional<int> score, std::optional<int> amount, std::optional<bool> isBoss,
                       std::optional<bool> isNewRecord, std::optional<int> milestone,
                       DeferredSignatureDelegate encoder, ScoreCallback onSuccess,
                       std::function<void(const std::string&)> onError,
                       ScoreAttemptWatch onAttempt = nullptr);
    void SendGameScoreAsync(std::optional<int> score, std::optional<int> amount, std::optional<bool> isBoss,
                            std::optional<bool> isNewRecord, std::optional<int> milestone,
                            DeferredSignatureDelegate encoder, ScoreAsyncCallback onSuccess,
                            std::function<void(const std::string&)> onError,
                            ScoreAttemptWatch onAttempt = nullptr);
    // Events: the game-event envelope and its posting, and the analytics upload to the events endpoint.
    tessorin::gameapi::events::GameEvent BuildGameEvent(const std::string& sessionId) const;
    void TrackEvent(const tessorin::gameapi::events::GameEvent& ev);
    void LogEvent(const nlohmann::ordered_json& eventData, std::function<void()> onSuccess,
                  std::function<void(const std::string&)> onError);
    // A text that is not a JSON object is sent as {"message": text}.
    void LogEvent(const std::string& eventMessage, std::function<void()> onSuccess,
                  std::function<void(const std::string&)> onError);
    nlohmann::ordered_json BuildCommonParams(const nlohmann::ordered_json& eventData) const;

    // "[TessorinApi] " and the message, as an information line or an error line.
    static void Log(const std::string& message);
    static void LogError(const std::string& message);

protected:
    // The session tracker made when the status call ends.
    virtual std::unique_ptr<TessorinApi::EventTracker> CreateEventTracker(int cooldown, int keepAliveMinutes);

private:
    Engine::Routine WaitForUserServiceInitialization();
    Engine::Routine PerformFirstLaunchRequest();
    Engine::Routine CheckStatus();
    void OnCheckStatusSuccess(const std::string& replyJson);
    void OnCheckStatusError(const std::string& error);
    void StartEventTracker();
    std::string SdkVersion() const;
    // Score reports go out one per wall-clock second: the platform takes a timestamp once per user.
    template <class TResponse>
    void SendScore(const char* path, std::optional<int> score, std::optional<int> amount,
                   std::optional<bool> isBoss, std::optional<bool> isNewRecord, std::optional<int> milestone,
                   SignatureDelegate encoder, DeferredSignatureDelegate deferredEncoder,
                   std::function<void(std::optional<TResponse>)> onSuccess,
                   std::function<void(const std::string&)> onError, ScoreAttemptWatch onAttempt);

    std::string apiBaseURL;
    std::string credentials;
    std::string packageId;
    std::string gameVersion;
    std::string sdkVersion;
    std::string userId;
    bool isHT = false;
    bool _isInited = false;
    bool _isStatusComplete = false;
    std::optional<StatusResponse> _statusResponce;
    std::unique_ptr<CommandId::CommandsExecutor> _commandsExecutor;
    std::optional<StandardRequestPayload> _standardRequestPayload;
    bool firstLaunchTracked = false;
    std::unique_ptr<TessorinApi::EventTracker> _eventTracker;
    int sessionKeepAliveIntervalInMinutes = 0;
    float sessionKeepAliveTimer = 0.0f;
    std::function<void(bool)> onInit;
    TessorinSDK::APISettings settings;
    std::unique_ptr<TessorinSDK::ConditionWaitActionQueue> waitQueue;
    std::unique_ptr<TessorinSDK::ConditionWaitActionQueue> waitStatusQueue;
    bool isUnifiedIdInitialized = false;
    // Identity tokens and the plain GET calls
    struct JsonWriterSettings {
        bool omitNullMembers = false;
    };
    template <class... A> static Engine::Event<A...> NoOpEvent() {
        Engine::Event<A...> event;
        event += [](A...) {};
        return event;
    }
    void OnGetStatusSuccess(const std::optional<Requests::UnifiedId::UnifiedIdStatusResponse>& reply);
    void OnGetStatusSuccessRefresh(const std::optional<Requests::UnifiedId::UnifiedIdStatusResponse>& reply);
    void OnGetStatusError(const std::string& error);
    // Refuses, with the operation's error line, when not initialized or a request is in flight.
    bool BeginTokenRequest(const std::string& operation);
    void SendCommandIdText(const std::string& commandId, TextCallback onBody, ErrorCallback onError);
    // The standard query as it stands now (an empty one before start-up has made it).
    StandardRequestPayload StandardQuery() const;
    const JsonWriterSettings webAppJsonSerializerSettings{true};
    bool isUpdateInProgress = false;
    std::string identityExpires;
    std::string refreshExpires;
    std::string refreshFrom;
    float timer = 0.0f;
    TessorinSDK::ElapsedTimeTracker elapsedTimer;
};

} // namespace TessorinApi
