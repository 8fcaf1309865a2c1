// The coin widget's booster item: its texts and pictures, the focus it holds while a boost runs
// (from the first enabling of a restored boost on), what a disabling takes away, and the badge
// every item carries.

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Engine/PlayerPrefs.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/Text.h"
#include "meta/MetaServiceManager.h"
#include "meta/booster/CoinBooster.h"
#include "meta/widget/CoinBoosterWidget.h"
#include "meta/widget/NotificationIcon.h"
#include "meta/widget/PanelWidgetItem.h"
#include "meta/widget/WidgetFocusManager.h"
#include "platform/meta/CoinPanelsTesting.h"

namespace {

using namespace TessorinSDK;
using Trigger = WidgetTriggerType;

// The places MakeWidget registers the two items under. GetCurrentFocusedIndex answers with these
// numbers, not with a widget type, so the focus checks compare against them.
constexpr int kBalance = 0;
constexpr int kBooster = 1;

// Stands where the coin widget stands: it holds the items and gives them its manager.
class FocusHolder : public Engine::Behaviour, public WidgetFocusOwner {
public:
    // Stays unset until a test assigns it. A holder left that way makes the item below it get a
    // null manager.
    Engine::Ref<WidgetFocusManager> manager;
    WidgetFocusManager* GetWidgetFocusManager() const override { return manager.Get(); }
};

TEST(CoinBoosterWidgetFormat, MinutesAndSecondsRoundedDown) {
    struct Case {
        float seconds;
        const char* text;
    };
    // 125.7 s is two whole minutes and 5.7 s, and the fraction is dropped: 02:05. So 59.9 must not
    // become 01:00. Minutes do not roll over into hours but grow a third digit, as 6000 s shows.
    const Case cases[] = {
        {125.7f, "02:05"}, {59.9f, "00:59"}, {6000, "100:00"}, {6059.5f, "100:59"},
        {0.4f, "00:00"},   {60, "01:00"},    {3599, "59:59"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CoinBoosterWidget::FormatRemaining(c.seconds), c.text) << c.seconds;
}

class CoinBoosterWidgetTest : public CoinPanelsTesting::CoinPanelsTest {
protected:
    CoinBoosterWidgetTest() {
        // Two separate sprites, because ShowsTimer and ShowsText tell the states apart by which
        // sprite the image holds.
        textSprite = Engine::UI::Sprite::Create("boost-text", {100, 40});
        timerSprite = Engine::UI::Sprite::Create("boost-timer", {100, 40});
    }
    // The service started as the SDK starts it, its coin booster made.
    void StartService() {
        CoinPanelsTest::StartService();
        // A failed ASSERT leaves only this helper, not the test that called it.
        ASSERT_NE(service->GetCoinBooster(), nullptr);
    }
    // A widget with its manager (balance and booster registered with their rules) and a layout
    // holding the booster item.
    void MakeWidget() {
        auto* widget = Engine::UI::CreateUIObject("PanelWidget");
        holder = widget->AddComponent<FocusHolder>();
        manager = widget->AddComponent<WidgetFocusManager>();
        holder->manager = manager;
        manager->RegisterWidget(WidgetType::CoinBalance, kBalance);
        manager->RegisterWidget(WidgetType::Coinbooster, kBooster);
        manager->AddRule({WidgetType::CoinBalance, Trigger::CoinEarned, 5, 0});
        manager->AddRule({WidgetType::CoinBalance, Trigger::AllTime, -1, 100});
        // The trigger a running boost raises. The inner manager in the parents test gets the same
        // rule, so there only the choice of manager decides where the state appears.
        manager->AddRule({WidgetType::Coinbooster, Trigger::Activated, -1, 10});
        manager->AddRule({WidgetType::Coinbooster, Trigger::NotActivatedFor30Sec, 60, 15});
        // The layout is a child of the widget, so an item made under it finds the FocusHolder by
        // going up its parents.
        layout = Engine::UI::CreateUIObject("ItemsLayout", widget->GetTransform());
    }
    CoinBoosterWidget* MakeItem(Engine::Transform* parent) {
        auto* object = Engine::UI::CreateUIObject("CoinBoosterItem", parent);
        // Kept inactive while the fields are filled in. The item reads the booster and writes its
        // text and picture when it is enabled, so an earlier enabling would find no service, label
        // or sprites.
        object->SetActive(false);
        auto* item = object->AddComponent<CoinBoosterWidget>();
        item->_textContent =
            Engine::UI::CreateUIObject("Text", object->GetTransform())->AddComponent<Engine::UI::Text>();
        item->_textImage = Engine::UI::CreateUIObject("TextImage", object->GetTransform())
                               ->AddComponent<Engine::UI::Image>();
        // A plain pointer; the fixture's shared_ptr keeps the service alive.
        item->_metaService = service.get();
        item->_spriteText = textSprite;
        item->_spriteTimer = timerSprite;
        object->SetActive(true);
        return item;
    }
    static std::string Text(CoinBoosterWidget* item) { return item->_textContent->GetText(); }
    bool ShowsTimer(CoinBoosterWidget* item) const { return item->_textImage->GetSprite() == timerSprite; }
    bool ShowsText(CoinBoosterWidget* item) const { return item->_textImage->GetSprite() == textSprite; }
    // Looks at the raised states, which change at once. The focused index is a separate matter,
    // and the tests step frames before they read it.
    bool Has(WidgetFocusManager* m, WidgetType type, Trigger trigger) const {
        for (const auto& state : m->GetActiveStates())
            if (state->Type == type && state->TriggerType == trigger) return true;
        return false;
    }

    Engine::UI::SpriteRef textSprite;
    Engine::UI::SpriteRef timerSprite;
    // These point into the scene and are null until MakeWidget has run, so a test calls it before
    // it hands the layout to MakeItem.
    FocusHolder* holder = nullptr;
    WidgetFocusManager* manager = nullptr;
    Engine::GameObject* layout = nullptr;
};

TEST_F(CoinBoosterWidgetTest, ShowsTheWordUntilABoostRunsThenItsCountdown) {
    StartService();
    MakeWidget();
    auto* item = MakeItem(layout->GetTransform());
    EXPECT_EQ(Text(item), "BOOST");
    EXPECT_TRUE(ShowsText(item));
    EXPECT_EQ(item->GetWidgetFocusManager(), manager);

    item->StartBoost();
    EXPECT_EQ(Text(item), "00:18") << "18 s by default";
    EXPECT_TRUE(ShowsTimer(item));
    // Eight frames of 0.125 s. That length is exact in binary, so no rounding error builds up to
    // push a rounded-down text one second too low.
    Seconds(1);
    EXPECT_EQ(Text(item), "00:17");
    EXPECT_EQ(item->GetCoinMultiplier(), 2.0f);
    EXPECT_EQ(item->CalculateBoostedCoins(7), 14);

    // With the second above this makes 18 s, the whole boost, so text, picture and multiplier must
    // all be back at their idle values.
    Seconds(17);
    EXPECT_EQ(Text(item), "BOOST");
    EXPECT_TRUE(ShowsText(item));
    EXPECT_EQ(item->GetCoinMultiplier(), 1.0f);
}

TEST_F(CoinBoosterWidgetTest, ARunningBoostHoldsTheFocusAndReplacesTheReminder) {
    StartService();
    MakeWidget();
    auto* item = MakeItem(layout->GetTransform());
    manager->StartNotActivatedCheck();
    Seconds(30);
    // Asserted first, since the check after StartBoost that the reminder is gone would otherwise
    // pass without a reminder ever having been raised.
    ASSERT_TRUE(Has(manager, WidgetType::Coinbooster, Trigger::NotActivatedFor30Sec));

    item->StartBoost();
    EXPECT_FALSE(Has(manager, WidgetType::Coinbooster, Trigger::NotActivatedFor30Sec));
    EXPECT_TRUE(Has(manager, WidgetType::Coinbooster, Trigger::Activated));
    EXPECT_EQ(manager->GetActiveStates().size(), 1u) << "a fresh start raises twice: refreshed, not doubled";
    // 10 s and then 8 s add up to the default 18 s: the first stop lies inside the boost, the
    // second at its end, where the focus returns to the balance item.
    Seconds(10);
    EXPECT_EQ(manager->GetCurrentFocusedIndex(), kBooster);

    Seconds(8);
    EXPECT_FALSE(Has(manager, WidgetType::Coinbooster, Trigger::Activated)) << "the boost ended";
    EXPECT_EQ(manager->GetCurrentFocusedIndex(), kBalance);
}

TEST_F(CoinBoosterWidgetTest, ARestoredBoostIsReportedOnTheFirstEnablingAndADisablingTakesItAway) {
    // Both values must be stored before StartService, because the booster made there picks up the
    // stored boost. The end time is taken from the manual clock, the one the application runs on.
    Engine::PlayerPrefs::SetInt("CoinBooster_IsActive", 1);
    Engine::PlayerPrefs::SetString("CoinBooster_EndTime",
                                   CoinBooster::FormatEndTime(clock->UtcNow() + std::chrono::seconds(125)));
    StartService();
    ASSERT_TRUE(service->GetCoinBooster()->IsBoostActive());
    MakeWidget();
    auto* item = MakeItem(layout->GetTransform());
    // No StartBoost is called here. Enabling the item has to notice that the boost is already
    // running and raise the state itself.
    EXPECT_TRUE(Has(manager, WidgetType::Coinbooster, Trigger::Activated)) << "before any frame";
    EXPECT_TRUE(ShowsTimer(item));
    EXPECT_EQ(Text(item), "02:05");
    app->Step(kFrame);
    EXPECT_EQ(manager->GetCurrentFocusedIndex(), kBooster);

    item->GetGameObject()->SetActive(false);
    EXPECT_FALSE(Has(manager, WidgetType::Coinbooster, Trigger::Activated));
    app->Step(kFrame);
    EXPECT_EQ(manager->GetCurrentFocusedIndex(), kBalance) << "falls back to the balance item";
    // Remembered to prove that the text stands still: the booster goes on counting for the next
    // two seconds, but a disabled item no longer hears it.
    const std::string shown = Text(item);
    Seconds(2);
    EXPECT_EQ(Text(item), shown) << "no longer subscribed";

    item->GetGameObject()->SetActive(true);
    EXPECT_TRUE(Has(manager, WidgetType::Coinbooster, Trigger::Activated));
    // Enabling reads the booster afresh, so the seconds that passed while the item was off are
    // missing at once: 02:05 before, 02:03 now.
    EXPECT_EQ(Text(item), "02:03");
    app->Step(kFrame);
    EXPECT_EQ(manager->GetCurrentFocusedIndex(), kBooster);
}

TEST_F(CoinBoosterWidgetTest, TheNearestWidgetAmongTheParentsGivesTheManager) {
    StartService();
    MakeWidget();
    // A widget inside the widget: the inner one is nearer.
    auto* inner = Engine::UI::CreateUIObject("InnerWidget", layout->GetTransform());
    auto* innerHolder = inner->AddComponent<FocusHolder>();
    auto* innerManager = inner->AddComponent<WidgetFocusManager>();
    innerHolder->manager = innerManager;
    // Indexes belong to one manager, so 0 here does not clash with the balance item registered
    // under 0 in the outer one.
    innerManager->RegisterWidget(WidgetType::Coinbooster, 0);
    innerManager->AddRule({WidgetType::Coinbooster, Trigger::Activated, -1, 10});
    auto* item = MakeItem(inner->GetTransform());
    EXPECT_EQ(item->GetWidgetFocusManager(), innerManager);
    // The outer manager has an Activated rule for the booster too, so its lack of a state shows
    // that the item reports to one manager only.
    item->StartBoost();
    EXPECT_TRUE(Has(innerManager, WidgetType::Coinbooster, Trigger::Activated));
    EXPECT_FALSE(Has(manager, WidgetType::Coinbooster, Trigger::Activated));

    // A manager standing on a parent serves when no widget stands nearer; a widget without a
    // manager gives none, whatever stands above it.
    auto* bare = Engine::UI::CreateUIObject("BareManager", layout->GetTransform());
    // No FocusHolder on this object, though one stands farther up on the outer widget. The nearer
    // manager is taken before that one.
    auto* bareManager = bare->AddComponent<WidgetFocusManager>();
    EXPECT_EQ(MakeItem(bare->GetTransform())->GetWidgetFocusManager(), bareManager);
    auto* empty = Engine::UI::CreateUIObject("EmptyWidget", bare->GetTransform());
    empty->AddComponent<FocusHolder>();
    EXPECT_EQ(MakeItem(empty->GetTransform())->GetWidgetFocusManager(), nullptr);

    // Outside any widget the item still shows the booster.
    auto* loose = MakeItem(nullptr);
    EXPECT_EQ(loose->GetWidgetFocusManager(), nullptr);
    // The boost started through the inner item belongs to the service, so an item elsewhere shows
    // it as well. No frame has run since, hence the full 18 s.
    EXPECT_EQ(Text(loose), "00:18");
}

TEST_F(CoinBoosterWidgetTest, WithoutABoosterTheItemKeepsItsTextAndCoinsPassUnchanged) {
    // StartService is left out on purpose: it is what makes the coin booster, and without it the
    // service answers null.
    MakeWidget();
    auto* item = MakeItem(layout->GetTransform());
    ASSERT_EQ(service->GetCoinBooster(), nullptr);
    EXPECT_EQ(item->CurrentCoinBooster(), nullptr);
    EXPECT_EQ(item->CalculateBoostedCoins(7), 7);
    EXPECT_EQ(item->GetCoinMultiplier(), 1.0f);
    // Both calls must come back quietly when there is no booster to pass them to.
    item->StartBoost();
    item->StopBoost();
    // Not even BOOST: the item writes its label only when it has a booster to show.
    EXPECT_EQ(Text(item), "");
    // Disabling undoes what enabling set up, and must also cope when there was no booster to begin
    // with.
    item->GetGameObject()->SetActive(false);
    EXPECT_TRUE(manager->GetActiveStates().empty());
}

TEST_F(CoinBoosterWidgetTest, BadgesShowTheirTextAndHideWithTheirObject) {
    auto* itemObject = Engine::UI::CreateUIObject("CashoutItem");
    auto* item = itemObject->AddComponent<PanelWidgetItem>();
    item->HideNotification();
    item->ShowNotification(); // no badge: nothing to do
    EXPECT_EQ(item->NotificationIcon(), nullptr);

    auto* badgeObject = Engine::UI::CreateUIObject("NotificationIcon", itemObject->GetTransform());
    auto* badge = badgeObject->AddComponent<NotificationIcon>();
    badge->_text =
        Engine::UI::CreateUIObject("Count", badgeObject->GetTransform())->AddComponent<Engine::UI::Text>();
    // Switched off first, so that the badge can be seen only if ShowNotification turns its object
    // on.
    badgeObject->SetActive(false);
    item->_notificationIcon = badge;
    EXPECT_EQ(item->NotificationIcon(), badge);

    item->ShowNotification();
    EXPECT_TRUE(badgeObject->ActiveInHierarchy());
    // ShowNotification takes no text and puts up an exclamation mark; a count has to go through
    // the badge's own Show.
    EXPECT_EQ(badge->_text->GetText(), "!");
    item->HideNotification();
    EXPECT_FALSE(badgeObject->ActiveSelf());

    // The widget's own badge shows a count.
    badge->Show("2");
    EXPECT_TRUE(badgeObject->ActiveInHierarchy());
    EXPECT_EQ(badge->_text->GetText(), "2");
    badge->Hide();
    EXPECT_FALSE(badgeObject->ActiveInHierarchy());

    // Without a label the badge still shows.
    badge->_text = nullptr;
    // Hide has just switched the object off, so this proves that Show still activates it when
    // there is no label to write to.
    badge->Show("3");
    EXPECT_TRUE(badgeObject->ActiveInHierarchy());
}

} // namespace
