// The cash-out sheet as the SDK opens it: the "PanelCashoutSheet" template copied by the panel
// manager on a 1080x1920 screen, its buttons and drags driven through the pointer.

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Engine/Renderer.h"
#include "Engine/Screen.h"
#include "Engine/UI/EventSystem.h"
#include "Engine/UI/RectTransform.h"
#include "Engine/UI/Text.h"
#include "Externals/AndroidRuntime.h"
#include "core/root/TessorinMeta.h"
#include "core/ui/SdkPanels.h"
#include "core/ui/UIButtonExtension.h"
#include "core/ui/UIGameEvent.h"
#include "core/ui/UIManager.h"
#include "meta/MetaPanels.h"
#include "meta/MetaServiceUtilities.h"
#include "meta/cashout/UICashoutController.h"
#include "engine/ui/UITesting.h"
#include "platform/meta/CoinPanelsTesting.h"

namespace {

using namespace TessorinSDK;
using std::chrono::hours;
using std::chrono::minutes;
using std::chrono::seconds;

// Default link of the sheets. Its scheme is the one the fixture registers on the device, so a
// cash-out tap that follows it is recorded as a view of this address.
constexpr const char* kLink = "tn://cashout?ref=sheet";

// Drives the sheet from outside. `Data` builds the panel data, `events` hands it to the panel
// manager, and `Sheet` finds the opened copy. Taps and drags are injected as pointer input and
// take effect as frames are stepped. Results are read back from the controller's parts, from
// `clicks` and from the intents the device recorded.
class CashoutSheetTest : public CoinPanelsTesting::CoinPanelsTest {
protected:
    CashoutSheetTest() {
        Engine::Screen::SetSize(1080, 1920);
        Engine::GameObject::Create("EventSystem")->AddComponent<Engine::UI::EventSystem>();
        // This one event object is given to the canvas and later used by the tests, which is how
        // `events->OpenPanel` reaches `manager`. The meta panels are added to the manager
        // afterwards, since they need it to exist.
        events = Engine::ScriptableObject::CreateInstance<UIGameEvent>();
        manager = BuildPanelCanvas(events, nullptr);
        AddMetaPanels(manager, nullptr);
        device = Externals::AndroidRuntime::Local();
        // The companion app takes its own links.
        device->AddViewScheme("tn");
    }

    // `left` is counted from the test clock's present time, so a negative value means a cash-out
    // time already past. The callbacks capture the fixture, so the data must not be used after the
    // test ends.
    std::shared_ptr<UICashoutPanelData> Data(bool ready, Engine::Clock::TimePoint::duration left,
                                             const std::string& link = kLink) {
        auto data = std::make_shared<UICashoutPanelData>();
        data->panelName = "PanelCashoutSheet";
        data->isCashoutReady = ready;
        data->nextCashoutTime = clock->UtcNow() + left;
        data->coinBalanceText = "12345";
        data->cashoutAmountText = ready ? "12.50" : "0";
        data->cashoutDeepLink = link;
        // The callbacks only note their name, so `clicks` shows which action ran, how often and in
        // what order.
        data->onCashoutClick = [this] { clicks.push_back("cashout"); };
        data->onGetLaterClick = [this] { clicks.push_back("later"); };
        return data;
    }
    // Opened and slid in.
    UICashoutController* Open(bool ready, Engine::Clock::TimePoint::duration left,
                              const std::string& link = kLink) {
        // Half a second of frames outlasts the slide-in. Tests that need the sheet still moving
        // call `OpenPanel` themselves instead. The wall clock stands still here, so the first
        // countdown text still shows the full `left`.
        events->OpenPanel(Data(ready, left, link));
        Seconds(0.5f);
        return Sheet();
    }
    // The opened copy, not the template.
    static UICashoutController* Sheet() {
        // The template holds no data, so a controller with data is an opened one. The first match
        // wins, so a test that opens several sheets must close each before the next.
        for (auto* sheet : Engine::GameObject::FindObjectsOfType<UICashoutController>())
            if (sheet->Data()) return sheet;
        return nullptr;
    }
    // Used between cases so that `Sheet` can't pick up the previous case's controller.
    void CloseAll() {
        manager->CloseAllPanels();
        app->Step(kFrame);
    }
    // Wall clock and game clock together.
    void Pass(int wholeSeconds) {
        // The wall clock moves first, so the frames that follow already see the new time; the
        // other way round the countdown text would lag a second behind. Going second by second
        // also lets the sheet meet zero on its own tick rather than in one large jump.
        for (int i = 0; i < wholeSeconds; ++i) {
            clock->Advance(seconds(1));
            Seconds(1);
        }
    }
    // The rectangle is read at the moment of the call, so the sheet should be at rest: a point
    // taken during a slide is out of date by the time the press is handled.
    static Engine::Vector2 CentreOf(Engine::UI::RectTransform* rect) {
        const Engine::Rect r = Engine::UI::RectTransformUtility::ScreenRect(rect);
        return {r.x + r.width / 2, r.y + r.height / 2};
    }
    static Engine::Vector2 CentreOf(const Engine::Ref<UIButtonExtension>& button) {
        return CentreOf(button->GetGameObject()->GetComponent<Engine::UI::RectTransform>());
    }
    // Press and release each get a frame of their own, so the event system sees two separate
    // pointer states.
    void Tap(Engine::Vector2 at) {
        Engine::Input::InjectPointerDown(at.x, at.y);
        app->Step(kFrame);
        Engine::Input::InjectPointerUp(at.x, at.y);
        app->Step(kFrame);
    }
    // Pressed at `from` and moved by `by` in three steps; released unless told otherwise.
    void Drag(Engine::Vector2 from, Engine::Vector2 by, bool release = true) {
        Engine::Input::InjectPointerDown(from.x, from.y);
        app->Step(kFrame);
        // The product is taken in floating point before the division, so the thirds are not cut to
        // integers: from y 600 by -300 the pointer passes 500, 400 and 300.
        for (int step = 1; step <= 3; ++step) {
            Engine::Input::InjectPointerMove(from.x + by.x * step / 3, from.y + by.y * step / 3);
            app->Step(kFrame);
        }
        // Without a release the pointer stays down at the last point, and the caller must lift it.
        // Tests use this to look at the sheet mid-drag or to choose the length of the release
        // frame.
        if (!release) return;
        Engine::Input::InjectPointerUp(from.x + by.x, from.y + by.y);
        app->Step(kFrame);
    }
    // Height of the sheet in its parent; smaller values are lower, so a sheet being dismissed
    // counts down from `OpenPosition().y`.
    static float SheetY(UICashoutController* sheet) { return sheet->_sheetRect->GetAnchoredPosition().y; }
    // Flattens each intent to one string, so a single comparison checks the kind, the target and
    // the order. An action other than a view is reported as a launch with its package.
    std::vector<std::string> Started() const {
        std::vector<std::string> out;
        for (const auto& intent : device->Started())
            out.push_back(intent.action == Externals::AndroidIntent::kActionView
                              ? "view " + intent.uri
                              : "launch " + intent.package);
        return out;
    }

    std::shared_ptr<UIGameEvent> events;
    UIManager* manager = nullptr;
    Externals::LocalAndroidRuntime* device = nullptr;
    // Grows over the whole test; opening another sheet does not empty it, so a test that compares
    // it case by case clears it first.
    std::vector<std::string> clicks;
};

TEST_F(CashoutSheetTest, TheCountdownReadsHoursAndMinutesFromAnHourOnElseMinutesAndSeconds) {
    struct Case {
        Engine::Clock::TimePoint::duration left;
        const char* text;
        const char* secondLater;
    };
    // Time is cut down, not rounded: 2h 5m less one second is 2h 4m 59s and reads "2h 4m", and
    // 59.9 seconds read as 59. Hours do not roll over into days, and the format changes between
    // exactly one hour and a second less.
    const Case cases[] = {
        {hours(2) + minutes(5), "2h 5m", "2h 4m"},
        {minutes(59) + seconds(59), "59m 59s", "59m 58s"},
        {hours(26), "26h 0m", "25h 59m"},
        {hours(1), "1h 0m", "59m 59s"},
        {seconds(59) + std::chrono::milliseconds(900), "0m 59s", "0m 58s"},
    };
    for (const Case& c : cases) {
        auto* sheet = Open(false, c.left);
        ASSERT_NE(sheet, nullptr);
        EXPECT_EQ(sheet->_countdownText->GetText(), c.text);
        Pass(1);
        EXPECT_EQ(sheet->_countdownText->GetText(), c.secondLater) << c.text;
        CloseAll();
    }
    // Zero and times already past share the short form "0s", not "0m 0s" or a negative number.
    EXPECT_EQ(UICashoutController::FormatCountdown(seconds(0)), "0s");
    EXPECT_EQ(UICashoutController::FormatCountdown(-seconds(5)), "0s");
}

// The next cash-out time is UTC: a daylight-saving jump of the local clock moves nothing.
TEST_F(CashoutSheetTest, ALocalClockChangeDoesNotMoveTheCountdown) {
    clock->SetUtcOffset(minutes(60));
    auto* sheet = Open(false, hours(2) + minutes(5));
    ASSERT_NE(sheet, nullptr);
    // The offset grows by an hour while the sheet is open. A countdown against local time would
    // lose that hour and read "1h 4m"; against UTC only the sixty seconds passed below count.
    clock->SetUtcOffset(minutes(120));
    Pass(60);
    EXPECT_EQ(sheet->_countdownText->GetText(), "2h 4m");
}

TEST_F(CashoutSheetTest, PendingShowsTheBalanceAndCountdownReadyTheEarningsAndBothButtons) {
    auto* pending = Open(false, hours(3));
    ASSERT_NE(pending, nullptr);
    EXPECT_TRUE(pending->_cashoutPendingContent->ActiveSelf());
    EXPECT_FALSE(pending->_cashoutReadyContent->ActiveSelf());
    EXPECT_EQ(pending->_coinBalanceText->GetText(), "12345");
    EXPECT_EQ(pending->_countdownText->GetText(), "3h 0m");
    EXPECT_TRUE(pending->IsCountdownRunning());
    EXPECT_TRUE(pending->_cashoutButton->GetGameObject()->ActiveSelf());
    // While pending, the cash-out button stays visible but disabled, whereas the get-later button
    // is hidden altogether.
    EXPECT_FALSE(pending->_cashoutButton->button->GetInteractable());
    EXPECT_FALSE(pending->_getLaterButton->GetGameObject()->ActiveSelf());
    // The greyed cash-out button takes no tap.
    Tap(CentreOf(pending->_cashoutButton));
    Seconds(0.5f);
    // The same controller is still open, so the tap neither closed the sheet nor reopened it.
    EXPECT_EQ(Sheet(), pending);
    EXPECT_TRUE(clicks.empty());
    EXPECT_TRUE(Started().empty());
    CloseAll();

    auto* ready = Open(true, -seconds(1));
    ASSERT_NE(ready, nullptr);
    EXPECT_TRUE(ready->_cashoutReadyContent->ActiveSelf());
    EXPECT_FALSE(ready->_cashoutPendingContent->ActiveSelf());
    EXPECT_EQ(ready->_totalEarningsText->GetText(), "12.50");
    EXPECT_FALSE(ready->IsCountdownRunning());
    EXPECT_TRUE(ready->_cashoutButton->button->GetInteractable());
    EXPECT_TRUE(ready->_getLaterButton->GetGameObject()->ActiveSelf());
}

TEST_F(CashoutSheetTest, AtZeroTheSheetTurnsReadyFromTheServiceKeepingItsCallbacks) {
    // Makes the service available to the sheet; the next test leaves this call out and gets the
    // "not found" error instead.
    MakeRoot();
    // Larger than a 32-bit integer holds, so the balance must stay 64-bit all the way to its text.
    service->CurrentBalance()->coinBalance = 5'000'000'000LL;
    // Differs from the link the sheet was opened with. The tap at the end must follow this one
    // while still running the original callback, which shows that the new data comes from the
    // service and the callbacks from the old data.
    service->CurrentCashoutData()->cashoutDeepLink = "https://cashout.tessorin.com/u/1";
    // A lower-case code still finds its symbol, so "eur" and "12.50" are shown together as
    // "€12.50".
    service->CurrentEarningsData()->userCurrencyCode = "eur";
    service->CurrentEarningsData()->userCurrencyAmount = "12.50";
    auto* sheet = Open(false, seconds(2));
    ASSERT_NE(sheet, nullptr);
    Pass(1);
    EXPECT_EQ(sheet->_countdownText->GetText(), "0m 1s");
    EXPECT_TRUE(sheet->_cashoutPendingContent->ActiveSelf());
    Pass(1);
    EXPECT_EQ(sheet->_countdownText->GetText(), "0s");
    EXPECT_TRUE(sheet->_cashoutReadyContent->ActiveSelf());
    EXPECT_FALSE(sheet->_cashoutPendingContent->ActiveSelf());
    EXPECT_EQ(sheet->_totalEarningsText->GetText(), "€12.50");
    ASSERT_NE(sheet->Data(), nullptr);
    EXPECT_TRUE(sheet->Data()->isCashoutReady);
    EXPECT_EQ(sheet->Data()->panelName, "PanelCashoutSheet");
    EXPECT_EQ(sheet->Data()->coinBalanceText, "5000000000");
    EXPECT_FALSE(sheet->IsCountdownRunning());
    // Turned ready in place, not slid in again.
    EXPECT_FALSE(sheet->IsAnimating());
    EXPECT_FLOAT_EQ(SheetY(sheet), sheet->OpenPosition().y);

    Tap(CentreOf(sheet->_cashoutButton));
    Seconds(0.5f);
    EXPECT_EQ(clicks, std::vector<std::string>{"cashout"});
    EXPECT_EQ(Started(), std::vector<std::string>{"view https://cashout.tessorin.com/u/1"});
}

TEST_F(CashoutSheetTest, AtZeroWithoutTheServiceTheSheetStaysPendingAtZero) {
    auto* sheet = Open(false, seconds(1));
    ASSERT_NE(sheet, nullptr);
    // Runs one second beyond zero. The error is still expected only once, so the sheet must not
    // look for the service again on later ticks.
    Pass(2);
    EXPECT_EQ(sheet->_countdownText->GetText(), "0s");
    EXPECT_TRUE(sheet->_cashoutPendingContent->ActiveSelf());
    EXPECT_FALSE(sheet->Data()->isCashoutReady);
    EXPECT_EQ(CountLines("error: MetaService not found"), 1);
}

TEST_F(CashoutSheetTest, ADragPastThirtyPercentDismissesAndAShorterOneSnapsBackInHalfTheSlide) {
    struct Case {
        float fraction;
        bool dismisses;
    };
    // The two fractions lie just either side of the limit, so a small shift of the threshold fails
    // one of them.
    for (const Case& c : {Case{0.31f, true}, Case{0.29f, false}}) {
        auto* sheet = Open(true, -seconds(1));
        ASSERT_NE(sheet, nullptr);
        const float height = sheet->SheetHeight();
        // Guards the fractions: on a sheet of almost no height, both drags would be too short to
        // tell apart.
        ASSERT_GT(height, 500.0f);
        EXPECT_FLOAT_EQ(sheet->ClosedPosition().y, sheet->OpenPosition().y - height);
        // Pressed on the sheet's face, above the buttons; released in a short frame, where the
        // snap's time starts.
        Drag({540, 600}, {0, -c.fraction * height}, false);
        // Lifted exactly where the last move ended, so the release itself adds no distance to the
        // drag.
        Engine::Input::InjectPointerUp(540, 600 - c.fraction * height);
        app->Step(0.03125f);
        if (c.dismisses) {
            EXPECT_TRUE(sheet->IsAnimating()) << "sliding out";
            Seconds(0.5f);
            EXPECT_EQ(Sheet(), nullptr) << c.fraction;
            EXPECT_EQ(manager->GetTopOpenedPanel(), nullptr);
        } else {
            // The release frame and these three make 4 × 0.03125 = 0.125 s, just short of the
            // snap's 0.15 s; the two steps after the check bring it to 0.1875 s. The step is a
            // power of two, so the sums are exact.
            for (int i = 0; i < 3; ++i)
                app->Step(0.03125f);
            EXPECT_LT(SheetY(sheet), sheet->OpenPosition().y - 1) << "not back after 0.125 s";
            // Past 0.15 s the tween lands on the next frame.
            app->Step(0.03125f);
            app->Step(0.03125f);
            EXPECT_FLOAT_EQ(SheetY(sheet), sheet->OpenPosition().y) << "back after 0.19 s";
            EXPECT_FALSE(sheet->IsAnimating());
            EXPECT_EQ(Sheet(), sheet);
            // Needed only in this branch, as a dismissed sheet has already closed itself.
            CloseAll();
        }
        EXPECT_TRUE(clicks.empty()) << "a dismissal runs neither button's action";
        EXPECT_TRUE(Started().empty());
    }
}

TEST_F(CashoutSheetTest, ADragUpwardDoesNotLiftTheSheetAboveItsOpenPlace) {
    auto* sheet = Open(true, -seconds(1));
    ASSERT_NE(sheet, nullptr);
    // The pointer ends at 900, yet the sheet stays at its open place instead of following it up.
    Drag({540, 600}, {0, 300}, false);
    EXPECT_TRUE(sheet->IsDragging());
    EXPECT_FLOAT_EQ(SheetY(sheet), sheet->OpenPosition().y);
    // Back down, it follows at once, though the pointer is still above where it was pressed.
    Engine::Input::InjectPointerMove(540, 800);
    app->Step(kFrame);
    // The move from 900 to 800 lowers the sheet by 100. Measured from the press at 600, the
    // pointer would still be 200 too high and the sheet would not move.
    EXPECT_FLOAT_EQ(SheetY(sheet), sheet->OpenPosition().y - 100);
    // A drop of 100 is well under the dismissal limit, so the sheet slides back rather than
    // closing.
    Engine::Input::InjectPointerUp(540, 800);
    Seconds(0.5f);
    EXPECT_EQ(Sheet(), sheet);
    EXPECT_FLOAT_EQ(SheetY(sheet), sheet->OpenPosition().y);
}

TEST_F(CashoutSheetTest, TheButtonsSlideTheSheetOutRunTheirActionAndHandOverToTheLink) {
    // The second case has no link and falls back to launching this app, so it has to be installed
    // on the device.
    device->Install(MetaServiceUtilities::TN_ANDROID_APP_PACKAGE_NAME);
    struct Case {
        const char* name;
        std::string link;
        bool getLater;
        std::vector<std::string> clicks;
        std::vector<std::string> started;
    };
    // The last case carries a link as well, to show that getting later opens nothing even when
    // there is one.
    const Case cases[] = {
        {"deep link", kLink, false, {"cashout"}, {std::string("view ") + kLink}},
        {"no link: the companion app", "", false, {"cashout"}, {"launch com.tessorin.app"}},
        {"get later", kLink, true, {"later"}, {}},
    };
    for (const Case& c : cases) {
        // Both records carry over between cases, so they are emptied before the next sheet opens.
        clicks.clear();
        device->ClearStarted();
        auto* sheet = Open(true, -seconds(1), c.link);
        ASSERT_NE(sheet, nullptr);
        Tap(CentreOf(c.getLater ? sheet->_getLaterButton : sheet->_cashoutButton));
        // The tap has taken just two frames, so the slide-out is still running and the action has
        // to wait for its end.
        EXPECT_TRUE(clicks.empty()) << c.name << ": only once the slide-out ends";
        EXPECT_TRUE(sheet->IsAnimating()) << c.name;
        Seconds(0.5f);
        EXPECT_EQ(clicks, c.clicks) << c.name;
        EXPECT_EQ(Started(), c.started) << c.name;
        EXPECT_EQ(Sheet(), nullptr) << c.name << ": closed";
        EXPECT_EQ(manager->GetTopOpenedPanel(), nullptr) << c.name;
    }
}

TEST_F(CashoutSheetTest, TheButtonsAndDragsDoNothingWhileTheSheetSlidesIn) {
    events->OpenPanel(Data(true, -seconds(1)));
    auto* sheet = Sheet();
    ASSERT_NE(sheet, nullptr);
    ASSERT_TRUE(sheet->IsAnimating());
    // The click events are invoked directly, without a pointer. That way the refusal must come
    // from the controller itself and not from a tap that missed a moving button.
    sheet->_cashoutButton->button->onClick.Invoke();
    sheet->_getLaterButton->button->onClick.Invoke();
    Engine::UI::PointerEventData pointer;
    sheet->OnBeginDrag(pointer);
    EXPECT_FALSE(sheet->IsDragging());
    // Long enough for the slide-in, and for a wrongly accepted click to have closed the sheet and
    // run its action.
    Seconds(1);
    EXPECT_EQ(Sheet(), sheet);
    EXPECT_FLOAT_EQ(SheetY(sheet), sheet->OpenPosition().y);
    EXPECT_TRUE(clicks.empty());
    EXPECT_TRUE(Started().empty());
}

TEST_F(CashoutSheetTest, OpeningSlidesUpFromBelowAndNewDataShowsInPlace) {
    events->OpenPanel(Data(false, hours(5)));
    auto* sheet = Sheet();
    ASSERT_NE(sheet, nullptr);
    EXPECT_FLOAT_EQ(sheet->ClosedPosition().y, sheet->OpenPosition().y - sheet->SheetHeight())
        << "just below the screen";
    EXPECT_LT(SheetY(sheet), sheet->OpenPosition().y - 200) << "coming up from there";
    Seconds(0.5f);
    EXPECT_FALSE(sheet->IsAnimating());
    EXPECT_FLOAT_EQ(SheetY(sheet), sheet->OpenPosition().y);

    // New data for a sheet already open swaps the layout where it stands, with no second slide.
    events->SetData(Data(true, -seconds(1)));
    EXPECT_FALSE(sheet->IsAnimating());
    EXPECT_FLOAT_EQ(SheetY(sheet), sheet->OpenPosition().y);
    EXPECT_TRUE(sheet->_cashoutReadyContent->ActiveSelf());
    EXPECT_FALSE(sheet->IsCountdownRunning()) << "the countdown ends with the pending layout";

    // Other data is ignored.
    auto other = std::make_shared<UIPanelData>();
    // The panel name matches, so only the data's type can be the reason it is ignored; the ready
    // data set before must survive.
    other->panelName = "PanelCashoutSheet";
    events->SetData(other);
    EXPECT_TRUE(sheet->Data()->isCashoutReady);
}

TEST_F(CashoutSheetTest, OpeningWithAnotherDataTypeIsAnErrorAndShowsNothing) {
    auto other = std::make_shared<UIPanelData>();
    other->panelName = "PanelCashoutSheet";
    events->OpenPanel(other);
    Seconds(0.5f);
    EXPECT_EQ(CountLines("error: UICashoutController: Invalid data type provided"), 1);
    // `Sheet` looks for a controller that holds data, so null here means the rejected data was not
    // kept.
    EXPECT_EQ(Sheet(), nullptr);
}

// The opened copy is wired to its own controls; the template never acts.
TEST_F(CashoutSheetTest, TheCopyHoldsItsOwnControlsAndTheTemplateStaysIdle) {
    auto* sheet = Open(false, minutes(30));
    ASSERT_NE(sheet, nullptr);
    auto* root = sheet->GetGameObject();
    // Climbs the parents until it meets the copy's root. A null reference gives false, and so does
    // one still pointing into the template, whose parents end at a different root.
    auto inCopy = [root](Engine::Component* part) {
        for (auto* t = part ? part->GetTransform() : nullptr; t; t = t->GetParent())
            if (t->GetGameObject() == root) return true;
        return false;
    };
    EXPECT_TRUE(inCopy(sheet->_sheetRect.Get()));
    EXPECT_TRUE(inCopy(sheet->_countdownText.Get()));
    EXPECT_TRUE(inCopy(sheet->_coinBalanceText.Get()));
    EXPECT_TRUE(inCopy(sheet->_totalEarningsText.Get()));
    EXPECT_TRUE(inCopy(sheet->_cashoutButton.Get()));
    EXPECT_TRUE(inCopy(sheet->_getLaterButton.Get()));
    EXPECT_TRUE(inCopy(sheet->_animationTween.Get()));
    EXPECT_TRUE(inCopy(sheet->_panel.Get()));
    EXPECT_TRUE(inCopy(sheet->_cashoutReadyContent->GetTransform()));
    EXPECT_TRUE(inCopy(sheet->_cashoutPendingContent->GetTransform()));
    // Exactly one listener each: none would leave a dead button, two would run its action twice.
    EXPECT_EQ(sheet->_cashoutButton->button->onClick.Count(), 1u);
    EXPECT_EQ(sheet->_getLaterButton->button->onClick.Count(), 1u);
    // The server's amounts are never read as markup.
    EXPECT_FALSE(sheet->_totalEarningsText->GetRichText());
    EXPECT_FALSE(sheet->_coinBalanceText->GetRichText());

    auto* prototype = Engine::Templates::Load<UICashoutController>("TessorinSDK/PanelCashoutSheet");
    ASSERT_NE(prototype, nullptr);
    ASSERT_NE(prototype, sheet);
    // `Sheet` relies on this to tell the template from an opened copy.
    EXPECT_EQ(prototype->Data(), nullptr);
    EXPECT_FALSE(prototype->IsCountdownRunning());
    EXPECT_EQ(prototype->_countdownText->GetText(), "0s");
    // Listeners are added to the opened copy, so the template's button has none to pass on.
    EXPECT_EQ(prototype->_cashoutButton->button->onClick.Count(), 0u);
}

// A sheet without its tween component or sheet rectangle: nothing slides, and a button's
// slide-out ends at once.
TEST_F(CashoutSheetTest, WithoutTheTweenTheButtonsActAtOnce) {
    auto* object = Engine::UI::CreateUIObject("BareSheet");
    // Kept inactive while it is put together, so that the button reference is already set when the
    // controller becomes active.
    object->SetActive(false);
    auto* controller = object->AddComponent<UICashoutController>();
    auto* face = Engine::UI::CreateUIObject("CashoutButton", object->GetTransform());
    auto* extension = face->AddComponent<UIButtonExtension>();
    extension->button = face->AddComponent<Engine::UI::Button>();
    controller->_cashoutButton = extension;
    object->SetActive(true);
    controller->Init(Data(true, -seconds(1)));
    EXPECT_FALSE(controller->IsAnimating());
    // No frame is stepped after this click, so the action, the link and the closing must all
    // happen within the call.
    extension->button->onClick.Invoke();
    EXPECT_EQ(clicks, std::vector<std::string>{"cashout"});
    EXPECT_EQ(Started(), std::vector<std::string>{std::string("view ") + kLink});
    EXPECT_FALSE(object->ActiveSelf()) << "closed by deactivation, outside the panel manager";
}

TEST(CashoutCurrencyTest, ListedCodesGiveTheirSymbolInAnyCaseOthersTheCodeAndASpace) {
    // A listed code matches in any case, but an unlisted one comes back exactly as typed plus a
    // space. Input is not trimmed: "usd " with its trailing space is unlisted and gains a second
    // one, and an empty code gives a lone space.
    const std::pair<const char*, const char*> cases[] = {
        {"USD", "$"},  {"usd", "$"},    {"EUR", "€"},    {"GBP", "£"},  {"JPY", "¥"},
        {"CNY", "¥"},  {"KRW", "₩"},    {"INR", "₹"},    {"BRL", "R$"}, {"CAD", "C$"},
        {"aud", "A$"}, {"chf", "chf "}, {"CHF", "CHF "}, {"", " "},     {"usd ", "usd  "},
    };
    for (const auto& [code, symbol] : cases)
        EXPECT_EQ(UICashoutController::GetCurrencySymbol(code), symbol) << '"' << code << '"';
}

} // namespace

namespace {

// The sheet drawn headless, pending and ready: written as PNGs under the test's temporary folder
// ("cashout_sheet/pending.png", "cashout_sheet/ready.png").
TEST_F(CashoutSheetTest, TheSheetIsDrawnPendingAndReady) {
    if (!Engine::Painter::HasFont()) GTEST_SKIP() << "no DejaVu font installed";
    // Installed before a sheet opens, so its texts are laid out with real font measurements.
    Engine::Renderer::InstallTextMeasurer();
    const std::filesystem::path folder = std::filesystem::path(::testing::TempDir()) / "cashout_sheet";
    std::filesystem::create_directories(folder);

    struct Case {
        const char* file;
        bool ready;
        Engine::Color buttonFace;
    };
    for (const Case& c : {Case{"pending.png", false, {0.36f, 0.39f, 0.47f, 1}},
                          Case{"ready.png", true, {0.18f, 0.72f, 0.36f, 1}}}) {
        auto data = Data(c.ready, hours(2) + minutes(5));
        // Replaces the plain amount before opening, so the ready picture also draws a character
        // outside ASCII.
        data->cashoutAmountText = "€12.50";
        events->OpenPanel(data);
        Seconds(0.5f);
        auto* sheet = Sheet();
        ASSERT_NE(sheet, nullptr);
        EXPECT_GE(UITesting::ExpectLegible(sheet->_sheetRect.Get()), 5u);
        const Engine::Bitmap frame = Engine::Renderer::RenderFrame();
        EXPECT_EQ(frame.Width(), 1080);
        EXPECT_TRUE(frame.SavePng(folder / c.file)) << c.file;
        // The cash-out button's face beside its label: green when ready, grey while pending.
        const Engine::Rect button = Engine::UI::RectTransformUtility::ScreenRect(
            sheet->_cashoutButton->GetGameObject()->GetComponent<Engine::UI::RectTransform>());
        // Eight pixels in from the corner is clear of the centred label. The comparison is exact,
        // so the face must be drawn there in its full colour, unblended.
        EXPECT_EQ(frame.GetPixelAtScreen(button.XMin() + 8, button.YMin() + 8),
                  Engine::Color32::From(c.buttonFace))
            << c.file;
        CloseAll();
    }
}

} // namespace
