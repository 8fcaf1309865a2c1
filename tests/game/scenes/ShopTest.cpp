// The shop popup over the menu (tabs, balances, rewarded grants, the slide) and the menu's coin
// banner (its amount, its two ways of paying, the coins' flight).

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Engine/Screen.h"
#include "RewardTesting.h"
#include "flow/config/MyFirebaseRemoteConfig.h"
#include "flow/menu/ScreenStatus.h"
#include "scenes/ShopTemplates.h"
#include "ui/RewardPurchaseBanner.h"
#include "ui/buttons/BoosterButton.h"
#include "ui/popups/ShopPopup.h"

namespace {

using namespace SceneTesting;
using Gameplay::ResourceHandler;
using Gameplay::ResourceType;
using Infrastructure::RewardType;
using Infrastructure::Statistics;
using UI::Popups::PrefabProvider;
using UI::Popups::ShopPopup;
using UI::Popups::ShopTab;
using Tab = UI::Popups::ShopPopup::ShopTabType;

class ShopTest : public RewardTesting::RewardTest {
protected:
    void ToMenu() {
        MakeRewardSdk();
        ASSERT_TRUE(BootToMenu());
    }
    static ShopPopup* Shop() { return PrefabProvider::GetPopup<ShopPopup>(); }
    // Shown on a tab, with the slide in over.
    ShopPopup* Open(Tab tab) {
        ShopPopup* shop = Shop();
        shop->SetTabType(tab);
        shop->Show();
        Step(40);
        return shop;
    }
    static ShopTab* TabOf(ShopPopup* shop, Tab tab) { return shop->_tabs[static_cast<size_t>(tab)].Get(); }
    static UI::Buttons::MyButton* WatchButton(ShopPopup* shop, Tab tab) {
        return TabOf(shop, tab)->tabContent->GetComponentInChildren<UI::Buttons::MyButton>(true);
    }
    // The page shown and the tab header that looks selected, by tab; each must be the one tab.
    static std::vector<int> PagesShown(ShopPopup* shop) {
        std::vector<int> out;
        for (size_t i = 0; i < shop->_tabs.size(); ++i) {
            ShopTab* tab = shop->_tabs[i].Get();
            if (tab->tabContent->ActiveSelf()) out.push_back(static_cast<int>(i));
            EXPECT_EQ(tab->active->ActiveSelf(), tab->tabContent->ActiveSelf()) << i;
            EXPECT_NE(tab->inactive->ActiveSelf(), tab->tabContent->ActiveSelf()) << i;
        }
        return out;
    }
    static std::string IconName(ShopPopup* shop) {
        auto sprite = shop->_balanceIcon->GetSprite();
        return sprite ? sprite->name : "(none)";
    }
    static float SheetY(ShopPopup* shop) { return shop->_popupTransform->GetAnchoredPosition().y; }
};

// Each tab's header selects it: its page alone shows, with its item's count and picture.
TEST_F(ShopTest, EachTabShowsItsOwnPageItsItemsCountAndItsPicture) {
    ToMenu();
    ResourceHandler::TrySubtractResource(ResourceType::Health, 1);
    const struct {
        Tab tab;
        RewardType booster;
        int count;
        const char* icon;
    } cases[] = {
        {Tab::Lives, RewardType::Unknown, 4, "shop_Lives"},
        {Tab::Hammer, RewardType::Hammer, 3, "shop_Hammer"},
        {Tab::Restarter, RewardType::RestartLevel, 5, "shop_Restart"},
        {Tab::Bolt_Remover, RewardType::RemoveBolt, 7, "shop_Bolt"},
        {Tab::Plank_Remover, RewardType::RemovePlank, 11, "shop_Plank"},
        {Tab::Time_Freeze, RewardType::FreezeTime, 13, "shop_Freeze"},
    };
    for (const auto& c : cases)
        if (c.booster != RewardType::Unknown) Statistics::SetBoosterCount(c.booster, c.count);
    ShopPopup* shop = Open(Tab::Lives);
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.tab));
        TabOf(shop, c.tab)->Button()->onClick.Invoke();
        EXPECT_EQ(shop->CurrentTabType(), c.tab);
        EXPECT_EQ(shop->CurrentTab(), TabOf(shop, c.tab));
        EXPECT_EQ(PagesShown(shop), std::vector<int>{static_cast<int>(c.tab)});
        EXPECT_EQ(shop->_balanceText->GetText(), std::to_string(c.count));
        EXPECT_EQ(IconName(shop), c.icon);
    }

    // A tab without a picture of its own shows none; a value outside the tabs changes nothing.
    shop->_tabConfigs.erase(shop->_tabConfigs.begin());
    shop->SetProductBalance(Tab::Lives);
    EXPECT_EQ(IconName(shop), "(none)");
    shop->SetProductBalance(static_cast<Tab>(6));
    EXPECT_TRUE(logs.Contains("(Parameter 'tabType')"));
    EXPECT_EQ(shop->_balanceText->GetText(), "4");
}

// A tab chosen while the shop is hidden waits for the next showing; infinite lives show their
// stored count.
TEST_F(ShopTest, ATabChosenWhileHiddenIsSelectedOnShowingAndInfiniteLivesShowTheirCount) {
    ToMenu();
    ShopPopup* shop = Shop();
    Step(3);
    ASSERT_FALSE(shop->GetGameObject()->ActiveSelf()) << "a fresh popup goes out of sight";
    Statistics::SetBoosterCount(RewardType::Hammer, 2);
    shop->SetTabType(Tab::Hammer);
    EXPECT_EQ(PagesShown(shop), std::vector<int>{0}) << "nothing changes while hidden";
    shop->Show();
    EXPECT_EQ(PagesShown(shop), std::vector<int>{1});
    EXPECT_EQ(shop->_balanceText->GetText(), "2");

    ResourceHandler::SetInfinity(ResourceType::Health, true);
    shop->SetTabType(Tab::Lives);
    EXPECT_EQ(shop->_balanceText->GetText(), "5");
    EXPECT_EQ(Infrastructure::ScreenStatus::CurrentScreen(), Infrastructure::ScreenType::Shop);
}

// A watched video gives the tab's item its rewarded amount, at the type's placement; a video
// not watched to the end, or none loaded, gives nothing.
TEST_F(ShopTest, AWatchedVideoGivesTheTabsItemItsRewardedAmountAndNothingOtherwise) {
    ToMenu();
    ResourceHandler::TrySubtractResource(ResourceType::Health, 3);
    const struct {
        Tab tab;
        const char* prefix;
        const char* placement;
    } cases[] = {
        {Tab::Lives, "lives", "getAddHealth"},
        {Tab::Hammer, "hammer", "getUnknown"},
        {Tab::Restarter, "restarter", "getUnknown"},
        {Tab::Bolt_Remover, "bolt_remover", "getRemoveBolt"},
        {Tab::Plank_Remover, "plank_remover", "getRemovePlank"},
        {Tab::Time_Freeze, "time_freeze", "getUnknown"},
    };
    ShopPopup* shop = Open(Tab::Lives);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.prefix);
        values->ints[std::string("rewards_") + c.prefix + "_ad_reward"] = 2;
        TabOf(shop, c.tab)->Button()->onClick.Invoke();
        const std::string before = shop->_balanceText->GetText();
        auto count = [&] {
            return c.tab == Tab::Lives ? Count(ResourceType::Health)
                                       : Statistics::GetBoosterCount(ShopPopup::RewardTypeOf(c.tab));
        };
        const int start = count();

        rewarded->rewards = false;
        WatchButton(shop, c.tab)->ClickButton();
        rewarded->rewards = true;
        rewarded->loaded = false;
        WatchButton(shop, c.tab)->ClickButton();
        rewarded->loaded = true;
        EXPECT_EQ(count(), start);
        EXPECT_EQ(shop->_balanceText->GetText(), before);

        rewarded->placements.clear();
        WatchButton(shop, c.tab)->ClickButton();
        EXPECT_EQ(rewarded->placements, std::vector<std::string>{c.placement});
        EXPECT_EQ(count(), start + 2);
        EXPECT_EQ(shop->_balanceText->GetText(), std::to_string(start + 2));
    }
}

// Over a level, a hammer video counts on the shop's tab and on the game window's hammer button.
TEST_F(ShopTest, AHammerVideoOverALevelCountsOnTheTabAndOnTheGameWindowsButton) {
    ToMenu();
    ASSERT_TRUE(PlayToLevel());
    auto* window = SceneUI()->GameWindow();
    auto* object = Engine::UI::CreateUIObject("HammerButton", window->GetTransform());
    object->AddComponent<Engine::UI::Image>();
    object->AddComponent<Engine::UI::Button>();
    auto* hammer = object->AddComponent<UI::Buttons::BoosterButton>();
    hammer->_counter =
        Engine::UI::CreateUIObject("Counter", object->GetTransform())->AddComponent<Engine::UI::Text>();
    hammer->_counter->SetText("-");
    window->_boosterButtonMap[RewardType::Hammer] = hammer;

    ShopPopup* shop = Open(Tab::Hammer);
    EXPECT_EQ(shop->_balanceText->GetText(), "0");
    WatchButton(shop, Tab::Hammer)->ClickButton();
    EXPECT_EQ(Statistics::GetBoosterCount(RewardType::Hammer), 1);
    EXPECT_EQ(shop->_balanceText->GetText(), "1");
    EXPECT_EQ(hammer->_counter->GetText(), "1");
}

// The sheet slides up from below the screen; a second show does nothing; a hide slides out from
// where the sheet is, and the popup is up until the slide has ended.
TEST_F(ShopTest, TheSheetSlidesInAndOutAndOnHideComesAtTheEndOfTheSlide) {
    ToMenu();
    ShopPopup* shop = Shop();
    const float rest = shop->DefaultAnchoredPosition().y;
    const float height = shop->_popupTransform->GetRect().height;
    EXPECT_FLOAT_EQ(shop->HideAnchoredPosition().y,
                    rest - static_cast<float>(Engine::Screen::Height()) * 0.5f - height * 0.5f);
    EXPECT_FLOAT_EQ(shop->HideAnchoredPosition().x, shop->DefaultAnchoredPosition().x);
    int shows = 0, hides = 0;
    shop->OnShow += [&] { ++shows; };
    shop->OnHide += [&] { ++hides; };

    shop->Show();
    shop->Show();
    EXPECT_EQ(shows, 1);
    EXPECT_FLOAT_EQ(SheetY(shop), shop->HideAnchoredPosition().y) << "it starts out of sight";
    Step(10);
    const float midway = SheetY(shop);
    EXPECT_GT(midway, shop->HideAnchoredPosition().y);
    EXPECT_LT(midway, rest);

    // Out from where it is, not from its resting place.
    shop->Hide();
    shop->Hide();
    Step(1);
    EXPECT_LT(std::abs(SheetY(shop) - midway), std::abs(SheetY(shop) - rest));
    EXPECT_EQ(hides, 0);
    EXPECT_TRUE(shop->IsEnabledAndActive());
    ASSERT_TRUE(StepUntil([&] { return hides > 0; }, 30));
    EXPECT_FLOAT_EQ(SheetY(shop), shop->HideAnchoredPosition().y);
    EXPECT_FALSE(shop->IsEnabledAndActive());
    Step(30);
    EXPECT_EQ(hides, 1);
    EXPECT_FALSE(shop->GetGameObject()->ActiveSelf());

    // Shown again it comes to rest; its close button takes it away.
    shop->Show();
    Step(40);
    EXPECT_NEAR(SheetY(shop), rest, 0.01f);
    shop->_closeButtons.front()->ClickButton();
    ASSERT_TRUE(StepUntil([&] { return hides == 2; }, 30));
}

// The menu's lives button opens the shop on the lives tab, whatever tab it was left on.
TEST_F(ShopTest, TheMenusLivesButtonOpensTheShopOnTheLivesTab) {
    ToMenu();
    ShopPopup* shop = Open(Tab::Time_Freeze);
    shop->Hide();
    Step(40);
    Menu()->_menuGUI->HealthButton()->onClick.Invoke();
    EXPECT_TRUE(shop->IsEnabledAndActive());
    EXPECT_EQ(PagesShown(shop), std::vector<int>{0});
}

class BannerTest : public ShopTest {
protected:
    static UI::RewardPurchaseBanner* MenuBanner() {
        return Engine::GameObject::FindObjectOfType<UI::RewardPurchaseBanner>();
    }
};

// The amount is the configuration table's once it is built: the shipped 100, or another value
// there; the serialized one while the table lacks the key.
TEST_F(BannerTest, TheAmountIsTheConfigurationTablesOnceItIsRead) {
    ToMenu();
    UI::RewardPurchaseBanner* banner = MenuBanner();
    ASSERT_NE(banner, nullptr);
    EXPECT_EQ(banner->_coinText->GetText(), "100");
    EXPECT_EQ(banner->_ticketPriceText->GetText(), "1");

    auto& table = *Tindalwick::Scripts::MyAnalytics::MyFirebaseRemoteConfig::Defaults;
    const struct {
        bool present;
        int value;
        const char* shown;
    } cases[] = {{true, 250, "250"}, {false, 0, "100"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        table.erase("reward_purchase");
        if (c.present) table.emplace("reward_purchase", c.value);
        Engine::GameObject* holder =
            Engine::UI::CreateUIObject("Holder", banner->GetTransform()->GetParent());
        auto* fresh = Infrastructure::ShopTemplates::MakeRewardPurchaseBanner(holder->GetTransform());
        fresh->_coinNumberReward = 7;
        fresh->_coinText->SetText("7");
        Step(2);
        EXPECT_EQ(fresh->_coinText->GetText(), c.shown);
        EXPECT_EQ(fresh->CoinNumberReward(), std::stoi(c.shown));
    }
}

// A watched video or enough tickets give the coins; a refused video or too few tickets nothing.
TEST_F(BannerTest, AVideoOrEnoughTicketsGiveTheCoinsAndOtherwiseNothingHappens) {
    ToMenu();
    UI::RewardPurchaseBanner* banner = MenuBanner();
    ASSERT_EQ(Count(ResourceType::Ticket), 1);
    const int coins = Count(ResourceType::Coin);
    record.clear();

    rewarded->rewards = false;
    banner->_rewardButton->ClickButton();
    EXPECT_EQ(Count(ResourceType::Coin), coins);
    rewarded->rewards = true;
    rewarded->placements.clear();
    banner->_rewardButton->ClickButton();
    EXPECT_EQ(rewarded->placements, std::vector<std::string>{"getUnknown"});
    EXPECT_EQ(Count(ResourceType::Coin), coins + 100);
    EXPECT_EQ(record, Record{"add Coin 100 BuyCoinsWithReward"});

    record.clear();
    banner->_ticketButton->ClickButton();
    EXPECT_EQ(record, (Record{"substract Ticket 1 BuyCoinsWithTickets", "add Coin 100 BuyCoinsWithReward"}));
    EXPECT_EQ(Count(ResourceType::Ticket), 0);
    record.clear();
    banner->_ticketButton->ClickButton();
    EXPECT_TRUE(record.empty()) << "too few tickets: nothing happens";
    EXPECT_EQ(Count(ResourceType::Coin), coins + 200);
}

// Five coins fly from the banner to the coin counter, 0.1 s apart, and the counter pulses once
// for each coin that arrives.
TEST_F(BannerTest, FiveCoinsFlyATenthOfASecondApartAndTheCounterPulsesForEach) {
    ToMenu();
    UI::RewardPurchaseBanner* banner = MenuBanner();
    Engine::Transform* counter = banner->_coinCounter.Get();
    ASSERT_NE(counter, nullptr);
    Engine::Transform* parent = banner->_coinFlyParent.Get();
    const size_t children = parent->Children().size();
    banner->_rewardButton->ClickButton();
    const float grantedAt = Engine::Time::GameTime();

    std::vector<Engine::Transform*> coins;
    for (size_t i = children; i < parent->Children().size(); ++i)
        coins.push_back(parent->Children()[i]);
    ASSERT_EQ(coins.size(), 5u);
    std::vector<Engine::Vector3> starts;
    for (auto* coin : coins) {
        starts.push_back(coin->GetPosition());
        const float scale = coin->GetLocalScale().x;
        EXPECT_GE(scale, 0.5f);
        EXPECT_LE(scale, 1.0f);
    }
    std::vector<float> leftAt(5, -1);
    std::vector<Engine::Ref<Engine::Transform>> refs(coins.begin(), coins.end());
    int pulses = 0;
    bool rising = false;
    float previous = counter->GetLocalScale().x, highest = previous;
    for (int frame = 0; frame < 150; ++frame) {
        Step();
        for (size_t i = 0; i < refs.size(); ++i) {
            Engine::Transform* coin = refs[i].Get();
            if (leftAt[i] < 0 && coin && (coin->GetPosition() - starts[i]).Magnitude() > 1e-3f)
                leftAt[i] = Engine::Time::GameTime() - grantedAt;
        }
        const float scale = counter->GetLocalScale().x;
        // Each pulse is one rise: from rest, or from the reset an arriving coin makes.
        const bool up = scale > previous + 1e-5f;
        if (up && !rising) ++pulses;
        rising = up;
        highest = std::max(highest, scale);
        previous = scale;
    }
    for (int i = 0; i < 5; ++i)
        EXPECT_NEAR(leftAt[i], 0.1f * i, 2.5f * kFrame) << "coin " << i;
    for (auto& ref : refs)
        EXPECT_EQ(ref.Get(), nullptr) << "every coin is gone once it arrived";
    EXPECT_EQ(pulses, 5);
    EXPECT_NEAR(highest, 1.2f, 0.03f);
    EXPECT_FLOAT_EQ(counter->GetLocalScale().x, 1.0f);
}

} // namespace
