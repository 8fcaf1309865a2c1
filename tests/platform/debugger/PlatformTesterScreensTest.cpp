/*
 * Drives the tester screens of the debugger panel through taps and checks what reaches the
 * services behind them. The fixture opens a screen by its home caption and presses buttons by area
 * title and caption, so a renamed caption fails here. Tests that need services build the panel,
 * make a root with them and set their initialized flags by hand. Small recording handlers and a
 * log capture then hold what happened for the checks. Delays are run by counting frames, about 60
 * to a second, and checked against the engine's realtime clock.
 */
#include <algorithm>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "Engine/UI/Button.h"
#include "Engine/UI/Canvas.h"
#include "Engine/UI/RectTransform.h"
#include "api/UserService.h"
#include "debugger/DebugScreenTables.h"
#include "debugger/FraudDetectorOverrideHelper.h"
#include "debugger/screens/tester/DebugFlaudTestScreen.h"
#include "debugger/screens/tester/DebugSystemInfoScreen.h"
#include "debugger/widgets/HideableArea.h"
#include "debugger/widgets/LabelWidget.h"
#include "meta/FraudDetector.h"
#include "meta/MetaService.h"
#include "meta/RewardBonus.h"
#include "meta/cashout/UICashoutController.h"
#include "platform/debugger/DebuggerTesting.h"

using namespace DebuggerTesting;
using namespace TessorinSDK::Debugger;

namespace {

// Counts the checks it is asked for, and when.
class CountingFraudHandler : public TessorinSDK::FraudDetectorHandler {
public:
    // Moments in realtime seconds since startup. The tests compare them with Now(), which reads
    // the same clock, or with one another.
    std::vector<double> checks;
    // The callback is dropped, so a check asked for here gets no answer; only its moment is kept.
    void DoCheck(CheckCallback) override { checks.push_back(Engine::Time::RealtimeSinceStartupAsDouble()); }
};

// Keeps the panel data of every panel command it hears.
class PanelCommandRecorder : public TessorinSDK::GameEventListener {
public:
    // Shared ownership keeps the panel data alive after the event has passed, so a test can
    // inspect it and run its callbacks later.
    std::vector<std::shared_ptr<TessorinSDK::UIPanelData>> opened;
    // Null data and events of other kinds fall out at the cast, and a panel command without
    // additional data is skipped. The completion callback is not called.
    void OnEventRaised(std::shared_ptr<TessorinSDK::GameEventData> data, std::function<void()>) override {
        if (auto* ui = dynamic_cast<TessorinSDK::UIEventData*>(data.get()))
            if (ui->EventType == TessorinSDK::UIEventType::ShowPanel && ui->AdditionalData)
                opened.push_back(ui->AdditionalData);
    }
};

// Records the counter raises and offer requests it gets; every offer is shown.
class RecordingBonusHandler : public TessorinSDK::RewardBonusHandler {
public:
    // One list for raises and offers alike, because the order between them is what the test
    // checks.
    std::vector<std::string> calls;
    void IncreaseEndGameIntersCounter(int amount) override {
        calls.push_back("end+" + std::to_string(amount));
    }
    void IncreaseMidGameIntersCounter(int amount) override {
        calls.push_back("mid+" + std::to_string(amount));
    }
    // The success callback runs before this returns, so whatever the button logs on success is
    // there as soon as the press is done. The second callback is ignored.
    bool TryShowEndGameRewardOffer(std::function<void()> success, std::function<void()>) override {
        calls.push_back("end offer");
        success();
        return true;
    }
};

// Shared helpers for the tests below. They work on the top screen of the panel's stack, so a
// screen has to be open before Find, Press or LabelValue is used.
class PlatformTesterScreensTest : public DebuggerTest {
protected:
    // The debugger is switched on before a test body can build the panel.
    PlatformTesterScreensTest() { DebuggerUtilities::SetDebuggerEnabled(true); }

    // The panel, opened on the screen whose home button has that caption.
    void OpenScreen(const std::string& caption) {
        // Builds the panel only if the test has not done so itself, which lets a test call
        // BuildPanel before it makes its root.
        if (!parts.panel) BuildPanel();
        // A failed ASSERT in a helper leaves the helper alone; the calling test goes on with its
        // next line.
        ASSERT_NE(Controller(), nullptr);
        // A test may have closed the panel with the back button, so it is opened again here when
        // needed.
        if (!Controller()->IsOpen() || Controller()->ScreenStack().empty()) OpenPanel();
        ASSERT_FALSE(Controller()->ScreenStack().empty());
        // Going back to the home screen first makes the call valid from whichever screen is on
        // top, including the one being asked for.
        while (!Controller()->IsHomeScreen())
            Tap(Controller()->_backButton->GetGameObject());
        ClickHome(caption);
    }
    // Gives the first widget of that type whose caption matches exactly, or null. The pointer is
    // not owned, and it may only be kept while the screen keeps its widgets.
    template <class W> W* Find(const std::string& caption) const {
        for (const auto& widget : Controller()->TopScreen()->widgets())
            if (auto* typed = dynamic_cast<W*>(widget.Get()); typed && typed->Caption() == caption)
                return typed;
        return nullptr;
    }
    // Unfolds the area of that title, then taps the button, as a tester does.
    void Press(const std::string& area, const std::string& caption) {
        // Only a folded area gets the tap: the button toggles, so tapping an open area would fold
        // it. This lets a test press several buttons of the same area in a row.
        for (const auto& widget : Controller()->TopScreen()->widgets())
            if (auto* header = dynamic_cast<HideableArea*>(widget.Get());
                header && header->Title() == area && !header->IsShown())
                Tap(header->_toggleButton->GetGameObject());
        auto* button = Find<SimpleButtonWidget>(caption);
        ASSERT_NE(button, nullptr) << caption;
        Tap(button->_button->GetGameObject());
    }
    std::string LabelValue(const std::string& caption) const {
        for (const auto& widget : Controller()->TopScreen()->widgets())
            if (auto* label = dynamic_cast<LabelWidget*>(widget.Get()); label && label->Caption() == caption)
                return label->ValueText();
        return "<none>";
    }
    double Now() const { return Engine::Time::RealtimeSinceStartupAsDouble(); }

    // Captures from the start of the test. Tests that compare the whole message list clear it
    // before the step they look at.
    Engine::LogCapture log;
};

// Captions outside the expected six are filtered out, so further home buttons do not break the
// test while the relative order of these six still counts.
TEST_F(PlatformTesterScreensTest, HomeListsThePlatformTestersBySortOrder) {
    BuildPanel();
    OpenPanel();
    const std::vector<std::string> mine = {"System Info",         "Core Messages", "Fraud Test",
                                           "Meta Message Tester", "User Debugger", "Reward Bonus"};
    std::vector<std::string> listed;
    for (const auto& caption : HomeButtons())
        if (std::find(mine.begin(), mine.end(), caption) != mine.end()) listed.push_back(caption);
    // Sort orders -1, 2, 3, 3, 3, 4; equal orders keep the table's order.
    EXPECT_EQ(listed, mine);
}

// Runs the button twice, with the service up and then with it down, and tells the two apart by the
// number of balance updates.
TEST_F(PlatformTesterScreensTest,
       ScheduleNotificationGivesThreeFakeBalanceUpdatesTwoThreeAndFourSecondsLater) {
    auto meta = Engine::ScriptableObject::CreateInstance<TessorinSDK::MetaService>();
    meta->serviceName = "MetaService";
    BuildPanel();
    MakeRoot({meta}, {}, false);
    meta->IsInitialized = true;
    std::vector<double> updates;
    // Only the arrival time is recorded; the balance itself is read from the service at the end.
    meta->OnBalanceUpdated.Add([&](TessorinSDK::BalanceData*) { updates.push_back(Now()); });

    OpenScreen("Meta Message Tester");
    Press("Notifications", "Schedule Notification");
    // Read after Press has returned, so the 0.1 tolerance also has to cover the frames the tap
    // took.
    const double pressed = Now();
    // The messages do not depend on the panel staying open.
    Tap(Controller()->_backButton->GetGameObject());
    // The first tap leads from the tester screen to the home screen, this one closes the panel.
    Tap(Controller()->_backButton->GetGameObject());
    ASSERT_FALSE(Controller()->IsOpen());
    // 400 frames are more than six seconds, well past the last update at four, so a fourth one
    // soon after would be counted too.
    Frames(400);
    // Stops the test on a wrong count, since the loop below indexes three entries.
    ASSERT_EQ(updates.size(), 3u);
    const double expected[] = {2.0, 3.0, 4.0};
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(updates[i] - pressed, expected[i], 0.1) << i;
    EXPECT_EQ(meta->CurrentBalance()->coinAdded, 250);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Info, "[DEBUGGER]: Scheduling Notification"));

    // Without the service: the one failure report, and nothing arrives.
    meta->IsInitialized = false;
    // The lines of the first run have to go, because the message list is compared as a whole
    // below.
    log.Clear();
    OpenScreen("Meta Message Tester");
    Press("Notifications", "Schedule Notification");
    Frames(400);
    // Still the three from the first run; the list was not cleared.
    EXPECT_EQ(updates.size(), 3u);
    EXPECT_EQ(log.Messages(Engine::LogLevel::Info),
              (std::vector<std::string>{"[DEBUGGER]: Scheduling Notification",
                                        "[DEBUGGER]: MetaService not found"}));
}

// The sheet is ready only if cashout is enabled and its time has come. The three cases are both,
// due alone and enabled alone.
TEST_F(PlatformTesterScreensTest, OpenCashoutBottomSheetIsReadyOnlyOnceEnabledAndDue) {
    auto meta = Engine::ScriptableObject::CreateInstance<TessorinSDK::MetaService>();
    meta->serviceName = "MetaService";
    BuildPanel();
    MakeRoot({meta}, {}, false);
    meta->IsInitialized = true;
    auto* recorder = Engine::GameObject::Create("Recorder")->AddComponent<PanelCommandRecorder>();
    recorder->eventItems.push_back(events);
    // The event is added after the component was created, so the listener is switched off and on
    // again to be enabled with the event already in its list.
    recorder->SetEnabled(false);
    recorder->SetEnabled(true);
    meta->CurrentBalance()->coinBalance = 1'234'567;
    meta->CurrentEarningsData()->amountUsd = "12.34";
    meta->CurrentCashoutData()->cashoutDeepLink = "https://cash.example/out";

    using namespace std::chrono_literals;
    // An offset from the current time and the enabled flag go in; readiness and the amount shown
    // come out. The service's own amount stays "12.34" throughout, so "0" comes from the sheet not
    // being ready.
    const struct {
        const char* name;
        std::chrono::seconds fromNow;
        bool enabled;
        bool ready;
        const char* amount;
    } cases[] = {
        {"due and enabled", -60s, true, true, "12.34"},
        {"due, not enabled", -60s, false, false, "0"},
        {"enabled, not yet due", 3600s, true, false, "0"},
    };
    OpenScreen("Meta Message Tester");
    // The screen stays open across the cases. The first press unfolds the area and the later ones
    // find it open.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        recorder->opened.clear();
        // Taken anew for each case, because the frames run by the case before have moved time on.
        const auto next = Engine::Clock::Current().UtcNow() + c.fromNow;
        meta->CurrentCashoutData()->nextCashoutTime = next;
        meta->CurrentCashoutData()->isCashoutEnabled = c.enabled;
        Press("Notifications", "Open Cashout Bottom Sheet");
        // About a second and a half later.
        Frames(60);
        EXPECT_TRUE(recorder->opened.empty());
        // 60 frames gave nothing and 40 more give exactly one panel, which puts the delay between
        // about 1 and 1.7 seconds.
        Frames(40);
        ASSERT_EQ(recorder->opened.size(), 1u);
        // The recorder still owns this data, so the pointer holds until the list is cleared for
        // the next case.
        auto* sheet =
            dynamic_cast<TessorinSDK::UICashoutController::UICashoutPanelData*>(recorder->opened[0].get());
        ASSERT_NE(sheet, nullptr);
        EXPECT_EQ(sheet->panelName, "PanelCashoutSheet");
        EXPECT_EQ(sheet->isCashoutReady, c.ready);
        EXPECT_EQ(sheet->cashoutAmountText, c.amount);
        // The balance 1'234'567 appears as plain digits, without separators.
        EXPECT_EQ(sheet->coinBalanceText, "1234567");
        EXPECT_EQ(sheet->nextCashoutTime, next);
        EXPECT_EQ(sheet->cashoutDeepLink, "https://cash.example/out");
        log.Clear();
        // The callbacks are run directly, as no real sheet is there to be clicked; each leaves one
        // log line.
        sheet->onCashoutClick();
        sheet->onGetLaterClick();
        EXPECT_EQ(log.Messages(Engine::LogLevel::Info),
                  (std::vector<std::string>{"[DEBUGGER]: Cashout button clicked",
                                            "[DEBUGGER]: Get later button clicked"}));
    }
}

// Covers the delayed trigger left early, the same trigger waited out, and the pair of checks. In
// the first case the countdown must end with the screen.
TEST_F(PlatformTesterScreensTest, FraudTestChecksEndWithTheScreenAndBackToBackUsesOneHandler) {
    auto config = Engine::ScriptableObject::CreateInstance<TessorinSDK::FraudDetector>();
    config->componentName = "FraudDetector";
    BuildPanel();
    MakeRoot({}, {config}, false);
    auto* holder = Engine::GameObject::Create("FraudHandler");
    auto* handler = holder->AddComponent<CountingFraudHandler>();
    // The handler belongs to its game object and the config merely points to it.
    config->handler = handler;

    // Left two seconds in: the check never comes.
    OpenScreen("Fraud Test");
    Press("Fraud Test", "Fraud Detector Trigger (3s delay)");
    // Two of the three seconds pass, so the countdown is still running when the screen is left.
    Frames(120);
    Tap(Controller()->_backButton->GetGameObject());
    // Five more seconds go well beyond the moment the check was due.
    Frames(300);
    EXPECT_TRUE(handler->checks.empty());

    // Stayed on: one check three seconds after the press.
    OpenScreen("Fraud Test");
    Press("Fraud Test", "Fraud Detector Trigger (3s delay)");
    double pressed = Now();
    Frames(240);
    ASSERT_EQ(handler->checks.size(), 1u);
    EXPECT_NEAR(handler->checks[0] - pressed, DebugFlaudTestScreen::FraudTriggerDelaySeconds, 0.1);

    // Back-to-back: at once, then 4.5 s later on the same handler.
    handler->checks.clear();
    Press("Fraud Test", "Repro: Fraud back-to-back (auto + manual overlap during countdown)");
    // 330 frames are about 5.5 seconds, enough for a second check 4.5 seconds after the first.
    Frames(330);
    ASSERT_EQ(handler->checks.size(), 2u);
    EXPECT_NEAR(handler->checks[1] - handler->checks[0], 4.5, 0.1);
}

// Follows the override from off to forced and off again, and compares the label with the user's
// own state.
TEST_F(PlatformTesterScreensTest, TheHTOverrideChangesOnlyTheSystemInfoLabel) {
    auto user = Engine::ScriptableObject::CreateInstance<TessorinSDK::UserService>();
    user->serviceName = "UserService";
    BuildPanel();
    MakeRoot({user}, {}, false);
    user->IsInitialized = true;

    OpenScreen("System Info");
    EXPECT_EQ(LabelValue("Is HT User"), "False");
    OpenScreen("User Debugger");
    // Both pointers are used again after other screens have been shown, so the test relies on this
    // screen keeping its widgets between visits.
    auto* enable = Find<ToggleWidget>("Enable HT Override");
    auto* force = Find<ToggleWidget>("Force HT User");
    ASSERT_NE(enable, nullptr);
    ASSERT_NE(force, nullptr);
    EXPECT_FALSE(enable->Value());
    Tap(enable->GetGameObject());
    Tap(force->GetGameObject());
    EXPECT_TRUE(DebuggerUtilities::IsHTOverrideEnabled());

    // The label follows along every frame; the user's state is untouched.
    OpenScreen("System Info");
    // The label is refreshed by a frame, not by the tap on another screen, so one has to run
    // before it is read.
    Frames(1);
    EXPECT_EQ(LabelValue("Is HT User"), "[OVERRIDDEN] True");
    EXPECT_FALSE(user->IsHT());

    // Off clears the forced value, while its switch still shows on.
    OpenScreen("User Debugger");
    Tap(enable->GetGameObject());
    EXPECT_FALSE(DebuggerUtilities::GetHTOverrideValue());
    EXPECT_TRUE(force->Value());
    OpenScreen("System Info");
    Frames(1);
    EXPECT_EQ(LabelValue("Is HT User"), "False");
}

// Version labels depend on finding a service by its registered name, while the user area depends
// on the user service being initialized.
TEST_F(PlatformTesterScreensTest, SystemInfoListsVersionsByRegistryNameAndRedrawsUntilTheUserServiceIsUp) {
    auto meta = Engine::ScriptableObject::CreateInstance<TessorinSDK::MetaService>();
    meta->serviceName = "MetaService";
    meta->serviceVersion = "2.0.0";
    // Registered under another name than its class's: not found.
    auto user = Engine::ScriptableObject::CreateInstance<TessorinSDK::UserService>();
    user->serviceName = "Users";
    auto bonus = Engine::ScriptableObject::CreateInstance<TessorinSDK::RewardBonus>();
    bonus->componentName = "RewardBonus";
    bonus->componentVersion = "1.2.3";
    BuildPanel();
    auto* root = MakeRoot({meta, user}, {bonus}, false);
    root->tessorinMetaSetting()->VERSION = "0.0.33";
    meta->IsInitialized = true;

    OpenScreen("System Info");
    auto* screen = Controller()->TopScreen();
    EXPECT_EQ(LabelValue("Processor Count"), std::to_string(std::thread::hardware_concurrency()));
    EXPECT_EQ(LabelValue("SDK Version"), "0.0.33");
    EXPECT_EQ(LabelValue("MetaService"), "2.0.0");
    EXPECT_EQ(LabelValue("RewardBonus"), "1.2.3");
    // MetaService is registered under its expected name and causes no warning. UserService is
    // listed here although a user service exists, because that one is called "Users".
    EXPECT_EQ(log.Messages(Engine::LogLevel::Warning),
              (std::vector<std::string>{"[DEBUGGER]: Service APIService is null",
                                        "[DEBUGGER]: Service UserService is null",
                                        "[DEBUGGER]: Service AdService is null"}));
    std::vector<std::string> areas;
    for (const auto& widget : screen->widgets())
        if (auto* area = dynamic_cast<HideableArea*>(widget.Get())) areas.push_back(area->Title());
    EXPECT_EQ(areas, (std::vector<std::string>{"System", "SDK", "Services", "Components", "User Info"}));
    // The user service not yet up: "User Info" stays empty and the next show draws it all again.
    EXPECT_EQ(LabelValue("User ID"), "<none>");
    EXPECT_TRUE(screen->IsDirty());

    // Changing the flag alone draws nothing; opening the screen again does, and this clears the
    // dirty mark.
    user->IsInitialized = true;
    OpenScreen("System Info");
    EXPECT_EQ(LabelValue("Is HT User"), "False");
    EXPECT_FALSE(screen->IsDirty());
}

// Checks the order of raise and request, and the log lines for an offer that is shown, refused or
// has no handler.
TEST_F(PlatformTesterScreensTest, RewardBonusButtonsRaiseTheCountersBeforeAskingForTheOffer) {
    auto bonus = Engine::ScriptableObject::CreateInstance<TessorinSDK::RewardBonus>();
    BuildPanel();
    MakeRoot({}, {bonus}, false);
    auto* handler = Engine::GameObject::Create("BonusHandler")->AddComponent<RecordingBonusHandler>();
    bonus->handler = handler;

    OpenScreen("Reward Bonus");
    Press("RewardBonus", "Increase MidGame Inters Counter");
    Press("RewardBonus", "Increase EndGame Inters Counter");
    Press("RewardBonus", "Show EndGameRewardOffer");
    // The first two buttons give one raise each. The third gives its own "end+999" followed by the
    // request, which makes four entries.
    EXPECT_EQ(handler->calls, (std::vector<std::string>{"mid+999", "end+999", "end+999", "end offer"}));
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Info, "[DEBUGGER]: EndGameRewardOffer shown"));

    // The mid-game offer is asked for at once, after the raise; the handler's rules refuse it here.
    bonus->midGameBonusEnabled = false;
    // Hands the changed setting to the handler. The recorded calls are cleared afterwards, so the
    // next check sees only what the button causes.
    handler->UpdateFromRemoteConfig("", bonus.get());
    handler->calls.clear();
    Press("RewardBonus", "Try Show MidGameRewardOffer");
    // The recorder does not override the mid-game offer, so the base class decides, and the raise
    // is the one call recorded.
    EXPECT_EQ(handler->calls, std::vector<std::string>{"mid+999"});
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Info, "[DEBUGGER]: MidGameRewardOffer failed"));

    // Without a handler the inactivity check completes at once as not shown.
    bonus->handler = nullptr;
    log.Clear();
    Press("RewardBonus", "Show Inactivity RewardOffer");
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Info, "[DEBUGGER]: Inactivity RewardOffer shown: False"));
}

// No root is made and OpenScreen builds the panel itself, so the screen has to draw without the
// service.
TEST_F(PlatformTesterScreensTest, CoreMessagesWithoutTheCoreServiceShowsOnlyItsStatus) {
    OpenScreen("Core Messages");
    auto& widgets = Controller()->TopScreen()->widgets();
    ASSERT_EQ(widgets.size(), 1u);
    EXPECT_EQ(LabelValue("Status"), "CoreService not available");
}

// The result starts at 1 and the fallback is 7, so reading 7 afterwards proves that the fallback
// was written even though the call returned false.
TEST_F(PlatformTesterScreensTest, TheFraudDetectorOverrideHelperNeverReportsAnOverride) {
    int result = 1;
    EXPECT_FALSE(
        FraudDetectorOverrideHelper::TryGetFraudDetectorSessionOverride(std::string("enabled"), 7, result));
    EXPECT_EQ(result, 7);
    EXPECT_STREQ(FraudDetectorOverrideHelper::SessionStateKey, "FraudDetectorEnableOverride");
    EXPECT_STREQ(FraudDetectorOverrideHelper::FraudDetectorKey, "FraudDetector");
    EXPECT_STREQ(FraudDetectorOverrideHelper::EnabledFieldName, "enabled");
}

} // namespace
