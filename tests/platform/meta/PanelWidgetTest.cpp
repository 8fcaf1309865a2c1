// The coin widget as the SDK opens it: the "PanelWidget" template copied by the panel manager on a
// 1080x1920 screen, driven through the pointer, the service's events and the game clock.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <unistd.h>

#include <gtest/gtest.h>

#include "Engine/PlayerPrefs.h"
#include "Engine/Renderer.h"
#include "Engine/Screen.h"
#include "Engine/UI/EventSystem.h"
#include "Engine/UI/Layout.h"
#include "Engine/UI/RectTransform.h"
#include "Engine/UI/Text.h"
#include "Externals/AndroidRuntime.h"
#include "core/ui/SdkPanels.h"
#include "core/ui/UIGameEvent.h"
#include "core/ui/UIManager.h"
#include "core/ui/UISafeArea.h"
#include "meta/MetaPanels.h"
#include "meta/booster/UIPanelCoinBooster.h"
#include "meta/cashout/UICashoutController.h"
#include "meta/numbers/GSUINumberManager.h"
#include "meta/widget/CashoutWidget.h"
#include "meta/widget/CoinBalanceWidget.h"
#include "meta/widget/PanelWidgetController.h"
#include "meta/widget/PanelWidgetTemplate.h"
#include "platform/meta/CoinPanelsTesting.h"

namespace {

using namespace TessorinSDK;
using Engine::PlayerPrefs;
using Engine::Vector2;
using VereRider::BigInteger;

// The card (300 x 200, centred pivot) in the full 1080 x 1920 safe area.
constexpr float kLeft = -390, kRight = 390, kBottom = -860, kTop = 860;

// Sets up a 1080 x 1920 screen whose safe area fills it, so safe-area coordinates run from -540 to
// 540 and from -960 to 960. The 300 x 200 card can then have its centre at most 390 and 860 from
// the middle, which is where the four edge constants come from.
class PanelWidgetTest : public CoinPanelsTesting::CoinPanelsTest {
protected:
    PanelWidgetTest() {
        // Saved positions decide where the card appears, so the store is emptied before and after
        // each test. A position left by one test would move the card in the next.
        PlayerPrefs::DeleteAll();
        Engine::Screen::SetSize(1080, 1920);
        Engine::Screen::SetSafeArea({0, 0, 1080, 1920});
        Engine::GameObject::Create("EventSystem")->AddComponent<Engine::UI::EventSystem>();
        numbers = Engine::ScriptableObject::CreateInstance<VereRider::GSUINumberManager>();
        for (const char* id : {"widgetCoinBalance", "widgetNewCoinBalance"}) {
            VereRider::Number number;
            number.id = id;
            numbers->resources.push_back(number);
        }
        // Init runs after both entries are in `resources` and before the first GetNumber, so that
        // the lookups below find them. The two listeners then record each value in order, which
        // lets tests check how often a number moved as well as where it ended.
        numbers->Init();
        numbers->GetNumber("widgetCoinBalance")
            ->OnChange.Add([this](const BigInteger&, const BigInteger& now) { coinSets.push_back(now); });
        numbers->GetNumber("widgetNewCoinBalance")
            ->OnChange.Add([this](const BigInteger&, const BigInteger& now) { newCoinSets.push_back(now); });
        events = Engine::ScriptableObject::CreateInstance<UIGameEvent>();
        manager = BuildPanelCanvas(events, nullptr);
        AddMetaPanels(manager, numbers);
    }
    ~PanelWidgetTest() override {
        // The time scale is global. The test that stops time may end early on a failed assertion,
        // so it is set back here and not just in that test.
        Engine::Time::SetTimeScale(1);
        PlayerPrefs::DeleteAll();
    }

    // Opened for a platform user and slid in (two frames, the 0.5 s delay and the 0.3 s slide).
    PanelWidgetController* Open(bool slideIn = true) {
        if (!api) MakeUser();
        Engine::Templates::Load<PanelWidgetController>("TessorinSDK/PanelWidget")->_metaService =
            service.get();
        events->OpenPanel("PanelWidget");
        if (slideIn) Seconds(1.25f);
        return Widget();
    }
    // Skips the template and closed copies by asking for a widget that is active in the hierarchy.
    // Null means that none is open.
    static PanelWidgetController* Widget() {
        for (auto* widget : Engine::GameObject::FindObjectsOfType<PanelWidgetController>())
            if (widget->GetGameObject()->ActiveInHierarchy()) return widget;
        return nullptr;
    }
    static Engine::UI::RectTransform* Card(PanelWidgetController* widget) {
        return widget->_widgetObject->GetComponent<Engine::UI::RectTransform>();
    }
    static Vector2 CardAt(PanelWidgetController* widget) { return Card(widget)->GetAnchoredPosition(); }
    // Safe-area local point to screen pixels (the safe area is centred on its pivot).
    static Vector2 ScreenOf(PanelWidgetController* widget, Vector2 local) {
        auto* parent = widget->_widgetObject->GetTransform()->GetParent();
        const auto world = parent->TransformPoint({local.x, local.y, 0});
        return {world.x, world.y};
    }
    // Changes the service's stored balance first and then raises the event with that same object.
    // A widget that misses the event can still pick the new values up from the store later.
    void Balance(int64_t total, int64_t added) {
        BalanceData* balance = service->CurrentBalance();
        balance->coinBalance = total;
        balance->coinAdded = added;
        service->OnBalanceUpdated.Invoke(balance);
    }
    // Press, MoveTo and Release run one frame each, so the event system sees each pointer state.
    // Two injections within one frame would not be seen as separate steps.
    void Press(Vector2 at) {
        Engine::Input::InjectPointerDown(at.x, at.y);
        app->Step(kFrame);
    }
    void MoveTo(Vector2 at) {
        Engine::Input::InjectPointerMove(at.x, at.y);
        app->Step(kFrame);
    }
    void Release(Vector2 at) {
        Engine::Input::InjectPointerUp(at.x, at.y);
        app->Step(kFrame);
    }
    // Pressed on the card's face and moved to `to` in three steps, then released.
    void Drag(PanelWidgetController* widget, Vector2 to) {
        const Vector2 from = ScreenOf(widget, CardAt(widget) + Vector2{0, -60});
        Press(from);
        for (int step = 1; step <= 3; ++step)
            MoveTo(from + (to - from) * (static_cast<float>(step) / 3));
        Release(to);
    }
    // An empty result means that the key was never written. That keeps "not saved" apart from a
    // saved 0, which GetFloat alone could not do.
    static std::optional<float> Stored(const char* key) {
        if (!PlayerPrefs::HasKey(key)) return std::nullopt;
        return PlayerPrefs::GetFloat(key);
    }

    std::shared_ptr<UIGameEvent> events;
    UIManager* manager = nullptr;
    std::shared_ptr<VereRider::GSUINumberManager> numbers;
    std::vector<BigInteger> coinSets;
    std::vector<BigInteger> newCoinSets;
};

// --- Placement -----------------------------------------------------------------------------------

TEST_F(PanelWidgetTest, TheCardSlidesInAtTheSavedOrDefaultPosition) {
    struct Case {
        const char* name;
        std::optional<float> x, y, fromBottom;
        bool top, right;
        Vector2 expected;
    };
    const Case cases[] = {
        {"nothing saved: left, margin above the bottom", {}, {}, {}, false, false, {kLeft, kBottom + 30}},
        {"nothing saved, top and right set", {}, {}, {}, true, true, {kRight, kTop - 30}},
        {"only a y: the right edge", {}, -100.0f, {}, false, false, {kRight, -100}},
        {"an x left of the centre", -10.0f, -100.0f, {}, true, true, {kLeft, -100}},
        {"an x right of the centre", 10.0f, -100.0f, {}, false, false, {kRight, -100}},
        {"the relative key wins over the stored y",
         -300.0f,
         500.0f,
         140.0f,
         false,
         false,
         {kLeft, kBottom + 140}},
        {"a y above the top is kept on screen", -300.0f, 5000.0f, {}, false, false, {kLeft, kTop}},
        {"a distance below the bottom is kept on screen",
         300.0f,
         0.0f,
         -900.0f,
         false,
         false,
         {kRight, kBottom}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both the store and the settings have to be in place before Open, as the widget takes its
        // starting position from them. The cases share one fixture, so keys of the previous case
        // are removed first.
        PlayerPrefs::DeleteAll();
        if (c.x) PlayerPrefs::SetFloat("WidgetUIPosition_x", *c.x);
        if (c.y) PlayerPrefs::SetFloat("WidgetUIPosition_y", *c.y);
        if (c.fromBottom) PlayerPrefs::SetFloat("WidgetUIPositionRelative_fromBottom", *c.fromBottom);
        service->Settings()->IsWidgetTop = c.top;
        service->Settings()->IsWidgetRight = c.right;
        auto* widget = Open();
        ASSERT_NE(widget, nullptr);
        EXPECT_TRUE(widget->_widgetObject->ActiveSelf());
        EXPECT_FALSE(widget->IsSlidingIn());
        // For the relative case the height is -860 + 140 = -720 although a y of 500 is stored. The
        // last two cases would land at 5000 and at -1760, and are held at 860 and -860.
        EXPECT_EQ(CardAt(widget), c.expected);
        // The background is drawn for the left edge and mirrored for the right one through a
        // negative x scale. The badges take the same sign, so all three scales have to change
        // together.
        EXPECT_EQ(widget->_imageBackground->GetLocalScale().x, c.expected.x < 0 ? 1.0f : -1.0f)
            << "the background mirrors on the right edge";
        EXPECT_EQ(widget->_notificationIcon->GetTransform()->GetLocalScale().x,
                  widget->_imageBackground->GetLocalScale().x)
            << "and the badges with it";
        EXPECT_EQ(widget->_items[0]->_notificationIcon->GetTransform()->GetLocalScale().x,
                  widget->_imageBackground->GetLocalScale().x);
        // Closing the panel and running a frame lets Widget find the next case's copy rather than
        // this one.
        manager->CloseAllPanels();
        app->Step(kFrame);
    }
}

// The service is taken away after the widget has opened, so the default position has to be worked
// out without any settings. It must not fail on the null service, and it gives left and bottom, at
// -390 and -830.
TEST_F(PanelWidgetTest, WithoutSettingsTheDefaultIsTheLeftEdgeThirtyAboveTheBottom) {
    auto* widget = Open();
    widget->_metaService = nullptr;
    EXPECT_EQ(widget->GetDefaultInitialPosition(), (Vector2{kLeft, kBottom + 30}));
}

// Opens the panel by hand because Open would create a platform user. The 2 s wait is longer than
// the whole slide-in, so a hidden card means that the widget never started, and the empty listener
// count confirms it.
TEST_F(PanelWidgetTest, TheCardStaysHiddenForAPlayerWithoutAPlatformAccount) {
    Engine::Templates::Load<PanelWidgetController>("TessorinSDK/PanelWidget")->_metaService = service.get();
    events->OpenPanel("PanelWidget");
    Seconds(2);
    auto* widget = Widget();
    ASSERT_NE(widget, nullptr);
    EXPECT_FALSE(widget->_widgetObject->ActiveSelf());
    EXPECT_FALSE(widget->IsInitialized());
    EXPECT_EQ(service->OnBalanceUpdated.Count(), 0u);
}

TEST_F(PanelWidgetTest, TheSlideInStartsBeyondTheNearerEdge) {
    service->Settings()->IsWidgetRight = true;
    auto* widget = Open(false);
    int frames = 0;
    // The loop ends at the first frame of the slide and gives up after 20, so a slide that never
    // starts fails instead of hanging. Two layout frames and 0.5 s at 0.125 s a frame make the
    // minimum of 6.
    for (; frames < 20 && !widget->IsSlidingIn(); ++frames) {
        EXPECT_FALSE(widget->_widgetObject->ActiveSelf()) << "hidden until the slide";
        app->Step(kFrame);
    }
    EXPECT_GE(frames, 6) << "two frames of layout, then half a second";
    ASSERT_TRUE(widget->IsSlidingIn());
    EXPECT_TRUE(widget->_widgetObject->ActiveSelf());
    // One smoothed step of 0.125 s into the slide from x 690 (the card's left edge on the parent's right).
    EXPECT_NEAR(CardAt(widget).x, 690 - 300 * 0.3762f, 0.5f);
    Seconds(0.375f);
    EXPECT_EQ(CardAt(widget), (Vector2{kRight, kBottom + 30})) << "ends on its place 0.3 s later";
    EXPECT_FALSE(widget->IsSlidingIn());
}

// Two heights are stored that disagree, 400 as a plain y and 100 above the bottom. The card starts
// at -860 + 100 = -760, so the relative key is the one in use both now and after the safe area
// changes.
TEST_F(PanelWidgetTest, TheRelativeKeyKeepsTheDistanceFromTheBottomAcrossAHeightChange) {
    PlayerPrefs::SetFloat("WidgetUIPosition_x", 300);
    PlayerPrefs::SetFloat("WidgetUIPosition_y", 400);
    PlayerPrefs::SetFloat("WidgetUIPositionRelative_fromBottom", 100);
    auto* widget = Open();
    EXPECT_EQ(CardAt(widget), (Vector2{kRight, kBottom + 100}));

    // The safe area loses 400 pixels at the bottom: its local bottom moves from -960 to -760.
    Engine::Screen::SetSafeArea({0, 400, 1080, 1520});
    widget->_parentSafeArea->Refresh(true);
    Seconds(1);
    // The new local bottom is -760. Half the card's height and the stored distance are added, 100
    // each, so the centre comes to -560.
    EXPECT_NEAR(CardAt(widget).y, -760 + 100 + 100, 0.01f);
    EXPECT_EQ(CardAt(widget).x, kRight);
    EXPECT_EQ(Stored("WidgetUIPosition_y"), 400.0f) << "a safe-area change writes nothing";
}

// --- Drag, taps and saving -----------------------------------------------------------------------

TEST_F(PanelWidgetTest, DragsClampToTheEdgesAndFollowThePointersSide) {
    auto* widget = Open();
    struct Case {
        const char* name;
        Vector2 to; // screen pixels
        Vector2 expected;
    };
    const Case cases[] = {
        {"far below the bottom", {100, -500}, {kLeft, kBottom + 50}},
        {"far above the top", {100, 2500}, {kLeft, kTop - 50}},
        // Pressed 60 below the card's centre, moved to the safe area's middle height.
        {"across the centre line", {700, 960}, {kRight, 60}},
        {"back to the left", {539, 960}, {kLeft, 60}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The release fixes the target at once, while the card needs some frames to reach it. That
        // is why the target is checked before the second of waiting and the card after it.
        Drag(widget, c.to);
        EXPECT_NEAR(widget->TargetPosition().x, c.expected.x, 0.01f);
        EXPECT_NEAR(widget->TargetPosition().y, c.expected.y, 0.5f);
        Seconds(1);
        EXPECT_NEAR(CardAt(widget).x, c.expected.x, 0.01f) << "the card glides onto the target";
        // What is saved is the target, not the card's place at the moment of release. The relative
        // key is the target's height above -860, so a drag to the bottom limit stores 50.
        EXPECT_EQ(Stored("WidgetUIPosition_x"), widget->TargetPosition().x);
        EXPECT_EQ(Stored("WidgetUIPosition_y"), widget->TargetPosition().y);
        EXPECT_EQ(Stored("WidgetUIPositionRelative_fromBottom"), widget->TargetPosition().y - kBottom);
        EXPECT_EQ(widget->_imageBackground->GetLocalScale().x, c.expected.x < 0 ? 1.0f : -1.0f);
    }
    // One line for each of the four drags, and no click line at all: a release that ends a drag
    // must not also open something.
    EXPECT_EQ(
        CountLines(
            "log: [PanelWidgetController] OnPointerUp - Not calling OnWidgetClicked (wasDragging: True, "
            "hasDragged: True)"),
        4);
    EXPECT_EQ(CountLines("log: [PanelWidgetController] OnPointerUp - Calling OnWidgetClicked (not extended)"),
              0);
}

// With a height of 250 the card's centre may go from -25 to 25. Taking 50 off each end gives a
// lower bound of 25 and an upper bound of -25, which have crossed. The lower bound wins, whether
// the drag went up or down.
TEST_F(PanelWidgetTest, AParentTooShortForTheDragRangeGivesTheLowerBound) {
    auto* widget = Open();
    // 250 pixels high: bottom + 50 lies above top - 50.
    Engine::Screen::SetSafeArea({0, 800, 1080, 250});
    widget->_parentSafeArea->Refresh(true);
    Seconds(1);
    const float bottom = -125 + 100;
    Drag(widget, {100, 2000});
    EXPECT_NEAR(widget->TargetPosition().y, bottom + 50, 0.01f);
    Drag(widget, {100, -2000});
    EXPECT_NEAR(widget->TargetPosition().y, bottom + 50, 0.01f);
}

TEST_F(PanelWidgetTest, ATapSavesAndClicksWhileExtendedAReleaseOnlyClicks) {
    // Nothing has been dragged, so the tap saves the default place the card already has: x at the
    // left edge and a height 30 above the bottom limit.
    auto* widget = Open();
    const Vector2 face = ScreenOf(widget, CardAt(widget) + Vector2{0, -60});
    Press(face);
    Release(face);
    EXPECT_EQ(CountLines("log: [PanelWidgetController] OnPointerUp - Calling OnWidgetClicked (not extended)"),
              1);
    EXPECT_EQ(Stored("WidgetUIPosition_x"), kLeft);
    EXPECT_EQ(Stored("WidgetUIPosition_y"), kBottom + 30);
    EXPECT_EQ(Stored("WidgetUIPositionRelative_fromBottom"), 30.0f);

    // The keys are removed so that the last check can tell a new save from the one made by the
    // first tap. While the container is extended the card stands at the vertical centre, and
    // saving that height would lose the player's chosen place.
    PlayerPrefs::DeleteAll();
    widget->ExtendsContainer(true);
    Seconds(0.5f);
    const Vector2 item = ScreenOf(widget, CardAt(widget) + Vector2{0, -40});
    Press(item);
    Release(item);
    EXPECT_EQ(
        CountLines("log: [PanelWidgetController] OnPointerUp - Container extended, checking for item click"),
        1);
    EXPECT_FALSE(PlayerPrefs::HasKey("WidgetUIPosition_y")) << "nothing is saved while extended";
}

// A drag to the left edge survives a restart of the program: the next run slides the card in there.
TEST_F(PanelWidgetTest, ACardDraggedToTheLeftEdgeSlidesInThereAfterARestart) {
    // The process id in the name gives test programs that run at the same time a store of their
    // own. A file left by an earlier process with the same id is removed first.
    const auto file = std::filesystem::temp_directory_path() /
                      ("panel-widget-restart-" + std::to_string(getpid()) + ".sqlite3");
    std::filesystem::remove(file);
    ASSERT_TRUE(PlayerPrefs::Open(file));
    // The default is the right edge, so a card that later slides in on the left can have got its
    // side from the saved position alone.
    service->Settings()->IsWidgetRight = true;
    auto* widget = Open();
    ASSERT_EQ(CardAt(widget).x, kRight);
    Drag(widget, {100, 1200});
    Seconds(1);
    ASSERT_EQ(CardAt(widget).x, kLeft);
    const float y = CardAt(widget).y;
    // The panel is closed and the application destroyed before the store is closed. Opening the
    // file again further down makes the second run read what was kept on disk.
    manager->CloseAllPanels();
    app->Step(kFrame);
    app.reset();
    PlayerPrefs::Close();

    // The next run: a new application and panel canvas over the same store.
    Engine::ApplicationOptions options;
    // The new application goes on with the same clock, so time does not jump between the two runs.
    options.clock = clock;
    app = std::make_unique<Engine::Application>(options);
    app->Start();
    app->Step(kFrame);
    ASSERT_TRUE(PlayerPrefs::Open(file));
    ASSERT_TRUE(PlayerPrefs::HasKey("WidgetUIPosition_y"));
    Engine::GameObject::Create("EventSystem")->AddComponent<Engine::UI::EventSystem>();
    manager = BuildPanelCanvas(events, nullptr);
    AddMetaPanels(manager, numbers);
    MakeUser(); // the old run's client went with its scene
    widget = Open(false);
    for (int frames = 0; frames < 20 && !widget->IsSlidingIn(); ++frames)
        app->Step(kFrame);
    ASSERT_TRUE(widget->IsSlidingIn());
    // The slide starts at -690, and its first step of about 113 brings the card to roughly -577.
    // That is clearly left of -490, while a slide from the right would be on the other side of the
    // screen.
    EXPECT_LT(CardAt(widget).x, kLeft - 100) << "slides in from beyond the left edge";
    Seconds(0.5f);
    // The height is compared with the value noted before the restart. Released at 1200, the card's
    // centre was at 1200 - 960 + 60 = 300.
    EXPECT_EQ(CardAt(widget), (Vector2{kLeft, y}));
    PlayerPrefs::Close();
    std::filesystem::remove(file);
}

// --- Extend, collapse, focus ---------------------------------------------------------------------

TEST_F(PanelWidgetTest, ExtendingShowsEveryItemInAColumnAndCollapsingRestoresTheStrip) {
    service->Settings()->WidgetCashOutEnabled = true;
    auto* widget = Open();
    auto* mask = widget->_maskContainer->GetComponent<Engine::UI::RectTransform>();
    auto* layout = widget->_itemsLayout->GetComponent<Engine::UI::RectTransform>();
    WidgetFocusManager* focus = widget->GetWidgetFocusManager();
    ASSERT_NE(focus, nullptr);
    ASSERT_EQ(widget->_items.size(), 2u);
    EXPECT_TRUE(widget->_extensionArea->GetGameObject()->ActiveSelf()) << "two items: the handle shows";
    // With two items the strip gives 50 units to the handle: the mask moves down by 50 and the
    // background is 200 + 50 = 250 high. The single-item test shows the same parts without the
    // handle, at 0 and 200.
    EXPECT_EQ(mask->GetAnchoredPosition().y, -50);
    EXPECT_EQ(widget->_imageBackground->GetRect().height, 250);
    EXPECT_EQ(layout->GetAnchoredPosition().y, 0) << "the balance item, the fallback focus";
    // Kept so that collapsing can be checked against it. Extending moves the card to the middle,
    // and the place to return to must not be overwritten by that move.
    const Vector2 before = CardAt(widget);

    widget->_extensionButton->onClick.Invoke();
    EXPECT_TRUE(widget->IsContainerExtended());
    EXPECT_TRUE(widget->IsAnimatingWidgetPosition());
    Seconds(0.375f);
    EXPECT_FALSE(widget->IsAnimatingWidgetPosition());
    EXPECT_EQ(CardAt(widget), (Vector2{kLeft, 0})) << "the card moves to the vertical centre";
    EXPECT_EQ(layout->GetAnchoredPosition(), (Vector2{0, 0}));
    EXPECT_EQ(mask->GetRect().height, 400 - 13) << "the column's preferred height, 13 short";
    EXPECT_EQ(widget->_imageBackground->GetRect().height, 400 + 50);
    EXPECT_EQ(widget->_extensionArea->GetLocalScale().y, 1) << "the arrow turns over";

    // Focus moves to the cash-out item while extended: badges change, the strip does not.
    focus->TriggerWidget(WidgetTriggerType::CashoutAvailable, WidgetType::Cashout);
    Seconds(0.375f);
    // The two indices differ on purpose here. The manager has moved on to the cash-out item, while
    // the widget stays at 0 because all items are visible and there is nothing to scroll.
    EXPECT_EQ(focus->GetCurrentFocusedIndex(), 1);
    EXPECT_EQ(widget->CurrentFocusIndex(), 0);
    EXPECT_EQ(layout->GetAnchoredPosition().y, 0);
    // Extended, each item carries its own badge and the widget's common one is off. Collapsed, it
    // is the other way round, as the checks at the end of the test show.
    EXPECT_FALSE(widget->_notificationIcon->GetGameObject()->ActiveSelf());
    EXPECT_FALSE(widget->_items[0]->_notificationIcon->GetGameObject()->ActiveSelf()) << "AllTime is no news";
    EXPECT_TRUE(widget->_items[1]->_notificationIcon->GetGameObject()->ActiveSelf());

    widget->ToggleExtendsContainer();
    Seconds(0.375f);
    EXPECT_FALSE(widget->IsContainerExtended());
    EXPECT_EQ(CardAt(widget), before);
    EXPECT_EQ(widget->TargetPosition(), before) << "the glide stays put";
    EXPECT_EQ(widget->CurrentFocusIndex(), 1) << "collapsing shows the manager's item";
    // Items are 200 high, so an offset of 200 brings the second one under the mask. The mask is
    // again one item less 13, which is 187.
    EXPECT_EQ(layout->GetAnchoredPosition().y, 200);
    EXPECT_EQ(mask->GetRect().height, 187);
    EXPECT_EQ(widget->_imageBackground->GetRect().height, 250);
    EXPECT_EQ(widget->_extensionArea->GetLocalScale().y, -1);

    // Collapsed, the widget's badge counts the live states other than the balance's AllTime.
    focus->TriggerWidget(WidgetTriggerType::TimerFinished, WidgetType::Cashout);
    app->Step(kFrame);
    // Two states are live for the cash-out item, CashoutAvailable from before and TimerFinished
    // from now. The balance's standing state is left out, so the badge reads 2 and not 3.
    EXPECT_EQ(widget->GetActiveNonDefaultCoinWidgetCount(), 2);
    ASSERT_TRUE(widget->_notificationIcon->GetGameObject()->ActiveSelf());
    EXPECT_EQ(widget->_notificationIcon->_text->GetText(), "2");
    EXPECT_FALSE(widget->_items[1]->_notificationIcon->GetGameObject()->ActiveSelf());
}

TEST_F(PanelWidgetTest, OneItemHidesTheHandleAndFocusMovesTheStripInItsTime) {
    auto* widget = Open();
    ASSERT_EQ(widget->_items.size(), 1u) << "cash-out is off by default";
    EXPECT_TRUE(widget->_items[0]->GetGameObject()->ActiveSelf());
    auto* mask = widget->_maskContainer->GetComponent<Engine::UI::RectTransform>();
    EXPECT_FALSE(widget->_extensionArea->GetGameObject()->ActiveSelf());
    EXPECT_EQ(mask->GetAnchoredPosition().y, 0);
    EXPECT_EQ(widget->_imageBackground->GetRect().height, 200);
    bool cashoutShown = false;
    // The search includes inactive children: the cash-out item still exists in the copy and is
    // merely switched off. A search of active objects would find nothing and prove less.
    for (auto* item : widget->GetGameObject()->GetComponentsInChildren<CashoutWidget>(true))
        cashoutShown |= item->GetGameObject()->ActiveSelf();
    EXPECT_FALSE(cashoutShown) << "a disabled kind is deactivated";
}

TEST_F(PanelWidgetTest, FocusingAnItemMovesTheLayoutOverTheFocusTime) {
    service->Settings()->WidgetCashOutEnabled = true;
    auto* widget = Open();
    auto* layout = widget->_itemsLayout->GetComponent<Engine::UI::RectTransform>();
    widget->_focusAnimationDuration = 0.5f;
    // An index past the end is brought back to the last item, here 1. Its place is 200, so the
    // layout has 200 units to travel.
    widget->SetItemFocus(7);
    EXPECT_EQ(widget->CurrentFocusIndex(), 1) << "clamped to the last item";

    // Smoothstep over 0.5 s in frames of 0.125 s, the first step taken at once.
    for (float expected : {31.25f, 100.0f, 168.75f, 200.0f}) {
        EXPECT_FLOAT_EQ(layout->GetAnchoredPosition().y, expected);
        app->Step(kFrame);
    }
    EXPECT_EQ(layout->GetAnchoredPosition().y, 200);
}

TEST_F(PanelWidgetTest, TheWakeFocusesTheItemTheLayoutOffsetShowsHalvesToEven) {
    service->Settings()->WidgetCashOutEnabled = true;
    service->Settings()->WidgetCoinBoosterEnabled = true;
    MakeUser();
    auto* layout = Engine::Templates::Load<PanelWidgetController>("TessorinSDK/PanelWidget")
                       ->_itemsLayout->GetComponent<Engine::UI::RectTransform>();
    // The index is the offset divided by 200, rounded with halves to the even number: 1.5 gives 2,
    // 2.5 gives 2 and 0.5 gives 0. The result is then kept between 0 and 2, which covers -400 and
    // 5000.
    for (const auto& [offset, index] : {std::pair{300.0f, 2}, std::pair{500.0f, 2}, std::pair{100.0f, 0},
                                        std::pair{-400.0f, 0}, std::pair{5000.0f, 2}}) {
        SCOPED_TRACE(offset);
        // The offset is set on the template, so each copy made from it wakes with that offset.
        // Setting it on an open widget would come too late, since the focus is chosen on waking.
        layout->SetAnchoredPosition({0, offset});
        auto* widget = Open(false);
        ASSERT_NE(widget, nullptr);
        EXPECT_EQ(widget->CurrentFocusIndex(), index);
        manager->CloseAllPanels();
        app->Step(kFrame);
    }
}

// --- Balance and the new-coins label --------------------------------------------------------------

TEST_F(PanelWidgetTest, TheStoredBalanceShowsWhenTheWidgetWakesWithoutALabel) {
    service->CurrentBalance()->coinBalance = 5'000'000'000LL;
    service->CurrentBalance()->coinAdded = 40;
    auto* widget = Open();
    ASSERT_FALSE(coinSets.empty());
    EXPECT_EQ(coinSets.back(), 5'000'000'000LL);
    EXPECT_TRUE(newCoinSets.empty());
    EXPECT_EQ(widget->GetCoinLabelState(), CoinLabelState::Hidden);

    // Hidden, it ignores updates; shown again, it takes the stored balance.
    widget->GetGameObject()->SetActive(false);
    Balance(6'000'000'000LL, 10);
    EXPECT_EQ(widget->LatestCoinBalance(), 5'000'000'000LL);
    widget->GetGameObject()->SetActive(true);
    EXPECT_EQ(widget->LatestCoinBalance(), 6'000'000'000LL);
    EXPECT_EQ(coinSets.back(), 6'000'000'000LL);
    EXPECT_TRUE(newCoinSets.empty());
}

// Two numbers are in play. The new-coins number counts up at once with each credit, while the
// balance is held back as long as the label is up and jumps to the latest total once the label has
// hidden.
TEST_F(PanelWidgetTest, TheLabelAddsUpUpdatesAndTheBalanceMovesWhenItHides) {
    auto* widget = Open();
    auto* label = widget->_newCoinAmountLabel.Get();
    // Waking has already set the balance once. The list is cleared so that the exact comparisons
    // below see just what this test causes.
    coinSets.clear();
    Balance(1000, 0);
    EXPECT_EQ(coinSets, std::vector<BigInteger>{1000}) << "no coins added: the balance moves at once";
    EXPECT_EQ(widget->GetCoinLabelState(), CoinLabelState::Hidden);

    Balance(1005, 5);
    EXPECT_EQ(widget->GetCoinLabelState(), CoinLabelState::Showing);
    Seconds(0.5f);
    EXPECT_EQ(widget->GetCoinLabelState(), CoinLabelState::Visible);
    EXPECT_EQ(label->GetAnchoredPosition().y, 60);
    Balance(1012, 7);
    Balance(1012, -3);
    // The credits of 5 and 7 give the sums 5 and 12. The -3 leaves no third entry, so it neither
    // lowers the sum nor sets the number again.
    EXPECT_EQ(newCoinSets, (std::vector<BigInteger>{5, 12})) << "a negative amount adds nothing";
    EXPECT_EQ(coinSets, std::vector<BigInteger>{1000}) << "the balance waits while the label is up";

    // Updates a second apart keep it up; it hides 2.3 s after the last one.
    for (int i = 1; i <= 3; ++i) {
        Seconds(1);
        Balance(1012 + i, 1);
    }
    EXPECT_EQ(newCoinSets.back(), 15);
    // The wait of 2 s and the slide of 0.3 s end at 2.3 s. At 2.25 s the label is still leaving
    // and the balance still reads 1000; a quarter of a second later both have finished.
    Seconds(2.25f);
    EXPECT_NE(widget->GetCoinLabelState(), CoinLabelState::Hidden);
    EXPECT_EQ(coinSets.back(), 1000);
    Seconds(0.25f);
    EXPECT_EQ(widget->GetCoinLabelState(), CoinLabelState::Hidden);
    EXPECT_EQ(label->GetAnchoredPosition().y, 0);
    EXPECT_EQ(coinSets.back(), 1015);
    // The sum returns to 0 with the label, so the next credit starts from its own amount and not
    // from 15.
    EXPECT_EQ(widget->AccumulatedCoinAmount(), 0);
    EXPECT_EQ(label->GetLocalScale().x, 1) << "every punch ends at scale 1";
}

TEST_F(PanelWidgetTest, AnUpdateWhileHidingSlidesTheLabelUpAgainFromTheBottom) {
    auto* widget = Open();
    auto* label = widget->_newCoinAmountLabel.Get();
    Balance(10, 10);
    // The parts are the slide-in of 0.3 s rounded up to three frames, the 2 s wait and one frame
    // of the slide-out. This lands inside the short time in which the label is hiding.
    Seconds(0.375f + 2.0f + 0.125f);
    ASSERT_EQ(widget->GetCoinLabelState(), CoinLabelState::Hiding);
    Balance(30, 20);
    EXPECT_EQ(widget->GetCoinLabelState(), CoinLabelState::Showing);
    // The label begins its slide anew instead of turning back from where it was, so after the
    // update it is in the lower half of its 60 units of travel. The sum is not reset, as the label
    // never got to Hidden: 10 + 20 = 30.
    EXPECT_LT(label->GetAnchoredPosition().y, 30);
    EXPECT_EQ(newCoinSets.back(), 30) << "the sum carries on";
}

// The label's wait and its punch run on scaled time. Ten seconds at scale 0 pass without the label
// leaving, and the punch stays frozen above 1, at the very same scale a second later.
TEST_F(PanelWidgetTest, LabelAndPunchStandStillAtTimeScaleZero) {
    auto* widget = Open();
    auto* label = widget->_newCoinAmountLabel.Get();
    Balance(10, 10);
    Seconds(0.5f);
    Balance(20, 10); // a punch starts
    Engine::Time::SetTimeScale(0);
    Seconds(10);
    EXPECT_EQ(widget->GetCoinLabelState(), CoinLabelState::Visible);
    const float scale = label->GetLocalScale().x;
    EXPECT_GT(scale, 1.0f);
    Seconds(1);
    EXPECT_EQ(label->GetLocalScale().x, scale);
    Engine::Time::SetTimeScale(1);
    // With time running again the wait and the slide-out need 2.3 s from the last credit. The
    // punch is finished by then too, and it must leave the scale at exactly 1.
    Seconds(2.5f);
    EXPECT_EQ(widget->GetCoinLabelState(), CoinLabelState::Hidden);
    EXPECT_EQ(label->GetLocalScale().x, 1);
}

// 2,147,483,648 is one more than a signed 32-bit integer holds, and 3,000,000,000 is well beyond
// it. Both the total and the sum of new coins have to stay 64 bits wide or wider on their whole
// way, or these values would come out changed.
TEST_F(PanelWidgetTest, AmountsBeyond32BitsAreHeldWhole) {
    auto* widget = Open();
    Balance(2'147'483'648LL, 0);
    EXPECT_EQ(coinSets.back(), 2'147'483'648LL);
    Balance(2'147'483'648LL + 3'000'000'000LL, 3'000'000'000LL);
    EXPECT_EQ(newCoinSets.back(), 3'000'000'000LL);
    EXPECT_EQ(widget->LatestCoinBalance(), 5'147'483'648LL);
}

// --- Taps and cash-out checks ---------------------------------------------------------------------

class PanelWidgetTapTest : public PanelWidgetTest {
protected:
    // All three kinds, so the strip holds balance, booster and cash-out.
    PanelWidgetController* OpenAll() {
        service->Settings()->WidgetCashOutEnabled = true;
        service->Settings()->WidgetCoinBoosterEnabled = true;
        return Open();
    }
    // A release at a point of the items layout's own coordinates.
    static Engine::UI::PointerEventData At(PanelWidgetController* widget, Vector2 layoutLocal) {
        auto* layout = widget->_itemsLayout->GetComponent<Engine::UI::RectTransform>();
        const auto world = layout->TransformPoint({layoutLocal.x, layoutLocal.y, 0});
        Engine::UI::PointerEventData data;
        data.position = {world.x, world.y};
        return data;
    }
    // Fills the service's record without raising an event. A test that wants the widget to react
    // at once has to invoke OnCashoutDataUpdated itself; otherwise the widget's periodic check
    // finds the change. The time is UTC, taken from the test clock.
    void CashoutRecord(bool enabled, std::chrono::seconds untilNext,
                       const std::string& link = "tn://cashout") {
        CashoutDataInfo* data = service->CurrentCashoutData();
        data->hasIsCashoutEnabled = true;
        data->isCashoutEnabled = enabled;
        data->hasNextCashoutInSeconds = true;
        data->nextCashoutInSeconds = static_cast<int32_t>(untilNext.count());
        data->nextCashoutTime = clock->UtcNow() + untilNext;
        data->cashoutDeepLink = link;
    }
    // Lists the packages the simulated device was asked to start, in order. An empty list shows
    // that a tap stayed inside the program.
    std::vector<std::string> Started() const {
        std::vector<std::string> out;
        for (const auto& intent : Externals::AndroidRuntime::Local()->Started())
            out.push_back(intent.package);
        return out;
    }
};

// When no item contains the point, the slot is worked out from its height: the layout's offset is
// subtracted, the sign turned and the result divided by 200. For -100 with offset 200 that is
// -300, then 1.5, so slot 1. The raw index is logged before it is limited, which is why -3 and 5
// appear in the lines although items 0 and 2 are taken.
TEST_F(PanelWidgetTapTest, ATapOutsideTheItemsPicksTheSlotByTheLayoutsOffset) {
    auto* widget = OpenAll();
    ASSERT_EQ(widget->_items.size(), 3u);
    widget->_itemsLayout->GetComponent<Engine::UI::RectTransform>()->SetAnchoredPosition({0, 200});
    struct Case {
        float localY;
        const char* position; // the logged line
        const char* found;
    };
    // x 200 lies beside the 280-wide items, so no item holds the point itself.
    const Case cases[] = {
        {-100, "localPoint.y: -100, layoutOffsetY: 200, relativeY: -300, clickedIndex: 1, itemCount: 3",
         "Found clicked item at index 1: CoinBoosterWidget"},
        {150, "localPoint.y: 150, layoutOffsetY: 200, relativeY: -50, clickedIndex: 0, itemCount: 3",
         "Found clicked item at index 0: CoinBalanceWidget"},
        {800, "localPoint.y: 800, layoutOffsetY: 200, relativeY: 600, clickedIndex: -3, itemCount: 3",
         "Found clicked item at index 0: CoinBalanceWidget"},
        {-900, "localPoint.y: -900, layoutOffsetY: 200, relativeY: -1100, clickedIndex: 5, itemCount: 3",
         "Found clicked item at index 2: CashoutWidget"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.position);
        // The log is emptied for each case, because the second and third both end at the balance
        // item and their lines would otherwise add up.
        log.Clear();
        auto data = At(widget, {200, c.localY});
        widget->OnWidgetClicked(&data);
        EXPECT_EQ(CountLines(std::string("log: [PanelWidgetController] Click position - ") + c.position), 1);
        EXPECT_EQ(CountLines(std::string("log: [PanelWidgetController] ") + c.found), 1);
    }
    // A point on an item is taken directly.
    log.Clear();
    auto onItem = At(widget, {0, -300});
    widget->OnWidgetClicked(&onItem);
    EXPECT_EQ(CountLines("log: [PanelWidgetController] Found clicked item: CoinBoosterWidget"), 1);
}

TEST_F(PanelWidgetTapTest, EachItemOpensItsPanelTheSheetOrTheCompanionApp) {
    auto* widget = OpenAll();
    auto* device = Externals::AndroidRuntime::Local();
    device->Install("com.tessorin.app");
    // A tap goes straight to the click handler and then runs one frame, which lets the opened
    // panel appear. It uses the `widget` variable by reference, so that has to be set again each
    // time the panel has been closed and reopened.
    auto tap = [&](float y) {
        auto data = At(widget, {0, y});
        widget->OnWidgetClicked(&data);
        app->Step(kFrame);
    };
    // Booster: its panel, and never the app.
    tap(-300);
    EXPECT_EQ(CountLines("log: [PanelWidgetController] Opening PanelCoinBooster"), 1);
    bool boosterOpen = false;
    for (auto* panel : Engine::GameObject::FindObjectsOfType<UIPanelCoinBooster>())
        boosterOpen |= panel->GetGameObject()->ActiveInHierarchy();
    EXPECT_TRUE(boosterOpen);
    EXPECT_TRUE(Started().empty());
    manager->CloseAllPanels();
    app->Step(kFrame);
    widget = Open(false);

    // Cash-out enabled, the time still ahead: the sheet with ready false and "0". Local time runs two
    // hours ahead of UTC, which must not make the wait look over.
    clock->SetUtcOffset(std::chrono::minutes(120));
    // Enabled alone is not enough to be ready. With five minutes to go the sheet opens with ready
    // false and the amount "0", even though earnings of 12.50 are on record.
    CashoutRecord(true, std::chrono::minutes(5));
    service->CurrentBalance()->coinBalance = 5'000'000'000LL;
    service->CurrentEarningsData()->userCurrencyAmount = "12.50";
    tap(-500);
    UICashoutController* sheet = nullptr;
    for (auto* s : Engine::GameObject::FindObjectsOfType<UICashoutController>())
        if (s->Data()) sheet = s;
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->Data()->panelName, "PanelCashoutSheet");
    EXPECT_FALSE(sheet->Data()->isCashoutReady);
    EXPECT_EQ(sheet->Data()->cashoutAmountText, "0");
    EXPECT_EQ(sheet->Data()->coinBalanceText, "5000000000");
    EXPECT_EQ(sheet->Data()->cashoutDeepLink, "tn://cashout");
    EXPECT_EQ(sheet->Data()->nextCashoutTime, service->CurrentCashoutData()->nextCashoutTime) << "UTC";
    EXPECT_EQ(CountLines("log: [PanelWidgetController] Opening deep link: tn://cashout"), 1);
    EXPECT_TRUE(Started().empty());
    manager->CloseAllPanels();
    app->Step(kFrame);
    widget = Open(false);

    // The time has come: ready, with the earnings.
    CashoutRecord(true, std::chrono::seconds(0));
    // A wait of 0 counts as over, so the moment itself is already ready. Now the sheet shows the
    // recorded earnings in place of "0".
    tap(-500);
    sheet = nullptr;
    for (auto* s : Engine::GameObject::FindObjectsOfType<UICashoutController>())
        if (s->Data()) sheet = s;
    ASSERT_NE(sheet, nullptr);
    EXPECT_TRUE(sheet->Data()->isCashoutReady);
    EXPECT_EQ(sheet->Data()->cashoutAmountText, "12.50");
    manager->CloseAllPanels();
    app->Step(kFrame);
    widget = Open(false);

    // No deep link: the companion app.
    CashoutRecord(true, std::chrono::seconds(0), "");
    tap(-500);
    EXPECT_EQ(CountLines(
                  "log: [PanelWidgetController] No deep link available, falling through to default behavior"),
              1);
    EXPECT_EQ(Started(), std::vector<std::string>{"com.tessorin.app"});

    // The balance item: the app when the settings allow it, else only a line.
    tap(-100);
    EXPECT_EQ(Started().size(), 2u);
    // With the setting off the number of started apps stays at 2. The tap leaves a log line that
    // names each condition, so the reason can be read from it.
    service->Settings()->ShouldOpenTnAppFromWidget = false;
    tap(-100);
    EXPECT_EQ(Started().size(), 2u);
    EXPECT_EQ(
        CountLines("log: [PanelWidgetController] Not opening TN App - _metaService: not null, Settings: not "
                   "null, ShouldOpenTnAppFromWidget: False"),
        1);
}

TEST_F(PanelWidgetTapTest, EnabledCashOutFocusesTheCashOutItemEveryTenMinutes) {
    service->Settings()->WidgetCashOutEnabled = true;
    auto* widget = Open();
    WidgetFocusManager* focus = widget->GetWidgetFocusManager();
    std::vector<float> accepted;
    float last = -1;
    // Runs the game in frames of 0.25 s and notes each new trigger time. The manager gives -1
    // while there is none, so values of 0 or less are not taken as a trigger.
    auto step = [&](float seconds) {
        for (float t = 0; t < seconds; t += 0.25f) {
            app->Step(0.25f);
            if (focus->GetLastCashoutAvailableTriggerTime() != last) {
                last = focus->GetLastCashoutAvailableTriggerTime();
                if (last > 0) accepted.push_back(last);
            }
        }
    };
    CashoutRecord(true, std::chrono::seconds(0));
    const float start = Engine::Time::RealtimeSinceStartup();
    service->OnCashoutDataUpdated.Invoke(service->CurrentCashoutData());
    EXPECT_TRUE(focus->IsCashoutAvailable()) << "the event triggers at once";
    EXPECT_TRUE(widget->IsCashoutCheckStarted());
    // A second enabled event in a row triggers nothing.
    service->OnCashoutDataUpdated.Invoke(service->CurrentCashoutData());
    step(25 * 60);
    // In 25 minutes there is room for triggers at 0, 600 and 1200 s, while the next would be due
    // at 1800. The second event above adds none, as the cash-out was already enabled.
    ASSERT_EQ(accepted.size(), 3u);
    EXPECT_NEAR(accepted[0], start, 0.01f);
    EXPECT_NEAR(accepted[1] - start, 600, 1.01f);
    // The widget looks about once a second, so a trigger can come up to a second late, and the
    // next interval counts from that late moment. The allowance therefore grows from one second to
    // two.
    EXPECT_NEAR(accepted[2] - start, 1200, 2.02f);
}

// Covers the change that arrives without an event. The widget's own check has to notice it, so
// 1.25 s is waited each time, a little more than one check period.
TEST_F(PanelWidgetTapTest, DisablingDropsALiveStateAndTheNextEnablingTriggersAtOnce) {
    service->Settings()->WidgetCashOutEnabled = true;
    auto* widget = Open();
    WidgetFocusManager* focus = widget->GetWidgetFocusManager();
    CashoutRecord(true, std::chrono::seconds(0));
    service->OnCashoutDataUpdated.Invoke(service->CurrentCashoutData());
    ASSERT_TRUE(focus->IsCashoutAvailable());
    Seconds(10);
    service->CurrentCashoutData()->isCashoutEnabled = false; // the record alone, no event
    Seconds(1.25f);
    EXPECT_FALSE(focus->IsCashoutAvailable()) << "the check drops the state within a second";
    // If the old trigger time were kept, the cash-out enabled again some seconds later would have
    // to wait for the rest of the 600 s. With -1 it triggers at the next check.
    EXPECT_EQ(focus->GetLastCashoutAvailableTriggerTime(), -1) << "and resets the interval";
    EXPECT_EQ(CountLines("log: [PanelWidgetController] Cashout no longer available, deactivating trigger"),
              1);
    service->CurrentCashoutData()->isCashoutEnabled = true;
    Seconds(1.25f);
    EXPECT_TRUE(focus->IsCashoutAvailable()) << "well before 600 s";
}

TEST_F(PanelWidgetTapTest, ADisablingEventAfterTheTimeHasPassedTriggersTimerFinished) {
    service->Settings()->WidgetCashOutEnabled = true;
    auto* widget = Open();
    WidgetFocusManager* focus = widget->GetWidgetFocusManager();
    // Looks through the live states instead of the focused item, because a state can be live
    // without holding the focus.
    auto timerFinished = [&] {
        for (const auto& state : focus->GetActiveStates())
            if (state->TriggerType == WidgetTriggerType::TimerFinished) return true;
        return false;
    };
    struct Case {
        const char* name;
        std::chrono::seconds untilNext;
        bool finished;
    };
    clock->SetUtcOffset(std::chrono::minutes(120)); // local time does not count
    // The case that must not trigger comes first. Both run on the same widget, and a TimerFinished
    // state still live from the other case would be found here as well.
    for (const Case& c : {Case{"the time lies ahead", std::chrono::seconds(30), false},
                          Case{"the time has passed", std::chrono::seconds(-1), true}}) {
        SCOPED_TRACE(c.name);
        CashoutRecord(true, std::chrono::seconds(0));
        service->OnCashoutDataUpdated.Invoke(service->CurrentCashoutData());
        // The enabling event sets the ready mark and the disabling one clears it. It is this
        // change from ready to not ready, together with a time that has passed, that gives
        // TimerFinished.
        EXPECT_TRUE(widget->WasCashoutReady());
        CashoutRecord(false, c.untilNext);
        service->OnCashoutDataUpdated.Invoke(service->CurrentCashoutData());
        EXPECT_FALSE(widget->WasCashoutReady());
        EXPECT_EQ(timerFinished(), c.finished);
    }
}

// --- The opened widget drawn headless ------------------------------------------------------------

int CountPixels(const Engine::Bitmap& frame, bool (*match)(Engine::Color32)) {
    int n = 0;
    for (int y = 0; y < frame.Height(); ++y)
        for (int x = 0; x < frame.Width(); ++x)
            n += match(frame.GetPixel(x, y)) ? 1 : 0;
    return n;
}

// Each colour test accepts a range instead of one value, so smoothed edges and blending do not
// upset the counts. The ranges for green and blue do not overlap, as one needs green above 100 and
// the other below 50.
bool LabelGreen(Engine::Color32 p) {
    return p.g > 100 && p.r < 60 && p.b < 80;
}
bool CardBlue(Engine::Color32 p) {
    return p.b > 40 && p.b < 80 && p.r < 40 && p.g < 50;
}

TEST_F(PanelWidgetTest, RenderedWidgetShowsTheNewCoinsLabelThenTheExtendedColumn) {
    if (!Engine::Painter::HasFont()) GTEST_SKIP() << "no DejaVu font installed";
    Engine::Renderer::InstallTextMeasurer();
    service->Settings()->WidgetCashOutEnabled = true;
    service->Settings()->WidgetCoinBoosterEnabled = true;
    auto* widget = Open();
    ASSERT_EQ(widget->_items.size(), 3u);
    // Drawn before any coins arrive, as the reference: it has no green pixel at all, so green
    // found in the next picture can only come from the label.
    const Engine::Bitmap before = Engine::Renderer::RenderFrame();
    Balance(250, 250);
    Seconds(0.5f);
    const Engine::Bitmap labelled = Engine::Renderer::RenderFrame();
    labelled.SavePng(::testing::TempDir() + "coin_widget_label.png");
    EXPECT_EQ(CountPixels(before, LabelGreen), 0);
    const float scale = static_cast<float>(labelled.Width()) / 1080.0f;
    // Asks for an area of 300 x 40 screen units in the label's green, turned into frame pixels by
    // the square of the scale. A frame of half the width would need a quarter as many.
    EXPECT_GT(CountPixels(labelled, LabelGreen), 300 * 40 * scale * scale)
        << "the label stands 60 above the card";

    const int collapsed = CountPixels(labelled, CardBlue);
    widget->ExtendsContainer(true);
    Seconds(0.5f);
    const Engine::Bitmap extended = Engine::Renderer::RenderFrame();
    extended.SavePng(::testing::TempDir() + "coin_widget_extended.png");
    // Collapsed, the card is 250 high with its handle. Three items of 200 and the handle make 650,
    // or 2.6 times as much, so a factor of 2 leaves room for what the items cover.
    EXPECT_GT(CountPixels(extended, CardBlue), collapsed * 2) << "the card grows into a column of three";
}

} // namespace
