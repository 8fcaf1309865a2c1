#include <chrono>

#include "Sandbox/Endpoints.h"
#include "tessorin/gameapi/MessageCodec.h"
#include "tessorin/gameapi/game-offer.pb.h"

namespace Sandbox {

namespace gameapi = tessorin::gameapi;
namespace offers = tessorin::gameapi::offers;

namespace {

int64_t UnixNow() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// Reads an offer request; its user is the platform user id it carries.
template <class Message>
bool ReadOfferRequest(const Request& request, Message& message, std::string& userId, Reply& failure) {
    if (auto result = gameapi::ParseJson(request.body, message, gameapi::JsonRead::Strict); !result) {
        failure = Reply::Error(400, "Cannot read " + Message::descriptor()->name() + ": " + result.Error());
        return false;
    }
    if (message.package_id().empty()) {
        failure = Reply::Error(400, "package_id is required");
        return false;
    }
    userId = message.user_id().user_id().value();
    if (userId.empty()) {
        failure = Reply::Error(400, "user_id.userId is required");
        return false;
    }
    return true;
}

void SetTime(google::protobuf::Timestamp& stamp, int64_t seconds) {
    stamp.set_seconds(seconds);
}

// The configuration member that belongs to the offer's type (field 50 + type) carries its placement.
void FillUserOffer(const UserOfferRecord& record, offers::UserOffer& offer) {
    offer.set_id(record.id);
    offer.set_type(static_cast<offers::OfferType>(record.type));
    offer.set_coins_to_earn(record.coinsToEarn);
    offer.set_offer_id(record.offerId);
    if (record.expiresAt) SetTime(*offer.mutable_expires_at(), *record.expiresAt);
    if (record.consumedAt) SetTime(*offer.mutable_consumed_at(), *record.consumedAt);
    if (record.dismissedAt) SetTime(*offer.mutable_dismissed_at(), *record.dismissedAt);
    const auto* member = offers::UserOffer::descriptor()->FindFieldByNumber(50 + record.type);
    if (!member) return;
    auto* configuration = offer.GetReflection()->MutableMessage(&offer, member);
    if (const auto* placement = configuration->GetDescriptor()->FindFieldByName("placement_id"))
        configuration->GetReflection()->SetString(configuration, placement, record.placementId);
}

Reply Write(const google::protobuf::Message& message) {
    std::string json;
    if (auto result = gameapi::WriteJson(message, json); !result) return Reply::Error(500, result.Error());
    return Reply::Json(std::move(json));
}

} // namespace

void AddOfferEndpoints(Router& router, OfferBook& book) {
    router.Add("POST", "//android/offers/v2/get-offers", [&book](const Request& request) {
        offers::GetOffersRequest message;
        std::string userId;
        Reply failure;
        if (!ReadOfferRequest(request, message, userId, failure)) return failure;
        offers::GetOffersResponse reply;
        for (const OfferDefinition& definition : book.Definitions()) {
            auto* offer = reply.add_offers();
            offer->set_id(definition.id);
            offer->set_type(static_cast<offers::OfferType>(definition.type));
        }
        return Write(reply);
    });
    router.Add("POST", "//android/offers/v2/get-user-offers", [&book](const Request& request) {
        offers::GetUserOffersRequest message;
        std::string userId;
        Reply failure;
        if (!ReadOfferRequest(request, message, userId, failure)) return failure;
        offers::GetUserOffersResponse reply;
        for (const UserOfferRecord& record : book.UserOffers(userId))
            FillUserOffer(record, *reply.add_user_offers());
        return Write(reply);
    });
    router.Add("POST", "//android/offers/v2/create-user-offer", [&book](const Request& request) {
        offers::CreateUserOfferRequest message;
        std::string userId;
        Reply failure;
        if (!ReadOfferRequest(request, message, userId, failure)) return failure;
        auto created = book.Create(userId, message.offer_id(), UnixNow());
        if (!created) return Reply::Error(404, "No offer definition " + std::to_string(message.offer_id()));
        offers::CreateUserOfferResponse reply;
        FillUserOffer(*created, *reply.mutable_user_offer());
        return Write(reply);
    });
    router.Add("POST", "//android/offers/v2/update-user-offer-state", [&book](const Request& request) {
        offers::UpdateUserOfferStateRequest message;
        std::string userId;
        Reply failure;
        if (!ReadOfferRequest(request, message, userId, failure)) return failure;
        const auto action = message.offer_action() == offers::CONSUME ? OfferBook::Action::Consume
                                                                      : OfferBook::Action::Dismiss;
        const std::string which = "User offer " + std::to_string(message.offer_id());
        switch (book.Update(userId, message.offer_id(), action, UnixNow())) {
        case OfferBook::Outcome::Applied:
            return Reply::Json("{}");
        case OfferBook::Outcome::UnknownOffer:
            return Reply::Error(404, which + " does not exist for this user");
        case OfferBook::Outcome::AlreadyConsumed:
            return Reply::Error(409, which + " is already consumed");
        case OfferBook::Outcome::AlreadyDismissed:
            return Reply::Error(409, which + " is already dismissed");
        case OfferBook::Outcome::Expired:
            return Reply::Error(409, which + " has expired");
        }
        return Reply::Error(500, "Unknown outcome");
    });
}

} // namespace Sandbox
