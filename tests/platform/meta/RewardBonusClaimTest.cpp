// Claiming and dismissing reward-bonus offers through the facade, against the sandbox's offer
// book: the video decides between claim and dismissal, and every request ends in one callback.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Sandbox/OfferBook.h"
#include "ads/AdNetworksManager.h"
#include "ads/AdService.h"
#include "api/APIService.h"
#include "meta/RewardBonus.h"
#include "platform/PlatformTesting.h"
#include "tessorin/gameapi/game-offer.pb.h"

namespace {

namespace offers = tessorin::gameapi::offers;
using namespace TessorinSDK;

// Both a refused claim and a refused dismissal are set up below by a fault on this one path:
// consuming and dismissing are two state changes sent to the same endpoint.
constexpr const char* kUpdate = "//android/offers/v2/update-user-offer-state";

// A rewarded video that is watched to the reward or not, as the test says.
class ScriptedRewarded : public AdNetworksManager {
public:
    // Read at the moment the video is shown, so a test that wants an unfinished video must set it
    // before it starts the claim.
    bool watched = true;
    std::vector<std::string> placements;
    void ShowRewardedVideo(std::function<void(bool)> callback, const std::string& placement, bool,
                           bool) override {
        placements.push_back(placement);
        // The callback runs inside this call, so the claim's next step starts before
        // ShowRewardedVideo returns. An empty callback is skipped, since calling an empty
        // std::function throws.
        if (callback) callback(watched);
    }
};

// Coins and placement are left at their defaults here, because Seeded writes both on the player's
// own offer.
Sandbox::OfferDefinition Definition(int id, offers::OfferType type) {
    Sandbox::OfferDefinition definition;
    definition.id = id;
    definition.type = type;
    return definition;
}

class RewardBonusClaimTest : public PlatformTesting::ClientTest<> {
protected:
    // Wires the facade and its handler in both directions by hand: the facade forwards to
    // `bonus->handler`, and the handler gets a raw pointer to the facade. The fixture's `bonus`
    // member keeps that facade alive while the handler uses it.
    RewardBonusClaimTest() : ClientTest(PlatformTesting::WallClock::System) {
        server.Offers().SetDefinitions(
            {Definition(11, offers::REWARDED_VIDEO), Definition(13, offers::INACTIVITY_REWARDED_VIDEO)});
        ads = Engine::ScriptableObject::CreateInstance<AdService>();
        rewarded = std::make_shared<ScriptedRewarded>();
        ads->_adNetworksManager = rewarded;
        bonus = Engine::ScriptableObject::CreateInstance<RewardBonus>();
        handler = Engine::GameObject::Create("RewardBonusHandler")->AddComponent<RewardBonusHandler>();
        bonus->handler = handler;
        handler->UpdateFromRemoteConfig("", bonus.get());
        handler->_adService = ads;
        handler->_apiService = api;
    }

    // Started, with one active offer of the type for the player; answers its sandbox id.
    int Seeded(offers::OfferType type) {
        // The start comes first because the offer is filed under the client's user id, which is
        // read after it. EXPECT is used instead of ASSERT since googletest's ASSERT macros need a
        // function that returns void.
        EXPECT_TRUE(StartUpAndWaitForStatus());
        userId = client->UserId();
        Sandbox::UserOfferRecord offer;
        // The id has to match a definition from the constructor: 11 for REWARDED_VIDEO, 13 for
        // whatever else is passed.
        offer.offerId = type == offers::REWARDED_VIDEO ? 11 : 13;
        offer.type = type;
        offer.coinsToEarn = 40;
        offer.placementId = "rv_bonus";
        return server.Offers().AddUserOffer(userId, offer);
    }

    // Runs frames until the one callback came, then a few more to catch a second one.
    std::vector<bool> Outcomes(const std::function<void(std::function<void(bool)>)>& start) {
        std::vector<bool> outcomes;
        start([&outcomes](bool ok) { outcomes.push_back(ok); });
        // On a timeout the vector comes back empty, so the caller's comparison with its expected
        // single answer fails as well.
        EXPECT_TRUE(StepUntil([&] { return !outcomes.empty(); }));
        for (int i = 0; i < 5; ++i)
            app->Step(kFrame);
        return outcomes;
    }

    // Asks the sandbox anew on every call, so it shows the state after the latest request. Index 0
    // is the offer that Seeded added.
    Sandbox::UserOfferRecord Stored() { return server.Offers().UserOffers(userId).at(0); }

    std::shared_ptr<AdService> ads;
    std::shared_ptr<ScriptedRewarded> rewarded;
    std::shared_ptr<RewardBonus> bonus;
    RewardBonusHandler* handler = nullptr;
    std::string userId;
};

TEST_F(RewardBonusClaimTest, AWatchedVideoConsumesTheOfferAndAnswersTrue) {
    Seeded(offers::REWARDED_VIDEO);
    const auto outcomes =
        Outcomes([&](auto done) { bonus->ClaimEndSessionsOffer(std::move(done), "rv_bonus", 40); });
    EXPECT_EQ(outcomes, std::vector<bool>{true});
    EXPECT_EQ(rewarded->placements, std::vector<std::string>{"rv_bonus"});
    EXPECT_TRUE(Stored().consumedAt.has_value());
    EXPECT_TRUE(logs.Contains("[RewardBonus] Claimed RewardedVideo Offer 40"));
    EXPECT_TRUE(logs.Contains("[RewardBonus] RewardedVideo Offer consumed: True"));
}

TEST_F(RewardBonusClaimTest, AVideoNotWatchedDismissesTheOfferAndAnswersFalse) {
    Seeded(offers::INACTIVITY_REWARDED_VIDEO);
    // With the video unfinished, the same claim call must end in `dismissedAt`. The callback still
    // says false although the dismissal itself succeeds: it reports whether the reward was earned,
    // not whether the request went through.
    rewarded->watched = false;
    const auto outcomes =
        Outcomes([&](auto done) { bonus->ClaimInactivityOffer(std::move(done), "rv_bonus", 40); });
    EXPECT_EQ(outcomes, std::vector<bool>{false});
    EXPECT_TRUE(Stored().dismissedAt.has_value());
    EXPECT_FALSE(Stored().consumedAt.has_value());
    EXPECT_TRUE(logs.Contains("[RewardBonus] InactivityRewardedVideo Offer is cancelled"));
    EXPECT_TRUE(logs.Contains("[RewardBonus] InactivityRewardedVideo Offer dismissed: True"));
}

// A refused claim or dismissal, a missing service or handler: still exactly one callback, false.
TEST_F(RewardBonusClaimTest, EveryFailureEndsInOneFalseCallback) {
    Seeded(offers::REWARDED_VIDEO);
    struct Case {
        const char* name;
        std::function<void()> arrange;
        std::function<void(RewardBonus&, std::function<void(bool)>)> run;
    };
    // The order of the rows matters, because nothing that `arrange` does is undone. The two
    // refused requests need the API service, so they come first; the third row removes it, the
    // fourth relies on it still being gone and so arranges nothing, and the last runs with both
    // services missing.
    const Case cases[] = {
        {"claim refused", [&] { server.AddFault(kUpdate, Sandbox::Fault::Status(500)); },
         [](RewardBonus& b, auto done) { b.ClaimMidSessionsOffer(std::move(done), "rv_bonus", 40); }},
        {"dismissal refused", [&] { server.AddFault(kUpdate, Sandbox::Fault::Status(500)); },
         [](RewardBonus& b, auto done) { b.DismissMidSessionOffer(std::move(done)); }},
        {"no API service", [&] { handler->_apiService.reset(); },
         [](RewardBonus& b, auto done) { b.ClaimEndSessionsOffer(std::move(done), "rv_bonus", 40); }},
        {"no API service, dismissal", [] {},
         [](RewardBonus& b, auto done) { b.DismissEndSessionOffer(std::move(done)); }},
        {"no ad service", [&] { handler->_adService.reset(); },
         [](RewardBonus& b, auto done) { b.ClaimInactivityOffer(std::move(done), "rv_bonus", 40); }},
    };
    for (const Case& c : cases) {
        c.arrange();
        EXPECT_EQ(Outcomes([&](auto done) { c.run(*bonus, std::move(done)); }), std::vector<bool>{false})
            << c.name;
    }
    // In the first row the video was watched to its end and only the update failed, so this also
    // shows that a refused claim leaves the offer unconsumed.
    EXPECT_FALSE(Stored().consumedAt.has_value());

    auto bare = Engine::ScriptableObject::CreateInstance<RewardBonus>();
    std::vector<bool> outcomes;
    // No frame is stepped between these calls and the check, so both answers must come from inside
    // the calls themselves.
    bare->ClaimMidSessionsOffer([&](bool ok) { outcomes.push_back(ok); }, "p", 1);
    bare->DismissInactivityOffer([&](bool ok) { outcomes.push_back(ok); });
    EXPECT_EQ(outcomes, (std::vector<bool>{false, false})) << "no handler: false at once";
}

// The mid-game rule tests the configured interstitial placement; only EARLY to MIDGAME are taken.
TEST_F(RewardBonusClaimTest, TheMidGamePlacementTakesOnlyTheThreeInterstitialKinds) {
    // MIDGAME is what a handler starts with. The facade's setter writes through to the handler,
    // which is why the result is read there.
    EXPECT_EQ(handler->MidGameInterToCheck(), InterNames::MIDGAME);
    bonus->SetMidGameBonusRequiredInter(InterNames::EARLY);
    EXPECT_EQ(handler->MidGameInterToCheck(), InterNames::EARLY);
    bonus->SetMidGameBonusRequiredInter(InterNames::OTHER);
    EXPECT_EQ(handler->MidGameInterToCheck(), InterNames::EARLY) << "OTHER leaves it unchanged";
    EXPECT_TRUE(logs.Contains(
        Engine::LogLevel::Error,
        "[RewardBonus] SetMidGameBonusRequiredInter: unsupported interstitial type to check: OTHER"));
}

} // namespace
