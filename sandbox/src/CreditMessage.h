#pragma once

#include <cstdint>
#include <string>

#include "Sandbox/GameState.h"
#include "Sandbox/MessagesState.h"
#include "tessorin/gameapi/game-messaging.pb.h"

namespace Sandbox {

// The balance update that announces a credit of `amount` coins (`total` after it) to `user`,
// with the icon and countdown the messages state is set to show.
inline tessorin::gameapi::messaging::InGameMessage CreditMessage(const std::string& id, const User& user,
                                                                 int64_t total, int64_t amount,
                                                                 const MessagesState& messages) {
    tessorin::gameapi::messaging::InGameMessage message;
    message.set_id(id);
    message.set_type(tessorin::gameapi::messaging::BALANCE_UPDATE);
    message.set_body_text("+{CoinsAdded} coins!");
    message.set_platform(tessorin::gameapi::ANDROID);
    message.mutable_package_id()->set_value(user.packageId);
    message.mutable_balance_update_payload()->set_coins(total);
    message.mutable_balance_update_payload()->set_coins_added(amount);
    if (std::string icon = messages.CreditIcon(); !icon.empty())
        message.mutable_icon_image()->set_value(icon);
    if (const int seconds = messages.CreditSeconds(); seconds > 0)
        message.mutable_countdown_timer()->set_value(seconds);
    return message;
}

} // namespace Sandbox
