/*
 * Parses the whole message with ParseBinary to read its id; a valid message without an id gives
 * empty text, not nullopt.
 */
#include "tessorin/gameapi/MessageId.h"

#include "tessorin/gameapi/MessageCodec.h"
#include "tessorin/gameapi/game-messaging.pb.h"

namespace tessorin::gameapi {

std::optional<std::string> InGameMessageIdOf(std::string_view bytes) {
    messaging::InGameMessage message;
    if (!ParseBinary(bytes, message)) return std::nullopt;
    return message.id();
}

} // namespace tessorin::gameapi
