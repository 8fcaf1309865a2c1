#include "meta/MetaService.h"

#include <charconv>
#include <cstdio>
#include <exception>
#include <typeinfo>

#include "Engine/Debug.h"
#include "Engine/GameObject.h"
#include "Engine/PlayerPrefs.h"
#include "Engine/Time.h"
#include "Engine/TypeName.h"
#include "Externals/AppInfo.h"
#include "api/APIService.h"
#include "api/TNAPI.h"
#include "core/analytics/Analytics.h"
#include "core/ids/Uuid.h"
#include "core/remoteconfig/RemoteConfigBase.h"
#include "core/root/ServiceSettings.h"
#include "core/root/TessorinMeta.h"
#include "meta/MetaServiceManager.h"
#include "meta/booster/CoinBooster.h"
#include "meta/numbers/GSUINumberManager.h"
#include "meta/push/MetaMessageClient.h"
#include "tessorin/gameapi/DecimalValueCodec.h"
#include "tessorin/gameapi/EnumText.h"
#include "tessorin/gameapi/MessageCodec.h"
#include "tessorin/gameapi/common.pb.h"
#include "tessorin/gameapi/game-data.pb.h"
#include "tessorin/gameapi/game-messaging.pb.h"

namespace TessorinSDK {

namespace gameapi = tessorin::gameapi;
namespace data = tessorin::gameapi::data;
namespace messaging = tessorin::gameapi::messaging;

namespace {

// Decimal texts longer than this are refused: a scale of millions of digits would only pad zeros.
constexpr int32_t kMaxDecodedScale = 1024;
// The engine records no stack traces, so the error lines carry an empty one.
constexpr const char* kStackTrace = "";
constexpr const char* kClientMissing = "MetaService: APIService or TessorinApi is not available";

void Log(const std::string& message, const std::string& level = "log") {
    TessorinMeta::Log(message, level);
}

const char* Bool(bool value) {
    return value ? "True" : "False";
}

std::string KindName(data::DesiredDataInResponse kind) {
    return gameapi::EnumMemberText(kind);
}

std::string TypeName(messaging::InGameMessageType type) {
    return gameapi::EnumMemberText(type);
}

std::string PayloadCaseName(messaging::InGameMessage::PayloadCase payloadCase) {
    switch (payloadCase) {
    case messaging::InGameMessage::kBalanceUpdatePayload:
        return "BalanceUpdatePayload";
    case messaging::InGameMessage::kCashoutReadyPayload:
        return "CashoutReadyPayload";
    default:
        return "None";
    }
}

// The first bytes as upper-case hex pairs joined by "-".
std::string HexPrefix(const std::string& bytes, size_t count) {
    std::string out;
    const size_t n = std::min(count, bytes.size());
    for (size_t i = 0; i < n; ++i) {
        char pair[4];
        std::snprintf(pair, sizeof pair, "%02X", static_cast<unsigned char>(bytes[i]));
        if (i) out += '-';
        out += pair;
    }
    return out;
}

std::optional<int64_t> ParseInt64(const std::string& text) {
    int64_t value = 0;
    const char* begin = text.data();
    const char* end = begin + text.size();
    // One sign at most: from_chars takes the minus itself, so a "+" may not come before it.
    if (begin != end && *begin == '+' && ++begin != end && *begin == '-') return std::nullopt;
    auto [ptr, ec] = std::from_chars(begin, end, value);
    if (ec != std::errc() || ptr != end || begin == end) return std::nullopt;
    return value;
}

// The difference of two balances, held at the int64 range instead of wrapping.
int64_t Difference(int64_t a, int64_t b) {
    int64_t out = 0;
    if (!__builtin_sub_overflow(a, b, &out)) return out;
    return b < 0 ? INT64_MAX : INT64_MIN;
}

// Overlays the stored JSON onto a copy, so a text that fails halfway leaves the record as it was.
template <class Record> bool LoadRecord(const char* key, Record& record, const std::string& failure) {
    if (!Engine::PlayerPrefs::HasKey(key)) return false;
    Record copy = record;
    try {
        Engine::JsonUtility::FromJsonOverwrite(Engine::PlayerPrefs::GetString(key), copy);
    } catch (const std::exception& e) {
        Log(failure + e.what(), "warning");
        return false;
    }
    record = copy;
    return true;
}

} // namespace

void MetaSettings::DeclareFields(Engine::FieldRegistry& fields) {
    fields.Field("enabled", enabled)
        .Field("IsExperiment", IsExperiment)
        .Field("experimentKey", experimentKey)
        .Field("IsTopUIEnabled", IsTopUIEnabled)
        .Field("topUIHeight", topUIHeight)
        .Field("IsWidgetEnabled", IsWidgetEnabled)
        .Field("messagePullFrequency", messagePullFrequency)
        .Field("IsWebSocketEnabled", IsWebSocketEnabled)
        .Field("IsWidgetTop", IsWidgetTop)
        .Field("IsWidgetRight", IsWidgetRight)
        .Field("widgetMargin", widgetMargin)
        .Field("IsNotificationsEnabled", IsNotificationsEnabled)
        .Field("IsSumBalanceUpdateNotificationEnabled", IsSumBalanceUpdateNotificationEnabled)
        .Field("IsShowTotalBalanceUpdateOnly", IsShowTotalBalanceUpdateOnly)
        .Field("notificationIconTimeoutSeconds", notificationIconTimeoutSeconds)
        .Field("NotificationsHapticsDelay", NotificationsHapticsDelay)
        .Field("ShouldOpenTnAppFromWidget", ShouldOpenTnAppFromWidget)
        .Field("ShouldOpenTnAppFromTopUI", ShouldOpenTnAppFromTopUI)
        .Field("ShouldOpenTnAppFromMessages", ShouldOpenTnAppFromMessages)
        .Field("CalculateCoinAddedOnClient", CalculateCoinAddedOnClient)
        .Field("IsMultiWidgetEnabled", IsMultiWidgetEnabled)
        .Field("WidgetCashOutEnabled", WidgetCashOutEnabled)
        .Field("WidgetCoinBoosterEnabled", WidgetCoinBoosterEnabled)
        .Field("WidgetCoinBalanceEnabled", WidgetCoinBalanceEnabled)
        .Field("CoinBoosterDurationMinutes", CoinBoosterDurationMinutes)
        .Field("CoinBoosterMultiplier", CoinBoosterMultiplier)
        .Field("webSocketHost", webSocketHost)
        .Field("webSocketHostDev", webSocketHostDev)
        .Field("statusWaitSeconds", statusWaitSeconds);
}

void CashoutDataInfo::DeclareFields(Engine::FieldRegistry& fields) {
    fields.Field("hasIsCashoutEnabled", hasIsCashoutEnabled)
        .Field("isCashoutEnabled", isCashoutEnabled)
        .Field("hasNextCashoutInSeconds", hasNextCashoutInSeconds)
        .Field("nextCashoutInSeconds", nextCashoutInSeconds)
        .Field("cashoutDeepLink", cashoutDeepLink);
}

void EarningsDataInfo::DeclareFields(Engine::FieldRegistry& fields) {
    fields.Field("amountUsd", amountUsd)
        .Field("userCurrencyCode", userCurrencyCode)
        .Field("userCurrencyAmount", userCurrencyAmount);
}

MetaService::MetaService() {
    serviceName = "MetaService";
}

MetaService::~MetaService() {
    if (Engine::GameObject* object = serviceObject.Get()) {
        if (auto* host = object->GetComponent<Engine::Behaviour>()) {
            for (const auto& routine : _routines)
                if (routine.IsRunning()) host->StopCoroutine(routine);
            if (_pullLoop.IsRunning()) host->StopCoroutine(_pullLoop);
        }
    }
    Cleanup();
}

void MetaService::DeclareFields(Engine::FieldRegistry& fields) {
    TNService::DeclareFields(fields);
    fields.Field("_default_settings", _default_settings).Private()
        .Reference("_apiService", Engine::AssetReference(_apiService))
        .Reference("_remoteConfigService", Engine::AssetReference(_remoteConfigService))
        .Reference("_numberManager", Engine::AssetReference(_numberManager));
}

void MetaService::UpdateFromRemoteConfig(const std::string& jsonData) {
    ApplyRemoteSettings(_default_settings, _settings, jsonData,
                        "No Remote Config data for MetaService, using class defaults",
                        "Failed to update MetaSettings settings from Remote Config: ");
}

void MetaService::InitFromExperiment(const std::string& jsonData) {
    try {
        Engine::JsonUtility::FromJsonOverwrite(jsonData, _settings);
    } catch (const std::exception& e) {
        Log(std::string("Failed to update MetaSettings settings from Remote Config: ") + e.what(), "error");
    }
    InitMetaService();
}

Engine::Behaviour* MetaService::RoutineHost() {
    Engine::GameObject* object = serviceObject.Get();
    if (!object) return nullptr;
    if (auto* host = object->GetComponent<Engine::Behaviour>()) return host;
    return object->AddComponent<ServiceRoutineRunner>();
}

void MetaService::StartRoutine(Engine::Routine routine) {
    Engine::Behaviour* host = RoutineHost();
    if (!host) {
        Log("MetaService: service object is not available", "warning");
        return;
    }
    // Finished routines are forgotten, so the list stays as short as what runs.
    std::erase_if(_routines, [](const Engine::Coroutine& running) { return !running.IsRunning(); });
    Engine::Coroutine running = host->StartCoroutine(std::move(routine));
    if (running.IsRunning()) _routines.push_back(std::move(running));
}

void MetaService::Initialize() {
    if (!_apiService) {
        Log("MetaService: APIService is not available", "warning");
        OnInitializationFailed("APIService is not available");
        return;
    }
    TessorinMeta* root = TessorinMeta::Instance();
    _analytics = root ? root->analytics() : nullptr;
    if (!RoutineHost()) {
        Log("MetaService: service object is not available", "warning");
        OnInitializationFailed("service object is not available");
        return;
    }
    StartRoutine(WaitForStatus());
}

Engine::Routine MetaService::WaitForStatus() {
    // The SDK's readiness waits for this service: a status that never answers must not hold the game.
    const double until = Engine::Time::RealtimeSinceStartupAsDouble() + _settings.statusWaitSeconds;
    const Engine::WaitUntil statusOrBound([this, until] {
        return (_apiService && _apiService->IsStatusComplete()) ||
               Engine::Time::RealtimeSinceStartupAsDouble() >= until;
    });
    co_yield statusOrBound;
    if (!_apiService || !_apiService->IsStatusComplete()) {
        char seconds[32];
        std::snprintf(seconds, sizeof seconds, "%g", static_cast<double>(_settings.statusWaitSeconds));
        Log(std::string("MetaService: No status reply within ") + seconds + " s; starting without it",
            "warning");
        // The client holds the start-up's requests until its status ends; this only notes when it does.
        StartRoutine(NoteLateStatus());
    }
    if (!_settings.IsExperiment) {
        InitMetaService();
        co_return;
    }
    RemoteConfigBase* remote = _remoteConfigService.get();
    if (!remote) {
        TessorinMeta* root = TessorinMeta::Instance();
        remote = root ? root->remoteConfigService() : nullptr;
    }
    const std::string value =
        remote ? remote->GetGameValueWithPartialKey<std::string>(_settings.experimentKey) : "";
    if (value.empty()) {
        InitMetaService();
        co_return;
    }
    std::string group = _settings.experimentKey;
    InitFromExperiment(value);
    if (_settings.IsWidgetEnabled) group += "_widget";
    if (_settings.IsTopUIEnabled) group += "_top_ui";
    if (_settings.IsNotificationsEnabled) group += "_notifications";
    if (_analytics && _analytics->IsInitialized()) {
        _analytics->SetTestGroupVariant(_settings.experimentKey, group);
        _analytics->SetUserProperty("user_experiment_group", group);
        _analytics->LogEvent("user_experiment_group", PlatformEventData{{"experiment_group", group}}, false);
    }
}

Engine::Routine MetaService::NoteLateStatus() {
    const Engine::WaitUntil statusComplete([this] { return _apiService && _apiService->IsStatusComplete(); });
    co_yield statusComplete;
    Log("MetaService: Status reply came after start-up; the held requests go out now");
}

void MetaService::InitMetaService() {
    if (_numberManager) _numberManager->Init();
    LoadStored();
    FetchNewMessages();
    StartPullLoop();
    StartRoutine(InitializeWebSocket());
    if (Engine::GameObject* object = serviceObject.Get())
        if (auto* manager = object->GetComponent<MetaServiceManager>()) manager->Initialize();
    if (!_coinBooster) {
        _coinBooster = std::make_shared<CoinBooster>();
        _coinBooster->Initialize(this, _apiService);
    }
    FetchGameData();
    OnInitializationSuccess();
}

void MetaService::LoadStored() {
    if (Engine::PlayerPrefs::HasKey(COIN_BALANCE_KEY)) {
        if (auto stored = ParseInt64(Engine::PlayerPrefs::GetString(COIN_BALANCE_KEY))) {
            _currentBalance.coinBalance = *stored;
            _currentBalance.coinAdded = 0;
            OnBalanceUpdated(&_currentBalance);
        }
    }
    if (LoadRecord(CASHOUT_DATA_KEY, _currentCashoutData, "MetaService: Failed to load saved cashout data: "))
        OnCashoutDataUpdated(&_currentCashoutData);
    if (LoadRecord(EARNINGS_DATA_KEY, _currentEarningsData,
                   "MetaService: Failed to load saved earnings data: "))
        OnEarningsDataUpdated(&_currentEarningsData);
}

void MetaService::SaveBalance() {
    Engine::PlayerPrefs::SetString(COIN_BALANCE_KEY, std::to_string(_currentBalance.coinBalance));
    Engine::PlayerPrefs::Save();
}

void MetaService::SaveCashoutData() {
    Engine::PlayerPrefs::SetString(CASHOUT_DATA_KEY, Engine::JsonUtility::ToJson(_currentCashoutData));
    Engine::PlayerPrefs::Save();
}

void MetaService::SaveEarningsData() {
    Engine::PlayerPrefs::SetString(EARNINGS_DATA_KEY, Engine::JsonUtility::ToJson(_currentEarningsData));
    Engine::PlayerPrefs::Save();
}

bool MetaService::IsTNUser() const {
    TessorinApi::TNAPI* client = _apiService ? _apiService->TessorinApi() : nullptr;
    return client && !client->UserId().empty();
}

bool MetaService::JsonHasKey(const std::string& json, const std::string& key) {
    if (json.empty() || key.empty()) return false;
    return json.find("\"" + key + "\"") != std::string::npos;
}

// ---- Game data ----

void MetaService::FetchGameData() {
    if (!_apiService || !_apiService->TessorinApi()) {
        Log(kClientMissing, "warning");
        return;
    }
    const std::vector<DesiredData> kinds = {data::ACCOUNT_BALANCE, data::CASHOUT_DATA, data::EARNINGS_DATA};
    {
        std::lock_guard lock(_retryAttemptsLock);
        for (DesiredData kind : kinds)
            _retryAttempts.erase(kind);
    }
    RequestGameData(kinds);
}

void MetaService::RequestGameData(const std::vector<DesiredData>& kinds) {
    std::weak_ptr<bool> alive = _alive;
    _apiService->TessorinApi()->FetchGameData(
        kinds,
        [this, alive](const data::FetchGameDataResponse& response) {
            if (!alive.expired()) OnGameDataReceived(response);
        },
        [](const std::string& error) { Log("MetaService: Failed to fetch game data: " + error, "error"); });
}

void MetaService::OnGameDataReceived(const data::FetchGameDataResponse& response) {
    Log("MetaService: Game data received: " + std::to_string(response.results_size()));
    std::string all = "[";
    for (int i = 0; i < response.results_size(); ++i) {
        if (i) all += ", ";
        all += gameapi::ToString(response.results(i));
    }
    Log("MetaService: Game data: " + all + "]");

    std::vector<DesiredData> retry;
    for (const data::FieldResult& result : response.results()) {
        Log("MetaService: Result: " + gameapi::EnumMemberText(result.status()) + ", " +
            (result.has_account_balance() ? gameapi::ToString(result.account_balance()) : "") + ", " +
            (result.has_cashout_data() ? gameapi::ToString(result.cashout_data()) : "") + ", " +
            (result.has_earnings_data() ? gameapi::ToString(result.earnings_data()) : ""));

        if (result.status() == data::TIMEOUT) {
            std::optional<DesiredData> kind;
            if (result.has_account_balance())
                kind = data::ACCOUNT_BALANCE;
            else if (result.has_cashout_data())
                kind = data::CASHOUT_DATA;
            else if (result.has_earnings_data())
                kind = data::EARNINGS_DATA;
            if (!kind) continue;
            bool marked = false;
            int32_t attempt = 0;
            {
                std::lock_guard lock(_retryAttemptsLock);
                int32_t& counter = _retryAttempts[*kind];
                if (counter < MAX_RETRY_ATTEMPTS) {
                    attempt = ++counter;
                    marked = true;
                }
            }
            if (marked) {
                retry.push_back(*kind);
                Log("MetaService: TIMEOUT detected for " + KindName(*kind) + ", will retry (attempt " +
                    std::to_string(attempt) + "/" + std::to_string(MAX_RETRY_ATTEMPTS) + ")");
            } else {
                Log("MetaService: TIMEOUT for " + KindName(*kind) + " exceeded max retry attempts (" +
                        std::to_string(MAX_RETRY_ATTEMPTS) + ")",
                    "warning");
            }
            continue;
        }
        if (result.status() != data::SUCCESS) continue;

        if (result.has_account_balance()) {
            const auto& balance = result.account_balance();
            _currentBalance.coinBalance = balance.has_coins_balance() ? balance.coins_balance().value() : 0;
            _currentBalance.coinAdded = 0;
            SaveBalance();
            OnBalanceUpdated(&_currentBalance);
            LogBalanceShown();
            std::lock_guard lock(_retryAttemptsLock);
            _retryAttempts.erase(data::ACCOUNT_BALANCE);
        } else if (result.has_cashout_data()) {
            const auto& cashout = result.cashout_data();
            CashoutDataInfo& record = _currentCashoutData;
            record.hasIsCashoutEnabled = cashout.has_is_cashout_enabled();
            if (cashout.has_is_cashout_enabled())
                record.isCashoutEnabled = cashout.is_cashout_enabled().value();
            record.hasNextCashoutInSeconds = cashout.has_next_cashout_in_seconds();
            if (cashout.has_next_cashout_in_seconds()) {
                record.nextCashoutInSeconds = cashout.next_cashout_in_seconds().value();
                record.nextCashoutTime =
                    Engine::Clock::Current().UtcNow() + std::chrono::seconds(record.nextCashoutInSeconds);
            }
            if (cashout.has_cashout_deep_link() && !cashout.cashout_deep_link().value().empty())
                record.cashoutDeepLink = cashout.cashout_deep_link().value();
            SaveCashoutData();
            OnCashoutDataUpdated(&record);
            Log(std::string("MetaService: Cashout data updated - IsCashoutEnabled=") +
                (cashout.has_is_cashout_enabled() ? Bool(cashout.is_cashout_enabled().value()) : "null") +
                ", NextCashoutInSeconds=" +
                (cashout.has_next_cashout_in_seconds()
                     ? std::to_string(cashout.next_cashout_in_seconds().value())
                     : std::string("null")));
            std::lock_guard lock(_retryAttemptsLock);
            _retryAttempts.erase(data::CASHOUT_DATA);
        } else if (result.has_earnings_data()) {
            const auto& earnings = result.earnings_data();
            EarningsDataInfo& record = _currentEarningsData;
            if (auto text = DecodeDecimalValue(earnings.has_amount_usd() ? &earnings.amount_usd() : nullptr))
                record.amountUsd = *text;
            if (auto text = DecodeDecimalValue(
                    earnings.has_user_currency_amount() ? &earnings.user_currency_amount() : nullptr))
                record.userCurrencyAmount = *text;
            record.userCurrencyCode =
                earnings.has_user_currency_code() ? earnings.user_currency_code().value() : "";
            SaveEarningsData();
            OnEarningsDataUpdated(&record);
            Log("MetaService: Earnings data updated - AmountUsd=" + record.amountUsd + ", Currency=" +
                record.userCurrencyCode + ", UserCurrencyAmount=" + record.userCurrencyAmount);
            std::lock_guard lock(_retryAttemptsLock);
            _retryAttempts.erase(data::EARNINGS_DATA);
        }
    }
    if (!retry.empty()) StartRoutine(RetryFetch(std::move(retry)));
}

Engine::Routine MetaService::RetryFetch(std::vector<DesiredData> kinds) {
    const Engine::WaitForSeconds delay(0.5f);
    co_yield delay;
    if (!_apiService || !_apiService->TessorinApi()) {
        Log("MetaService: APIService or TessorinApi is not available for retry", "warning");
        co_return;
    }
    std::string names;
    for (DesiredData kind : kinds) {
        if (!names.empty()) names += ", ";
        names += KindName(kind);
    }
    Log("MetaService: Retrying fetch for " + std::to_string(kinds.size()) + " data type(s): " + names);
    RequestGameData(kinds);
}

std::optional<std::string> MetaService::DecodeDecimalValue(const gameapi::DecimalValue* value) {
    if (!value) return std::nullopt;
    if (value->value().empty()) return std::string("0");
    const int32_t scale = value->scale();
    if (scale < 0 || scale > kMaxDecodedScale) {
        Log("MetaService: Failed to decode decimal value: scale " + std::to_string(scale) +
                " is out of range",
            "error");
        return std::nullopt;
    }
    std::optional<std::string> integer = gameapi::DecodeUnscaled(value->value());
    if (!integer) {
        Log("MetaService: Failed to decode decimal value: the unscaled value is too long", "error");
        return std::nullopt;
    }
    if (scale == 0) return integer;
    const bool negative = !integer->empty() && (*integer)[0] == '-';
    std::string digits = negative ? integer->substr(1) : *integer;
    const size_t places = static_cast<size_t>(scale);
    if (digits.size() <= places) digits.insert(0, places - digits.size() + 1, '0');
    std::string quotient = digits.substr(0, digits.size() - places);
    std::string remainder = digits.substr(digits.size() - places);
    const size_t last = remainder.find_last_not_of('0');
    remainder = last == std::string::npos ? "0" : remainder.substr(0, last + 1);
    return (negative ? "-" : "") + quotient + "." + remainder;
}

// ---- Analytics ----

void MetaService::LogBalanceEvent(const std::string& eventName, const char* missingLine) {
    if (!_analytics || !_analytics->IsInitialized()) {
        Log(missingLine, "warning");
        return;
    }
    _analytics->LogEvent(eventName,
                         HostedEventData{std::map<std::string, std::string>{
                             {"coin_balance", std::to_string(_currentBalance.coinBalance)},
                             {"widget_visible", Bool(_settings.IsWidgetEnabled)},
                             {"top_ui_visible", Bool(_settings.IsTopUIEnabled)},
                             {"messages_visible", Bool(_settings.IsNotificationsEnabled)}}},
                         false);
    _analytics->LogEvent(eventName,
                         PlatformEventData{{"coin_balance", _currentBalance.coinBalance},
                                           {"widget_visible", _settings.IsWidgetEnabled},
                                           {"top_ui_visible", _settings.IsTopUIEnabled},
                                           {"messages_visible", _settings.IsNotificationsEnabled}},
                         false);
}

void MetaService::LogBalanceShown() {
    LogBalanceEvent("meta_coin_balance_update_shown",
                    "MetaService: Analytics is null, cannot log coin balance");
}

void MetaService::LogOnTNAppOpenClicked() {
    LogBalanceEvent("meta_coin_balance_update_tapped",
                    "MetaService: Analytics is null, cannot log coin balance tap");
}

void MetaService::TestSetCashoutAvailable(bool available) {
    Log(std::string("[MetaService] Test: Setting cashout available to ") + Bool(available));
    _currentCashoutData.isCashoutEnabled = available;
    _currentCashoutData.hasIsCashoutEnabled = true;
    SaveCashoutData();
    OnCashoutDataUpdated(&_currentCashoutData);
}

// ---- Message intake ----

bool MetaService::SeenBefore(const std::string& id) {
    auto it = _messageTable.find(id);
    if (it == _messageTable.end()) return false;
    _messageOrder.splice(_messageOrder.end(), _messageOrder, it->second.order);
    return true;
}

void MetaService::RememberMessage(std::shared_ptr<const InGameMessage> message) {
    auto order = _messageOrder.insert(_messageOrder.end(), message->id());
    _messageTable.emplace(*order, KnownMessage{std::move(message), order});
    while (_messageOrder.size() > kMessageWindow) {
        _messageTable.erase(_messageOrder.front());
        _messageOrder.pop_front();
    }
}

void MetaService::FetchNewMessages() {
    if (!_apiService || !_apiService->TessorinApi()) {
        Log(kClientMissing, "warning");
        return;
    }
    Log("MetaService: Fetching new messages...");
    std::weak_ptr<bool> alive = _alive;
    _apiService->TessorinApi()->FetchNewMessages(
        [this, alive](const messaging::FetchInGameMessagesResponse& response) {
            if (!alive.expired()) OnMessagesReceivedCallback(response);
        },
        [this, alive](const std::string& error) {
            if (!alive.expired()) OnMessagesError(error);
        });
}

void MetaService::OnMessagesError(const std::string& error) {
    Log("MetaService: Failed to fetch messages: " + error, "error");
}

void MetaService::OnMessagesReceivedCallback(const messaging::FetchInGameMessagesResponse& response) {
    Log("MetaService: OnMessagesReceivedCallback called: " + std::to_string(response.messages_size()) +
        " messages");
    if (response.messages_size() == 0) return;
    const std::string package = Externals::AppInfo::Identifier();
    MessageList fresh;
    for (const InGameMessage& message : response.messages()) {
        if (message.has_package_id() && !message.package_id().value().empty() &&
            message.package_id().value() != package) {
            Log("MetaService: Message package ID is not the same as the application identifier: " +
                    message.package_id().value() + " != " + package,
                "warning");
            continue;
        }
        if (message.id().empty() || SeenBefore(message.id())) continue;
        auto stored = std::make_shared<const InGameMessage>(message);
        RememberMessage(stored);
        fresh.push_back(stored);
        if (message.type() == messaging::BALANCE_UPDATE) ProcessBalanceUpdateMessage(stored.get());
    }
    if (fresh.empty()) return;
    OnMessagesReceived(fresh);
    Log("MetaService: Received " + std::to_string(fresh.size()) + " new message(s)");
}

void MetaService::HandleWebSocketMessage(const std::string& text) {
    Log("MetaService: WebSocket message received: " + text);
}

void MetaService::HandleWebSocketBinaryMessage(const std::string& bytes) {
    Log("MetaService: WebSocket binary message received: " + std::to_string(bytes.size()) + " bytes");
    if (bytes.empty()) {
        Log("MetaService: Received null or empty binary message", "warning");
        return;
    }
    try {
        Log("MetaService: Attempting to parse " + std::to_string(bytes.size()) + " bytes as InGameMessage");
        auto message = std::make_shared<InGameMessage>();
        if (auto parsed = gameapi::ParseBinary(bytes, *message); !parsed) {
            Log("MetaService: Invalid Protocol Buffer format: " + parsed.Error(), "error");
            Log("MetaService: Data may not be a valid InGameMessage. First 20 bytes: " + HexPrefix(bytes, 20),
                "error");
            return;
        }
        if (message->id().empty()) {
            Log("MetaService: Received InGameMessage without ID", "warning");
            return;
        }
        Log("MetaService: Parsed InGameMessage - ID: " + message->id() +
            ", Type: " + TypeName(message->type()));
        if (SeenBefore(message->id())) {
            Log("MetaService: Received duplicate InGameMessage - ID: " + message->id(), "warning");
            return;
        }
        std::shared_ptr<const InGameMessage> stored = message;
        RememberMessage(stored);
        OnMessagesReceived(MessageList{stored});
        if (stored->type() == messaging::BALANCE_UPDATE) ProcessBalanceUpdateMessage(stored.get());
        Log("MetaService: Processed new InGameMessage from WebSocket - ID: " + stored->id());
    } catch (const std::exception& e) {
        Log(std::string("MetaService: Failed to parse InGameMessage from WebSocket: ") + e.what(), "error");
        Log("MetaService: Exception type: " + Engine::SimpleTypeName(typeid(e)), "error");
        Log(std::string("MetaService: Stack trace: ") + kStackTrace, "error");
        try {
            std::rethrow_if_nested(e);
        } catch (...) {
            Log("MetaService: Inner exception: " + Engine::ExceptionMessage(std::current_exception()),
                "error");
        }
    } catch (...) {
        Log("MetaService: Failed to parse InGameMessage from WebSocket: " +
                Engine::ExceptionMessage(std::current_exception()),
            "error");
    }
}

void MetaService::OnWebSocketConnected() {
    Log("MetaService: WebSocket connected");
}

void MetaService::OnWebSocketDisconnected() {
    Log("MetaService: WebSocket disconnected");
}

void MetaService::OnWebSocketError(const std::string& text) {
    Log("MetaService: WebSocket error: " + text, "error");
}

void MetaService::ProcessBalanceUpdateMessage(const InGameMessage* message) {
    if (!message) {
        Log("MetaService: ProcessBalanceUpdateMessage called with null message", "error");
        return;
    }
    if (message->payload_case() != messaging::InGameMessage::kBalanceUpdatePayload) {
        Log("MetaService: Message payload case is not BalanceUpdatePayload: " +
                PayloadCaseName(message->payload_case()),
            "warning");
        return;
    }
    try {
        const messaging::BalanceUpdatePayload& payload = message->balance_update_payload();
        const int64_t coins = payload.coins();
        Log("MetaService: Processing balance update message - Coins: " + std::to_string(coins) +
            ", CoinsAdded: " + std::to_string(payload.coins_added()));
        if (_settings.CalculateCoinAddedOnClient) {
            _currentBalance.coinAdded = Difference(coins, _currentBalance.coinBalance);
            _currentBalance.coinBalance = coins;
            if (_currentBalance.coinAdded < 0) {
                Log("MetaService: CoinsAdded is negative: " + std::to_string(_currentBalance.coinAdded),
                    "error");
                _currentBalance.coinAdded = 0;
            }
        } else {
            _currentBalance.coinBalance = coins;
            _currentBalance.coinAdded = payload.coins_added();
        }
        SaveBalance();
        OnBalanceUpdated(&_currentBalance);
        LogBalanceShown();
        if (!_numberManager) {
            Log("MetaService: _numberManager is null, skipping number update", "warning");
        } else if (VereRider::Number* number = _numberManager->GetNumber("coin")) {
            number->Set(VereRider::BigInteger(coins));
        }
        Log("MetaService: Balance updated from message - Coins: " + std::to_string(coins) +
            ", CoinsAdded (client calculated): " + std::to_string(_currentBalance.coinAdded) +
            ", CoinsAdded (backend): " + std::to_string(payload.coins_added()));
    } catch (...) {
        Log("MetaService: Failed to parse balance update payload: " +
                Engine::ExceptionMessage(std::current_exception()),
            "error");
        Log(std::string("MetaService: Stack trace: ") + kStackTrace, "error");
    }
}

std::string MetaService::CreateDebugMessageId() {
    return "debug_message_" + NewUuid();
}

void MetaService::SendDebugMessage() {
    messaging::FetchInGameMessagesResponse response;
    InGameMessage* message = response.add_messages();
    message->set_id(CreateDebugMessageId());
    message->set_type(messaging::BALANCE_UPDATE);
    message->set_body_text("Great! {CoinsAdded} Coins!");
    message->mutable_text_color()->set_value("#000000");
    message->mutable_background_color()->set_value("#FFFFFF");
    message->mutable_icon_image()->set_value("https://storage.tessorin.example/public/images/coin.png");
    message->mutable_countdown_timer()->set_value(3);
    message->set_sound_type(messaging::DEFAULT_SOUND_TYPE);
    message->set_haptic_feedback(messaging::DEFAULT_HAPTIC_FEEDBACK);
    message->mutable_package_id()->set_value("");
    message->set_platform(gameapi::ANDROID);
    _debugCoinBalance += 250;
    message->mutable_balance_update_payload()->set_coins_added(250);
    message->mutable_balance_update_payload()->set_coins(_debugCoinBalance);
    OnMessagesReceivedCallback(response);
}

// ---- Pull loop and push channel ----

void MetaService::StartPullLoop() {
    StopPullLoop();
    if (_settings.IsWebSocketEnabled || _settings.messagePullFrequency <= 0) return;
    Engine::Behaviour* host = RoutineHost();
    if (!host) return;
    _pullLoop = host->StartCoroutine(PullLoop());
}

void MetaService::StopPullLoop() {
    if (!_pullLoop) return;
    if (Engine::GameObject* object = serviceObject.Get())
        if (auto* host = object->GetComponent<Engine::Behaviour>()) host->StopCoroutine(_pullLoop);
    _pullLoop = Engine::Coroutine();
}

Engine::Routine MetaService::PullLoop() {
    while (true) {
        const Engine::WaitForSeconds period(static_cast<float>(_settings.messagePullFrequency));
        co_yield period;
        if (_settings.messagePullFrequency <= 0) co_return;
        // A late status still holds the start-up's pull in the client: no more queue up behind it.
        if (_apiService && !_apiService->IsStatusComplete()) continue;
        FetchNewMessages();
    }
}

Engine::Routine MetaService::InitializeWebSocket() {
    Log("MetaService: InitializeWebSocket called");
    if (!_settings.IsWebSocketEnabled) {
        Log("MetaService: WebSocket is disabled");
        co_return;
    }
    if (!_apiService || !_apiService->TessorinApi()) {
        Log("MetaService: Cannot initialize WebSocket, APIService or TessorinApi is not available",
            "warning");
        co_return;
    }
    const Engine::WaitUntil statusComplete([this] {
        TessorinApi::TNAPI* client = _apiService ? _apiService->TessorinApi() : nullptr;
        return !client || client->IsStatusComplete();
    });
    co_yield statusComplete;
    TessorinApi::TNAPI* client = _apiService ? _apiService->TessorinApi() : nullptr;
    if (!client) co_return;
    const std::string userId = client->UserId();
    Log("MetaService: Retrieved userId: " + (userId.empty() ? std::string("EMPTY") : userId));
    if (userId.empty()) {
        Log("MetaService: Cannot initialize WebSocket, userId is not available", "warning");
        co_return;
    }
    if (_metaMessageClient) {
        Log("MetaService: Disposing existing MetaMessageClient");
        Cleanup();
    }
    Log("MetaService: Creating MetaMessageClient with userId: " + userId);
    _metaMessageClient = MetaMessageClient::Create(userId, PushSettings());
    // A disposed client still delivers what was already posted, possibly after this service is gone.
    const std::weak_ptr<bool> alive = _alive;
    _metaMessageClient->OnMessageReceived.Add([this, alive](std::string text) {
        if (!alive.expired()) HandleWebSocketMessage(text);
    });
    _metaMessageClient->OnBinaryMessageReceived.Add([this, alive](std::string bytes) {
        if (!alive.expired()) HandleWebSocketBinaryMessage(bytes);
    });
    _metaMessageClient->OnConnected.Add([this, alive] {
        if (!alive.expired()) OnWebSocketConnected();
    });
    _metaMessageClient->OnDisconnected.Add([this, alive] {
        if (!alive.expired()) OnWebSocketDisconnected();
    });
    _metaMessageClient->OnError.Add([this, alive](std::string text) {
        if (!alive.expired()) OnWebSocketError(text);
    });
    Log("MetaService: Calling ConnectAsync()");
    _metaMessageClient->ConnectAsync();
}

PushChannelSettings MetaService::PushSettings() const {
    PushChannelSettings push = MetaMessageClient::Settings();
    const auto take = [](const std::string& host, std::string& into) {
        if (host.empty()) return;
        // A host with a path, credentials or a second port could pass a loopback check it does not meet.
        if (!MetaMessageClient::IsValidHost(host)) {
            Log("MetaService: Ignoring malformed push host: " + host, "warning");
            return;
        }
        into = host;
    };
    take(_settings.webSocketHost, push.productionHost);
    take(_settings.webSocketHostDev, push.developmentHost);
    return push;
}

void MetaService::Cleanup() {
    if (!_metaMessageClient) return;
    // Frames already posted are still delivered (the client outlives this call until they ran); the
    // handlers test _alive, so a destroyed service is never reached.
    _metaMessageClient->Dispose();
    _metaMessageClient.reset();
}

} // namespace TessorinSDK
