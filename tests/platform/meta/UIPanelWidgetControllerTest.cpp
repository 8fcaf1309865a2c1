// The single-balance card as the SDK opens it: the "PanelWidgetUI" template copied by the panel
// manager on a 1080x1920 screen, pressed, dragged and tapped through the pointer.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Engine/PlayerPrefs.h"
#include "Engine/Renderer.h"
#include "Engine/Screen.h"
#include "Engine/Time.h"
#include "Engine/UI/EventSystem.h"
#include "Engine/UI/RectTransform.h"
#include "Engine/UI/Text.h"
#include "Externals/AndroidRuntime.h"
#include "core/root/TessorinMeta.h"
#include "core/ui/SdkPanels.h"
#include "core/ui/UIGameEvent.h"
#include "core/ui/UIManager.h"
#include "meta/MetaPanels.h"
#include "meta/MetaServiceManager.h"
#include "meta/numbers/GSUINumberManager.h"
#include "meta/widget/UIPanelWidgetController.h"
#include "meta/widget/UIPanelWidgetTemplate.h"
#include "platform/meta/CoinPanelsTesting.h"

namespace {

using namespace TessorinSDK;
using Engine::Vector2;
using State = UIPanelWidgetController::CoinLabelState;
using VereRider::BigInteger;

// The card (300x180, pivot at its centre) in a safe area over the whole 1080x1920 screen.
constexpr float kLeftX = -540 + 150;
// Positions are measured from the centre of the safe area. Half the width less half the card gives
// 540 - 150 = 390, with the left edge at -390.
constexpr float kRightX = 540 - 150;
// Half the height less half the card: -960 + 90 = -870, and 870 at the top. The card's centre may
// lie exactly on these limits, without a margin.
constexpr float kBottomY = -960 + 90;
constexpr float kTopY = 960 - 90;

// Opens real copies of the panel template and records the values written to the card's two
// numbers. Tests that care about exact writes clear the record after opening, because opening the
// card writes the balance too.
class WidgetUITest : public CoinPanelsTesting::CoinPanelsTest {
protected:
    // Screen and safe area are set before the canvas is built, since the positions the tests
    // expect depend on them. The template gets its service here as well, before any test opens a
    // copy.
    WidgetUITest() {
        Engine::Screen::SetSize(1080, 1920);
        Engine::Screen::SetSafeArea({0, 0, 1080, 1920});
        // The injected pointer reaches the card through this component; without it the taps and
        // drags below would have no effect.
        Engine::GameObject::Create("EventSystem")->AddComponent<Engine::UI::EventSystem>();
        numbers = Engine::ScriptableObject::CreateInstance<VereRider::GSUINumberManager>();
        for (const char* id : {"widgetCoin", "widgetNewCoin"}) {
            VereRider::Number number;
            number.id = id;
            numbers->resources.push_back(number);
        }
        numbers->Init();
        numbers->GetNumber("widgetCoin")->OnChange.Add([this](const BigInteger&, const BigInteger& now) {
            coinSets.push_back(now);
        });
        numbers->GetNumber("widgetNewCoin")->OnChange.Add([this](const BigInteger&, const BigInteger& now) {
            newCoinSets.push_back(now);
        });
        events = Engine::ScriptableObject::CreateInstance<UIGameEvent>();
        manager = BuildPanelCanvas(events, nullptr);
        AddMetaPanels(manager, numbers);
        // The SDK's template holds the root's service; this one is handed the test's.
        Engine::Templates::Load<UIPanelWidgetController>("TessorinSDK/PanelWidgetUI")->_metaService =
            service.get();
        device = Externals::AndroidRuntime::Local();
        device->Install("com.tessorin.app");
    }

    // Opened by name, as the meta service manager does.
    UIPanelWidgetController* Open() {
        // The lookup returns one card of the type and cannot tell two apart. A test that opens a
        // second card therefore closes the first and steps a frame before calling this again.
        events->OpenPanel("PanelWidgetUI");
        return Engine::GameObject::FindObjectOfType<UIPanelWidgetController>();
    }
    // Opened, placed and slid in.
    UIPanelWidgetController* OpenSettled() {
        auto* card = Open();
        // Long enough for the initial wait of at least half a second, in which the card is hidden,
        // and for the slide that follows.
        Seconds(1.25f);
        return card;
    }
    void Balance(int64_t total, int64_t added) {
        BalanceData* balance = service->CurrentBalance();
        balance->coinBalance = total;
        balance->coinAdded = added;
        service->OnBalanceUpdated.Invoke(balance);
    }
    static Engine::UI::RectTransform* CardRect(UIPanelWidgetController* card) {
        return card->_widgetObject->GetComponent<Engine::UI::RectTransform>();
    }
    static Vector2 CardPosition(UIPanelWidgetController* card) {
        return CardRect(card)->GetAnchoredPosition();
    }
    static Engine::UI::RectTransform* LabelRect(UIPanelWidgetController* card) {
        return card->_newCoinAmountLabel->GetGameObject()->GetComponent<Engine::UI::RectTransform>();
    }
    static float LabelY(UIPanelWidgetController* card) { return LabelRect(card)->GetAnchoredPosition().y; }
    // Gives the card's middle in screen pixels, which is what the pointer functions take.
    // CardPosition is measured within the safe area and cannot be used for them.
    static Vector2 ScreenCentre(UIPanelWidgetController* card) {
        const Engine::Rect r = Engine::UI::RectTransformUtility::ScreenRect(CardRect(card));
        return {r.x + r.width / 2, r.y + r.height / 2};
    }
    // Press and release each get a frame of their own, so the event system sees the pointer down
    // before it sees it up.
    void Tap(Vector2 at) {
        Engine::Input::InjectPointerDown(at.x, at.y);
        app->Step(kFrame);
        Engine::Input::InjectPointerUp(at.x, at.y);
        app->Step(kFrame);
    }
    // Pressed at `from`, moved by `by` in three steps and released.
    void Drag(Vector2 from, Vector2 by) {
        Engine::Input::InjectPointerDown(from.x, from.y);
        app->Step(kFrame);
        // A move by {0, -3000} is injected as offsets of -1000, -2000 and -3000, one per frame.
        // The release repeats the last point, so it adds no movement of its own.
        for (int step = 1; step <= 3; ++step) {
            Engine::Input::InjectPointerMove(from.x + by.x * step / 3, from.y + by.y * step / 3);
            app->Step(kFrame);
        }
        Engine::Input::InjectPointerUp(from.x + by.x, from.y + by.y);
        app->Step(kFrame);
    }
    // The background is mirrored by a negative x scale, and its 6 px offset changes sign with it,
    // so both have to flip together when the card changes sides.
    static void ExpectSide(UIPanelWidgetController* card, bool left) {
        EXPECT_FLOAT_EQ(card->_imageBackground->GetAnchoredPosition().x, left ? 6.0f : -6.0f);
        EXPECT_FLOAT_EQ(card->_imageBackground->GetLocalScale().x, left ? 1.0f : -1.0f);
    }
    // Checks where the card is and where it is heading. The position has the wider tolerance
    // because the card glides there and may stop a fraction short; the target is computed
    // directly.
    static void ExpectAt(UIPanelWidgetController* card, Vector2 at) {
        EXPECT_NEAR(CardPosition(card).x, at.x, 0.02f);
        EXPECT_NEAR(CardPosition(card).y, at.y, 0.02f);
        EXPECT_NEAR(card->TargetPosition().x, at.x, 1e-3f);
        EXPECT_NEAR(card->TargetPosition().y, at.y, 1e-3f);
    }
    std::vector<std::string> Started() const {
        std::vector<std::string> out;
        for (const auto& intent : device->Started())
            out.push_back(intent.package);
        return out;
    }

    std::shared_ptr<VereRider::GSUINumberManager> numbers;
    std::shared_ptr<UIGameEvent> events;
    UIManager* manager = nullptr;
    Externals::LocalAndroidRuntime* device = nullptr;
    std::vector<BigInteger> coinSets;
    std::vector<BigInteger> newCoinSets;
};

// Label cycles

TEST_F(WidgetUITest, MoreCoinsWhileTheLabelIsUpAddToItAndTheBalanceMovesWhenItHides) {
    MakeUser();
    auto* card = OpenSettled();
    // Opening has already written the service's balance to the number, so the record is emptied to
    // leave just the writes caused by the updates.
    coinSets.clear();
    EXPECT_EQ(card->LabelState(), State::Hidden);
    EXPECT_FLOAT_EQ(LabelY(card), 60);

    // The first 5 coins start the label and the next 7 join them, giving label amounts of 5 and
    // 12. The balance number skips 105 and is set once, to 112, when the label has gone.
    Balance(105, 5);
    EXPECT_EQ(card->LabelState(), State::Showing);
    Seconds(0.5f);
    EXPECT_EQ(card->LabelState(), State::Visible);
    // The label rests at y 60 while hidden and stands at 120 when up, so this height confirms that
    // the slide has finished along with the state.
    EXPECT_FLOAT_EQ(LabelY(card), 120);
    Balance(112, 7);
    EXPECT_EQ(newCoinSets, (std::vector<BigInteger>{5, 12}));
    EXPECT_TRUE(coinSets.empty()) << "the balance waits for the label";

    // Three seconds cover the hold and the slide back, which together end about 2.3 s after the
    // last update.
    Seconds(3);
    EXPECT_EQ(card->LabelState(), State::Hidden);
    EXPECT_FLOAT_EQ(LabelY(card), 60);
    EXPECT_EQ(coinSets, std::vector<BigInteger>{112});
    EXPECT_EQ(card->AccumulatedCoinAmount(), 0);
    // The number display writes the label's text.
    EXPECT_EQ(card->_newCoinAmountLabel->GetText(), "+12");
}

TEST_F(WidgetUITest, NegativeAndZeroAmountsOnTheLabel) {
    MakeUser();
    auto* card = OpenSettled();
    coinSets.clear();

    // Hidden and nothing added: the balance moves at once, and no label.
    Balance(300, 0);
    EXPECT_EQ(coinSets, std::vector<BigInteger>{300});
    EXPECT_EQ(card->LabelState(), State::Hidden);

    // Hidden and coins taken away: the label shows the loss.
    Balance(280, -20);
    // The label is started by any amount other than zero, not just by a gain, so a loss of 20 runs
    // through the same states.
    EXPECT_EQ(card->LabelState(), State::Showing);
    ASSERT_FALSE(newCoinSets.empty());
    EXPECT_EQ(newCoinSets.back(), -20);
    Seconds(0.5f);
    ASSERT_EQ(card->LabelState(), State::Visible);

    // Up and nothing added: a punch, the amount as it was, the hold started over.
    Balance(280, 0);
    EXPECT_EQ(newCoinSets.back(), -20);
    // No frame has run since the update, so the punch must enlarge the label at once. It has to be
    // back at exactly 1 by the check 0.625 s later.
    EXPECT_GT(LabelRect(card)->GetLocalScale().x, 1.0f);
    Seconds(0.625f);
    EXPECT_FLOAT_EQ(LabelRect(card)->GetLocalScale().x, 1.0f);
    Seconds(1.25f); // 2 s after the label came up, 1.875 s after the restart
    EXPECT_EQ(card->LabelState(), State::Visible);
    // This brings the time since the restart to 2.875 s, enough for the label to hide and for the
    // waiting balance to be written.
    Seconds(1);
    EXPECT_EQ(card->LabelState(), State::Hidden);
    EXPECT_EQ(coinSets.back(), 280);
}

TEST_F(WidgetUITest, UpdatesASecondApartKeepTheLabelUpUntil2point3SecondsAfterTheLast) {
    MakeUser();
    auto* card = OpenSettled();
    // Each update adds one coin before the label can hide, so a single cycle collects all four.
    // Had the label hidden in between, the sum would have started again and the last amount would
    // be below 4.
    for (int i = 1; i <= 4; ++i) {
        Balance(100 + i, 1);
        Seconds(1);
        EXPECT_NE(card->LabelState(), State::Hidden) << "update " << i;
    }
    // The last pass of the loop already let one second go by, so 1.25 s more makes 2.25 s and the
    // next quarter second makes 2.5 s.
    Seconds(1.25f); // 2.25 s after the last: sliding away
    EXPECT_EQ(card->LabelState(), State::Hiding);
    Seconds(0.25f);
    EXPECT_EQ(card->LabelState(), State::Hidden);
    EXPECT_EQ(newCoinSets.back(), 4);
}

TEST_F(WidgetUITest, TheLabelStandsStillAtTimeScaleZero) {
    MakeUser();
    auto* card = OpenSettled();
    Balance(110, 10);
    // One frame gets the slide under way, so the height compared below is one from the middle of
    // the movement.
    app->Step(kFrame);
    const float y = LabelY(card);
    Engine::Time::SetTimeScale(0);
    Seconds(10);
    EXPECT_EQ(card->LabelState(), State::Showing);
    EXPECT_FLOAT_EQ(LabelY(card), y);
    // The scale is set back so that the label can finish its cycle from where it stopped; the
    // pause neither ended it nor used up its time.
    Engine::Time::SetTimeScale(1);
    Seconds(3);
    EXPECT_EQ(card->LabelState(), State::Hidden);
}

// Whole 64-bit amounts: 2^31 is not shown as -2^31.
TEST_F(WidgetUITest, BalancesFrom2To31AreHeldWhole) {
    MakeUser();
    constexpr int64_t k2To31 = 2'147'483'648LL;
    // Written without raising the event, so the card can learn this value just by reading the
    // service. It is 6,442,450,944, which does not fit in 32 bits even unsigned.
    service->CurrentBalance()->coinBalance = 3 * k2To31;
    auto* card = OpenSettled();
    EXPECT_EQ(card->LatestCoinBalance(), 3 * k2To31) << "taken from the service when the card wakes";
    ASSERT_FALSE(coinSets.empty());
    EXPECT_EQ(coinSets.back(), 3 * k2To31);

    // The total falls while the added amount is positive. The card takes both as they come and
    // does not work out one from the other.
    Balance(k2To31, k2To31);
    EXPECT_EQ(card->LatestCoinBalance(), k2To31);
    EXPECT_EQ(card->AccumulatedCoinAmount(), k2To31);
    EXPECT_EQ(newCoinSets.back(), k2To31);
    Seconds(0.5f);
    EXPECT_EQ(card->_newCoinAmountLabel->GetText(), "+2,147,483,648");
    Seconds(3);
    EXPECT_EQ(coinSets.back(), k2To31);
}

TEST_F(WidgetUITest, AClosedCardStillTakesTheAmounts) {
    MakeUser();
    auto* card = OpenSettled();
    // Deactivating the object is not the same as closing the panel: the subscription stays, so the
    // amounts are current if the object is shown again.
    card->GetGameObject()->SetActive(false);
    Balance(150, 50);
    EXPECT_EQ(card->LatestCoinBalance(), 150);
    EXPECT_EQ(newCoinSets.back(), 50);
}

// Placement

struct PlacementCase {
    const char* name;
    // An empty value means that the key is not written at all, which the card treats differently
    // from a stored 0.
    std::optional<float> storedX, storedY, storedFromBottom;
    bool top = false, right = false;
    // Counts just when no position is saved; the rows with stored values expect results without
    // it.
    float margin = 30;
    Vector2 expected;
};

TEST_F(WidgetUITest, SavedAndDefaultPositions) {
    // A stored x selects a side and is not kept: -100 ends at -390. A stored distance replaces the
    // stored y, so 300 with a distance of 100 gives -870 + 100 = -770. The result is then limited
    // to the card's range: 5000 becomes 870, and a distance of -400 gives -1270, which becomes
    // -870.
    const PlacementCase cases[] = {
        {"nothing saved", {}, {}, {}, false, false, 30, {kLeftX, kBottomY + 30}},
        {"nothing saved, top right", {}, {}, {}, true, true, 40, {kRightX, kTopY - 40}},
        {"only y saved: right edge", {}, -500.0f, {}, false, false, 30, {kRightX, -500}},
        {"x left of the centre", -100.0f, -500.0f, {}, false, false, 30, {kLeftX, -500}},
        {"x on the centre: right", 0.0f, -500.0f, {}, false, false, 30, {kRightX, -500}},
        {"distance from the bottom wins",
         -100.0f,
         300.0f,
         100.0f,
         false,
         false,
         30,
         {kLeftX, kBottomY + 100}},
        {"saved above the top", 100.0f, 5000.0f, {}, false, false, 30, {kRightX, kTopY}},
        {"saved below the bottom", 100.0f, 0.0f, -400.0f, false, false, 30, {kRightX, kBottomY}},
    };
    MakeUser();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Saved values outlive a card, so each case starts from an empty store; otherwise a
        // distance left by one row would override the y of the next.
        Engine::PlayerPrefs::DeleteAll();
        // The coin widget's keys are its own.
        Engine::PlayerPrefs::SetFloat("WidgetUIPosition_y", 700);
        if (c.storedX) Engine::PlayerPrefs::SetFloat("WidgetPosition_x", *c.storedX);
        if (c.storedY) Engine::PlayerPrefs::SetFloat("WidgetPosition_y", *c.storedY);
        if (c.storedFromBottom)
            Engine::PlayerPrefs::SetFloat("WidgetPositionRelative_fromBottom", *c.storedFromBottom);
        // The settings are filled before the card opens, because that is when it chooses its
        // place.
        service->Settings()->IsWidgetTop = c.top;
        service->Settings()->IsWidgetRight = c.right;
        service->Settings()->widgetMargin = c.margin;
        auto* card = OpenSettled();
        ASSERT_NE(card, nullptr);
        // The expected positions rest on these limits, so a change in the card's size or the
        // screen stops the test here instead of failing every row with misleading numbers.
        ASSERT_FLOAT_EQ(card->LeftX(), kLeftX);
        ASSERT_FLOAT_EQ(card->TopY(), kTopY);
        EXPECT_TRUE(card->_widgetObject->ActiveSelf());
        ExpectAt(card, c.expected);
        ExpectSide(card, c.expected.x < 0);
        // The frame lets the closed card go, so the next lookup finds the new one.
        manager->CloseAllPanels();
        app->Step(kFrame);
    }
}

TEST_F(WidgetUITest, TheCardSlidesInFromBeyondItsEdge) {
    MakeUser();
    service->Settings()->IsWidgetRight = true;
    auto* card = Open();
    EXPECT_FALSE(card->_widgetObject->ActiveSelf()) << "hidden until the slide-in";
    int frames = 0;
    // The limit of 20 frames makes a card that never appears fail the check below instead of
    // looping forever. The counter rises once for each frame stepped.
    while (!card->_widgetObject->ActiveSelf() && frames++ < 20)
        app->Step(kFrame);
    EXPECT_GE(frames * kFrame, 0.5f);
    EXPECT_TRUE(card->IsSlidingIn());
    EXPECT_GT(CardPosition(card).x, kRightX) << "still coming in from the right";
    Seconds(0.5f);
    EXPECT_FALSE(card->IsSlidingIn());
    ExpectAt(card, {kRightX, kBottomY + 30});
}

TEST_F(WidgetUITest, TheDistanceFromTheBottomHoldsAcrossAHeightChange) {
    MakeUser();
    Engine::PlayerPrefs::SetFloat("WidgetPosition_x", -300);
    Engine::PlayerPrefs::SetFloat("WidgetPosition_y", 800);
    Engine::PlayerPrefs::SetFloat("WidgetPositionRelative_fromBottom", 100);
    // The stored distance decides the height here: -870 + 100 = -770, and the stored y of 800
    // plays no part.
    auto* card = OpenSettled();
    ExpectAt(card, {kLeftX, kBottomY + 100});

    // A banner of 400 px raises the bottom; the card keeps its distance from it.
    Engine::Screen::SetSafeArea({0, 400, 1080, 1520});
    card->_parentSafeArea->Refresh();
    Seconds(1);
    // The area is now 1520 high and positions count from its own centre, so the lower limit is
    // -760 + 90 = -670 and the card belongs at -570. Its number changes although its distance of
    // 100 does not.
    ASSERT_FLOAT_EQ(card->BottomY(), -760 + 90);
    ExpectAt(card, {kLeftX, card->BottomY() + 100});

    // Without the distance, the stored y is kept inside the smaller area.
    Engine::PlayerPrefs::DeleteKey("WidgetPositionRelative_fromBottom");
    // With a height of 1000 the upper limit is 500 - 90 = 410, so the stored 800 is cut to 410 on
    // the card while the saved value stays as it was.
    Engine::Screen::SetSafeArea({0, 400, 1080, 1000});
    card->_parentSafeArea->Refresh();
    Seconds(1);
    ExpectAt(card, {kLeftX, card->TopY()});
    EXPECT_LT(card->TopY(), 800);
    EXPECT_FLOAT_EQ(Engine::PlayerPrefs::GetFloat("WidgetPosition_y"), 800)
        << "a safe-area change writes nothing";
}

// Pointer

TEST_F(WidgetUITest, DragsClampToTheEdgesAndOnlySave) {
    MakeUser();
    auto* card = OpenSettled();
    ExpectAt(card, {kLeftX, kBottomY + 30});

    // Far below the bottom: exactly at the bottom, no margin.
    Drag(ScreenCentre(card), {0, -3000});
    // The release sets the target and the card glides to it, so the position is checked after a
    // pause.
    Seconds(0.5f);
    ExpectAt(card, {kLeftX, kBottomY});
    EXPECT_FLOAT_EQ(Engine::PlayerPrefs::GetFloat("WidgetPosition_x"), kLeftX);
    EXPECT_FLOAT_EQ(Engine::PlayerPrefs::GetFloat("WidgetPosition_y"), kBottomY);
    // The default of -1 tells a missing key from a stored distance of 0, which is the right value
    // at the bottom edge.
    EXPECT_FLOAT_EQ(Engine::PlayerPrefs::GetFloat("WidgetPositionRelative_fromBottom", -1), 0);

    // Far above, across the centre: the top right corner.
    Drag(ScreenCentre(card), {800, 3000});
    // Moving 800 from x -390 reaches 410, right of the centre, so the card goes to the right edge
    // at 390. The saved distance is the whole range, 870 + 870 = 1740.
    Seconds(0.5f);
    ExpectAt(card, {kRightX, kTopY});
    ExpectSide(card, false);
    EXPECT_FLOAT_EQ(Engine::PlayerPrefs::GetFloat("WidgetPosition_x"), kRightX);
    EXPECT_FLOAT_EQ(Engine::PlayerPrefs::GetFloat("WidgetPositionRelative_fromBottom"), kTopY - kBottomY);
    EXPECT_TRUE(Started().empty()) << "a drag never opens the app";

    // The side flips as soon as the pointer crosses the centre, before the card arrives.
    card->_smoothTime = 1;
    // The pointer goes down on the card and stays down through the checks. Moving 600 left from x
    // 390 gives -210, so the target is already the left edge while the slowed card is still on the
    // right half.
    const Vector2 from = ScreenCentre(card);
    Engine::Input::InjectPointerDown(from.x, from.y);
    app->Step(kFrame);
    Engine::Input::InjectPointerMove(from.x - 600, from.y);
    app->Step(kFrame);
    EXPECT_FLOAT_EQ(card->TargetPosition().x, kLeftX);
    ExpectSide(card, true);
    EXPECT_GT(CardPosition(card).x, 0) << "still gliding";
    Engine::Input::InjectPointerUp(from.x - 600, from.y);
    app->Step(kFrame);

    // A card reopened later comes back where it was left.
    manager->CloseAllPanels();
    app->Step(kFrame);
    card = OpenSettled();
    ExpectAt(card, {kLeftX, kTopY});
}

TEST_F(WidgetUITest, ClampingKeepsTheLowerBoundWhenTheRangeIsCrossed) {
    struct Case {
        float value, lower, upper, expected;
    };
    // In the last three rows the lower bound is above the upper one, and the result is 100
    // whatever the value. std::clamp cannot stand in for this, as its behaviour is undefined for
    // such bounds.
    const Case cases[] = {
        {5, 0, 10, 5},     {-1, 0, 10, 0},     {11, 0, 10, 10},
        {0, 100, 50, 100}, {75, 100, 50, 100}, {200, 100, 50, 100},
    };
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(UIPanelWidgetController::ClampLowerFirst(c.value, c.lower, c.upper), c.expected)
            << c.value << " in " << c.lower << "…" << c.upper;

    // A safe area shorter than the card: every drag ends at the bottom y.
    MakeUser();
    // An area 100 high is too short for a card of 180: the lower limit becomes -50 + 90 = 40 and
    // the upper one 50 - 90 = -40, so the range is crossed.
    Engine::Screen::SetSafeArea({0, 900, 1080, 100});
    auto* card = OpenSettled();
    ASSERT_GT(card->BottomY(), card->TopY());
    for (float by : {-500.0f, 500.0f}) {
        Drag(ScreenCentre(card), {0, by});
        EXPECT_FLOAT_EQ(card->TargetPosition().y, card->BottomY()) << by;
    }
}

TEST_F(WidgetUITest, ACardOnTheCentreIsDrawnAsOnTheRight) {
    MakeUser();
    // As wide as the card: left, right and centre x are one.
    Engine::Screen::SetSafeArea({390, 0, 300, 1920});
    // Half the area's width less half the card's is 150 - 150 = 0 on both sides. The card counts
    // as left just when its x is below the centre, so a tie is drawn as right.
    auto* card = OpenSettled();
    ASSERT_FLOAT_EQ(card->LeftX(), card->CenterX());
    ExpectAt(card, {card->CenterX(), kBottomY + 30});
    ExpectSide(card, false);
}

TEST_F(WidgetUITest, ATapSavesAndOpensTheCompanionApp) {
    MakeUser();
    auto* card = OpenSettled();
    // The pointer does not move between press and release, which is what makes this a tap. The
    // release still saves the position, here the default height of -870 + 30 = -840.
    Tap(ScreenCentre(card));
    EXPECT_EQ(Started(), std::vector<std::string>{"com.tessorin.app"});
    EXPECT_EQ(CountLines("warning: MetaService: Analytics is null, cannot log coin balance tap"), 1);
    EXPECT_FLOAT_EQ(Engine::PlayerPrefs::GetFloat("WidgetPosition_y", -1), kBottomY + 30);

    // Not allowed by the settings: nothing opens, nothing is logged.
    service->Settings()->ShouldOpenTnAppFromWidget = false;
    // Comparing the whole log's length catches any new line, not just the analytics warning.
    const size_t lines = Lines().size();
    Tap(ScreenCentre(card));
    EXPECT_EQ(Started().size(), 1u);
    EXPECT_EQ(Lines().size(), lines);

    // A press beside the card is not the card's.
    service->Settings()->ShouldOpenTnAppFromWidget = true;
    // This is the middle of the screen, away from the card at the lower left. The setting is on
    // again, so a refusal by the settings cannot be the reason that nothing opens.
    Tap({540, 960});
    EXPECT_EQ(Started().size(), 1u);
}

TEST_F(WidgetUITest, ANonUsersCardStaysHiddenAndTheCardStopsListeningWhenClosed) {
    EXPECT_EQ(Engine::GameObject::FindObjectOfType<TessorinMeta>(true), nullptr)
        << "building the panels makes no SDK root";
    // Without a user the card object exists but its visible part stays off, and it does not
    // subscribe. The user is created later, and a newly opened card then does both.
    auto* card = OpenSettled();
    EXPECT_FALSE(card->_widgetObject->ActiveSelf());
    EXPECT_FALSE(card->IsInitialized());
    EXPECT_EQ(service->OnBalanceUpdated.Count(), 0u);
    manager->CloseAllPanels();
    app->Step(kFrame);

    MakeUser();
    card = OpenSettled();
    EXPECT_EQ(service->OnBalanceUpdated.Count(), 1u);
    manager->CloseAllPanels();
    app->Step(kFrame);
    // Closing the panel drops the subscription, unlike deactivating its object. Without that, each
    // reopening would leave one more listener on the service.
    EXPECT_EQ(service->OnBalanceUpdated.Count(), 0u);
}

// Pixels of the new-coins label's green in the frame.
int LabelGreen(const Engine::Bitmap& frame) {
    int green = 0;
    for (int y = 0; y < frame.Height(); ++y) {
        for (int x = 0; x < frame.Width(); ++x) {
            const Engine::Color32 p = frame.GetPixel(x, y);
            // Red and blue must be low as well as green high, which keeps white text and other
            // pale pixels out of the count.
            if (p.g > 200 && p.r < 150 && p.b < 150) ++green;
        }
    }
    return green;
}

// Drawn headless: the label hides behind the card and shows above it while coins arrive.
TEST_F(WidgetUITest, RenderedCardShowsTheLabelOnlyWhileItIsUp) {
    if (!Engine::Painter::HasFont()) GTEST_SKIP() << "no DejaVu font installed";
    Engine::Renderer::InstallTextMeasurer();
    MakeUser();
    OpenSettled();
    // An update with nothing added changes the card's number but leaves the label hidden, so the
    // first frame shows the card at rest.
    Balance(1000, 0);
    app->Step(kFrame);
    const Engine::Bitmap resting = Engine::Renderer::RenderFrame();
    Balance(1025, 25);
    Seconds(0.5f);
    const Engine::Bitmap up = Engine::Renderer::RenderFrame();
    up.SavePng(::testing::TempDir() + "widget_ui_label_up.png");
    EXPECT_EQ(LabelGreen(resting), 0) << "covered by the card";
    // The bound is kept low on purpose: it proves that the label is visible without depending on
    // the font's exact shapes.
    EXPECT_GT(LabelGreen(up), 50);
    Seconds(3);
    EXPECT_EQ(LabelGreen(Engine::Renderer::RenderFrame()), 0);
}

// As the SDK runs it: the template holds the root's service, and the meta service manager
// opens the card when the settings enable it.
class WidgetUIFromRootTest : public CoinPanelsTesting::CoinPanelsTest {
protected:
    // The user and the root are made before the panels are added, because the template takes its
    // service from the root at that point. No service is handed over by the test here.
    WidgetUIFromRootTest() {
        Engine::Screen::SetSize(1080, 1920);
        Engine::Screen::SetSafeArea({0, 0, 1080, 1920});
        MakeUser();
        MakeRoot();
        events = Engine::ScriptableObject::CreateInstance<UIGameEvent>();
        AddMetaPanels(BuildPanelCanvas(events, nullptr), nullptr);
    }
    std::shared_ptr<UIGameEvent> events;
};

TEST_F(WidgetUIFromRootTest, TheManagerOpensTheCardWhenTheSettingsEnableIt) {
    EXPECT_EQ(
        Engine::Templates::Load<UIPanelWidgetController>("TessorinSDK/PanelWidgetUI")->_metaService.Get(),
        service.get());
    service->Settings()->IsWidgetEnabled = true;
    // The coin widget would listen too: the count below is the card's alone.
    service->Settings()->IsMultiWidgetEnabled = false;
    // Set without an event, before the card exists; the 640 checked at the end must come from the
    // card reading the service when it opens.
    service->CurrentBalance()->coinBalance = 640;
    auto* object = Engine::GameObject::Create("MetaServiceObject");
    // Kept inactive until the event and the service are assigned, so that the manager does not
    // wake with empty fields. Activating it is what leads to the card being opened, as the test
    // does not open the panel itself.
    object->SetActive(false);
    auto* opener = object->AddComponent<MetaServiceManager>();
    opener->_uiEvent = events;
    opener->_metaService = service.get();
    object->SetActive(true);
    Seconds(1.25f);
    auto* card = Engine::GameObject::FindObjectOfType<UIPanelWidgetController>();
    ASSERT_NE(card, nullptr);
    EXPECT_TRUE(card->_widgetObject->ActiveInHierarchy());
    EXPECT_TRUE(card->IsInitialized());
    EXPECT_EQ(card->LatestCoinBalance(), 640);
    EXPECT_EQ(service->OnBalanceUpdated.Count(), 1u);
}

} // namespace
