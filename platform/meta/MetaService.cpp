#include "meta/MetaService.h"

#include "api/APIService.h"
#include "api/TNAPI.h"
#include "core/root/ServiceSettings.h"
#include "meta/push/MetaMessageClient.h"
#include "tessorin/gameapi/common.pb.h"
#include "tessorin/gameapi/game-data.pb.h"
#include "tessorin/gameapi/game-messaging.pb.h"

namespace TessorinSDK {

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
        .Field("CoinBoosterMultiplier", CoinBoosterMultiplier);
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

MetaService::~MetaService() = default;

void MetaService::Initialize() {
    OnInitializationSuccess();
}

void MetaService::InitFromExperiment(const std::string& jsonData) {}

void MetaService::UpdateFromRemoteConfig(const std::string& jsonData) {
    ApplyRemoteSettings(_default_settings, _settings, jsonData,
                        "No Remote Config data for MetaService, using class defaults",
                        "Failed to update MetaSettings settings from Remote Config: ");
}

void MetaService::DeclareFields(Engine::FieldRegistry& fields) {
    TNService::DeclareFields(fields);
    fields.Field("_default_settings", _default_settings)
        .Reference("_apiService", Engine::AssetReference(_apiService));
}

bool MetaService::IsTNUser() const {
    return false;
}
void MetaService::FetchGameData() {}
void MetaService::LogOnTNAppOpenClicked() {}
void MetaService::TestSetCashoutAvailable(bool available) {}
bool MetaService::JsonHasKey(const std::string& json, const std::string& key) {
    if (json.empty() || key.empty()) return false;
    return json.find("\"" + key + "\"") != std::string::npos;
}
void MetaService::FetchNewMessages() {}
void MetaService::OnMessagesReceivedCallback(
    const tessorin::gameapi::messaging::FetchInGameMessagesResponse&) {}
void MetaService::OnMessagesError(const std::string& error) {}
void MetaService::HandleWebSocketBinaryMessage(const std::string& bytes) {}
void MetaService::HandleWebSocketMessage(const std::string& text) {}
void MetaService::OnWebSocketConnected() {}
void MetaService::OnWebSocketDisconnected() {}
void MetaService::OnWebSocketError(const std::string& text) {}
void MetaService::ProcessBalanceUpdateMessage(const InGameMessage* message) {}
void MetaService::SendDebugMessage() {}
std::string MetaService::CreateDebugMessageId() {
    return "debug_message_";
}
void MetaService::Cleanup() {}
std::optional<std::string> MetaService::DecodeDecimalValue(const tessorin::gameapi::DecimalValue* value) {
    return std::nullopt;
}
bool MetaService::IsMessageKnown(const std::string& id) const {
    return _messageTable.count(id) > 0;
}

} // namespace TessorinSDK
