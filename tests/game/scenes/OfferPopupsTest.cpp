// The offer popups on the menu's popup layer: what they show, how they end, and the game paused
// while they are up.

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Engine/Clock.h"
#include "Engine/Injection.h"
#include "Engine/Renderer.h"
#include "Engine/Screen.h"
#include "RewardTesting.h"
#include "ads/AdsCounters.h"
#include "flow/config/MyFirebaseRemoteConfig.h"
#include "flow/economy/EconomyManager.h"
#include "flow/rewards/OfferPopups.h"
#include "flow/rewards/RewardShowService.h"
#include "flow/state/PauseManager.h"
#include "kit/core/Helper.h"
#include "puzzle/items/Socket.h"
#include "puzzle/items/SocketClickZone.h"
#include "puzzle/level/PlatformServices.h"
#include "puzzle/resources/BoosterPrice.h"
#include "ui/popups/CoinOfferPopup.h"
#include "ui/popups/HealthPopup.h"
#include "ui/popups/PopupService.h"
#include "ui/popups/RestartPopup.h"
#include "ui/popups/RewardOfferPopup.h"

namespace {

using Gameplay::ResourceHandler;
using Gameplay::ResourceType;
using Infrastructure::PauseManager;
using Infrastructure::RewardType;
using Infrastructure::Rewards::CoinOfferService;
using Infrastructure::Rewards::RewardShowService;
using UI::RewardResult;
using UI::Popups::CoinOfferPopup;
using UI::Popups::RewardOfferPopup;

// Popup events and result callbacks are written into one list, events, so a single vector
// comparison checks both what happened and in which order across the popup, its service and the
// pause manager.
class OfferPopupsTest : public RewardTesting::RewardTest {
protected:
    // A fatal failure in SetUp makes GoogleTest skip the test body, which is why the tests can use
    // pause without checking it again. TearDown still runs in that case.
    void SetUp() override {
        MakeRewardSdk();
        ASSERT_TRUE(BootToMenu());
        pause = Engine::DiContainer::Project().Resolve<PauseManager>();
        ASSERT_NE(pause, nullptr);
    }

    void TearDown() override {
        // prices is null unless SetVideoPrice ran, so tests that keep the shipped prices write
        // nothing here. The whole map is put back, which also removes a key that the helper added
        // rather than replaced.
        if (prices) prices->_priceMap = shippedPrices;
    }

    // The booster-price asset the rewarded offer reads its video counts from; put back after.
    void SetVideoPrice(RewardType type, int videos) {
        prices = Engine::DiContainer::Project().Resolve<Gameplay::BoosterPriceData>();
        ASSERT_NE(prices, nullptr);
        // The snapshot has to come before the change below. It is taken on every call, so call
        // this helper once per test: a second call would save the already altered map as the
        // shipped one.
        shippedPrices = prices->_priceMap;
        prices->_priceMap.insert_or_assign(Infrastructure::ToString(type),
                                           Gameplay::BoosterPrice(videos, 1, 150));
    }

    // The handlers are added with +=, and the popup object is reused between offers. Call this
    // once per popup: the handlers keep recording for later offers, and a second call would record
    // each event twice.
    void Watch(UI::Popups::MyPopup* popup) {
        popup->OnCloseButtonClicked += [this] { events.push_back("close"); };
        popup->OnHide += [this] { events.push_back("hide"); };
    }
    std::function<void(RewardResult)> Hear(const std::string& who) {
        // The name is captured by value because the callback runs after Hear has returned. The
        // pause state is read inside the callback, so "running" shows that the game had already
        // resumed when the result was reported, not merely by the end of the test.
        return [this, who](RewardResult result) {
            events.push_back(who + " " + UI::ToString(result) + (pause->IsPaused() ? " paused" : " running"));
        };
    }
    static std::string TextOf(Engine::Ref<Engine::UI::Text>& text) {
        return text ? text->GetText() : "<none>";
    }

    std::shared_ptr<PauseManager> pause;
    std::shared_ptr<Gameplay::BoosterPriceData> prices;
    std::map<std::string, Gameplay::BoosterPrice> shippedPrices;
    std::vector<std::string> events;
};

TEST_F(OfferPopupsTest, ClosingTheRewardOfferRaisesCloseThenHideThenFailureWithTheGameResumed) {
    // The third argument is the number of videos already watched, and the fourth marks an
    // immediate reopen, which does not pause. Zero and false therefore make a fresh offer that
    // pauses the game.
    RewardShowService::ShowOffer(RewardType::Hammer, Hear("offer"), 0, false);
    auto* popup = Popup<RewardOfferPopup>();
    ASSERT_NE(popup, nullptr) << "the program's offers show the drawn popup";
    EXPECT_FALSE(Infrastructure::Rewards::OfferPopupStandIns::RewardOffer().IsEnabledAndActive());
    EXPECT_EQ(ShownPopups(), std::vector<std::string>{"RewardOfferPopup"});
    EXPECT_TRUE(pause->IsPaused());
    Watch(popup);
    Step(30);
    popup->_closeButtons.at(0)->ClickButton();
    EXPECT_EQ(events, (std::vector<std::string>{"close", "hide", "offer Failure running"}));
    EXPECT_FALSE(popup->IsEnabledAndActive());

    // The caller heard its one result: a later hide reaches nobody but the popup's own events.
    popup->Hide();
    EXPECT_EQ(events, (std::vector<std::string>{"close", "hide", "offer Failure running", "hide"}));
}

TEST_F(OfferPopupsTest, AWatchedVideoEndsRewardedARefusedOneFailureAndNoVideoLeavesTheGamePaused) {
    RewardShowService::ShowOffer(RewardType::RemoveBolt, Hear("first"), 0, false);
    auto* popup = Popup<RewardOfferPopup>();
    ASSERT_NE(popup, nullptr);
    popup->_rewardButton->ClickButton();
    // The fake's next video will end without a reward. The first click has already run to its
    // result inside ClickButton, so this change touches only the second offer.
    rewarded->rewards = false;
    RewardShowService::ShowOffer(RewardType::RemoveBolt, Hear("second"), 0, false);
    // The pointer from the first offer still serves here, because the second offer is shown by the
    // same popup object.
    popup->_rewardButton->ClickButton();
    EXPECT_EQ(events, (std::vector<std::string>{"first Rewarded running", "second Failure running"}));
    // Two placements for two offers: the refused video was really asked for and then failed, as
    // opposed to never being started.
    EXPECT_EQ(rewarded->placements, (std::vector<std::string>{"getRemoveBolt", "getRemoveBolt"}));
    EXPECT_TRUE(logs.Contains(Engine::LogLevel::Info, "RewardedCallback False"));
}

// The booster flow re-opens the offer at once from its callback until enough videos are watched.
TEST_F(OfferPopupsTest, TheOfferCountsTheVideosWatchedOfItsPriceAndAnImmediateReopenDoesNotPause) {
    SetVideoPrice(RewardType::Hammer, 3);
    int paid = 0;
    // The type is spelled out because the lambda calls itself through next, which auto would not
    // allow. next and paid are captured by reference, so both must outlive every click made on the
    // offer.
    std::function<void(RewardResult)> next = [&](RewardResult result) {
        events.push_back("result " + UI::ToString(result));
        // paid is raised before it is passed on: the first rewarded video reopens the offer with 1
        // and the second with 2. A failure does not reopen anything, so closing ends the chain and
        // leaves paid as it was.
        if (result == RewardResult::Rewarded)
            RewardShowService::ShowOffer(RewardType::Hammer, next, ++paid, true);
    };
    RewardShowService::ShowOffer(RewardType::Hammer, next, 0, false);
    auto* popup = Popup<RewardOfferPopup>();
    ASSERT_NE(popup, nullptr);
    struct View {
        std::string price, counter;
        float fill;
    };
    // The labels are read again on each call, so every check sees the popup as it stands after the
    // latest click and not a copy from when it opened.
    auto view = [&] {
        return View{TextOf(popup->_ticketPrice), TextOf(popup->_adCounter),
                    popup->_counterFillProgress->GetFillAmount()};
    };
    EXPECT_EQ(view().price, "x3");
    EXPECT_EQ(view().counter, "0/3");
    EXPECT_TRUE(popup->_progress->ActiveSelf());

    for (int watched : {1, 2}) {
        popup->_rewardButton->ClickButton();
        SCOPED_TRACE(watched);
        EXPECT_TRUE(popup->IsEnabledAndActive());
        EXPECT_FALSE(pause->IsPaused()) << "shown at once, without pausing";
        EXPECT_EQ(view().counter, std::to_string(watched) + "/3");
        // The divisor is a float on purpose: one video of three must give about 0.333 and two
        // about 0.667, while integer division would give 0 for both.
        EXPECT_FLOAT_EQ(view().fill, watched / 3.0f);
    }
    // Closed after two videos: the caller keeps its two, and the next offer starts from them.
    popup->_closeButtons.at(0)->ClickButton();
    EXPECT_EQ(events, (std::vector<std::string>{"result Rewarded", "result Rewarded", "result Failure"}));
    // No callback is needed to show an offer. paid is still 2 here, since the failure added
    // nothing, so the counter opens at "2/3" and not at "0/3".
    RewardShowService::ShowOffer(RewardType::Hammer, nullptr, paid, false);
    EXPECT_EQ(view().counter, "2/3");
    EXPECT_FLOAT_EQ(view().fill, 2 / 3.0f);

    // One video is the whole price: no progress block.
    RewardShowService::ShowOffer(RewardType::RemoveBolt, nullptr, 0, false);
    // SetVideoPrice changed only the Hammer entry, so this offer reads the shipped price of
    // RemoveBolt. The same popup showed a progress block a moment ago, so the block must be
    // switched off again on showing.
    EXPECT_EQ(view().price, "x1");
    EXPECT_FALSE(popup->_progress->ActiveSelf());
}

TEST_F(OfferPopupsTest, TicketsPayTheVideoPriceOnlyWhenThereAreEnough) {
    SetVideoPrice(RewardType::Hammer, 3);
    // AddResource takes a difference, so subtracting the current count brings the balance to
    // exactly 2 whatever the boot left there. The same form is used for the other balances in
    // these tests.
    ResourceHandler::AddResource(ResourceType::Ticket, 2 - Count(ResourceType::Ticket));
    RewardShowService::ShowOffer(RewardType::Hammer, Hear("offer"), 0, false);
    auto* popup = Popup<RewardOfferPopup>();
    ASSERT_NE(popup, nullptr);
    // The ticket price equals the video count, so 2 tickets against a price of 3 must do nothing
    // at all: no result, no hiding and no partial payment.
    popup->ClickOnCost();
    EXPECT_TRUE(events.empty());
    EXPECT_TRUE(popup->IsEnabledAndActive());
    // This brings the balance to 3, exactly the price. Paying leaves 0, which shows that an equal
    // balance is enough and that the whole price is taken.
    ResourceHandler::AddResource(ResourceType::Ticket, 1);
    popup->ClickOnCost();
    EXPECT_EQ(events, (std::vector<std::string>{"offer Ticket running"}));
    EXPECT_EQ(Count(ResourceType::Ticket), 0);
}

// The cost button pays in tickets where the economy keeps them; the coins-only one hides it.
TEST_F(OfferPopupsTest, TheCostButtonPaysInTicketsAndHidesUnderTheCoinsOnlyEconomy) {
    ResourceHandler::AddResource(ResourceType::Ticket, 1 - Count(ResourceType::Ticket));
    RewardShowService::ShowOffer(RewardType::Hammer, Hear("offer"), 0, false);
    auto* popup = Popup<RewardOfferPopup>();
    ASSERT_NE(popup, nullptr);
    ASSERT_NE(popup->_costButton, nullptr);
    EXPECT_TRUE(popup->_costButton->GetGameObject()->ActiveInHierarchy());
    // This goes through the button itself, where the test above calls ClickOnCost directly, so the
    // wiring between the two is covered as well. The Hammer price is not altered here, and one
    // ticket pays it in full.
    popup->_costButton->ClickButton();
    EXPECT_EQ(events, (std::vector<std::string>{"offer Ticket running"}));
    EXPECT_EQ(Count(ResourceType::Ticket), 0);

    // A fresh run under the coins-only economy: the popup is made once the model is known.
    Restart(true);
    MakeRewardSdk();
    ASSERT_TRUE(BootToMenu());
    // The popup from the first half must be gone, since one made earlier would have been set up
    // under the other economy. The old pointer is not used again until it is assigned anew below.
    ASSERT_EQ(UI::Popups::PrefabProvider::SpawnedPopup<RewardOfferPopup>(), nullptr);
    (*Tindalwick::Scripts::MyAnalytics::MyFirebaseRemoteConfig::Defaults)["economy_model"] = 2;
    // The default is written before the manager starts, because the start is what picks the model
    // up. The manager gets an empty price map, as only the model matters to the checks that
    // follow.
    auto economy = std::make_shared<Infrastructure::EconomyManager>(Gameplay::BoosterPriceMap{});
    economy->StartAsync();
    // The start finishes over later steps, so the test waits for the model, and it stops here if
    // the model never arrives: an offer shown too early would prove nothing about the coins-only
    // economy.
    ASSERT_TRUE(StepUntil(
        [] {
            return Infrastructure::EconomyManager::EconomyModel() == Infrastructure::EconomyModel::OnlyCoins;
        },
        60));
    RewardShowService::ShowOffer(RewardType::BonusLevel, nullptr, 0, false);
    popup = Popup<RewardOfferPopup>();
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(popup->IsEnabledAndActive());
    EXPECT_FALSE(popup->_costButton->GetGameObject()->ActiveInHierarchy());
    // A button under an inactive parent is also inactive in the hierarchy. Finding the video
    // button active shows that the popup is up and that the cost button alone was hidden.
    EXPECT_TRUE(popup->_rewardButton->GetGameObject()->ActiveInHierarchy());
}

TEST_F(OfferPopupsTest, ACoinOfferTakesItsPriceOnlyWhenThereAreEnoughCoins) {
    const auto& prices = Infrastructure::EconomyManager::BoosterPriceMap();
    ASSERT_TRUE(prices.count(RewardType::AddTime));
    // The amounts below are worked out from a price of 50, so a changed price stops the test here
    // instead of failing later in a puzzling way.
    ASSERT_EQ(prices.at(RewardType::AddTime).CoinPrice(), 50);
    ResourceHandler::AddResource(ResourceType::Coin, 40 - Count(ResourceType::Coin));
    CoinOfferService::ShowCoinOffer(RewardType::AddTime, Hear("coins"), false);
    auto* popup = Popup<CoinOfferPopup>();
    ASSERT_NE(popup, nullptr);
    Watch(popup);
    EXPECT_EQ(TextOf(popup->_coinPrice), "50");
    EXPECT_EQ(TextOf(popup->_countText), "+" + std::to_string(prices.at(RewardType::AddTime).PackCapacity()));
    // 40 coins do not cover 50: no event is raised, the popup stays up and the game stays paused.
    popup->_buyButton->ClickButton();
    EXPECT_TRUE(events.empty());
    EXPECT_TRUE(popup->IsEnabledAndActive());
    EXPECT_TRUE(pause->IsPaused());

    ResourceHandler::AddResource(ResourceType::Coin, 20);
    popup->_buyButton->ClickButton();
    // 40 + 20 gives 60, and the price of 50 leaves 10.
    EXPECT_EQ(Count(ResourceType::Coin), 10);
    // There is no "close" in the list: buying hides the popup without raising the close button's
    // event, and the result comes after the hide, with the game running.
    EXPECT_EQ(events, (std::vector<std::string>{"hide", "coins Coin running"}));
    // The spend is looked up by its exact text, with its amount and reason, so the spelling here
    // has to match the recorded line.
    EXPECT_TRUE(std::find(record.begin(), record.end(), "substract Coin 50 BuyBoosterWithCoins") !=
                record.end());

    // Its close button ends it with Failure, the game running again.
    events.clear();
    // The handlers added by Watch are still on this popup, so the second offer is recorded without
    // watching it again.
    CoinOfferService::ShowCoinOffer(RewardType::AddTime, Hear("coins"), false);
    popup->_closeButtons.at(0)->ClickButton();
    EXPECT_EQ(events, (std::vector<std::string>{"close", "hide", "coins Failure running"}));
}

// The rewarded offer looks its texts up as terms; the coin offer shows them as stored.
TEST_F(OfferPopupsTest, TheRewardedOfferTranslatesItsTextsAndTheCoinOfferShowsThemAsStored) {
    // The language is chosen before either popup is shown, as both fill in their texts on showing.
    // It is set through a static call and not on the fixture, so the test sets it back to English
    // at the end.
    Utils::Helper::SetLanguage("Russian");
    RewardShowService::ShowOffer(RewardType::Hammer, nullptr, 0, false);
    CoinOfferService::ShowCoinOffer(RewardType::Hammer, nullptr, false);
    auto* reward = Popup<RewardOfferPopup>();
    auto* coin = Popup<CoinOfferPopup>();
    ASSERT_NE(reward, nullptr);
    ASSERT_NE(coin, nullptr);
    EXPECT_EQ(TextOf(reward->_mainLabel), "Молоток");
    EXPECT_EQ(TextOf(reward->_descriptionLabel), "Разбивает одну доску.");
    EXPECT_EQ(TextOf(reward->_rewardButtonLabel), "Смотреть видео");
    EXPECT_EQ(TextOf(coin->_mainLabel), "Hammer");
    EXPECT_EQ(TextOf(coin->_descriptionLabel), "Breaks one plank.");
    Utils::Helper::SetLanguage("English");
}

} // namespace

namespace {

// White ink inside the popups' panel, the middle 840x760 of a 1080x1920 frame.
int InkInPanel(const Engine::Bitmap& frame) {
    // The panel covers x from 120 to 959 and y from 580 to 1339, 638,400 pixels in all. The bounds
    // are fixed numbers, so the frame has to be 1080x1920 for the count to mean anything.
    int ink = 0;
    for (int y = 960 - 380; y < 960 + 380; ++y)
        for (int x = 540 - 420; x < 540 + 420; ++x) {
            Engine::Color32 c = frame.GetPixel(x, y);
            // All three channels must be above 200, so light grey edges of letters count, while a
            // strongly coloured pixel such as (255, 255, 0) does not.
            if (c.r > 200 && c.g > 200 && c.b > 200) ++ink;
        }
    return ink;
}

// This fixture has no SetUp of its own, because its test must install the text measurer and set
// the screen size before it boots to the menu.
class DrawnPopupsTest : public RewardTesting::RewardTest {};

// Each popup drawn alone over the menu, written out for a look; its texts ink its panel.
TEST_F(DrawnPopupsTest, EveryPopupIsDrawnWithItsTextsOnItsPanel) {
    // Without a font no text is drawn and the ink check could not pass, so the test is skipped
    // rather than failed.
    if (!Engine::Painter::HasFont()) GTEST_SKIP() << "no DejaVu font installed";
    Engine::Renderer::InstallTextMeasurer();
    MakeRewardSdk();
    Engine::Screen::SetSize(1080, 1920);
    ASSERT_TRUE(BootToMenu());
    Gameplay::ResourceHandler::AddResource(Gameplay::ResourceType::Health, -2);
    Step(5);
    // The ASSERT inside returns from this lambda alone, so when one popup is missing the others
    // are still drawn and checked.
    auto shoot = [&](UI::Popups::MyPopup* popup, const std::string& name) {
        ASSERT_NE(popup, nullptr) << name;
        Step(30);
        const Engine::Bitmap frame = Engine::Renderer::RenderFrame();
        EXPECT_TRUE(frame.SavePng(::testing::TempDir() + "popup_" + name + ".png"));
        // 3000 pixels is just under half a percent of the panel: enough to ask for real text, yet
        // loose enough to survive small changes in layout or font.
        EXPECT_GT(InkInPanel(frame), 3000) << name;
        // Hiding the popup and stepping on clears the frame, so the next picture counts only its
        // own popup's ink.
        popup->Hide();
        Step(30);
    };
    UI::Popups::PopupService::ShowPopup<UI::Popups::HealthPopup>();
    shoot(Popup<UI::Popups::HealthPopup>(), "health");
    UI::Popups::PopupService::ShowPopup<UI::Popups::RestartPopup>();
    shoot(Popup<UI::Popups::RestartPopup>(), "restart");
    auto prices = Engine::DiContainer::Project().Resolve<Gameplay::BoosterPriceData>();
    ASSERT_NE(prices, nullptr);
    // This must be a copy and not a reference, because the map is changed in place on the next
    // line.
    const auto shipped = prices->_priceMap;
    prices->_priceMap.insert_or_assign("Hammer", Gameplay::BoosterPrice(3, 1, 150));
    // A price of three videos with one already watched makes the popup draw its progress block,
    // which a price of one video would leave out.
    RewardShowService::ShowOffer(RewardType::Hammer, nullptr, 1, false);
    shoot(Popup<RewardOfferPopup>(), "reward_offer");
    prices->_priceMap = shipped;
    CoinOfferService::ShowCoinOffer(RewardType::RemovePlank, nullptr, false);
    shoot(Popup<CoinOfferPopup>(), "coin_offer");
}

} // namespace

namespace {

using namespace SceneTesting;

// Interstitials that show at once, as the ad layer counts them.
class ShownInterstitials : public Gameplay::IInterstitialAds {
public:
    int midgame = 0;
    // The general question is answered with no, so the count in midgame comes only from callers
    // that ask for the mid-game interstitial directly.
    bool IsCanShowInterstitial(Gameplay::InterNames) override { return false; }
    void ShowInterstitialEarly(std::function<void()> callback) override {
        if (callback) callback();
    }
    void ShowInterstitialMidgame(std::function<void()> callback) override {
        ++midgame;
        // The ad is marked as displayed before the callback runs, so an offer opened from that
        // callback already falls within the wait that follows an ad.
        TessorinSDK::Ads::AdsCounters::SetAdsDisplayed();
        if (callback) callback();
    }
};

class RewardLockOfferTest : public RewardTesting::RewardTest {
protected:
    // Members are initialised before the constructor body, so clock already exists here. From then
    // on time moves for the test only when it calls Advance.
    RewardLockOfferTest() { Engine::Clock::SetCurrent(clock); }
    // The order matters. The interstitials are a plain member handed over by address, so they are
    // detached before the fixture dies, and the app is destroyed while the manual clock is still
    // current.
    ~RewardLockOfferTest() override {
        Gameplay::PlatformServices::SetInterstitials(nullptr);
        app.reset();
        Engine::Clock::SetCurrent(nullptr);
    }
    std::shared_ptr<Engine::ManualClock> clock = std::make_shared<Engine::ManualClock>();
    ShownInterstitials interstitials;
};

// The tap on a reward lock asks for the mid-game interstitial, and the ad layer then waits a few
// seconds before a rewarded video: a tap on the offer's video button meanwhile keeps the offer up
// and says the video is not ready yet; a tap once the wait is over plays it and opens the lock.
TEST_F(RewardLockOfferTest, AVideoTappedRightAfterTheLocksInterstitialKeepsTheOfferAndSaysSo) {
    MakeRewardSdk();
    rewarded->waitsAfterAds = true;
    Gameplay::PlatformServices::SetInterstitials(&interstitials);
    Infrastructure::GameScenes::onlyLevel = "level_reward_lock";
    ASSERT_TRUE(BootToMenu());
    ASSERT_TRUE(PlayToLevel());
    ASSERT_TRUE(TapToPlay());
    Step(40);
    // The last ad is put an hour back on the same manual clock, so any earlier wait is long over
    // and only the interstitial of the coming tap can start a new one.
    TessorinSDK::Ads::AdsCounters::SetTimeAdsDisplayed(clock->UtcNow() - std::chrono::hours{1});
    Gameplay::Socket* lock = nullptr;
    for (auto* socket : LoadedLevel()->GetGameObject()->GetComponentsInChildren<Gameplay::Socket>())
        if (socket->_rewardLock) lock = socket;
    ASSERT_NE(lock, nullptr);

    // The fake interstitial calls back inline, so the offer is already up when OnClick returns and
    // no steps are needed in between.
    lock->_clickZone->OnClick();
    EXPECT_EQ(interstitials.midgame, 1);
    auto* popup = Popup<RewardOfferPopup>();
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(popup->IsEnabledAndActive());
    EXPECT_EQ(popup->Type(), RewardType::AdditionalSocket);
    // ActiveSelf is asked here because the label itself must be switched off. The later check asks
    // for the whole hierarchy, since by then the label must really be visible.
    EXPECT_FALSE(popup->_notReadyLabel->GetGameObject()->ActiveSelf());

    clock->Advance(std::chrono::seconds{1});
    popup->_rewardButton->ClickButton();
    EXPECT_TRUE(rewarded->placements.empty()) << "no video asked for";
    EXPECT_TRUE(popup->IsEnabledAndActive()) << "the offer stays";
    EXPECT_TRUE(popup->_rewardButton->GetGameObject()->ActiveInHierarchy());
    EXPECT_TRUE(popup->_notReadyLabel->GetGameObject()->ActiveInHierarchy());
    EXPECT_EQ(popup->_notReadyLabel->GetText(), "The video is not ready yet");
    EXPECT_TRUE(lock->_rewardLock);

    // Together with the first second, four have now passed since the interstitial, and the wait is
    // over. The first tap left no placement behind, so exactly one is expected after this one.
    clock->Advance(std::chrono::seconds{3});
    popup->_rewardButton->ClickButton();
    EXPECT_EQ(rewarded->placements.size(), 1u);
    EXPECT_FALSE(popup->IsEnabledAndActive());
    EXPECT_FALSE(lock->_rewardLock) << "the video opened the lock";

    // The next offer starts without the notice.
    RewardShowService::ShowOffer(RewardType::Hammer, nullptr, 0, false);
    // The notice was switched on in this same popup object, so it stays on in the next offer
    // unless showing the popup resets it.
    EXPECT_FALSE(popup->_notReadyLabel->GetGameObject()->ActiveSelf());
}

} // namespace
