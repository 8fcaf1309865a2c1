/*
 * Registers two POST routes that let a game client report its first launch and ask for its status.
 * Each handler reads the JSON body into its own request message through ReadBody, returns the 400
 * reply if that fails, and otherwise passes the package id and the user's ids to the shared
 * GameState. First launch answers with an empty object, while status turns the resulting user into
 * a GameStatusResponse and writes it as JSON.
 */
#include "Sandbox/Endpoints.h"

#include "tessorin/gameapi/MessageCodec.h"
#include "tessorin/gameapi/game-status.pb.h"

namespace Sandbox {

namespace gameapi = tessorin::gameapi;

namespace {

// Fills `failure` with a 400 and gives false when the body does not parse or names no package; on
// success `failure` is left alone. Strict mode makes an unknown member name an error. Message must
// have a package_id text field.
template <class Message> bool ReadBody(const Request& request, Message& message, Reply& failure) {
    auto result = gameapi::ParseJson(request.body, message, gameapi::JsonRead::Strict);
    if (!result) {
        failure = Reply::Error(400, "Cannot read " + Message::descriptor()->name() + ": " + result.Error());
        return false;
    }
    if (message.package_id().empty()) {
        failure = Reply::Error(400, "package_id is required");
        return false;
    }
    return true;
}

// An absent wrapper reads as its default instance, so an id that was left out and one sent as ""
// both become empty text.
std::string Text(const google::protobuf::StringValue& value) {
    return value.value();
}

Reply StatusReply(const User& user) {
    gameapi::status::GameStatusResponse reply;
    const StatusProfile& p = user.status;
    reply.set_user_id(user.userId);
    reply.set_examination_required(p.examinationRequired);
    reply.set_lft(p.lft);
    reply.set_ad_variant(p.adVariant);
    reply.set_in_game_balance_notifications_enabled(p.inGameBalanceNotificationsEnabled);
    // Calling mutable_progress_tracking() creates the submessage, so without a limit it must not
    // be touched, or the reply would carry an empty progress_tracking object.
    if (p.progressLimit) reply.mutable_progress_tracking()->mutable_limit()->set_value(*p.progressLimit);
    // A failure here comes from the stored profile rather than the request, hence 500 and not 400.
    if (auto result = gameapi::ParseJson(p.gameVariablesJson, *reply.mutable_game_variables()); !result)
        return Reply::Error(500, "The user's game variables are not a JSON object: " + result.Error());
    reply.set_is_ht(p.isHT);
    reply.mutable_account_balance()->set_coins_balance(p.coinsBalance);
    reply.mutable_account_balance()->set_is_cashout_enabled(p.isCashoutEnabled);
    reply.set_is_ad_mob_revenue_enabled(p.isAdMobRevenueEnabled);
    reply.set_session_background_tolerance_interval_in_minutes(p.sessionBackgroundToleranceMinutes);
    reply.set_session_keep_alive_interval_in_minutes(p.sessionKeepAliveMinutes);
    std::string json;
    // The default write mode leaves out plain fields at their default value.
    if (auto result = gameapi::WriteJson(reply, json); !result) return Reply::Error(500, result.Error());
    return Reply::Json(std::move(json));
}

} // namespace

// The handlers capture `state` by reference, so it must outlive every call the router makes to
// them.
void AddStatusEndpoints(Router& router, GameState& state) {
    router.Add("POST", "/android/first-launch", [&state](const Request& request) {
        gameapi::status::FirstLaunchRequest message;
        Reply failure;
        if (!ReadBody(request, message, failure)) return failure;
        state.FirstLaunch(message.package_id(), Text(message.user().idfv()), Text(message.user().idfa()),
                          Text(message.user().user_id()));
        return Reply::Json("{}");
    });
    router.Add("POST", "/android/status/v2", [&state](const Request& request) {
        gameapi::status::GameStatusRequest message;
        Reply failure;
        if (!ReadBody(request, message, failure)) return failure;
        const User user = state.Status(message.package_id(), Text(message.user().idfv()),
                                       Text(message.user().idfa()), Text(message.user().user_id()));
        return StatusReply(user);
    });
}

} // namespace Sandbox
