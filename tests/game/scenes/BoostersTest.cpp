// The five boosters in the first level of the game: bought for tickets, videos or coins, used
// from the HUD's buttons, and acting on the board.

#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Engine/UI/RectTransform.h"
#include "RewardTesting.h"
#include "flow/economy/EconomyManager.h"
#include "flow/rewards/OfferPopups.h"
#include "flow/state/PauseManager.h"
#include "flow/state/Statistics.h"
#include "kit/core/Helper.h"
#include "puzzle/board/PlankHolder.h"
#include "puzzle/board/SocketHolder.h"
#include "puzzle/boosters/BoosterHandler.h"
#include "puzzle/boosters/BoosterServices.h"
#include "puzzle/items/Bolt.h"
#include "puzzle/items/BoltHighlight.h"
#include "puzzle/items/BoltHolder.h"
#include "puzzle/items/Plank.h"
#include "puzzle/items/PlankOutline.h"
#include "puzzle/items/Socket.h"
#include "puzzle/items/SocketClickZone.h"
#include "puzzle/level/LevelBuilder.h"
#include "puzzle/level/LevelTimer.h"
#include "ui/popups/CoinOfferPopup.h"
#include "ui/popups/RewardOfferPopup.h"
#include <filesystem>

namespace {

using Gameplay::ResourceType;
using Infrastructure::RewardType;
using Infrastructure::Statistics;

// Shared ground for the booster tests: OpenLevel brings the game to a played level, and the
// helpers then press HUD buttons, tap sockets and read the results through `level`. A booster's
// state is spread over the handler (is it processing), the static SocketHolder::BoosterProcessing
// (is the board held for a booster) and the counts in Statistics, so the tests check these side by
// side. Counts are set before OpenLevel.
class BoostersTest : public RewardTesting::RewardTest {
protected:
    // The first level, played: its buttons are bound half a second after the tap to play.
    void OpenLevel() {
        // The ASSERT macros return from the function they stand in, which is why this helper
        // returns void. The reward SDK is made before the boot.
        MakeRewardSdk();
        ASSERT_TRUE(BootToMenu());
        ASSERT_TRUE(PlayToLevel());
        ASSERT_TRUE(TapToPlay());
        // A step is a sixtieth of a second, so 40 steps are about 0.67 s, past the half second
        // after which the buttons take taps.
        Step(40);
        level = LoadedLevel();
        ASSERT_NE(Handler(), nullptr);
    }
    Gameplay::BoosterHandler* Handler() const {
        // Null both when no level is set and when the level has no handler, so one check of the
        // result covers both.
        return level ? level->GetGameObject()->GetComponentInChildren<Gameplay::BoosterHandler>() : nullptr;
    }
    // Null when the handler has no booster of this kind; callers use the result unchecked, so ask
    // for kinds the level has.
    Gameplay::BaseBooster* Booster(RewardType kind) const {
        for (const auto& booster : Handler()->Boosters())
            if (booster->BoosterType == kind) return booster.get();
        return nullptr;
    }
    static UI::Buttons::BoosterButton* Button(RewardType kind) {
        return SceneUI()->GameWindow()->GetBoosterButtonMap().at(kind).Get();
    }
    static void Tap(RewardType kind) { Button(kind)->ClickButton(); }
    // Looked up anew on each call, so the result belongs to whatever `level` points to now. In the
    // first level socket 0 holds the bolt and socket 1 is empty.
    std::vector<Gameplay::Socket*> Sockets() const {
        return level->GetGameObject()->GetComponentsInChildren<Gameplay::Socket>();
    }
    // Calls the click zone directly, without a screen position or a hit test. The index is not
    // checked and must be below the number of sockets.
    void TapSocket(int i) { Sockets()[static_cast<size_t>(i)]->_clickZone->OnClick(); }
    // The text the player sees on the button, as opposed to the stored count in Statistics; the
    // tests compare both.
    static std::string Counter(RewardType kind) { return Button(kind)->_counter->GetText(); }
    static bool Highlighted(Gameplay::Bolt* bolt) { return bolt->_boltHighlight->_highlight->IsEnabled(); }
    // Also used after the offer has closed, to check that it is no longer active, so the lookup
    // has to find a hidden popup too.
    static UI::Popups::RewardOfferPopup& Offer() { return *Popup<UI::Popups::RewardOfferPopup>(); }
    // One click stands for one watched video: the payment is counted before the call returns, so
    // no Step is needed before reading PaidValue.
    static void ClickReward() { Offer()._rewardButton->ClickButton(); }

    // Not owned. It points to the level that was loaded when it was set, so a test that restarts
    // the level must take LoadedLevel() again before using the helpers.
    Gameplay::Level* level = nullptr;
};

// Each case starts from a restart, since a removed bolt, a spent use or a wait still running would
// otherwise carry over into the next one.
TEST_F(BoostersTest, TheBoltRemoverTakesTheBoltOfTheBoltedSocketTappedAndNothingElse) {
    struct Case {
        const char* name;
        bool boltInHand; // the player raised the bolt of socket 0 first
        int tapped;
        bool removes;
    };
    // The third case matters because a tap on that socket also has a meaning for the move rule;
    // while the booster waits, the tap must remove the bolt instead.
    const Case cases[] = {
        {"an empty socket", false, 1, false},
        {"a bolted socket", false, 0, true},
        {"the socket of the bolt in hand", true, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart(true);
        // Two uses, so that spending one leaves 1: this tells a single use spent from a count
        // reset to 0.
        Statistics::SetBoosterCount(RewardType::RemoveBolt, 2);
        OpenLevel();
        auto* holder = level->GetSocketHolder();
        // Kept from before the removal, because the checks below still read this bolt's hat and
        // highlight after its socket is free.
        Gameplay::Bolt* bolt = Sockets()[0]->GetBolt();
        ASSERT_NE(bolt, nullptr);
        if (c.boltInHand) {
            TapSocket(0);
            ASSERT_EQ(holder->CurrentBolt(), bolt);
        }
        // With uses in stock the tap starts the wait at once, with no offer in between.
        Tap(RewardType::RemoveBolt);
        EXPECT_TRUE(Highlighted(bolt));
        EXPECT_TRUE(Gameplay::SocketHolder::BoosterProcessing);

        TapSocket(c.tapped);
        if (!c.removes) {
            // Still waiting for a bolt; the move rule left the tap alone.
            EXPECT_TRUE(Sockets()[0]->Bolted());
            EXPECT_TRUE(Highlighted(bolt));
            EXPECT_TRUE(Gameplay::SocketHolder::BoosterProcessing);
            EXPECT_EQ(holder->CurrentBolt(), nullptr);
            EXPECT_EQ(Statistics::GetBoosterCount(RewardType::RemoveBolt), 2);
            // The rest of the body describes a removal, so the case that must leave the bolt in
            // place ends here.
            continue;
        }
        // No Step since the tap: the socket is free, and unlocked, within the tap itself.
        EXPECT_FALSE(Sockets()[0]->Bolted());
        EXPECT_FALSE(Sockets()[0]->IsLocked());
        EXPECT_FALSE(bolt->_hat->IsEnabled());
        // The level has one bolt, so the holder's list is empty once that bolt is removed.
        EXPECT_TRUE(Gameplay::BoltHolder::Bolts().empty());
        EXPECT_FALSE(Highlighted(bolt));
        EXPECT_FALSE(Gameplay::SocketHolder::BoosterProcessing);
        EXPECT_FALSE(Handler()->IsProcessing(RewardType::RemoveBolt));
        // The use is spent by the removal, not by the button: 2 before the tap on the socket, 1
        // after it.
        EXPECT_EQ(Statistics::GetBoosterCount(RewardType::RemoveBolt), 1);
        EXPECT_EQ(Counter(RewardType::RemoveBolt), "1");
        // The removed bolt is no longer in hand: the free socket takes nothing.
        EXPECT_EQ(holder->CurrentBolt(), nullptr);
        TapSocket(1);
        EXPECT_FALSE(Sockets()[1]->Bolted());
        EXPECT_FALSE(Sockets()[0]->IsLocked());
    }
}

// The button is a toggle: the first tap starts the wait, the second ends it. As a use is spent
// only when a bolt is removed, cancelling has nothing to give back.
TEST_F(BoostersTest, ASecondTapOnTheButtonCancelsTheWaitAndKeepsTheCount) {
    Statistics::SetBoosterCount(RewardType::RemoveBolt, 2);
    OpenLevel();
    Gameplay::Bolt* bolt = Sockets()[0]->GetBolt();
    Tap(RewardType::RemoveBolt);
    ASSERT_TRUE(Highlighted(bolt));
    Tap(RewardType::RemoveBolt);
    EXPECT_FALSE(Highlighted(bolt));
    EXPECT_FALSE(Gameplay::SocketHolder::BoosterProcessing);
    EXPECT_FALSE(Handler()->IsProcessing(RewardType::RemoveBolt));
    EXPECT_EQ(Statistics::GetBoosterCount(RewardType::RemoveBolt), 2);
    // Socket taps move bolts again, and the bolt stays.
    TapSocket(0);
    EXPECT_EQ(level->GetSocketHolder()->CurrentBolt(), bolt);
    EXPECT_TRUE(Sockets()[0]->Bolted());
    TapSocket(0);
    // The level started again (bought time): bound again half a second later, still one toggle a tap.
    level->OnLevelStarted.Invoke();
    Step(40);
    // If the second start had bound the button twice, this one tap would start the wait and cancel
    // it again, and the next check would find nothing processing.
    Tap(RewardType::RemoveBolt);
    EXPECT_TRUE(Handler()->IsProcessing(RewardType::RemoveBolt));
    EXPECT_TRUE(Highlighted(bolt));
    Tap(RewardType::RemoveBolt);
    EXPECT_FALSE(Handler()->IsProcessing(RewardType::RemoveBolt));
    EXPECT_TRUE(logs.Contains("[BoosterHandler] HandleBoosterStopProcess RemoveBolt"));
    EXPECT_TRUE(logs.Contains("[BoltRemover] Start Booster Process"));
}

// The buttons take taps only half a second after the tap to play: a tap before does nothing.
TEST_F(BoostersTest, TheButtonsAreBoundHalfASecondAfterTheLevelStarts) {
    Statistics::SetBoosterCount(RewardType::RemoveBolt, 2);
    // The steps of OpenLevel are spelled out here, because OpenLevel itself waits until the
    // buttons are bound.
    MakeRewardSdk();
    ASSERT_TRUE(BootToMenu());
    ASSERT_TRUE(PlayToLevel());
    ASSERT_TRUE(TapToPlay());
    level = LoadedLevel();
    ASSERT_NE(Handler(), nullptr);
    Step(24); // 0.4 s
    Tap(RewardType::RemoveBolt);
    EXPECT_FALSE(Handler()->IsProcessing(RewardType::RemoveBolt)) << "not bound yet";
    Step(9); // 0.55 s
    // 24 + 9 = 33 steps, or 0.55 s. Had the early tap been kept and carried out at binding, this
    // one would cancel it and the check below would fail.
    Tap(RewardType::RemoveBolt);
    EXPECT_TRUE(Handler()->IsProcessing(RewardType::RemoveBolt));
    EXPECT_EQ(Statistics::GetBoosterCount(RewardType::RemoveBolt), 2);
}

// Videos are paid one at a time and the tally is kept on the booster, not in the popup. That is
// how a closed offer can go on from 2 of 3 when it is opened again.
TEST_F(BoostersTest, APriceOfThreeVideosAppliesAtTheThirdAndClosingKeepsTheVideosWatched) {
    OpenLevel();
    Gameplay::BoosterPriceMap prices = Infrastructure::EconomyManager::DefaultBoosterPriceMap();
    // Three videos, a pack of one, 150 coins; the other kinds keep their default prices.
    prices.insert_or_assign(RewardType::RemovePlank, Gameplay::BoosterPrice(3, 1, 150));
    // Nothing reads this variable later: making the manager is what puts the changed prices in
    // force, and the local holds it until the test ends.
    auto economy = std::make_shared<Infrastructure::EconomyManager>(prices);
    Gameplay::Plank* plank = level->GetPlankHolder()->Planks().at(0).Get();
    auto* booster = Booster(RewardType::RemovePlank);

    // No use in stock, so the tap opens the offer instead of starting the booster.
    Tap(RewardType::RemovePlank);
    ASSERT_TRUE(Offer().IsEnabledAndActive());
    EXPECT_EQ(Offer().PaidValue(), 0);
    ClickReward();
    EXPECT_TRUE(Offer().IsEnabledAndActive());
    EXPECT_EQ(Offer().PaidValue(), 1);
    ClickReward();
    EXPECT_EQ(Offer().PaidValue(), 2);
    // Closed after two: nothing applied, the wait is over, two of three kept.
    Offer()._closeButtons.at(0)->ClickButton();
    EXPECT_FALSE(Offer().IsEnabledAndActive());
    // Closing ends the wait but not the tally: the booster still holds 2.
    EXPECT_EQ(booster->PaidValue, 2);
    EXPECT_FALSE(plank->GetPlankOutline()->_outline->IsEnabled());
    EXPECT_FALSE(Gameplay::SocketHolder::BoosterProcessing);
    EXPECT_FALSE(Handler()->IsProcessing(RewardType::RemovePlank));

    Tap(RewardType::RemovePlank);
    EXPECT_EQ(Offer().PaidValue(), 2);
    // The third payment reaches the price: the offer closes, the tally goes back to 0 and the
    // booster starts at once.
    ClickReward();
    EXPECT_FALSE(Offer().IsEnabledAndActive());
    EXPECT_EQ(booster->PaidValue, 0);
    // Two videos before closing and one after: the two already watched were not asked for again.
    EXPECT_EQ(rewarded->placements.size(), 3u);
    EXPECT_TRUE(plank->GetPlankOutline()->_outline->IsEnabled());
    EXPECT_TRUE(Gameplay::SocketHolder::BoosterProcessing);
    // A use bought through this offer goes straight to work and does not pass through the stored
    // count.
    EXPECT_EQ(Statistics::GetBoosterCount(RewardType::RemovePlank), 0);
}

// The ticket a fresh install starts with pays for a booster through the offer's cost button.
TEST_F(BoostersTest, TheFreshInstallsTicketBuysABoosterWithTheOffersCostButton) {
    OpenLevel();
    // The exact count matters: one ticket is just the price, so paying must leave 0.
    ASSERT_EQ(Count(ResourceType::Ticket), 1);
    Gameplay::Bolt* bolt = Sockets()[0]->GetBolt();
    Tap(RewardType::RemoveBolt);
    ASSERT_TRUE(Offer().IsEnabledAndActive());
    UI::Buttons::MyButton* cost = Offer()._costButton.Get();
    ASSERT_NE(cost, nullptr);
    EXPECT_TRUE(cost->GetGameObject()->ActiveInHierarchy());
    EXPECT_EQ(Offer()._ticketPrice->GetText(), "x1");
    // Presses the button itself, so its binding to the payment is tested as well; the next test
    // calls ClickOnCost directly.
    cost->ClickButton();
    EXPECT_EQ(Count(ResourceType::Ticket), 0);
    EXPECT_FALSE(Offer().IsEnabledAndActive());
    EXPECT_TRUE(Highlighted(bolt));
    TapSocket(0);
    EXPECT_FALSE(Sockets()[0]->Bolted()) << "the bought use removed the bolt";
}

TEST_F(BoostersTest, TicketsPayForOneUseAndCoinsBuyAPackThatTheNextTapUses) {
    OpenLevel();
    Gameplay::ResourceHandler::AddResource(ResourceType::Ticket, 5, true, {}, true, "");
    Gameplay::Bolt* bolt = Sockets()[0]->GetBolt();
    Tap(RewardType::RemoveBolt);
    ASSERT_TRUE(Offer().IsEnabledAndActive());
    // Read just before paying and compared with itself less one, so it does not matter how many
    // tickets the player started with.
    const int tickets = Count(ResourceType::Ticket);
    Offer().ClickOnCost();
    EXPECT_EQ(Count(ResourceType::Ticket), tickets - 1) << tickets;
    EXPECT_TRUE(Highlighted(bolt));
    TapSocket(0);
    EXPECT_FALSE(Sockets()[0]->Bolted());
    EXPECT_EQ(Statistics::GetBoosterCount(RewardType::RemoveBolt), 0);

    // The coins-only economy sells packs of boosters for coins.
    Gameplay::BoosterServices::EconomyModelHook = [] { return Infrastructure::EconomyModel::OnlyCoins; };
    Gameplay::ResourceHandler::AddResource(ResourceType::Coin, 500, true, {}, true, "");
    const int coins = Count(ResourceType::Coin);
    // The economy model is read at the tap, so the hook set after the level opened already sends
    // this tap to the coin offer.
    Tap(RewardType::FreezeTime);
    auto& coinOffer = *Popup<UI::Popups::CoinOfferPopup>();
    ASSERT_TRUE(coinOffer.IsEnabledAndActive());
    EXPECT_EQ(coinOffer.Type(), RewardType::FreezeTime);
    coinOffer._buyButton->ClickButton();
    EXPECT_EQ(Count(ResourceType::Coin), coins - 100);
    EXPECT_EQ(Statistics::GetBoosterCount(RewardType::FreezeTime), 1);
    EXPECT_EQ(Counter(RewardType::FreezeTime), "1");
    // Unlike a ticket or video, coins only add to the count: nothing freezes until the button is
    // tapped again.
    EXPECT_FALSE(level->GetPauseManager()->IsFreeze());
    EXPECT_FALSE(Handler()->IsProcessing(RewardType::FreezeTime));
    Tap(RewardType::FreezeTime);
    EXPECT_FALSE(coinOffer.IsEnabledAndActive());
    EXPECT_TRUE(level->GetPauseManager()->IsFreeze());
    EXPECT_EQ(Statistics::GetBoosterCount(RewardType::FreezeTime), 0);

    // A board booster bought for coins: the pack is added, nothing is applied, the board is free.
    Gameplay::Plank* plank = level->GetPlankHolder()->Planks().at(0).Get();
    Tap(RewardType::Hammer);
    ASSERT_TRUE(coinOffer.IsEnabledAndActive());
    // A board booster holds the board from the tap on its button, even while the player is still
    // deciding about the offer. Buying a pack must therefore let go of it again.
    EXPECT_TRUE(Gameplay::SocketHolder::BoosterProcessing);
    coinOffer._buyButton->ClickButton();
    EXPECT_EQ(Statistics::GetBoosterCount(RewardType::Hammer), 1);
    EXPECT_FALSE(Gameplay::SocketHolder::BoosterProcessing);
    auto speed = [plank] {
        const auto v = plank->GetRigidbody2D()->GetVelocity();
        return std::hypot(v.x, v.y);
    };
    Step();
    // A limit instead of zero, as the plank may move a little within a step: the bolt of socket 0
    // is already gone. A push from the hammer goes well past it.
    EXPECT_LT(speed(), 0.5f) << "no push yet";
    Tap(RewardType::Hammer);
    // The velocity is read after a step, so that the push has reached the physics.
    Step();
    EXPECT_EQ(Statistics::GetBoosterCount(RewardType::Hammer), 0);
    EXPECT_GT(speed(), 0.5f) << "the next tap uses it";
}

TEST_F(BoostersTest, EachBoosterActsOnTheBoard) {
    for (RewardType kind : {RewardType::RemovePlank, RewardType::Hammer, RewardType::FreezeTime})
        Statistics::SetBoosterCount(kind, 1);
    // The second level: two planks hanging side by side from their bolts.
    Statistics::SetCurrentLevelIndex(1);
    // Level indices start at 0, so the index 1 stored above opens the second level.
    OpenLevel();
    Gameplay::PlankHolder* planks = level->GetPlankHolder();
    ASSERT_EQ(planks->Planks().size(), 2u);
    Gameplay::Plank* left = planks->Planks().at(0).Get();
    Gameplay::Plank* right = planks->Planks().at(1).Get();
    // The hammer checks below rely on this order: the left plank must go towards negative x and
    // the right one towards positive x.
    ASSERT_LT(left->GetTransform()->GetPosition().x, right->GetTransform()->GetPosition().x);

    // The hammer pushes each plank away from the centre of the view.
    Tap(RewardType::Hammer);
    Step();
    EXPECT_LT(left->GetRigidbody2D()->GetVelocity().x, -0.5f);
    EXPECT_GT(right->GetRigidbody2D()->GetVelocity().x, 0.5f);
    // The hammer needs no target: the tap on its button spends the use, and the board is free
    // again straight away.
    EXPECT_EQ(Statistics::GetBoosterCount(RewardType::Hammer), 0);
    EXPECT_FALSE(Gameplay::SocketHolder::BoosterProcessing);

    // The time freezer stops the level timer.
    Tap(RewardType::FreezeTime);
    const float left_time = level->GetLevelTimer()->CurrentTime();
    // 60 steps are one second of play. The times are compared exactly, because a frozen timer must
    // not move at all.
    Step(60);
    EXPECT_EQ(level->GetLevelTimer()->CurrentTime(), left_time);
    EXPECT_EQ(Statistics::GetBoosterCount(RewardType::FreezeTime), 0);

    // The plank remover outlines the planks and dissolves the one tapped.
    Tap(RewardType::RemovePlank);
    EXPECT_TRUE(left->GetPlankOutline()->_outline->IsEnabled());
    EXPECT_TRUE(right->GetPlankOutline()->_outline->IsEnabled());
    right->OnClick();
    // The board is free from the tap on, while the plank is still fading.
    EXPECT_FALSE(Gameplay::SocketHolder::BoosterProcessing);
    // The plank fades out, then leaves the board.
    ASSERT_TRUE(StepUntil([&] { return planks->Planks().size() == 1; }, 120));
    // From here on only `left` may be used, as the other plank has left the board.
    EXPECT_EQ(planks->Planks().at(0).Get(), left);
    EXPECT_FALSE(left->GetPlankOutline()->_outline->IsEnabled());
    EXPECT_EQ(Statistics::GetBoosterCount(RewardType::RemovePlank), 0);
    EXPECT_FALSE(Gameplay::SocketHolder::BoosterProcessing);
    // A later plank tap is no booster's.
    left->OnClick();
    EXPECT_EQ(planks->Planks().size(), 1u);
}

// Listeners of the used event still see the old count: the event comes first at 2, then the count
// drops to 1, and the new level loads over the following steps.
TEST_F(BoostersTest, TheRestarterRestartsTheLevelAfterItsUsedEventAndThenLowersTheCount) {
    Statistics::SetBoosterCount(RewardType::RestartLevel, 2);
    OpenLevel();
    std::vector<int> countAtUse;
    Booster(RewardType::RestartLevel)->OnBoosterUsedEvent +=
        [&](RewardType) { countAtUse.push_back(Statistics::GetBoosterCount(RewardType::RestartLevel)); };
    Gameplay::Level* before = level;
    Tap(RewardType::RestartLevel);
    // A list with the single entry 2, so this also checks that the event was raised exactly once.
    EXPECT_EQ(countAtUse, std::vector<int>{2});
    EXPECT_EQ(Statistics::GetBoosterCount(RewardType::RestartLevel), 1);
    // During the change there may be no level loaded at all, hence the first condition. `before`
    // serves only for comparing addresses and is not read through.
    ASSERT_TRUE(StepUntil([&] { return LoadedLevel() && LoadedLevel() != before; }, 200));
    EXPECT_TRUE(logs.Contains("[MainController] RestartGame gameScreen True"));
}

// BoosterProcessing is static and so outlives the level that set it. If the old level left it
// raised, the next board would treat socket taps as the booster's and no bolt could be picked up.
TEST_F(BoostersTest, ABoltRemoverStillWaitingWhenItsLevelGoesLeavesTheNextBoardTakingTaps) {
    Statistics::SetBoosterCount(RewardType::RemoveBolt, 1);
    Statistics::SetBoosterCount(RewardType::RestartLevel, 1);
    OpenLevel();
    Tap(RewardType::RemoveBolt);
    ASSERT_TRUE(Gameplay::SocketHolder::BoosterProcessing);
    Gameplay::Level* before = level;
    Tap(RewardType::RestartLevel);
    ASSERT_TRUE(StepUntil([&] { return LoadedLevel() && LoadedLevel() != before; }, 200));
    // The fixture's pointer still names the old level; it has to be renewed before Sockets() or
    // the socket holder is used.
    level = LoadedLevel();
    ASSERT_TRUE(TapToPlay());
    Step(40);
    TapSocket(0);
    EXPECT_EQ(level->GetSocketHolder()->CurrentBolt(), Sockets()[0]->GetBolt());
    // The equality above would also hold for two nulls, so this check is what proves that a bolt
    // is in hand.
    EXPECT_NE(level->GetSocketHolder()->CurrentBolt(), nullptr);
}

TEST_F(BoostersTest, AnOfferThatCannotOpenEndsTheWaitSoSocketsWorkAgain) {
    OpenLevel();
    Infrastructure::Rewards::OfferPopups::RewardOfferLookup =
        []() -> Infrastructure::Rewards::IRewardOfferPopup* { return nullptr; };
    // With no use in stock the booster needs an offer. The lookup above returns none, so no popup
    // will ever report back, and the wait must end within this tap.
    Tap(RewardType::RemoveBolt);
    EXPECT_FALSE(Gameplay::SocketHolder::BoosterProcessing);
    EXPECT_FALSE(Handler()->IsProcessing(RewardType::RemoveBolt));
    // The board takes taps again: the bolt comes into the hand.
    TapSocket(0);
    EXPECT_EQ(level->GetSocketHolder()->CurrentBolt(), Sockets()[0]->GetBolt());
    // And the next tap on the button starts the booster again instead of cancelling.
    Tap(RewardType::RemoveBolt);
    EXPECT_TRUE(logs.Contains("no reward offer could open"));
}

TEST_F(BoostersTest, AKindLeftOutDisabledOrWithoutAPackKeepsItsButtonHiddenYetItsBoundTapStillWorks) {
    Statistics::SetBoosterCount(RewardType::Hammer, 1);
    MakeRewardSdk();
    ASSERT_TRUE(BootToMenu());
    // The level's template, before the level is made from it: one kind left out, one switched off.
    Engine::GameObject* levelTemplate = Gameplay::LevelBuilder::Load("level_01");
    // The menu has to be up but the level not yet made: changes to the template reach the levels
    // created from it afterwards.
    ASSERT_NE(levelTemplate, nullptr);
    auto* templateHandler = levelTemplate->GetComponentInChildren<Gameplay::BoosterHandler>(true);
    ASSERT_NE(templateHandler, nullptr);
    // A kind missing from the map counts as switched off, just like the one stored as false on the
    // next line.
    templateHandler->_boosterEnablingMap.erase(RewardType::Hammer);
    templateHandler->_boosterEnablingMap.insert_or_assign(RewardType::FreezeTime, false);
    // And a price table whose plank remover comes in packs of none.
    static Gameplay::BoosterPriceMap prices;
    // The table is static because the hook returns a reference to it from a lambda without
    // captures. It is filled by assignment, not by its initializer, so a repeated run takes the
    // current prices afresh.
    prices = Gameplay::BoosterServices::CurrentPrices();
    ASSERT_TRUE(prices.count(RewardType::RemovePlank));
    // One video, a pack of 0, 100 coins: the empty pack alone is enough to hide the button.
    prices.insert_or_assign(RewardType::RemovePlank, Gameplay::BoosterPrice(1, 0, 100));
    Gameplay::BoosterServices::BoosterPriceMapHook = []() -> const Gameplay::BoosterPriceMap& {
        return prices;
    };

    // OpenLevel would boot the menu itself and leave no room for the changes above, so the
    // remaining steps are made here.
    ASSERT_TRUE(PlayToLevel());
    ASSERT_TRUE(TapToPlay());
    Step(40);
    level = LoadedLevel();
    // Two untouched kinds stay visible as a control; the other three are each hidden for a
    // different reason.
    for (auto [kind, shown] :
         {std::pair{RewardType::RemoveBolt, true}, std::pair{RewardType::RestartLevel, true},
          std::pair{RewardType::Hammer, false}, std::pair{RewardType::FreezeTime, false},
          std::pair{RewardType::RemovePlank, false}}) {
        SCOPED_TRACE(Infrastructure::ToString(kind));
        EXPECT_EQ(Button(kind)->GetGameObject()->ActiveInHierarchy(), shown);
    }
    // Every kind is bound all the same: a tap that reaches the hidden hammer's button uses one.
    Button(RewardType::Hammer)->OnClick.Invoke();
    // From 1 to 0: hiding affects the button's display, not its binding.
    EXPECT_EQ(Statistics::GetBoosterCount(RewardType::Hammer), 0);
    EXPECT_FALSE(Gameplay::SocketHolder::BoosterProcessing);
}

// The badge and the number exclude each other here: the hammer, with 3 in stock, shows "3" and no
// plus, while the four kinds without uses show the plus.
TEST_F(BoostersTest, TheButtonsShowWithTheirCountsOrAPlusBadge) {
    Statistics::SetBoosterCount(RewardType::Hammer, 3);
    OpenLevel();
    for (RewardType kind : {RewardType::RemoveBolt, RewardType::RemovePlank, RewardType::Hammer,
                            RewardType::FreezeTime, RewardType::RestartLevel}) {
        SCOPED_TRACE(Infrastructure::ToString(kind));
        EXPECT_TRUE(Button(kind)->GetGameObject()->ActiveInHierarchy());
        EXPECT_EQ(Button(kind)->_plus->GetGameObject()->ActiveSelf(), kind != RewardType::Hammer);
    }
    EXPECT_EQ(Counter(RewardType::Hammer), "3");
}

// Opens one level to get the HUD and the camera, then reads the socket positions of all level
// files without loading those levels. Each click zone is projected through that camera and
// compared with the buttons' rectangles on the screen.
TEST_F(BoostersTest, TheButtonsLeaveTheTapZoneOfEverySocketOfEveryLevelFree) {
    OpenLevel();
    Engine::Camera* camera = Utils::Helper::Camera();
    ASSERT_NE(camera, nullptr);
    std::vector<Engine::Rect> buttons;
    for (const auto& [kind, button] : SceneUI()->GameWindow()->GetBoosterButtonMap())
        buttons.push_back(Engine::UI::RectTransformUtility::ScreenRect(
            button->GetGameObject()->GetComponent<Engine::UI::RectTransform>()));
    ASSERT_EQ(buttons.size(), 5u);
    int checked = 0;
    // A file known to lie in the levels folder is resolved just to learn where the folder is on
    // disk, so new levels are picked up without a list here.
    const auto folder = Engine::Resources::Resolve("levels/FORMAT.md");
    ASSERT_TRUE(folder);
    for (const auto& entry : std::filesystem::directory_iterator(folder->parent_path())) {
        if (entry.path().extension() != ".json") continue;
        // The name without its extension is the level's id: "level_01.json" gives "level_01".
        const std::string id = entry.path().stem().string();
        auto json = Engine::Resources::LoadJson("levels/" + id);
        ASSERT_TRUE(json) << id;
        auto description = Gameplay::LevelBuilder::Parse(*json, id, nullptr);
        ASSERT_TRUE(description) << id;
        for (const auto& socket : description->sockets) {
            const float r = Gameplay::LevelBuilder::ClickZoneRadius;
            // The lowest point of the zone: a socket at y = 2 is tested at 2 minus the radius. If
            // that point clears the buttons, so does the rest of the zone.
            const Engine::Vector3 low =
                camera->WorldToScreenPoint({socket.position.x, socket.position.y - r, 0});
            // Height alone decides: a zone wholly above a button's top edge cannot overlap it,
            // whatever its x. This is stricter than an overlap test, as a socket beside a button
            // fails too.
            for (const Engine::Rect& rect : buttons)
                EXPECT_GT(low.y, rect.YMax())
                    << id << " socket at " << socket.position.x << ", " << socket.position.y;
            ++checked;
        }
    }
    // Guards against passing on nothing: with an empty folder or levels without sockets, the loops
    // above would check no socket and report no failure.
    EXPECT_GT(checked, 50);
}

} // namespace
