#pragma once

#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "Engine/Behaviour.h"
#include "Engine/Clock.h"
#include "Engine/Event.h"
#include "Engine/Routine.h"
#include "Engine/Serialization.h"
#include "core/root/TNService.h"

namespace tessorin::gameapi {
class DecimalValue;
}
namespace tessorin::gameapi::data {
class FetchGameDataResponse;
enum DesiredDataInResponse : int;
} // namespace tessorin::gameapi::data
namespace tessorin::gameapi::messaging {
class InGameMessage;
class FetchInGameMessagesResponse;
} // namespace tessorin::gameapi::messaging

namespace VereRider {
class GSUINumberManager;
}

namespace TessorinSDK {

class APIService;
class AnalyticsBase;
class RemoteConfigBase;
class MetaMessageClient;
struct PushChannelSettings;
class CoinBooster;

// The coin layer's remote-configurable settings; the JSON keys are the field names.
class MetaSettings : public Engine::Serializable {
public:
    bool enabled = true;
    // Take an overlay of these settings from the game variable whose key contains experimentKey.
    bool IsExperiment = false;
    std::string experimentKey = "MetaService";
    // The top coin bar is open; it then takes topUIHeight pixels below the top of the safe area.
    bool IsTopUIEnabled = false;
    float topUIHeight = 0.0f;
    bool IsWidgetEnabled = false;
    // Seconds between message pulls; 0 or less: no pulling after the start-up pull.
    int32_t messagePullFrequency = 10;
    // Messages come over the push channel instead of being pulled.
    bool IsWebSocketEnabled = false;
    bool IsWidgetTop = false;
    bool IsWidgetRight = false;
    float widgetMargin = 30.0f;
    bool IsNotificationsEnabled = false;
    bool IsSumBalanceUpdateNotificationEnabled = false;
    bool IsShowTotalBalanceUpdateOnly = false;
    // Longest wait, in real seconds, for a toast's icon; past it the toast opens with its default icon.
    float notificationIconTimeoutSeconds = 5.0f;
    int32_t NotificationsHapticsDelay = 600;
    bool ShouldOpenTnAppFromWidget = true;
    bool ShouldOpenTnAppFromTopUI = true;
    bool ShouldOpenTnAppFromMessages = true;
    // A balance message's coinAdded is the difference of the totals, not what the server sent.
    bool CalculateCoinAddedOnClient = false;
    bool IsMultiWidgetEnabled = true;
    bool WidgetCashOutEnabled = false;
    bool WidgetCoinBoosterEnabled = false;
    bool WidgetCoinBalanceEnabled = true;
    float CoinBoosterDurationMinutes = 0.3f;
    float CoinBoosterMultiplier = 2.0f;
    // The push channel's hosts ("host[:port]"); empty or malformed: the client's built-in host.
    std::string webSocketHost;
    std::string webSocketHostDev;
    // Longest wait, in real seconds, for the platform's status before start-up goes on without it
    // (as after a failed status call); the SDK does not report ready before this service does.
    float statusWaitSeconds = 10.0f;

    void DeclareFields(Engine::FieldRegistry& fields) override;
};

// The platform coin balance.
struct BalanceData {
    int64_t coinBalance = 0;
    int64_t cashBalance = 0;
    // Coins added by the change last published; 0 after a load or a game-data update.
    int64_t coinAdded = 0;
};

// The cash-out state. Every field but nextCashoutTime is stored.
class CashoutDataInfo : public Engine::Serializable {
public:
    // The earliest time the record holds; far enough from any clock reading that differences stay in range.
    static constexpr Engine::Clock::TimePoint kMinDate{};

    bool hasIsCashoutEnabled = false;
    bool isCashoutEnabled = false;
    bool hasNextCashoutInSeconds = false;
    int32_t nextCashoutInSeconds = 0;
    // When cash-out becomes possible, in UTC: receipt time plus the waiting time. Countdowns subtract
    // the UTC clock, so a change of time zone or daylight saving time moves nothing.
    Engine::Clock::TimePoint nextCashoutTime = kMinDate;
    std::string cashoutDeepLink;

    void DeclareFields(Engine::FieldRegistry& fields) override;
};

// The earnings texts, decimal amounts as the server sent them.
class EarningsDataInfo : public Engine::Serializable {
public:
    std::string amountUsd;
    std::string userCurrencyCode;
    std::string userCurrencyAmount;

    void DeclareFields(Engine::FieldRegistry& fields) override;
};

// Runs the service's routines when its object has no component of its own.
class ServiceRoutineRunner : public Engine::Behaviour {};

// Keeps the player's platform money state on the device: loads the stored copies, asks the game
// API for fresh values, takes in the in-game messages, stores every change and publishes it.
class MetaService : public TNService {
public:
    using InGameMessage = tessorin::gameapi::messaging::InGameMessage;
    using MessageList = std::vector<std::shared_ptr<const InGameMessage>>;
    using DesiredData = tessorin::gameapi::data::DesiredDataInResponse;

    static constexpr int32_t MAX_RETRY_ATTEMPTS = 3;
    static constexpr const char* COIN_BALANCE_KEY = "TessorinSDK_CoinBalance";
    static constexpr const char* CASHOUT_DATA_KEY = "TessorinSDK_CashoutData";
    static constexpr const char* EARNINGS_DATA_KEY = "TessorinSDK_EarningsData";
    // How many message ids are remembered for de-duplication. An id seen again (a duplicate push, or
    // the server listing it again) counts as recent, so only ids unseen for this many newer messages
    // are forgotten.
    static constexpr size_t kMessageWindow = 4096;

    MetaService();
    ~MetaService() override;

    MetaSettings _settings;
    MetaSettings _default_settings;
    std::shared_ptr<APIService> _apiService;
    std::shared_ptr<RemoteConfigBase> _remoteConfigService;
    std::shared_ptr<VereRider::GSUINumberManager> _numberManager;

    void Initialize() override;
    void InitFromExperiment(const std::string& jsonData) override;
    void UpdateFromRemoteConfig(const std::string& jsonData) override;
    void DeclareFields(Engine::FieldRegistry& fields) override;

    // The live settings and records: the same instances for the life of the service.
    MetaSettings* Settings() { return &_settings; }
    BalanceData* CurrentBalance() { return &_currentBalance; }
    CashoutDataInfo* CurrentCashoutData() { return &_currentCashoutData; }
    EarningsDataInfo* CurrentEarningsData() { return &_currentEarningsData; }
    BalanceData* GetBalance() { return &_currentBalance; }
    CoinBooster* GetCoinBooster() const { return _coinBooster.get(); }

    // The API client has a platform user id.
    bool IsTNUser() const;
    // Asks the game API for balance, cash-out and earnings data.
    void FetchGameData();
    void LogOnTNAppOpenClicked();
    void TestSetCashoutAvailable(bool available);
    static bool JsonHasKey(const std::string& json, const std::string& key);

    // Message intake: one pull, its answer and failure, and the push client's handlers.
    void FetchNewMessages();
    void
    OnMessagesReceivedCallback(const tessorin::gameapi::messaging::FetchInGameMessagesResponse& response);
    void OnMessagesError(const std::string& error);
    void HandleWebSocketBinaryMessage(const std::string& bytes);
    void HandleWebSocketMessage(const std::string& text);
    void OnWebSocketConnected();
    void OnWebSocketDisconnected();
    void OnWebSocketError(const std::string& text);
    void ProcessBalanceUpdateMessage(const InGameMessage* message);
    // Injects a fake balance update of 250 coins as if it had been pulled.
    void SendDebugMessage();
    static std::string CreateDebugMessageId();
    // Disposes the push client.
    void Cleanup();

    // A DecimalValue as decimal text; nothing when it is absent or cannot be decoded.
    static std::optional<std::string> DecodeDecimalValue(const tessorin::gameapi::DecimalValue* value);

    // Whether a message id was accepted (and is still inside the de-duplication window).
    bool IsMessageKnown(const std::string& id) const { return _messageTable.count(id) > 0; }
    size_t KnownMessageCount() const { return _messageTable.size(); }
    // The push client, once the push channel routine made it.
    const std::shared_ptr<MetaMessageClient>& MessageClient() const { return _metaMessageClient; }
    bool IsPullLoopRunning() const { return _pullLoop.IsRunning(); }
    // The client's built-in push settings with the hosts these settings name.
    PushChannelSettings PushSettings() const;

    // Each raised after a change of its record (the balance after it was stored), with the live record.
    Engine::Event<BalanceData*> OnBalanceUpdated;
    Engine::Event<CashoutDataInfo*> OnCashoutDataUpdated;
    Engine::Event<EarningsDataInfo*> OnEarningsDataUpdated;
    // The new messages of one pull answer, or the one new message of a push frame.
    Engine::Event<const MessageList&> OnMessagesReceived;

private:
    Engine::Behaviour* RoutineHost();
    void StartRoutine(Engine::Routine routine);
    Engine::Routine WaitForStatus();
    Engine::Routine NoteLateStatus();
    Engine::Routine PullLoop();
    Engine::Routine InitializeWebSocket();
    Engine::Routine RetryFetch(std::vector<DesiredData> kinds);
    void InitMetaService();
    void StartPullLoop();
    void StopPullLoop();
    void RequestGameData(const std::vector<DesiredData>& kinds);
    void OnGameDataReceived(const tessorin::gameapi::data::FetchGameDataResponse& response);
    void SaveBalance();
    void SaveCashoutData();
    void SaveEarningsData();
    void LoadStored();
    void LogBalanceShown();
    void LogBalanceEvent(const std::string& eventName, const char* missingLine);
    void RememberMessage(std::shared_ptr<const InGameMessage> message);
    // True when the id is known; it then counts as just seen.
    bool SeenBefore(const std::string& id);

    AnalyticsBase* _analytics = nullptr;
    std::shared_ptr<CoinBooster> _coinBooster;
    BalanceData _currentBalance;
    CashoutDataInfo _currentCashoutData;
    EarningsDataInfo _currentEarningsData;
    // Accepted messages by id, at most kMessageWindow; _messageOrder runs from least to most recently seen.
    struct KnownMessage {
        std::shared_ptr<const InGameMessage> message;
        std::list<std::string>::iterator order;
    };
    std::unordered_map<std::string, KnownMessage> _messageTable;
    std::list<std::string> _messageOrder;
    Engine::Coroutine _pullLoop;
    std::shared_ptr<MetaMessageClient> _metaMessageClient;
    // The service's other routines, stopped with it.
    std::vector<Engine::Coroutine> _routines;
    std::map<DesiredData, int32_t> _retryAttempts;
    std::mutex _retryAttemptsLock;
    // Answers of requests still on their way find out through it that the service is gone.
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
    // 64 bits, so repeated debug messages cannot wrap the balance they set.
    int64_t _debugCoinBalance = 0;
};

} // namespace TessorinSDK
