#include <chrono>
#include <cstdio>
#include <mutex>
#include <random>

#include "CreditMessage.h"
#include "Sandbox/Endpoints.h"
#include "Sandbox/GameState.h"
#include "Sandbox/MessagesState.h"
#include "Sandbox/PushChannel.h"
#include "tessorin/gameapi/MessageCodec.h"
#include "tessorin/gameapi/game-messaging.pb.h"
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

// The configuration member that belongs to the offer's type (field 50 + type) carries its placement;
// a scripted fault changes what the reply says of the offer, never the book.
void FillUserOffer(const UserOfferRecord& record, offers::UserOffer& offer, std::optional<OfferFault> fault) {
    offer.set_id(record.id);
    offer.set_type(static_cast<offers::OfferType>(record.type));
    offer.set_coins_to_earn(fault == OfferFault::ZeroCoins ? 0 : record.coinsToEarn);
    offer.set_offer_id(record.offerId);
    // Long past on any clock, a test's simulated one included.
    if (fault == OfferFault::Expired)
        SetTime(*offer.mutable_expires_at(), 1);
    else if (record.expiresAt)
        SetTime(*offer.mutable_expires_at(), *record.expiresAt);
    if (record.consumedAt) SetTime(*offer.mutable_consumed_at(), *record.consumedAt);
    if (record.dismissedAt) SetTime(*offer.mutable_dismissed_at(), *record.dismissedAt);
    const int configurationType =
        fault == OfferFault::AnotherType
            ? (record.type == offers::INTERSTITIAL ? offers::REWARDED_VIDEO : offers::INTERSTITIAL)
            : record.type;
    const auto* member = offers::UserOffer::descriptor()->FindFieldByNumber(50 + configurationType);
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

// Random, so ids stay unique across sandbox runs, whose offer ids start again.
std::string NewCreditId() {
    static std::mutex lock;
    static std::mt19937_64 ids{std::random_device{}()};
    std::lock_guard guard(lock);
    char text[40];
    std::snprintf(text, sizeof text, "offer-%016llx", static_cast<unsigned long long>(ids()));
    return text;
}

// A consumed offer's coins, pushed to the player as a score credit is, with its icon and time.
void AnnounceCredit(const User& user, int64_t total, int64_t amount, const MessagesState& messages,
                    PushChannel& push) {
    const tessorin::gameapi::messaging::InGameMessage message =
        CreditMessage(NewCreditId(), user, total, amount, messages);
    push.Enqueue(user.userId, message.SerializeAsString());
}

// Notes what the path answered.
Reply Noted(OfferBook& book, OfferRequestRecord record, Reply reply) {
    record.status = reply.status;
    book.Record(std::move(record));
    return reply;
}

// Reads the path's message and its user, then answers by `answer`; every answer, a refusal of
// the request too, is noted in the book.
template <class Message, class Answer>
Reply Answered(const Request& request, OfferBook& book, Answer answer) {
    Message message;
    std::string userId;
    Reply failure;
    OfferRequestRecord noted;
    noted.path = request.Path();
    if (!ReadOfferRequest(request, message, userId, failure)) return Noted(book, noted, failure);
    noted.userId = userId;
    Reply reply = answer(message, userId, noted);
    return Noted(book, std::move(noted), std::move(reply));
}

Reply UpdateOfferState(const Request& request, OfferBook& book, GameState& state,
                       const MessagesState& messages, PushChannel& push,
                       const offers::UpdateUserOfferStateRequest& message, const std::string& userId,
                       OfferRequestRecord& noted) {
    noted.offerId = message.offer_id();
    const auto action =
        message.offer_action() == offers::CONSUME ? OfferBook::Action::Consume : OfferBook::Action::Dismiss;
    noted.action = action == OfferBook::Action::Consume ? "consume" : "dismiss";
    const std::string which = "User offer " + std::to_string(message.offer_id());
    if (book.TakeFault(request.Path()) == OfferFault::Expired)
        return Reply::Error(409, which + " has expired");
    UserOfferRecord updated;
    switch (book.Update(userId, message.offer_id(), action, UnixNow(), &updated)) {
    case OfferBook::Outcome::Applied:
        if (action == OfferBook::Action::Consume && updated.coinsToEarn > 0) {
            // The coins land on the balance and reach the player as a score credit does.
            if (auto total = state.CreditCoins(userId, updated.coinsToEarn)) {
                noted.coinsCredited = updated.coinsToEarn;
                if (auto user = state.FindUser(userId))
                    AnnounceCredit(*user, *total, updated.coinsToEarn, messages, push);
            }
        }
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
}

} // namespace

void AddOfferEndpoints(Router& router, OfferBook& book, GameState& state, const MessagesState& messages,
                       PushChannel& push) {
    router.Add("POST", "//android/offers/v2/get-offers", [&book](const Request& request) {
        return Answered<offers::GetOffersRequest>(
            request, book, [&book](const offers::GetOffersRequest&, const std::string&, OfferRequestRecord&) {
                offers::GetOffersResponse reply;
                for (const OfferDefinition& definition : book.Definitions()) {
                    auto* offer = reply.add_offers();
                    offer->set_id(definition.id);
                    offer->set_type(static_cast<offers::OfferType>(definition.type));
                }
                return Write(reply);
            });
    });
    router.Add("POST", "//android/offers/v2/get-user-offers", [&book](const Request& request) {
        return Answered<offers::GetUserOffersRequest>(
            request, book,
            [&](const offers::GetUserOffersRequest&, const std::string& userId, OfferRequestRecord&) {
                const std::optional<OfferFault> fault = book.TakeFault(request.Path());
                offers::GetUserOffersResponse reply;
                for (const UserOfferRecord& record : book.UserOffers(userId))
                    FillUserOffer(record, *reply.add_user_offers(), fault);
                return Write(reply);
            });
    });
    router.Add("POST", "//android/offers/v2/create-user-offer", [&book](const Request& request) {
        return Answered<offers::CreateUserOfferRequest>(
            request, book,
            [&](const offers::CreateUserOfferRequest& message, const std::string& userId,
                OfferRequestRecord& noted) {
                noted.offerId = message.offer_id();
                const std::optional<OfferFault> fault = book.TakeFault(request.Path());
                auto created = book.Create(userId, message.offer_id(), UnixNow());
                if (!created)
                    return Reply::Error(404, "No offer definition " + std::to_string(message.offer_id()));
                offers::CreateUserOfferResponse reply;
                FillUserOffer(*created, *reply.mutable_user_offer(), fault);
                return Write(reply);
            });
    });
    router.Add("POST", "//android/offers/v2/update-user-offer-state",
               [&book, &state, &messages, &push](const Request& request) {
                   return Answered<offers::UpdateUserOfferStateRequest>(
                       request, book,
                       [&](const offers::UpdateUserOfferStateRequest& message, const std::string& userId,
                           OfferRequestRecord& noted) {
                           return UpdateOfferState(request, book, state, messages, push, message, userId, noted);
                       });
               });
}

} // namespace Sandbox
