// The sandbox's offer paths: a consume credits the offer's coins and pushes the balance update,
// the scripted offer faults change only the replies, and every handled request is recorded.

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "RawHttp.h"
#include "Sandbox/OfferBook.h"
#include "Sandbox/SandboxServer.h"
#include "tessorin/gameapi/MessageCodec.h"
#include "tessorin/gameapi/game-messaging.pb.h"
#include "tessorin/gameapi/game-offer.pb.h"

namespace {

namespace gameapi = tessorin::gameapi;
namespace offers = tessorin::gameapi::offers;

constexpr const char* kUserOffers = "//android/offers/v2/get-user-offers";
constexpr const char* kCreate = "//android/offers/v2/create-user-offer";
constexpr const char* kUpdate = "//android/offers/v2/update-user-offer-state";

// A push connection that keeps what it was sent.
class Collecting : public Sandbox::PushChannel::Connection {
public:
    std::vector<std::string> frames;
    void Send(std::string frame) override { frames.push_back(std::move(frame)); }
    void Disconnect(bool) override {}
};

class OfferEndpointsTest : public ::testing::Test {
protected:
    OfferEndpointsTest() {
        server.Start();
        userId = server.State().Status("com.felsor.bolts", "idfv-1", "", "").userId;
        Sandbox::OfferDefinition rewarded;
        rewarded.id = 11;
        rewarded.type = offers::REWARDED_VIDEO;
        rewarded.coinsToEarn = 70;
        rewarded.placementId = "rv_end";
        server.Offers().SetDefinitions({rewarded});
    }
    RawHttp::Reply Post(const std::string& path, const std::string& members) {
        return RawHttp::Send(server.Port(), "POST", path + "?",
                             R"({"packageId":"com.felsor.bolts","userId":{"userId":")" + userId + R"("})" +
                                 members + "}",
                             RawHttp::Basic("sandbox:sandbox"));
    }
    offers::UserOffer Created() {
        const auto reply = Post(kCreate, R"(,"offerId":11)");
        EXPECT_EQ(reply.status, 200) << reply.body;
        offers::CreateUserOfferResponse response;
        EXPECT_TRUE(gameapi::ParseJson(reply.body, response, gameapi::JsonRead::Strict)) << reply.body;
        return response.user_offer();
    }
    offers::UserOffer Listed() {
        const auto reply = Post(kUserOffers, "");
        EXPECT_EQ(reply.status, 200) << reply.body;
        offers::GetUserOffersResponse response;
        EXPECT_TRUE(gameapi::ParseJson(reply.body, response, gameapi::JsonRead::Strict)) << reply.body;
        return response.user_offers_size() ? response.user_offers(0) : offers::UserOffer{};
    }
    int Update(int id, const char* action) {
        return Post(kUpdate, R"(,"offerId":)" + std::to_string(id) + R"(,"offerAction":")" + action + "\"")
            .status;
    }
    int64_t Balance() { return server.State().FindUser(userId)->status.coinsBalance; }

    Sandbox::SandboxServer server;
    std::string userId;
};

TEST_F(OfferEndpointsTest, AConsumeCreditsTheCoinsOnceAndPushesTheNewBalance) {
    const offers::UserOffer offer = Created();
    const int64_t before = Balance();
    EXPECT_EQ(Update(offer.id(), "CONSUME"), 200);
    EXPECT_EQ(Update(offer.id(), "CONSUME"), 409) << "a consumed offer pays once";
    EXPECT_EQ(Balance(), before + 70);

    auto connection = std::make_shared<Collecting>();
    server.Push().Attach(userId, connection);
    ASSERT_EQ(connection->frames.size(), 1u) << "one balance update waited for the player";
    gameapi::messaging::InGameMessage pushed;
    ASSERT_TRUE(pushed.ParseFromString(connection->frames[0]));
    EXPECT_EQ(pushed.type(), gameapi::messaging::BALANCE_UPDATE);
    EXPECT_EQ(pushed.balance_update_payload().coins(), before + 70);
    EXPECT_EQ(pushed.balance_update_payload().coins_added(), 70);
    EXPECT_EQ(pushed.package_id().value(), "com.felsor.bolts");
    EXPECT_EQ(pushed.id().rfind("offer-", 0), 0u) << pushed.id();

    // A dismissal credits nothing and pushes nothing.
    const offers::UserOffer second = Created();
    EXPECT_EQ(Update(second.id(), "DISMISS"), 200);
    EXPECT_EQ(Balance(), before + 70);
    EXPECT_EQ(connection->frames.size(), 1u);
    server.Push().Detach(userId, connection.get());

    const auto record = server.Offers().Requests();
    ASSERT_EQ(record.size(), 5u);
    EXPECT_EQ(record[0], (Sandbox::OfferRequestRecord{kCreate, userId, 11, "", 200, 0}));
    EXPECT_EQ(record[1], (Sandbox::OfferRequestRecord{kUpdate, userId, offer.id(), "consume", 200, 70}));
    EXPECT_EQ(record[2], (Sandbox::OfferRequestRecord{kUpdate, userId, offer.id(), "consume", 409, 0}));
    EXPECT_EQ(record[4], (Sandbox::OfferRequestRecord{kUpdate, userId, second.id(), "dismiss", 200, 0}));
}

// Each fault changes the reply of its path, for its count, and never the book.
TEST_F(OfferEndpointsTest, AConsumesBalanceUpdateCarriesTheCreditIconAndSecondsAsAScoreCreditDoes) {
    auto pushedAfterConsume = [&] {
        const offers::UserOffer offer = Created();
        EXPECT_EQ(Update(offer.id(), "CONSUME"), 200);
        auto connection = std::make_shared<Collecting>();
        server.Push().Attach(userId, connection);
        server.Push().Detach(userId, connection.get());
        gameapi::messaging::InGameMessage pushed;
        EXPECT_EQ(connection->frames.size(), 1u);
        if (!connection->frames.empty()) {
            EXPECT_TRUE(pushed.ParseFromString(connection->frames.back()));
        }
        return pushed;
    };
    // Unset: the message carries neither.
    const auto plain = pushedAfterConsume();
    EXPECT_FALSE(plain.has_icon_image());
    EXPECT_FALSE(plain.has_countdown_timer());

    server.Messages().SetCreditIcon("http://127.0.0.1/icons/coin.png");
    server.Messages().SetCreditSeconds(600);
    const auto dressed = pushedAfterConsume();
    EXPECT_EQ(dressed.icon_image().value(), "http://127.0.0.1/icons/coin.png");
    EXPECT_EQ(dressed.countdown_timer().value(), 600);
    EXPECT_EQ(dressed.balance_update_payload().coins_added(), 70);
}

TEST_F(OfferEndpointsTest, ScriptedFaultsChangeTheRepliesOfTheirPathOnly) {
    const offers::UserOffer offer = Created();
    ASSERT_TRUE(offer.has_rewarded_video_offer_configuration());
    EXPECT_EQ(offer.rewarded_video_offer_configuration().placement_id(), "rv_end");

    server.Offers().AddFault(kUserOffers, Sandbox::OfferFault::AnotherType);
    server.Offers().AddFault(kUserOffers, Sandbox::OfferFault::ZeroCoins);
    server.Offers().AddFault(kUserOffers, Sandbox::OfferFault::Expired);
    const offers::UserOffer otherKind = Listed();
    EXPECT_EQ(otherKind.type(), offers::REWARDED_VIDEO);
    EXPECT_FALSE(otherKind.has_rewarded_video_offer_configuration());
    EXPECT_TRUE(otherKind.has_interstitial_offer_configuration());
    const offers::UserOffer unpaid = Listed();
    EXPECT_EQ(unpaid.coins_to_earn(), 0);
    EXPECT_TRUE(unpaid.has_rewarded_video_offer_configuration());
    const offers::UserOffer expired = Listed();
    EXPECT_TRUE(expired.has_expires_at());
    EXPECT_EQ(expired.coins_to_earn(), 70);
    const offers::UserOffer plain = Listed();
    EXPECT_FALSE(plain.has_expires_at()) << "the faults are used up";
    EXPECT_EQ(plain.coins_to_earn(), 70);

    server.Offers().AddFault(kCreate, Sandbox::OfferFault::ZeroCoins);
    const offers::UserOffer created = Created();
    EXPECT_EQ(created.coins_to_earn(), 0);
    EXPECT_EQ(server.Offers().UserOffers(userId).back().coinsToEarn, 70) << "the book keeps its coins";

    // An update answers "expired" and leaves the offer open; the next one consumes it.
    server.Offers().AddFault(kUpdate, Sandbox::OfferFault::Expired);
    const int64_t before = Balance();
    EXPECT_EQ(Update(offer.id(), "CONSUME"), 409);
    EXPECT_EQ(Balance(), before);
    EXPECT_EQ(Update(offer.id(), "CONSUME"), 200);
    EXPECT_EQ(Balance(), before + 70);
}

TEST_F(OfferEndpointsTest, TheRecordKeepsOnlyTheNewestRequests) {
    for (size_t i = 0; i < Sandbox::OfferBook::kRecordLimit + 5; ++i)
        server.Offers().Record({kUserOffers, userId, static_cast<int>(i), "", 200, 0});
    const auto record = server.Offers().Requests();
    ASSERT_EQ(record.size(), Sandbox::OfferBook::kRecordLimit);
    EXPECT_EQ(record.front().offerId, 5);
    server.Offers().Clear();
    EXPECT_TRUE(server.Offers().Requests().empty());
}

} // namespace
