/*
 * Drives the debugger panel end to end on a simulated canvas: each test fills the table of
 * self-registering screens, builds the panel, opens it by name or by tapping, and reads back the
 * home buttons, the screen stack and the log. The table and the enabled switch outlive the panel
 * and are set before it is built, because a panel built while the switch is off removes itself on
 * the next frame. Probe screens count their draws, shows and hides, which is how the tests tell a
 * revealed screen from a rebuilt one. The last tests leave the panel aside and check the shipped
 * assets, the single manager, the log relay and the override asset.
 */
#include <regex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Engine/UI/Button.h"
#include "Engine/UI/Canvas.h"
#include "Engine/UI/Text.h"
#include "core/root/SdkBoot.h"
#include "debugger/DebugPanelAccessButton.h"
#include "debugger/DebugScreenTables.h"
#include "debugger/DebuggerManager.h"
#include "platform/debugger/DebuggerTesting.h"

using namespace DebuggerTesting;
using namespace TessorinSDK::Debugger;

namespace {

// Screens named as the home screen shows them, with the tester screens' sort orders.
class SystemInfo : public OrderedScreen<-1> {
public:
    std::string DefaultScreenName() const override { return "System Info"; }
};
class AudioAds : public OrderedScreen<1> {
public:
    std::string DefaultScreenName() const override { return "Audio Ads Tester"; }
};
class CoreMessages : public OrderedScreen<2> {
public:
    std::string DefaultScreenName() const override { return "Core Messages"; }
};
class RewardBonus : public OrderedScreen<4> {
public:
    std::string DefaultScreenName() const override { return "Reward Bonus"; }
};
// Its order of 3 falls below RewardBonus's 4 although it is declared later, so neither declaration
// order nor table order can pass for the sorted one.
class FraudTest : public OrderedScreen<3> {
public:
    std::string DefaultScreenName() const override { return "Fraud Test"; }
};

// Starts each test with an empty table and three registered templates, and leaves the debugger
// switched off until the test calls On().
class DebuggerPanelTest : public DebuggerTest {
protected:
    DebuggerPanelTest() {
        // The panel's own behaviour, with the tests' probe screens only.
        DebugScreenTables::SelfRegisteringScreens().clear();
        // Registering a template creates no screen. A test that lists two of these three names
        // finds exactly two ProbeScreens once the panel is open.
        RegisterPlacedScreen("Test/PlacedA", "Placed A");
        RegisterPlacedScreen("Test/PlacedB", "Placed B");
        RegisterPlacedScreen("Test/Custom", "Custom");
    }
    // Call this before BuildPanel and the first frame, or the panel and its access button are gone
    // before they can be used.
    void On() { DebuggerUtilities::SetDebuggerEnabled(true); }
    // Searches inactive objects too, because a screen that is not on top is inactive. Gives null
    // when no probe bears the name, for instance when its template was not in the panel's lists.
    ProbeScreen* Placed(const std::string& name) const {
        for (auto* probe : Engine::GameObject::FindObjectsOfType<ProbeScreen>(true))
            if (probe->ScreenName() == name) return probe;
        return nullptr;
    }
    // Only valid while the panel lives: Controller() returns null once the panel is destroyed, and
    // the result is dereferenced unchecked.
    std::string Title() const { return Controller()->_screenNameText->GetText(); }
    // The tests compare the complete list of messages at a level, so one extra line at that level
    // fails them as surely as a missing one.
    Engine::LogCapture log;
};

TEST_F(DebuggerPanelTest, SwitchedOffTheAccessButtonAndThePanelRemoveThemselves) {
    DebuggerUtilities::SetHTOverrideEnabled(true);
    DebuggerUtilities::SetHTOverrideValue(true);
    BuildPanel();
    // Taken before the frame that destroys the objects: a Ref compares equal to null afterwards,
    // where a plain pointer would dangle.
    Engine::Ref<Engine::GameObject> panelObject(parts.panel->GetGameObject());
    Engine::Ref<Engine::GameObject> buttonObject(parts.accessButton->GetGameObject());
    Frames(1);
    EXPECT_EQ(panelObject, nullptr);
    EXPECT_EQ(buttonObject, nullptr);
    // The flag was set to true above but reads false while the debugger is off. The override value
    // is not masked in this way and still reads true.
    EXPECT_FALSE(DebuggerUtilities::IsHTOverrideEnabled());
    EXPECT_TRUE(DebuggerUtilities::GetHTOverrideValue());
    // Nothing answers to the panel's name.
    OpenPanel();
    EXPECT_EQ(manager->GetTopOpenedPanel(), nullptr);
    EXPECT_TRUE(Engine::GameObject::FindObjectsOfType<DebugHomeScreen>(true).empty());

    // Switched on, the flags decide.
    On();
    // Nothing set the flag a second time, so the stored true survived and was merely hidden while
    // the debugger was off.
    EXPECT_TRUE(DebuggerUtilities::IsHTOverrideEnabled());
    DebuggerUtilities::SetHTOverrideEnabled(false);
    EXPECT_FALSE(DebuggerUtilities::IsHTOverrideEnabled());
}

TEST_F(DebuggerPanelTest, AccessButtonOpensThePanelOnlyOnceTheSdkIsInitialized) {
    On();
    // The SDK's start-up held at its remote configuration.
    remote->hold = true;
    // The hold is set before this call, so that initialization is still pending when the button is
    // first tapped.
    MakeRoot({}, {});
    BuildPanel();
    Frames(3);
    ASSERT_NE(parts.accessButton, nullptr);
    auto* button = parts.accessButton->GetGameObject();
    // In the canvas's top right corner.
    const Engine::Rect r =
        Engine::UI::RectTransformUtility::ScreenRect(Engine::UI::RequireRectTransform(button));
    // On the 1080 by 1920 screen the right edge may lie between 1040 and 1120 and the top edge
    // between 1880 and 1960. The top is the large y, as y grows upwards.
    EXPECT_NEAR(r.x + r.width, 1080, 40);
    EXPECT_NEAR(r.y + r.height, 1920, 40);
    ASSERT_FALSE(TessorinSDK::TessorinMeta::IsInitialized());
    Tap(button);
    // The refused tap must leave no trace: the manager does not count the panel, its object stays
    // inactive and no home screen has been built.
    EXPECT_FALSE(ManagerCountsOpen());
    EXPECT_FALSE(parts.panel->GetGameObject()->ActiveSelf());
    EXPECT_TRUE(Engine::GameObject::FindObjectsOfType<DebugHomeScreen>(true).empty());

    remote->Release();
    // A negative result would mean the condition was not met, so the test stops here instead of
    // tapping a button that is still refused.
    ASSERT_GE(FramesUntil([] { return TessorinSDK::TessorinMeta::IsInitialized(); }), 0);
    Tap(button);
    EXPECT_TRUE(ManagerCountsOpen());
    EXPECT_TRUE(Controller()->IsOpen());
    EXPECT_EQ(Title(), "Debugger");
}

TEST_F(DebuggerPanelTest, HomeListsPlacedScreensThenSelfRegisteringOnesBySortOrder) {
    On();
    auto& table = DebugScreenTables::SelfRegisteringScreens();
    // Probes only: the shipped screens have tests of their own.
    table.clear();
    // Entered as 4, default, 3, 2, -1, 1, 1 and expected back as -1, 1, 2, 3, 4, default, so the
    // listing can only come from sorting.
    table.push_back(ScreenClass::Of<RewardBonus>());
    table.push_back(ScreenClass::Of<DefaultOrderScreen>());
    table.push_back(ScreenClass::Of<FraudTest>());
    table.push_back(ScreenClass::Of<CoreMessages>());
    table.push_back(ScreenClass::Of<SystemInfo>());
    // Entered twice, listed once.
    table.push_back(ScreenClass::Of<AudioAds>());
    table.push_back(ScreenClass::Of<AudioAds>());
    BuildPanel(ScreenData({"Test/PlacedB", "", "Test/PlacedA"}, std::vector<std::string>{"", "Test/Custom"}));
    OpenPanel();
    // Placed screens keep the order of their list, B before A, and the custom list follows them.
    // Sorting applies only to the self-registering screens after that. The one without a name of
    // its own shows its class name and comes after order 4.
    EXPECT_EQ(HomeButtons(), (std::vector<std::string>{"Placed B", "Placed A", "Custom", "System Info",
                                                       "Audio Ads Tester", "Core Messages", "Fraud Test",
                                                       "Reward Bonus", "DefaultOrderScreen"}));
    // Each of the two lists reports its own skipped entry in its own words, and a skipped entry
    // leaves no button behind.
    EXPECT_EQ(log.Messages(Engine::LogLevel::Warning),
              (std::vector<std::string>{"[DEBUGGER]: Found a null Screen prefab skipping it",
                                        "[DEBUGGER]: Found a null custom screen prefab skipping it"}));
    EXPECT_TRUE(log.Messages(Engine::LogLevel::Error).empty());
    // Placed screens keep their template's name; self-registering ones draw on the empty
    // scrolling screen, into its content area.
    ClickHome("Fraud Test");
    auto* fraud = dynamic_cast<FraudTest*>(Controller()->TopScreen());
    ASSERT_NE(fraud, nullptr);
    // The single widget is the label that OrderedScreen::DrawScreen adds.
    ASSERT_EQ(fraud->widgets().size(), 1u);
    EXPECT_NE(fraud->Parent(), fraud->GetTransform());
    EXPECT_EQ(fraud->widgets()[0]->GetTransform()->GetParent(), fraud->Parent());
    EXPECT_EQ(Title(), "Fraud Test");
}

TEST_F(DebuggerPanelTest, AFailingScreenClassIsLeftOutAndLogged) {
    On();
    auto& table = DebugScreenTables::SelfRegisteringScreens();
    // Probes only: the shipped screens have tests of their own.
    table.clear();
    table.push_back(ScreenClass::Of<SystemInfo>());
    // The types int and long only give the two broken entries different identities. The text of
    // the exception thrown here ends up after the colon in the logged error.
    table.push_back(ScreenClass{typeid(int), "BrokenScreen", [](Engine::GameObject*) -> DebugScreen* {
                                    throw std::runtime_error("no layout");
                                }});
    table.push_back(
        ScreenClass{typeid(long), "NullScreen", [](Engine::GameObject*) -> DebugScreen* { return nullptr; }});
    table.push_back(ScreenClass::Of<RewardBonus>());
    BuildPanel(ScreenData({"Test/PlacedA"}));
    OpenPanel();
    // Reward Bonus stands after both broken entries in the table, so its button shows that a
    // failure does not end the loop.
    EXPECT_EQ(HomeButtons(), (std::vector<std::string>{"Placed A", "System Info", "Reward Bonus"}));
    EXPECT_EQ(log.Messages(Engine::LogLevel::Error),
              (std::vector<std::string>{
                  "[DEBUGGER]: Failed to create custom screen BrokenScreen: no layout",
                  "[DEBUGGER]: Failed to create custom screen NullScreen: the component could "
                  "not be added"}));
    // The half-built screens' objects do not stay behind.
    Frames(1);
    // Home, Placed A, System Info and Reward Bonus make 4. Both roots are summed so that it does
    // not matter which of them holds a screen at the moment; a leftover from a broken class would
    // raise the total to 5 or 6.
    EXPECT_EQ(Controller()->_root->ChildCount() + Controller()->_hiddenRoot->ChildCount(), 4);
}

TEST_F(DebuggerPanelTest, WithoutTheDefaultScreenOnlyPlacedScreensAreListed) {
    On();
    DebugScreenTables::SelfRegisteringScreens().push_back(ScreenClass::Of<SystemInfo>());
    // The final false leaves the default screen template unset. System Info has nothing to draw on
    // and is dropped, while Placed A brings its own template and stays.
    BuildPanel(ScreenData({"Test/PlacedA"}, std::nullopt, false));
    OpenPanel();
    EXPECT_EQ(HomeButtons(), std::vector<std::string>{"Placed A"});
    EXPECT_EQ(log.Messages(Engine::LogLevel::Error),
              std::vector<std::string>{
                  "[DEBUGGER]: No default screen prefab found, fix it (Look for DebuggerScreenData asset)"});
}

TEST_F(DebuggerPanelTest, BackOnHomeClosesThePanelEverywhereAndKeepsTheStack) {
    On();
    BuildPanel(ScreenData({"Test/PlacedA", "Test/PlacedB"}));
    OpenPanel();
    auto* controller = Controller();
    ASSERT_NE(controller, nullptr);
    // Home is the bottom of the stack, hence front(). The pointer and the widget count are kept to
    // prove after reopening that it is the same screen and was not drawn twice.
    auto* home = controller->ScreenStack().front().Get();
    const size_t homeWidgets = home->widgets().size();
    ClickHome("Placed A");
    ProbeScreen* a = Placed("Placed A");
    ASSERT_EQ(controller->TopScreen(), a);
    EXPECT_EQ(a->shows, 1);
    EXPECT_EQ(Title(), "Placed A");

    // Back reveals the screen below without showing it again: its widgets stay as drawn.
    ProbeScreen* b = Placed("Placed B");
    // Pushed directly, since the home buttons lie beneath Placed A at this point. The stack is now
    // home, A, B.
    controller->ShowScreen(b);
    EXPECT_EQ(Title(), "Placed B");
    Tap(controller->_backButton->GetGameObject());
    EXPECT_EQ(controller->TopScreen(), a);
    EXPECT_TRUE(a->GetGameObject()->ActiveInHierarchy());
    EXPECT_EQ(a->shows, 1);
    EXPECT_EQ(Title(), "Placed A");
    Tap(controller->_backButton->GetGameObject());
    EXPECT_EQ(controller->TopScreen(), home);
    // Hidden when it was built, under B, and now.
    EXPECT_EQ(a->hides, 3);
    EXPECT_FALSE(a->GetGameObject()->ActiveSelf());
    EXPECT_EQ(Title(), "Debugger");
    EXPECT_TRUE(controller->IsHomeScreen());

    // Back on home closes: canvas off, root inactive, and the manager no longer counts it open.
    Tap(controller->_backButton->GetGameObject());
    EXPECT_FALSE(controller->IsOpen());
    EXPECT_FALSE(controller->_root->GetGameObject()->ActiveSelf());
    EXPECT_FALSE(ManagerCountsOpen());
    EXPECT_EQ(manager->GetTopOpenedPanel(), nullptr);
    // Back pops A and B but not home: on the last screen it closes the panel and leaves the stack
    // at one entry.
    ASSERT_EQ(controller->ScreenStack().size(), 1u);
    EXPECT_EQ(controller->ScreenStack().front().Get(), home);

    // Reopened: the same home screen, nothing rebuilt.
    OpenPanel();
    EXPECT_TRUE(controller->IsOpen());
    EXPECT_EQ(controller->TopScreen(), home);
    EXPECT_EQ(home->widgets().size(), homeWidgets);
    EXPECT_EQ(Engine::GameObject::FindObjectsOfType<DebugHomeScreen>(true).size(), 1u);
    EXPECT_EQ(Engine::GameObject::FindObjectsOfType<ProbeScreen>(true).size(), 2u);
    ClickHome("Placed A");
    EXPECT_EQ(a->draws, 1);
    // One show came from the first click and one from this click. Being revealed by Back added
    // none, and the widgets drawn the first time were reused, so draws stays at 1.
    EXPECT_EQ(a->shows, 2);
}

TEST_F(DebuggerPanelTest, ReopeningWhileAScreenIsOnTopShowsItAgainUnbuilt) {
    On();
    BuildPanel(ScreenData({"Test/PlacedA", "Test/PlacedB"}));
    OpenPanel();
    ClickHome("Placed B");
    ProbeScreen* b = Placed("Placed B");
    // Another panel's close by name leaves the debugger's stack as it was.
    events->ClosePanel("PanelDebugger");
    Frames(1);
    EXPECT_FALSE(ManagerCountsOpen());
    OpenPanel();
    EXPECT_EQ(Controller()->TopScreen(), b);
    EXPECT_TRUE(b->GetGameObject()->ActiveInHierarchy());
    EXPECT_EQ(b->draws, 1);
    EXPECT_EQ(Controller()->ScreenStack().size(), 2u);
    EXPECT_EQ(Engine::GameObject::FindObjectsOfType<ProbeScreen>(true).size(), 2u);
}

TEST_F(DebuggerPanelTest, ShippedAssetsNameTheEightWidgetsAndTheEmptyScreen) {
    // Done ahead of the loads below, which ask for SDK asset types by path.
    TessorinSDK::RegisterSdkTypes();
    auto screens = Engine::Assets::Load<DebuggerScreenData>("sdk/debugger/DebuggerScreenData");
    auto widgets = Engine::Assets::Load<WidgetCollectionData>("sdk/debugger/WidgetCollectionData");
    ASSERT_NE(screens, nullptr);
    ASSERT_NE(widgets, nullptr);
    EXPECT_EQ(screens->_defaultScreenTemplate.Name(), "TessorinSDK/Debugger/DefaultScreen");
    EXPECT_NE(screens->_defaultScreenTemplate.Get(), nullptr);
    EXPECT_FALSE(screens->customScreenTemplates.has_value());
    // Names the template that fails to resolve. An empty list passes, as the test does not require
    // any static screens.
    for (const auto& ref : screens->staticScreenTemplates)
        EXPECT_NE(ref.Get(), nullptr) << ref.Name();
    std::vector<std::string> classes;
    // Dereferencing the pointer makes typeid report the widget's concrete class. The null check
    // comes first because typeid on a dereferenced null pointer throws, and the "missing" text
    // then shows which template is absent.
    for (const auto& ref : widgets->widgetTemplates)
        classes.push_back(ref.Get() ? WidgetFactory::FullName(typeid(*ref.Get())) : "missing " + ref.Name());
    const std::string ns = "TessorinSDK::Debugger::";
    EXPECT_EQ(classes,
              (std::vector<std::string>{ns + "LabelWidget", ns + "LabelCopyWidget", ns + "SimpleButtonWidget",
                                        ns + "ToggleWidget", ns + "SliderWidget", ns + "InputFieldWidget",
                                        ns + "SpacerWidget", ns + "HideableArea"}));
}

TEST_F(DebuggerPanelTest, PanelWithoutControllerIsLoggedAndManagerIsOne) {
    On();
    auto* object = Engine::GameObject::Create("PanelDebugger");
    // The error is expected at once: no frame runs between adding the component and reading the
    // log.
    object->AddComponent<UIPanelDebugger>();
    EXPECT_EQ(log.Messages(Engine::LogLevel::Error),
              std::vector<std::string>{"[DEBUGGER]: UIPanelDebuggerController not found on UIPanelDebugger"});

    DebuggerManager* first = DebuggerManager::Instance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetGameObject()->GetName(), "DebuggerManager");
    EXPECT_EQ(DebuggerManager::Instance(), first);
    // The newcomer loses, along with its whole object and not just the component, and the first
    // instance remains the one returned.
    Engine::Ref<Engine::GameObject> second(Engine::GameObject::Create("Second"));
    second->AddComponent<DebuggerManager>();
    Frames(1);
    EXPECT_EQ(second, nullptr);
    EXPECT_EQ(DebuggerManager::Instance(), first);
}

TEST_F(DebuggerPanelTest, LogRelayBuildsARecordOnlyForAListener) {
    DebuggerManager* relay = DebuggerManager::Instance();
    std::vector<TNLogMessage> heard;
    // Sent before there is a listener. It is neither stored nor replayed, which is why only one
    // record is counted further down.
    relay->SubscribeToLogMessage("unheard", "", "log");
    DebuggerManager::OnLogMessageReceived().Add([&](const TNLogMessage& m) { heard.push_back(m); });
    relay->SubscribeToLogMessage("line", "at x", "warning");
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].logString, "line");
    EXPECT_EQ(heard[0].stackTrace, "at x");
    EXPECT_EQ(heard[0].type, "warning");
    // regex_match must cover the whole string, so fractions of a second or a zone suffix would
    // fail.
    EXPECT_TRUE(std::regex_match(heard[0].timeStamp, std::regex(R"(\d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2})")))
        << heard[0].timeStamp;
}

TEST_F(DebuggerPanelTest, OverrideAssetReplacesInPlaceAndRefusesAnEmptyKey) {
    auto asset = Engine::ScriptableObject::CreateInstance<DebuggerRemoteConfigOverride>();
    asset->AddOrUpdateEntry("a", "1");
    asset->AddOrUpdateEntry("b", "2");
    // Overwrites the value in the first slot rather than appending, so the result reads a=3, b=2
    // and not b=2, a=3.
    asset->AddOrUpdateEntry("a", "3");
    asset->AddOrUpdateEntry("", "4");
    std::vector<std::string> entries;
    for (const auto& e : asset->OverrideEntries())
        entries.push_back(e.key + "=" + e.value);
    EXPECT_EQ(entries, (std::vector<std::string>{"a=3", "b=2"}));
    EXPECT_EQ(SdkTesting::SdkLines(log), std::vector<std::string>{"warning: Invalid empty key"});
}

TEST_F(DebuggerPanelTest, DebuggerLogWritesAtTheLevelOfItsType) {
    DebuggerUtilities::Log("e", DebuggerUtilities::LogType::Error);
    DebuggerUtilities::Log("w", DebuggerUtilities::LogType::Warning);
    DebuggerUtilities::Log("i", DebuggerUtilities::LogType::Info);
    // A value outside the three named types is not dropped but written at the info level, after
    // the ordinary info line.
    DebuggerUtilities::Log("other", static_cast<DebuggerUtilities::LogType>(7));
    EXPECT_EQ(log.Messages(Engine::LogLevel::Error), std::vector<std::string>{"[DEBUGGER]: e"});
    EXPECT_EQ(log.Messages(Engine::LogLevel::Warning), std::vector<std::string>{"[DEBUGGER]: w"});
    EXPECT_EQ(log.Messages(Engine::LogLevel::Info),
              (std::vector<std::string>{"[DEBUGGER]: i", "[DEBUGGER]: other"}));
}

} // namespace
