#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "Engine/Behaviour.h"
#include "Engine/Event.h"
#include "Engine/Routine.h"
#include "api/APIService.h"
#include "api/EventTracker.h"
#include "api/commands/CommandsExecutor.h"
#include "api/requests/ScoreRecords.h"
#include "api/requests/StandardRequestPayload.h"

namespace TessorinSDK {
class ConditionWaitActionQueue;
class UserService;
} // namespace TessorinSDK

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
};

} // namespace TessorinApi
