// A bonus popup claimed through its button against the sandbox's offer book: the tap plays the
// video, the server consumes the offer, and the game hears the success once.

#include <memory>
#include <string>
#include <vector>

#include "Sandbox/OfferBook.h"
#include "platform/PlatformTesting.h"
#include "platform/meta/BonusPopupsTesting.h"
#include "tessorin/gameapi/game-offer.pb.h"

namespace {

namespace offers = tessorin::gameapi::offers;
using namespace TessorinSDK;
using namespace BonusPopupsTesting;

// Joins the sandbox client and server with the popup set-up, so the claim travels the whole way
// from the button to the server's offer book.
class BonusPopupClaimTest : public PlatformTesting::ClientTest<>, public BonusPopups {
protected:
    BonusPopupClaimTest() : ClientTest(PlatformTesting::WallClock::System) {
        Build();
        // Connects the popup handler to the client's API; without a service the claim fails after
        // the video.
        handler->_apiService = api;
        Sandbox::OfferDefinition definition;
        // The id must match the offerId given to the player's offer in Seed.
        definition.id = 11;
        definition.type = offers::REWARDED_VIDEO;
        server.Offers().SetDefinitions({definition});
    }

    void Seed() {
        // The user id is known only after start-up, so the offer can be added to the player's book
        // only then.
        ASSERT_TRUE(StartUpAndWaitForStatus());
        userId = client->UserId();
        Sandbox::UserOfferRecord offer;
        offer.offerId = 11;
        offer.type = offers::REWARDED_VIDEO;
        offer.coinsToEarn = 40;
        offer.placementId = "rv_bonus";
        server.Offers().AddUserOffer(userId, offer);
    }
    void Frame() { app->Step(PlatformTesting::SandboxTest::kFrame); }

    std::string userId;
};

TEST_F(BonusPopupClaimTest, TappingClaimWatchesTheVideoAndTheServerConsumesTheOffer) {
    Seed();
    int successes = 0, cancels = 0;
    auto data = MidEndData(40, false);
    data->OnSuccessCallback = [&] { ++successes; };
    data->OnCancelCallback = [&] { ++cancels; };
    events->OpenPanel(data);
    auto* popup = Open<MidEnd>();
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(popup->RewardedReady());
    EXPECT_EQ(popup->_coinAmountLabel->GetText(), "+40 <sprite=3>");

    Tap(popup->_claimButton->GetGameObject(), [this] { Frame(); });
    EXPECT_EQ(rewarded->placements, std::vector<std::string>{"rv_bonus"});
    // Waits for either callback, so a cancelled claim ends the wait at once and fails the counts
    // below.
    ASSERT_TRUE(StepUntil([&] { return successes + cancels > 0; }));
    // The condition is never true, so the full limit of 20 runs out and a second callback would
    // have time to show up.
    StepUntil([] { return false; }, 20);
    EXPECT_EQ(successes, 1);
    EXPECT_EQ(cancels, 0);
    EXPECT_TRUE(server.Offers().UserOffers(userId).at(0).consumedAt.has_value());
    EXPECT_EQ(analytics->Names(), (std::vector<std::string>{"offer_shown", "offer_tapped", "offer_claimed"}));
    EXPECT_FALSE(AnyOpen(MidEnd::PANEL_NAME));
    EXPECT_FALSE(handler->IsPopupOpened);
    EXPECT_TRUE(InterstitialAllowed());
}

} // namespace
