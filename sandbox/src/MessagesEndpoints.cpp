#include "Sandbox/Endpoints.h"

#include <optional>
#include <string>

#include "tessorin/gameapi/DecimalValueCodec.h"
#include "tessorin/gameapi/MessageCodec.h"
#include "tessorin/gameapi/game-data.pb.h"
#include "tessorin/gameapi/game-messaging.pb.h"

namespace Sandbox {

namespace gameapi = tessorin::gameapi;

namespace {

// The request's user, who must be known from a status request; the failure's reply otherwise.
template <class Message>
std::optional<Reply> Read(const Request& request, Message& message, const GameState& state,
                          const gameapi::UserIds& (Message::*user)() const, std::optional<User>& found) {
    if (auto result = gameapi::ParseJson(request.body, message, gameapi::JsonRead::Strict); !result)
        return Reply::Error(400, "Cannot read " + Message::descriptor()->name() + ": " + result.Error());
    if (message.package_id().empty()) return Reply::Error(400, "package_id is required");
    const std::string& userId = (message.*user)().user_id().value();
    if (userId.empty()) return Reply::Error(400, "user_id is required");
    found = state.FindUser(userId);
    if (!found) return Reply::Error(404, "Unknown user " + userId);
    return std::nullopt;
}

Reply Written(const google::protobuf::Message& reply) {
    std::string json;
    if (auto result = gameapi::WriteJson(reply, json); !result) return Reply::Error(500, result.Error());
    return Reply::Json(std::move(json));
}

void SetAmount(const Amount& amount, gameapi::DecimalValue& target) {
    target.set_value(gameapi::EncodeUnscaled(amount.unscaled).value_or(std::string(1, '\0')));
    target.set_scale(amount.scale);
    target.set_precision(amount.precision);
}

void FillValue(gameapi::data::FieldResult& result, DataKind kind, const User& user,
               const MessagesState& data) {
    switch (kind) {
    case DataKind::AccountBalance:
        result.mutable_account_balance()->mutable_coins_balance()->set_value(user.status.coinsBalance);
        break;
    case DataKind::CashoutData: {
        const CashoutRecord record = data.Cashout(user.userId);
        auto& cashout = *result.mutable_cashout_data();
        if (record.isCashoutEnabled)
            cashout.mutable_is_cashout_enabled()->set_value(*record.isCashoutEnabled);
        if (record.nextCashoutInSeconds)
            cashout.mutable_next_cashout_in_seconds()->set_value(*record.nextCashoutInSeconds);
        if (record.cashoutDeepLink) cashout.mutable_cashout_deep_link()->set_value(*record.cashoutDeepLink);
        break;
    }
    case DataKind::EarningsData: {
        const EarningsRecord record = data.Earnings(user.userId);
        auto& earnings = *result.mutable_earnings_data();
        if (record.amountUsd) SetAmount(*record.amountUsd, *earnings.mutable_amount_usd());
        if (record.userCurrencyCode)
            earnings.mutable_user_currency_code()->set_value(*record.userCurrencyCode);
        if (record.userCurrencyAmount)
            SetAmount(*record.userCurrencyAmount, *earnings.mutable_user_currency_amount());
        break;
    }
    }
}

gameapi::data::FieldResult Result(int desired, const User& user, MessagesState& data) {
    gameapi::data::FieldResult result;
    if (desired < static_cast<int>(DataKind::AccountBalance) ||
        desired > static_cast<int>(DataKind::EarningsData)) {
        result.set_status(gameapi::data::ERROR);
        return result;
    }
    const auto kind = static_cast<DataKind>(desired);
    const std::optional<ScriptedResult> scripted = data.TakeScriptedResult(user.userId, kind);
    result.set_status(scripted ? static_cast<gameapi::data::Status>(scripted->status)
                               : gameapi::data::SUCCESS);
    if (!scripted || scripted->withValue) FillValue(result, kind, user, data);
    return result;
}

} // namespace

void AddMessagesEndpoints(Router& router, GameState& state, MessagesState& data) {
    router.Add("POST", "/android/messaging/v2/fetch-in-game-messages",
               [&state, &data](const Request& request) {
                   gameapi::messaging::FetchInGameMessagesRequest message;
                   std::optional<User> user;
                   if (auto failure = Read(request, message, state,
                                           &gameapi::messaging::FetchInGameMessagesRequest::user_id, user))
                       return *failure;
                   gameapi::messaging::FetchInGameMessagesResponse reply;
                   for (const std::string& json : data.Messages(user->userId))
                       if (!gameapi::ParseJson(json, *reply.add_messages()))
                           return Reply::Error(500, "A stored message broke");
                   return Written(reply);
               });
    router.Add("POST", "/android/data/v2/fetch-game-data", [&state, &data](const Request& request) {
        gameapi::data::FetchGameDataRequest message;
        std::optional<User> user;
        if (auto failure = Read(request, message, state, &gameapi::data::FetchGameDataRequest::user, user))
            return *failure;
        gameapi::data::FetchGameDataResponse reply;
        for (const int desired : message.desired_data_in_response())
            *reply.add_results() = Result(desired, *user, data);
        return Written(reply);
    });
}

} // namespace Sandbox
