#pragma once

#include <cstdint>
#include <memory>

#include "tessorin/gameapi/game-data.pb.h"
#include "tessorin/gameapi/game-messaging.pb.h"
#include "tessorin/gameapi/game-offer.pb.h"
#include "tessorin/gameapi/game-status.pb.h"

// Every message the client reads from the network: the game API's replies and the push frame.
// An input's first byte picks one (its value modulo 8, so the digits '0' to '7' pick them in order).
inline std::unique_ptr<google::protobuf::Message> NewReply(std::uint8_t selector) {
    using namespace tessorin::gameapi;
    switch (selector % 8) {
    case 0:
        return std::make_unique<status::GameStatusResponse>();
    case 1:
        return std::make_unique<offers::GetOffersResponse>();
    case 2:
        return std::make_unique<offers::GetUserOffersResponse>();
    case 3:
        return std::make_unique<offers::CreateUserOfferResponse>();
    case 4:
        return std::make_unique<offers::GetUserOfferResponse>();
    case 5:
        return std::make_unique<messaging::FetchInGameMessagesResponse>();
    case 6:
        return std::make_unique<data::FetchGameDataResponse>();
    default:
        return std::make_unique<messaging::InGameMessage>();
    }
}
