// The menu's tab bar (the shop tab with its badge, the bonus days' tab) and its leaderboard
// button, on the menu scene as the player meets it, tapped through the tabs' own buttons.
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Engine/Renderer.h"
#include "Engine/Screen.h"
#include "SceneTesting.h"
#include "flow/menu/MainMenuSceneHelper.h"
#include "ui/ButtonTabs.h"
#include "ui/buttons/LeaderboardButton.h"
#include "ui/widgets/UINotification.h"

namespace {

using namespace SceneTesting;
using UI::Buttons::MyTabButton;
using UI::Popups::CalendarPopup;
using UI::Popups::MyPopup;
using UI::Popups::ShopPopup;

class MenuTabsTest : public SceneTest {
protected:
    // The menu on an SDK whose remote "iap_enabled" is `iap` (absent when not given).
    void ToMenu(std::optional<std::string> iap = std::nullopt) {
        MakeSdk();
        if (iap) remote->values["iap_enabled"] = *iap;
        ASSERT_TRUE(BootToMenu());
        Step(3);
    }
    static UI::ButtonTabs* Tabs() { return Menu()->_menuGUI->ButtonTabs(); }
    static MyTabButton* Tab(const char* name) {
        Engine::GameObject* object = Engine::GameObject::Find(name);
        if (!object)
            for (const auto& tab : Tabs()->TabButtons())
                if (tab && tab->GetGameObject()->GetName() == name) return tab.Get();
        return object ? object->GetComponent<MyTabButton>() : nullptr;
    }
    // A tap as the engine's button delivers it.
    static void Tap(const char* name) { Tab(name)->Button()->onClick.Invoke(); }
    static UI::UINotification* Badge() { return Tabs()->_shopNotification.Get(); }
    static float BadgeScale() { return Badge()->GetTransform()->GetLocalScale().x; }
    static std::vector<bool> Selection() {
        return {Tab("ShopButton")->IsSelected(), Tab("CalendarButton")->IsSelected()};
    }
};

TEST_F(MenuTabsTest, TheShopTabIsThereOnlyWhileInAppPurchasesAreOn) {
    struct Case {
        const char* name;
        std::optional<std::string> iap;
        bool shop;
    };
    const Case cases[] = {
        {"not set: on", std::nullopt, true},
        {"on", "true", true},
        {"off", "false", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart(true);
        ToMenu(c.iap);
        ASSERT_NE(Tabs(), nullptr);
        ASSERT_EQ(Tabs()->TabButtons().size(), 2u);
        EXPECT_EQ(Tabs()->TabButtons()[0]->GetGameObject()->GetName(), "ShopButton") << "the shop first";
        EXPECT_EQ(Tabs()->TabButtons()[1]->GetGameObject()->GetName(), "CalendarButton");
        EXPECT_EQ(Tab("ShopButton")->GetGameObject()->ActiveSelf(), c.shop);
        EXPECT_TRUE(Tab("CalendarButton")->GetGameObject()->ActiveInHierarchy());

        // From outside the bar: the shop tab selected either way, the shop opened only while on.
        Tabs()->ShowShopOutside();
        Step(40);
        EXPECT_EQ(Selection(), (std::vector<bool>{true, false}));
        EXPECT_EQ(ShownPopups(), c.shop ? std::vector<std::string>{"ShopPopup"} : std::vector<std::string>{});
        EXPECT_EQ(Tabs()->EnabledPopup(), c.shop ? Popup<ShopPopup>() : nullptr);
    }
}

TEST_F(MenuTabsTest, TheCalendarOpensOverTheShopWhichThenHidesAndOnlyTheCalendarIsRemembered) {
    ToMenu();
    Tap("ShopButton");
    Step(40);
    ShopPopup* shop = Popup<ShopPopup>();
    ASSERT_TRUE(Shown<ShopPopup>());
    EXPECT_EQ(Tabs()->EnabledPopup(), shop);
    EXPECT_EQ(Selection(), (std::vector<bool>{true, false}));

    std::vector<std::string> order;
    CalendarPopup* calendar = UI::Popups::PrefabProvider::GetPopup<CalendarPopup>();
    ASSERT_NE(calendar, nullptr);
    calendar->OnShow += [&] { order.push_back("calendar shows"); };
    shop->OnHide += [&] { order.push_back("shop hides"); };
    Tap("CalendarButton");
    EXPECT_EQ(order, std::vector<std::string>{"calendar shows"}) << "the shop slides away after";
    EXPECT_EQ(Tabs()->EnabledPopup(), calendar);
    EXPECT_EQ(Selection(), (std::vector<bool>{false, true}));
    Step(40);
    EXPECT_EQ(order, (std::vector<std::string>{"calendar shows", "shop hides"}));
    EXPECT_EQ(ShownPopups(), std::vector<std::string>{"CalendarPopup"});
    EXPECT_EQ(Tabs()->EnabledPopup(), calendar) << "the shop's late hide forgets nothing";

    // The open popup's tab again: nothing new opens.
    Tap("CalendarButton");
    Step(40);
    EXPECT_EQ(order.size(), 2u);
    EXPECT_EQ(Tabs()->EnabledPopup(), calendar);
    EXPECT_EQ(ShownPopups(), std::vector<std::string>{"CalendarPopup"}) << "and nothing closes";

    // Closed by any means, it is forgotten; the tabs keep their selection.
    calendar->Hide();
    Step(40);
    EXPECT_EQ(Tabs()->EnabledPopup(), nullptr);
    EXPECT_EQ(Selection(), (std::vector<bool>{false, true}));
    EXPECT_TRUE(ShownPopups().empty());
}

// The bar's hide handler is on the popup once at a time, so one close runs it once.
TEST_F(MenuTabsTest, ManyOpensAndClosesLeaveOneHideHandlerAtATime) {
    ToMenu();
    ShopPopup* shop = UI::Popups::PrefabProvider::GetPopup<ShopPopup>();
    ASSERT_NE(shop, nullptr);
    const size_t others = shop->OnHide.Count();
    for (int round = 0; round < 5; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        Tap("ShopButton");
        Step(40);
        ASSERT_TRUE(Shown<ShopPopup>());
        EXPECT_EQ(shop->OnHide.Count(), others + 1);
        // A second tap on the open shop's tab adds nothing.
        Tap("ShopButton");
        EXPECT_EQ(shop->OnHide.Count(), others + 1);
        shop->Hide();
        Step(40);
        EXPECT_EQ(shop->OnHide.Count(), others);
        EXPECT_EQ(Tabs()->EnabledPopup(), nullptr);
    }

    // The menu hidden under a level while the shop is up: the bar stops listening, and forgets the
    // shop when it shows again.
    Tap("ShopButton");
    Step(40);
    Infrastructure::MainMenuSceneHelper::HideRoots();
    EXPECT_EQ(shop->OnHide.Count(), others);
    Infrastructure::MainMenuSceneHelper::ShowRoots();
    EXPECT_EQ(Tabs()->EnabledPopup(), nullptr);
    EXPECT_EQ(shop->OnHide.Count(), others);
    // Still up but no longer remembered: its tab shows it again and the bar takes it back.
    Tap("ShopButton");
    EXPECT_EQ(Tabs()->EnabledPopup(), shop);
    EXPECT_EQ(shop->OnHide.Count(), others + 1);
}

TEST_F(MenuTabsTest, TheShopBadgePopsInOnTheBarsFirstFrameAndTheShopTabHidesIt) {
    MakeSdk();
    ASSERT_TRUE(BootToMenu());
    ASSERT_NE(Badge(), nullptr);
    EXPECT_LT(BadgeScale(), 1.0f) << "woken at zero, grown over half a second";
    Step(40);
    ASSERT_NE(Badge()->_scaler, nullptr);
    EXPECT_TRUE(Badge()->_scaler->IsScaling());
    Step(10);
    EXPECT_GT(BadgeScale(), 1.0f) << "pulsing above its resting scale";

    Tap("ShopButton");
    EXPECT_FALSE(Badge()->_scaler->IsScaling());
    Step(40);
    EXPECT_EQ(BadgeScale(), 0.0f);
    // The calendar's tab leaves it hidden.
    Tap("CalendarButton");
    Step(40);
    EXPECT_EQ(BadgeScale(), 0.0f);
}

// On the phone's screen: the tabs' captions fit, the tabs sit side by side, the badge on the shop
// tab's top right corner.
TEST_F(MenuTabsTest, TheTabBarIsLaidOutLegiblyWithTheBadgeOnTheShopTab) {
    if (!Engine::Painter::HasFont()) GTEST_SKIP() << "no DejaVu font installed";
    Engine::Renderer::InstallTextMeasurer();
    Engine::Screen::SetSize(1080, 1920);
    ToMenu();
    Step(40);
    using Engine::UI::RectTransformUtility;
    auto box = [](Engine::Component* c) {
        return RectTransformUtility::ScreenRect(Engine::UI::RequireRectTransform(c->GetGameObject()));
    };
    for (const char* name : {"ShopButton", "CalendarButton"}) {
        SCOPED_TRACE(name);
        auto* label =
            Tab(name)->GetTransform()->Find("Label")->GetGameObject()->GetComponent<Engine::UI::Text>();
        ASSERT_NE(label, nullptr);
        EXPECT_LE(label->GetBlock().width, label->GetRectTransform()->GetRect().width);
        const Engine::Rect tab = box(Tab(name));
        EXPECT_GE(tab.XMin(), 0.0f);
        EXPECT_LE(tab.XMax(), 1080.0f);
    }
    const Engine::Rect shop = box(Tab("ShopButton"));
    const Engine::Rect calendar = box(Tab("CalendarButton"));
    EXPECT_LT(shop.XMax(), calendar.XMin()) << "side by side, apart";
    EXPECT_EQ(shop.y, calendar.y);
    const Engine::Rect badge = box(Badge());
    const Engine::Vector2 centre{badge.x + badge.width / 2, badge.y + badge.height / 2};
    EXPECT_GT(centre.x, shop.x + shop.width * 0.75f);
    EXPECT_GT(centre.y, shop.y + shop.height * 0.5f) << "on the upper half (y grows upwards)";

    const Engine::Bitmap frame = Engine::Renderer::RenderFrame();
    const std::filesystem::path folder = std::filesystem::path(::testing::TempDir()) / "menu_tabs";
    std::filesystem::create_directories(folder);
    EXPECT_TRUE(frame.SavePng(folder / "menu_tabs.png"));
}

// The first display ever shows place 0 as a rise from the stored largest int; later ones show no
// arrow; a place above the stored one (a fall) shows the red arrow. Stored as "IntDataValue PreviousPlace".
TEST_F(MenuTabsTest, TheLeaderboardButtonShowsARiseOnItsFirstDisplayAndNoArrowLater) {
    struct Case {
        const char* name;
        std::optional<int> stored;
        const char* arrow;
    };
    const Case cases[] = {
        {"never shown", std::nullopt, "arrow_green"},
        {"shown before at 0", 0, ""},
        {"shown before at -3", -3, "arrow_red"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart(true);
        if (c.stored) Engine::PlayerPrefs::SetInt("IntDataValue PreviousPlace", *c.stored);
        ToMenu();
        UI::Buttons::LeaderboardButton* button = Menu()->_menuGUI->LeaderboardButton();
        ASSERT_NE(button, nullptr);
        EXPECT_FALSE(button->GetGameObject()->ActiveSelf()) << "hidden by the menu on waking";

        button->Show(true);
        EXPECT_EQ(button->_playerPlace->GetText(), "") << "cleared until the place is known";
        Step(2);
        EXPECT_EQ(button->_playerPlace->GetText(), "0");
        Engine::UI::Image* arrow = button->_arrowStatus.Get();
        EXPECT_EQ(arrow->GetGameObject()->ActiveSelf(), std::string(c.arrow) != "");
        if (*c.arrow) {
            EXPECT_EQ(arrow->GetSprite() ? arrow->GetSprite()->name : "none", c.arrow);
        }
        EXPECT_EQ(Engine::PlayerPrefs::GetInt("IntDataValue PreviousPlace", 12345), 0);

        // Every later display, also after a restart on the same stored state.
        button->Hide(true);
        button->Show(true);
        EXPECT_EQ(button->_playerPlace->GetText(), "");
        Step(2);
        EXPECT_EQ(button->_playerPlace->GetText(), "0");
        EXPECT_FALSE(arrow->GetGameObject()->ActiveSelf());
    }
    Restart();
    ToMenu();
    UI::Buttons::LeaderboardButton* button = Menu()->_menuGUI->LeaderboardButton();
    button->Show(true);
    Step(2);
    EXPECT_FALSE(button->_arrowStatus->GetGameObject()->ActiveSelf());
}

} // namespace
