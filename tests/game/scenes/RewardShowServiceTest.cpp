// Rewarded videos and offers by reward type: placements, results and the one-shot callbacks.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Engine/Injection.h"
#include "RewardTesting.h"
#include "flow/economy/EconomyManager.h"
#include "flow/rewards/OfferPopups.h"
#include "flow/rewards/RewardShowService.h"
#include "flow/state/Constants.h"
#include "flow/state/PauseManager.h"

namespace {

using Gameplay::ResourceType;
using Infrastructure::PauseManager;
using Infrastructure::RewardType;
using Infrastructure::Rewards::CoinOfferService;
using Infrastructure::Rewards::OfferPopupStandIns;
using Infrastructure::Rewards::RewardShowService;
using UI::RewardResult;

class RewardShowServiceTest : public RewardTesting::RewardTest {
protected:
    RewardShowServiceTest() {
        MakeRewardSdk();
        pause = std::make_shared<PauseManager>();
        OfferPopupStandIns::pauseManager = pause;
        Gameplay::BoosterPriceMap prices;
        // The three numbers are the price in videos or tickets, the boosters given for coins, and
        // the price in coins: a hammer offer costs 3 videos, or 50 coins for 2 hammers.
        prices.insert_or_assign(RewardType::Hammer, Gameplay::BoosterPrice(3, 2, 50));
        prices.insert_or_assign(RewardType::RemoveBolt, Gameplay::BoosterPrice(1, 1, 100));
        economy = std::make_shared<Infrastructure::EconomyManager>(prices);
        economy->StartAsync();
    }

    // Records the popup's events and, at the result, whether the game was paused.
    void Watch(Infrastructure::Rewards::OfferPopupStandIn& popup) {
        popup.OnCloseButtonClicked += [this] { events.push_back("close"); };
        popup.OnHide += [this] { events.push_back("hide"); };
    }
    // The pause state is read when the result arrives, not when the callback is made, so each
    // entry shows whether the game had resumed by then.
    std::function<void(RewardResult)> Hear(const std::string& who) {
        return [this, who](RewardResult result) {
            events.push_back(who + " " + UI::ToString(result) + (pause->IsPaused() ? " paused" : " running"));
        };
    }

    std::shared_ptr<PauseManager> pause;
    std::shared_ptr<Infrastructure::EconomyManager> economy;
    std::vector<std::string> events;
};

TEST_F(RewardShowServiceTest, EveryTypeHasItsPlacementAndTheRestShareUnknown) {
    // Plain numbers pin the enum's values as well as the names, and -1 checks that a value outside
    // the enum also falls back to getUnknown.
    const std::pair<int, const char*> cases[] = {
        {0, "getUnknown"},           {1, "getBonusLevel"}, {2, "getRemoveBolt"}, {3, "getAdditionalSocket"},
        {4, "getRestartBonusLevel"}, {5, "getAddTime"},    {6, "getAddHealth"},  {7, "getUnknown"},
        {8, "getRemovePlank"},       {9, "getUnknown"},    {10, "getUnknown"},   {11, "getUnknown"},
        {12, "getUnknown"},          {13, "getUnknown"},   {-1, "getUnknown"},
    };
    for (const auto& [value, placement] : cases)
        EXPECT_STREQ(Infrastructure::Constants::RewardPlacements::GetByType(static_cast<RewardType>(value)),
                     placement)
            << value;
}

TEST_F(RewardShowServiceTest, AVideoIsShownAtTheTypesPlacementAndItsAnswerPassedOn) {
    std::vector<bool> heard;
    RewardShowService::ShowReward(RewardType::RemoveBolt, [&](bool rewarded) { heard.push_back(rewarded); });
    rewarded->rewards = false;
    RewardShowService::ShowReward(RewardType::FreezeTime, [&](bool rewarded) { heard.push_back(rewarded); });
    // A null callback is allowed: the video is still shown, which is why three placements are
    // recorded but only two answers.
    RewardShowService::ShowReward(RewardType::Hammer, nullptr);
    EXPECT_EQ(heard, (std::vector<bool>{true, false}));
    EXPECT_EQ(rewarded->placements, (std::vector<std::string>{"getRemoveBolt", "getUnknown", "getUnknown"}));

    // Nothing loaded, or no ad service: false before the call returns, and no video.
    rewarded->loaded = false;
    RewardShowService::ShowReward(RewardType::AddTime, [&](bool rewarded) { heard.push_back(rewarded); });
    // Without a networks manager the callback still gets its false, so a caller waiting for the
    // answer is not left hanging.
    ads->_adNetworksManager = nullptr;
    RewardShowService::ShowReward(RewardType::AddTime, [&](bool rewarded) { heard.push_back(rewarded); });
    EXPECT_EQ(heard, (std::vector<bool>{true, false, false, false}));
    EXPECT_EQ(rewarded->placements.size(), 3u);
}

TEST_F(RewardShowServiceTest, ClosingAnOfferReportsFailureWithTheGameAlreadyResumed) {
    auto& popup = OfferPopupStandIns::RewardOffer();
    Watch(popup);
    RewardShowService::ShowOffer(RewardType::Hammer, Hear("offer"), 0, false);
    EXPECT_TRUE(pause->IsPaused());
    EXPECT_TRUE(popup.IsEnabledAndActive());
    popup.Close();
    // The order matters: the popup hides and the game resumes before the result is reported, so a
    // callback may start play or open another offer.
    EXPECT_EQ(events, (std::vector<std::string>{"close", "hide", "offer Failure running"}));
    EXPECT_FALSE(popup.IsEnabledAndActive());

    // The handler went with the result: a later hide reaches nobody.
    popup.Hide();
    // The fourth event is the "hide" recorded by Watch, whose subscriptions last; a second "offer"
    // entry would have made it five.
    EXPECT_EQ(events.size(), 4u);
}

TEST_F(RewardShowServiceTest, AWatchedVideoEndsTheOfferRewardedAndARefusedOneWithFailure) {
    RewardShowService::ShowOffer(RewardType::Hammer, Hear("first"), 0, false);
    OfferPopupStandIns::RewardOffer().ClickReward();
    rewarded->rewards = false;
    RewardShowService::ShowOffer(RewardType::Hammer, Hear("second"), 0, false);
    OfferPopupStandIns::RewardOffer().ClickReward();
    // A video that ends without its reward closes the offer with Failure; it does not leave it
    // open for another try.
    EXPECT_EQ(events, (std::vector<std::string>{"first Rewarded running", "second Failure running"}));
    EXPECT_EQ(rewarded->placements, (std::vector<std::string>{"getUnknown", "getUnknown"}));
}

TEST_F(RewardShowServiceTest, TheOfferShowsVideosWatchedOfThePriceAndAnImmediateOneDoesNotPause) {
    RewardShowService::ShowOffer(RewardType::Hammer, Hear("offer"), 2, true);
    auto& popup = OfferPopupStandIns::RewardOffer();
    EXPECT_EQ(popup.Type(), RewardType::Hammer);
    EXPECT_EQ(popup.PaidValue(), 2);
    EXPECT_EQ(popup.Price(), 3);
    EXPECT_TRUE(popup.IsEnabledAndActive());
    EXPECT_FALSE(pause->IsPaused());
}

TEST_F(RewardShowServiceTest, TwoOffersWhileOpenShareTheOneResult) {
    RewardShowService::ShowOffer(RewardType::Hammer, Hear("first"), 0, false);
    // The second call replaces the type on show but adds its callback to the first one's, so one
    // Close answers both in the order they were added.
    RewardShowService::ShowOffer(RewardType::RemoveBolt, Hear("second"), 0, false);
    EXPECT_EQ(OfferPopupStandIns::RewardOffer().Type(), RewardType::RemoveBolt);
    OfferPopupStandIns::RewardOffer().Close();
    EXPECT_EQ(events, (std::vector<std::string>{"first Failure running", "second Failure running"}));
}

// The booster flow re-opens the offer from its callback until enough videos are watched.
TEST_F(RewardShowServiceTest, AnOfferReopenedFromItsCallbackHearsExactlyOneFurtherResult) {
    // Counts the results heard. After the first, opened is 1 and the offer reopens with 1 paid;
    // after the second it reopens with 2; the third makes it 3 and nothing is reopened.
    int opened = 0;
    std::function<void(RewardResult)> next = [&](RewardResult result) {
        events.push_back("result " + UI::ToString(result));
        if (++opened < 3) RewardShowService::ShowOffer(RewardType::Hammer, next, opened, true);
    };
    RewardShowService::ShowOffer(RewardType::Hammer, next, 0, false);
    OfferPopupStandIns::RewardOffer().ClickReward();
    // One click gives one entry, although the callback registered itself again while that result
    // was being delivered. The new registration has to survive the delivery and wait for the next
    // result.
    EXPECT_EQ(events, (std::vector<std::string>{"result Rewarded"}));
    EXPECT_EQ(OfferPopupStandIns::RewardOffer().PaidValue(), 1);
    OfferPopupStandIns::RewardOffer().ClickReward();
    OfferPopupStandIns::RewardOffer().ClickReward();
    EXPECT_EQ(events, (std::vector<std::string>{"result Rewarded", "result Rewarded", "result Rewarded"}));
    OfferPopupStandIns::RewardOffer().Close();
    // The third result left no callback registered, so this Close adds nothing.
    EXPECT_EQ(events.size(), 3u);
}

TEST_F(RewardShowServiceTest, TicketsPayTheVideoPriceWhenThereAreEnough) {
    // AddResource takes a difference, so subtracting the current count leaves exactly 2 tickets
    // whatever the starting balance, one short of the price of 3.
    Gameplay::ResourceHandler::AddResource(ResourceType::Ticket, 2 - Count(ResourceType::Ticket));
    RewardShowService::ShowOffer(RewardType::Hammer, Hear("offer"), 0, false);
    OfferPopupStandIns::RewardOffer().ClickOnCost();
    // Too few tickets give no result at all: the offer stays open with its callback, and the same
    // offer can be paid once the third ticket is there.
    EXPECT_TRUE(events.empty());
    Gameplay::ResourceHandler::AddResource(ResourceType::Ticket, 1);
    OfferPopupStandIns::RewardOffer().ClickOnCost();
    EXPECT_EQ(events, (std::vector<std::string>{"offer Ticket running"}));
    EXPECT_EQ(Count(ResourceType::Ticket), 0);
}

TEST_F(RewardShowServiceTest, ACoinOfferTakesItsPriceOnlyWhenThereAreEnoughCoins) {
    auto& popup = OfferPopupStandIns::CoinOffer();
    Watch(popup);
    // Sets the balance to 40 coins, 10 short of the price. The refused purchase keeps the popup up
    // and the game paused; with 20 more the balance is 60, and 10 remain after buying.
    Gameplay::ResourceHandler::AddResource(ResourceType::Coin, 40 - Count(ResourceType::Coin));
    CoinOfferService::ShowCoinOffer(RewardType::Hammer, Hear("coins"), false);
    EXPECT_EQ(popup.Price(), 50);
    EXPECT_EQ(popup.Count(), 2);
    popup.ClickBuy();
    EXPECT_TRUE(events.empty());
    EXPECT_TRUE(popup.IsEnabledAndActive());
    EXPECT_TRUE(pause->IsPaused());

    Gameplay::ResourceHandler::AddResource(ResourceType::Coin, 20);
    popup.ClickBuy();
    EXPECT_EQ(Count(ResourceType::Coin), 10);
    // Buying hides the popup without the close button's event, so "close" is absent here, unlike
    // when an offer is dismissed.
    EXPECT_EQ(events, (std::vector<std::string>{"hide", "coins Coin running"}));
    EXPECT_TRUE(std::find(record.begin(), record.end(), "substract Coin 50 BuyBoosterWithCoins") !=
                record.end());
}

// Until the offer popups are drawn nobody can answer one: it closes itself and the game runs on.
TEST_F(RewardShowServiceTest, WithoutAPopupOnScreenAnOfferClosesItselfOnTheNextFrame) {
    Restart(); // a new run, with the stand-ins as the game has them
    OfferPopupStandIns::pauseManager = pause;
    // Before the economy has its prices a coin offer has no price: it fails before it shows.
    ASSERT_TRUE(Infrastructure::EconomyManager::BoosterPriceMap().empty());
    CoinOfferService::ShowCoinOffer(RewardType::Hammer, Hear("coins"), false);
    EXPECT_EQ(events, (std::vector<std::string>{"coins Failure running"}));
    EXPECT_FALSE(pause->IsPaused());
    events.clear();
    Gameplay::BoosterPriceMap videoPrices;
    videoPrices.emplace(RewardType::Hammer, Gameplay::BoosterPrice(1, 1, 150));
    // This local hides the fixture's member of the same name and lives until the end of the test,
    // so its prices are there for the offer below.
    Infrastructure::EconomyManager economy(videoPrices);
    RewardShowService::ShowOffer(RewardType::Hammer, Hear("offer"), 0, false);
    // The self-made answer does not come inside ShowOffer: the call returns with the game paused
    // and no result, and the steps that follow deliver it.
    EXPECT_TRUE(events.empty());
    EXPECT_TRUE(pause->IsPaused());
    Step(2);
    EXPECT_EQ(events, (std::vector<std::string>{"offer Failure running"}));
}

// The popup layer's own popups take over once it sets the lookups.
TEST_F(RewardShowServiceTest, ARegisteredPopupIsUsedInsteadOfTheStandIn) {
    struct Popup : Infrastructure::Rewards::IRewardOfferPopup {
        std::vector<std::string> calls;
        bool Init(RewardType type, int paid) override {
            calls.push_back("init " + Infrastructure::ToString(type) + " " + std::to_string(paid));
            // Returning true lets the service go on to show the popup.
            return true;
        }
        void Show() override { calls.push_back("show"); }
        void ShowImmediate() override { calls.push_back("show immediate"); }
    } popup;
    Infrastructure::Rewards::OfferPopups::RewardOfferLookup = [&] { return &popup; };
    RewardShowService::ShowOffer(RewardType::BonusLevel, Hear("offer"), 1, true);
    // The first result uses up the callback, so the Failure sent after it reaches nobody and only
    // Coin is logged.
    popup.OnRewardResult.Invoke(RewardResult::Coin);
    popup.OnRewardResult.Invoke(RewardResult::Failure);
    EXPECT_EQ(popup.calls, (std::vector<std::string>{"init BonusLevel 1", "show immediate"}));
    EXPECT_EQ(events, (std::vector<std::string>{"offer Coin running"}));
    EXPECT_FALSE(OfferPopupStandIns::RewardOffer().IsEnabledAndActive());
    // The lookup points at a local of this test and would outlive it, so it is cleared here. The
    // checks above are EXPECTs, which do not leave the test early, so this line is reached even
    // when one fails.
    Infrastructure::Rewards::OfferPopups::RewardOfferLookup = nullptr;
}

} // namespace
