/*
 * Drives the ad screens of the debugger panel by simulated taps and checks the widgets they draw
 * and the requests that reach the ad manager. StartSdk brings up the SDK with a manager that
 * records calls instead of showing ads; Open then builds the panel and enters a screen, and Click
 * and Switch unfold its areas and tap a widget found by caption. The ad service and the audio
 * handler can be held back, so tests choose whether a screen is shown before or after its data is
 * ready. The last test puts a separate toggle component on a canvas of its own, outside the panel.
 */
#include <algorithm>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Engine/UI/Button.h"
#include "Engine/UI/Canvas.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/RectTransform.h"
#include "Engine/UI/ScrollRect.h"
#include "Engine/UI/Text.h"
#include "Engine/UI/UIBehaviour.h"
#include "Externals/MediationAdCard.h"
#include "Externals/MediationSdk.h"
#include "ads/AdNetworksManager.h"
#include "ads/AdService.h"
#include "ads/AudioAds.h"
#include "ads/InterNames.h"
#include "core/root/TessorinMeta.h"
#include "debugger/AdInterstitialsToggle.h"
#include "debugger/DebugScreenTables.h"
#include "debugger/screens/DebugAdServiceScreen.h"
#include "debugger/screens/DebugAudioAdsServiceScreen.h"
#include "debugger/widgets/HideableArea.h"
#include "debugger/widgets/LabelWidget.h"
#include "debugger/widgets/SimpleButtonWidget.h"
#include "debugger/widgets/SpacerWidget.h"
#include "debugger/widgets/ToggleWidget.h"
#include "platform/debugger/DebuggerTesting.h"

using namespace DebuggerTesting;
using namespace TessorinSDK::Debugger;
using TessorinSDK::AdType;

namespace {

// An initialised manager that records what the screens ask of it.
class RecordingAds : public TessorinSDK::AdNetworksManager {
public:
    // Sets the status by hand, so that the screen can report the manager as initialised without a
    // real network behind it.
    RecordingAds() { initialisationStatus = TessorinSDK::Ads::InitialisationStatus::INITIALISED; }
    std::vector<std::string> calls;
    // Keeps the result callback of the latest rewarded request, so that a test decides when it
    // fires and with which outcome.
    std::function<void(bool)> rewardedCallback;

    // Types missing here count as not showable: the lookup with [] inserts false for them. That is
    // why the screen reads True for Standard and False for Early and Midgame.
    std::map<TessorinSDK::InterNames, bool> canShow = {{TessorinSDK::InterNames::STANDARD, true}};

    bool IsCanShowInterstitial(TessorinSDK::InterNames inter) override { return canShow[inter]; }
    void ShowBanner(const std::string& placement) override { calls.push_back("show banner " + placement); }
    void HideBanner() override { calls.push_back("hide banner"); }
    // The interstitial callbacks are dropped, so nothing that waits for the end of an interstitial
    // would go on.
    void ShowInterstitialEarly(std::function<void()>) override { calls.push_back("inter early"); }
    void ShowInterstitialStandard(std::function<void()>) override { calls.push_back("inter standard"); }
    void ShowInterstitialMidgame(std::function<void()>) override { calls.push_back("inter midgame"); }
    void ShowRewardedVideo(std::function<void(bool)> callback, const std::string& placement, bool spinner,
                           bool forced) override {
        // The placement is quoted so that an empty one stays visible: no placement, no spinner and
        // not forced gives "rewarded '' no spinner".
        calls.push_back("rewarded '" + placement + "' " + (spinner ? "spinner" : "no spinner") +
                        (forced ? " forced" : ""));
        rewardedCallback = std::move(callback);
    }
};

// An audio-ad handler that reports itself ready only when the test says so.
class HeldAudioHandler : public TessorinSDK::AudioAdsHandler {
public:
    // Reports neither success nor failure, so the handler stays pending until Ready() is called.
    void Initialize() override {}
    void Ready() { OnInitializationSuccess(); }
};

// An ad service that starts only when the test says so.
class HeldAdService : public TessorinSDK::AdService {
public:
    // Has to be set before MakeRoot, since the start of the SDK is what calls Initialize.
    bool held = false;
    void Initialize() override {
        if (!held) AdService::Initialize();
    }
    // Calls the base version directly and so gets past the held flag, which stays set.
    void Release() { AdService::Initialize(); }
};

// The same name registers the template and refers to it in StartSdk; the two must match for the
// handler to be created.
constexpr const char* kAudioHandlerTemplate = "Test/HeldAudioAdsHandler";

class DebugAdScreensTest : public DebuggerTest {
protected:
    // The template must be registered before StartSdk refers to it. The mediation state is static
    // and outlives a test, so it is reset here.
    DebugAdScreensTest() {
        DebuggerUtilities::SetDebuggerEnabled(true);
        Engine::Templates::Register(kAudioHandlerTemplate,
                                    [](Engine::GameObject* root) { root->AddComponent<HeldAudioHandler>(); });
        Externals::MediationSdk::Reset();
    }

    // The SDK with the recording manager and the held audio handler, started.
    void StartSdk(bool holdAdService = false) {
        // The test keeps a share in the manager, so it can read the calls while the service uses
        // the same object.
        adsManager = std::make_shared<RecordingAds>();
        ads = Engine::ScriptableObject::CreateInstance<HeldAdService>();
        ads->held = holdAdService;
        ads->_adNetworksManager = adsManager;
        audio = Engine::ScriptableObject::CreateInstance<TessorinSDK::AudioAds>();
        audio->handlerPrefab = Engine::TemplateRef<TessorinSDK::TNMetaComponent>(kAudioHandlerTemplate);
        MakeRoot({ads}, {audio});
        // Gives the start a few frames to run. The audio handler is still not ready afterwards; a
        // test must call Ready() itself.
        Frames(5);
    }
    // Null if there is no handler yet or if it is of another type, so a test that is unsure
    // asserts on it first.
    HeldAudioHandler* Handler() const { return dynamic_cast<HeldAudioHandler*>(audio->GetHandler()); }

    // The panel with the shipped screen table, opened on the screen of that caption.
    DebugScreen* Open(const std::string& caption) {
        // Builds a panel each time, so a test calls Open once and returns to the screen later with
        // Back and ClickHome.
        BuildPanel();
        OpenPanel();
        ClickHome(caption);
        return Controller()->TopScreen();
    }
    // Unfolds the screen's areas as a tester does, so their widgets can be tapped.
    void Unfold(const DebugScreen* screen) {
        // Areas already open are skipped, because tapping their button would fold them again. That
        // makes it harmless to call this before each tap.
        for (const auto& ref : screen->widgets())
            if (auto* area = dynamic_cast<HideableArea*>(ref.Get()); area && !area->IsShown())
                Tap(area->_toggleButton->GetGameObject());
    }
    void Back() { Tap(Controller()->_backButton->GetGameObject()); }

    // Each widget as "[area]", "label:caption=value", "button:caption", "toggle:caption=0/1" or "spacer".
    static std::vector<std::string> Describe(const DebugScreen* screen) {
        // Lists the widgets in drawing order, so a comparison checks order, captions and values
        // together. A label "Is Initialised" with the text "True" becomes "label:Is
        // Initialised=True". An unknown kind of widget becomes "?" and so fails the comparison
        // instead of being passed over.
        std::vector<std::string> out;
        for (const auto& ref : screen->widgets()) {
            Widget* widget = ref.Get();
            if (auto* area = dynamic_cast<HideableArea*>(widget))
                out.push_back("[" + area->Title() + "]");
            else if (auto* label = dynamic_cast<LabelWidget*>(widget))
                out.push_back("label:" + label->Caption() + "=" + label->ValueText());
            else if (auto* button = dynamic_cast<SimpleButtonWidget*>(widget))
                out.push_back("button:" + button->Caption());
            else if (auto* toggle = dynamic_cast<ToggleWidget*>(widget))
                out.push_back("toggle:" + toggle->Caption() + "=" + (toggle->Value() ? "1" : "0"));
            else if (dynamic_cast<SpacerWidget*>(widget))
                out.push_back("spacer");
            else
                out.push_back("?");
        }
        return out;
    }
    // Returns the first widget that has both the type and the caption, so a button and a label may
    // share a caption.
    template <class T> static T* Find(const DebugScreen* screen, const std::string& caption) {
        for (const auto& ref : screen->widgets())
            if (auto* widget = dynamic_cast<T*>(ref.Get()); widget && widget->Caption() == caption)
                return widget;
        // ADD_FAILURE records the failure and carries on; the fatal assertions cannot be used in a
        // function that returns a value. Callers must therefore cope with null.
        ADD_FAILURE() << "no widget " << caption;
        return nullptr;
    }
    void Click(const DebugScreen* screen, const std::string& caption) {
        Unfold(screen);
        auto* button = Find<SimpleButtonWidget>(screen, caption);
        // The failure is already recorded by Find, so leaving quietly hides nothing.
        if (!button) return;
        // Scrolled into view, as a tester does for the buttons below the fold.
        const Engine::Rect r = Engine::UI::RectTransformUtility::ScreenRect(
            Engine::UI::RequireRectTransform(button->_button->GetGameObject()));
        // True if the button sticks out at either end: with a screen height of 1000, a button at y
        // 980 and 60 high ends at 1040.
        if (r.y < 0 || r.y + r.height > Engine::Screen::Height())
            if (auto* scroll =
                    screen->GetGameObject()->GetComponentInChildren<Engine::UI::ScrollRect>(true)) {
                scroll->SetVerticalNormalizedPosition(0);
                // Lets the scrolled position take effect before the tap is aimed at the button.
                Frames(2);
            }
        Tap(button->_button->GetGameObject());
    }
    // Flips the toggle rather than setting it, so a second call restores the first state. Unlike
    // Click it does not scroll, so the toggle has to be within view once the areas are unfolded.
    void Switch(const DebugScreen* screen, const std::string& caption) {
        Unfold(screen);
        if (auto* toggle = Find<ToggleWidget>(screen, caption)) Tap(toggle->_button->GetGameObject());
    }

    std::shared_ptr<RecordingAds> adsManager;
    std::shared_ptr<HeldAdService> ads;
    std::shared_ptr<TessorinSDK::AudioAds> audio;
};

TEST_F(DebugAdScreensTest, HomeListsTheAdScreensBySortOrderAfterThePlacedOnes) {
    StartSdk();
    // The placed screen has to be registered before the panel is built from a table that names it.
    RegisterPlacedScreen("Test/Placed", "Placed");
    BuildPanel(ScreenData({"Test/Placed"}));
    OpenPanel();
    const auto buttons = HomeButtons();
    ASSERT_FALSE(buttons.empty());
    EXPECT_EQ(buttons.front(), "Placed");
    const auto audioAt = std::find(buttons.begin(), buttons.end(), "Audio Ads Tester");
    const auto adsAt = std::find(buttons.begin(), buttons.end(), "Ads Debugger");
    ASSERT_NE(audioAt, buttons.end());
    ASSERT_NE(adsAt, buttons.end());
    EXPECT_LT(audioAt, adsAt) << "sort order 1 before 2";
    // The self-registering screens stand in sort order, whatever else joins the table.
    int last = std::numeric_limits<int>::min();
    // The front of the stack is the home screen, whose buttons are matched to the self-registering
    // screens by caption.
    for (const auto& entry : Controller()->ScreenStack().front()->widgets()) {
        auto* button = dynamic_cast<SimpleButtonWidget*>(entry.Get());
        if (!button || button->Caption() == "Placed") continue;
        for (auto* screen : Engine::GameObject::FindObjectsOfType<AutoRegisterDebugScreen>(true))
            if (screen->ScreenName() == button->Caption()) {
                // Equal sort orders are allowed. Starting from the smallest int, the orders 1 and
                // 2 pass as min <= 1 and 1 <= 2; 2 followed by 1 would fail.
                EXPECT_LE(last, screen->SortOrder()) << button->Caption();
                last = screen->SortOrder();
            }
    }
}

TEST_F(DebugAdScreensTest, AdsDebuggerDrawsTheManagersStateTheSwitchesAndTheTestButtons) {
    StartSdk();
    auto* screen = Open("Ads Debugger");
    ASSERT_NE(dynamic_cast<DebugAdServiceScreen*>(screen), nullptr);
    // The caption of the result label ends in a colon and a blank, hence the odd look of its
    // entry. Find needs the same blank.
    EXPECT_EQ(Describe(screen),
              (std::vector<std::string>{
                  "[Status Info]", "label:Is Initialised=True", "label:Can Show Interstitial Early=False",
                  "label:Can Show Interstitial Standard=True", "label:Can Show Interstitial Midgame=False",
                  "[Debug Ads]", "button:Open MaxSDK Debugger", "toggle:Disable Interstitial=0",
                  "toggle:Disable Rewarded=0", "toggle:Disable Banner=0", "toggle:Disable Audio=0",
                  "[Test Ads]", "button:Test Banner", "button:Hide Banner", "button:Test Interstitial Early",
                  "button:Test Interstitial Standard", "button:Test Interstitial Midgame",
                  "button:Test Rewarded Video", "label:Test Result: =____"}));
}

TEST_F(DebugAdScreensTest, DisableRewardedVetoesOnlyRewardedAndTheFourVetoesRegisterOnce) {
    StartSdk();
    auto* screen = Open("Ads Debugger");
    // Asks the service about all four types at once, so a veto that spills over to another type is
    // noticed.
    auto allowed = [this] {
        std::map<AdType, bool> out;
        for (AdType type : {AdType::Interstitial, AdType::Rewarded, AdType::Banner, AdType::Audio})
            out[type] = ads->IsAdsAllowed(type);
        return out;
    };
    const std::map<AdType, bool> all = {{AdType::Interstitial, true},
                                        {AdType::Rewarded, true},
                                        {AdType::Banner, true},
                                        {AdType::Audio, true}};
    // Copies the map in which everything is allowed and turns one type off, which is the state
    // expected while a single switch is on.
    auto allBut = [&](AdType type) {
        auto out = all;
        out[type] = false;
        return out;
    };
    EXPECT_EQ(allowed(), all);
    Switch(screen, "Disable Rewarded");
    EXPECT_EQ(allowed(), allBut(AdType::Rewarded));
    Switch(screen, "Disable Rewarded");
    EXPECT_EQ(allowed(), all);

    const std::pair<const char*, AdType> switches[] = {{"Disable Interstitial", AdType::Interstitial},
                                                       {"Disable Banner", AdType::Banner},
                                                       {"Disable Audio", AdType::Audio}};
    for (const auto& [caption, type] : switches) {
        Switch(screen, caption);
        EXPECT_EQ(allowed(), allBut(type)) << caption;
        Switch(screen, caption);
        EXPECT_EQ(allowed(), all) << caption;
    }
    // Each switch has been tapped twice by now. A count of 1 shows that a tap changes the state of
    // an existing checker instead of adding another.
    for (AdType type : {AdType::Interstitial, AdType::Rewarded, AdType::Banner, AdType::Audio})
        EXPECT_EQ(adsManager->AllowCheckerCount(type), 1u) << static_cast<int>(type);
}

TEST_F(DebugAdScreensTest, TheVetoesOutliveTheScreen) {
    StartSdk();
    auto* screen = Open("Ads Debugger");
    Switch(screen, "Disable Banner");
    // The frame after this lets the destruction finish. The veto has to hold without the screen
    // object, so its checker must not depend on the screen being alive.
    Engine::Object::Destroy(screen->GetGameObject());
    Frames(1);
    EXPECT_FALSE(ads->IsAdsAllowed(AdType::Banner));
    EXPECT_TRUE(ads->IsAdsAllowed(AdType::Rewarded));
}

TEST_F(DebugAdScreensTest, TestAdsReachTheManagerAndTheRewardedResultFollows) {
    StartSdk();
    auto* screen = Open("Ads Debugger");
    for (const char* caption :
         {"Test Banner", "Hide Banner", "Test Interstitial Early", "Test Interstitial Standard",
          "Test Interstitial Midgame", "Test Rewarded Video"})
        Click(screen, caption);
    // The calls arrive in the order of the clicks. Early and midgame reach the manager although
    // canShow denies both, so these buttons do not wait for permission.
    EXPECT_EQ(adsManager->calls,
              (std::vector<std::string>{"show banner TN_DEBUGGER", "hide banner", "inter early",
                                        "inter standard", "inter midgame", "rewarded '' no spinner"}));
    auto* result = Find<LabelWidget>(screen, "Test Result: ");
    ASSERT_NE(result, nullptr);
    // The placeholder stays until the callback fires; asking for the video does not change the
    // text by itself.
    EXPECT_EQ(result->ValueText(), "____");
    const std::pair<bool, const char*> outcomes[] = {{true, "Rewarded Video Result: Success"},
                                                     {false, "Rewarded Video Result: Failed"}};
    for (const auto& [success, text] : outcomes) {
        // Calling an empty std::function would throw, so the test stops here if no callback was
        // handed over.
        ASSERT_TRUE(adsManager->rewardedCallback);
        // The same callback is fired twice, first with true and then with false, and the label
        // must follow the latest result.
        adsManager->rewardedCallback(success);
        Frames(1);
        EXPECT_EQ(result->ValueText(), text);
    }
}

TEST_F(DebugAdScreensTest, WithoutAnInitializedAdServiceTheAdsDebuggerDrawsAtALaterShow) {
    StartSdk(true);
    auto* screen = Open("Ads Debugger");
    EXPECT_TRUE(screen->widgets().empty());
    // The dirty flag marks the drawing as still owed, which is what makes a later show try again.
    EXPECT_TRUE(screen->IsDirty());
    Back();
    // The service starts while the screen is hidden, so it is the next show that has to fill it.
    ads->Release();
    Frames(1);
    ClickHome("Ads Debugger");
    EXPECT_EQ(Controller()->TopScreen(), screen);
    // 19 is the full list of the drawing test: 5 entries for the status area, 6 for the debug area
    // and 8 for the test area, headings included.
    EXPECT_EQ(Describe(screen).size(), 19u);
    EXPECT_FALSE(screen->IsDirty());
}

TEST_F(DebugAdScreensTest, OpenMaxSdkDebuggerShowsTheMediationDebuggingCardUntilClosed) {
    StartSdk();
    auto* screen = Open("Ads Debugger");
    EXPECT_EQ(Externals::MediationSdk::DebuggerCard(), nullptr);
    Click(screen, "Open MaxSDK Debugger");
    // The second click must not add another card to the first.
    Click(screen, "Open MaxSDK Debugger");
    auto* card = Externals::MediationSdk::DebuggerCard();
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(Engine::GameObject::FindObjectsOfType<Externals::MediationAdCard>().size(), 1u)
        << "one at a time";
    // The reference turns null once the object is destroyed. The plain pointer would dangle, so it
    // is not used after the close button is tapped.
    Engine::Ref<Externals::MediationAdCard> ref(card);
    Frames(1);
    Tap(card->CloseButton()->GetGameObject());
    EXPECT_EQ(ref, nullptr);
    EXPECT_EQ(Externals::MediationSdk::DebuggerCard(), nullptr);
}

// Two tests compare against this list, one for a screen filled while open and one for a screen
// filled at a later show; both must give the same widgets in the same order.
const std::vector<std::string> kAudioTesterWidgets = {
    "[Test Cases]",
    "button:Test Inter Before Audio Ad",
    "button:Test Inter After Audio Ad (Should Fail)",
    "button:Test Inter After Audio Ad Append on AudioAd End",
    "button:Test RV Before Audio Ad",
    "button:Test RV After Audio Ad",
    "[Test Buttons]",
    "button:Play Level Complete",
    "button:Play Icon Sound Ad",
    "button:Play Rewarded Sound Ad",
    "button:Play Banner Sound Ad",
    "button:Play Rewarded Banner Sound Ad",
    "spacer",
    "button:Stop Sound Ad",
    "button:Stop Rewarded Sound Ad",
    "button:Stop Banner Sound Ad",
    "button:Stop Rewarded Banner Sound Ad"};

TEST_F(DebugAdScreensTest, AudioTesterFillsInOnceTheHandlerIsReady) {
    StartSdk();
    auto* screen = Open("Audio Ads Tester");
    ASSERT_NE(dynamic_cast<DebugAudioAdsServiceScreen*>(screen), nullptr);
    // Waiting alone must not fill the screen; the frames give a premature drawing the time to show
    // itself.
    Frames(3);
    EXPECT_TRUE(screen->widgets().empty());
    ASSERT_NE(Handler(), nullptr);
    // The screen is open at this moment, so it has to notice the change by itself, without being
    // shown again.
    Handler()->Ready();
    Frames(2);
    EXPECT_EQ(Describe(screen), kAudioTesterWidgets);
    EXPECT_FALSE(screen->IsDirty());
}

TEST_F(DebugAdScreensTest, AudioTesterLeftBeforeTheHandlerIsReadyFillsInAtItsNextShow) {
    StartSdk();
    auto* screen = Open("Audio Ads Tester");
    Frames(2);
    Back();
    // The handler becomes ready with the screen off the stack, which must neither draw it now nor
    // lose the pending drawing.
    Handler()->Ready();
    Frames(2);
    EXPECT_TRUE(screen->widgets().empty()) << "hidden, it waits for its next show";
    ClickHome("Audio Ads Tester");
    Frames(2);
    EXPECT_EQ(Describe(screen), kAudioTesterWidgets);
    // Drawn once: a further show draws nothing again.
    Back();
    // A second drawing would append the widgets again and double the list from 17 entries to 34.
    ClickHome("Audio Ads Tester");
    EXPECT_EQ(Describe(screen), kAudioTesterWidgets);
}

TEST_F(DebugAdScreensTest, AnAudioOrderingTestRunsToItsEndAfterTheTesterLeaves) {
    StartSdk();
    auto* screen = Open("Audio Ads Tester");
    Handler()->Ready();
    Frames(2);
    Click(screen, "Test RV After Audio Ad");
    // Leaves the tester while the delayed step is still pending, so the sequence must not be tied
    // to the screen being shown.
    Back();
    // 400 ms after the icon ad, in frames of 20 ms: the two taps took about 120 ms.
    Frames(10);
    // About 120 ms for the taps and 10 frames of 20 ms make 320 ms, still short of the 400 ms
    // delay.
    EXPECT_TRUE(adsManager->calls.empty());
    Frames(10);
    // Ten more frames bring the time to about 520 ms, past the delay, so the rewarded request must
    // have been made, and just once.
    EXPECT_EQ(adsManager->calls, std::vector<std::string>{"rewarded '' no spinner"});

    // The rewarded video first, the icon ad after.
    adsManager->calls.clear();
    ClickHome("Audio Ads Tester");
    Click(screen, "Test RV Before Audio Ad");
    // No frames are run in between: in this order the video is requested within the click itself.
    EXPECT_EQ(adsManager->calls, std::vector<std::string>{"rewarded '' no spinner"});
}

TEST_F(DebugAdScreensTest, AdInterstitialsToggleAlternatesAVetoOfEveryAdType) {
    StartSdk();
    // A scene's button with its caption and a status text.
    auto* canvas = Engine::UI::CreateUIObject("Canvas");
    canvas->AddComponent<Engine::UI::Canvas>();
    auto* buttonObject = Engine::UI::CreateUIObject("Toggle", canvas->GetTransform());
    Engine::UI::PlaceCentered(buttonObject, {0, 0}, {400, 150});
    buttonObject->AddComponent<Engine::UI::Image>();
    auto* button = buttonObject->AddComponent<Engine::UI::Button>();
    auto* caption =
        Engine::UI::CreateUIObject("Text", buttonObject->GetTransform())->AddComponent<Engine::UI::Text>();
    auto* statusObject = Engine::UI::CreateUIObject("Status", canvas->GetTransform());
    Engine::UI::PlaceCentered(statusObject, {0, 400}, {400, 100});
    auto* status = statusObject->AddComponent<Engine::UI::Text>();
    // The canvas is inactive while the toggle is added and its fields are filled in, so that it
    // does not come to life before its button and texts are set.
    canvas->SetActive(false);
    auto* toggle = canvas->AddComponent<AdInterstitialsToggle>();
    toggle->toggleButton = button;
    toggle->toggleButtonText = caption;
    toggle->statusText = status;
    canvas->SetActive(true);
    Frames(1);
    // The caption names what the next tap will do, while the status names the present state, so
    // the two read as opposites.
    EXPECT_EQ(caption->GetText(), "Turn Off");
    EXPECT_EQ(status->GetText(), "<color=green>ENABLED");

    // Asks the manager directly, where the test of the four switches asks the ad service.
    auto allowed = [this] {
        std::vector<bool> out;
        for (AdType type : {AdType::Interstitial, AdType::Rewarded, AdType::Banner, AdType::Audio})
            out.push_back(adsManager->IsAdsAllowed(type));
        return out;
    };
    // What must hold after one tap: both texts and a single answer that applies to all four ad
    // types.
    struct Step {
        const char* caption;
        const char* status;
        bool allowed;
    };
    // Two full rounds, so that lifting the veto and setting it a second time are both covered.
    const Step steps[] = {{"Turn On", "<color=red>DISABLED", false},
                          {"Turn Off", "<color=green>ENABLED", true},
                          {"Turn On", "<color=red>DISABLED", false},
                          {"Turn Off", "<color=green>ENABLED", true}};
    for (const auto& step : steps) {
        Tap(buttonObject);
        EXPECT_EQ(caption->GetText(), step.caption);
        EXPECT_EQ(status->GetText(), step.status);
        // Builds four equal values, so after the first tap all four types must be refused.
        EXPECT_EQ(allowed(), std::vector<bool>(4, step.allowed)) << step.caption;
    }
    // Disabled, the button no longer reaches it.
    toggle->SetEnabled(false);
    Tap(buttonObject);
    EXPECT_EQ(caption->GetText(), "Turn Off");
    EXPECT_EQ(allowed(), std::vector<bool>(4, true));
}

} // namespace
