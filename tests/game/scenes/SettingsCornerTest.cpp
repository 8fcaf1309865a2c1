// The game window's settings menu as the player meets it: its title opens the debug panel after
// ten quick taps while development mode allows, and its privacy corner's links.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Engine/Input.h"
#include "Engine/Screen.h"
#include "Engine/UI/RectTransform.h"
#include "Externals/SystemUrl.h"
#include "SceneTesting.h"
#include "ads/AdNetworksManager.h"
#include "api/consent/ConsentScreens.h"
#include "engine/ui/UITesting.h"
#include "kit/cheats/DebugPanel.h"
#include "kit/cheats/DebugPanelTapDetector.h"

namespace {

using namespace SceneTesting;

// Finds the settings window's objects by name and works them in two ways: Click calls a button's
// handler directly, while Tap sends a press and release through the screen. Its tests build the
// fake SDK, boot to a level and then use the menu there.
class SettingsCornerTest : public SceneTest {
protected:
    static Engine::GameObject* Find(const std::string& name) {
        // Inactive objects are searched too, because a closed panel such as "DebugPanel" is
        // inactive. The first object with the name wins, so names looked up here should be unique.
        for (auto* transform : Engine::GameObject::FindObjectsOfType<Engine::Transform>(true))
            if (transform->GetGameObject()->GetName() == name) return transform->GetGameObject();
        return nullptr;
    }
    static void Click(Engine::GameObject* object) {
        // Skips hit testing, so it works on a covered or hidden button; the object must carry a
        // Button, as the result is not checked.
        object->GetComponent<Engine::UI::Button>()->onClick.Invoke();
    }
    // A press and release at the centre of the object, as a player taps it.
    void Tap(Engine::GameObject* object) {
        UITesting::TapCentreOf(object, [&] { Step(2); });
    }
    // Ten quick taps on the menu title with development mode allowed.
    Engine::GameObject* OpenDebugPanel() {
        Engine::GameObject* title = Find("MenuTitle");
        if (!title) return nullptr;
        // Sets the flag on the detector itself, since the fake SDK has no user service that would
        // allow development mode.
        title->GetComponent<FelsorSDK::Cheats::DebugPanelTapDetector>()->isDebugPanelAllowed->SetValue(true);
        for (int tap = 0; tap < 10; ++tap) {
            // Six frames are a tenth of a second, so ten taps take about one second and count as
            // quick.
            Step(6);
            Click(title);
        }
        Step(2);
        // Returns the panel even if it stayed closed, because Find sees inactive objects; callers
        // must still check ActiveSelf.
        return Find("DebugPanel");
    }
};

TEST_F(SettingsCornerTest, TenQuickTapsOnTheMenuTitleOpenTheDebugPanelOnlyInDevelopmentMode) {
    MakeSdk();
    ASSERT_TRUE(BootToMenu());
    ASSERT_TRUE(PlayToLevel());
    Engine::GameObject* title = Find("MenuTitle");
    ASSERT_TRUE(title);
    auto* detector = title->GetComponent<FelsorSDK::Cheats::DebugPanelTapDetector>();
    ASSERT_TRUE(detector);
    Engine::GameObject* panel = Find("DebugPanel");
    ASSERT_TRUE(panel);
    // The panel exists from the start but is inactive, so opening it is a change of its active
    // state, not the creation of an object.
    EXPECT_FALSE(panel->ActiveSelf());

    // This SDK has no user service: development mode is off.
    for (int tap = 0; tap < 10; ++tap) {
        Step(6);
        Click(title);
    }
    EXPECT_TRUE(logs.Contains("[DebugPanelTapDetector] Debug panel is not allowed."));
    EXPECT_FALSE(panel->ActiveSelf());

    // The same ten taps at the same pace now succeed, so the flag is the one thing that differs
    // between the two rounds.
    detector->isDebugPanelAllowed->SetValue(true);
    for (int tap = 0; tap < 10; ++tap) {
        Step(6);
        Click(title);
    }
    EXPECT_TRUE(panel->ActiveSelf());
    Step(2);
    auto* info = panel->GetComponentInChildren<FelsorSDK::Cheats::DebugPanel>(true);
    ASSERT_TRUE(info);
    // Compares the beginning alone, so the test does not depend on the app version that follows.
    EXPECT_EQ(info->DebugInfo().rfind("=== DEBUG INFO ===\nApp version: ", 0), 0u);
    Engine::GameObject* text = Find("DebugInfo");
    EXPECT_EQ(text->GetComponent<Engine::UI::Text>()->GetText(), info->DebugInfo()) << "shown on its label";

    Click(Find("OpenOverrides"));
    Engine::GameObject* overrides = Find("OverridePanel");
    ASSERT_TRUE(overrides);
    EXPECT_TRUE(overrides->ActiveSelf());
    // Closing the overrides leaves the debug panel itself open, which has its own close button.
    Click(Find("CloseOverrides"));
    EXPECT_FALSE(overrides->ActiveSelf());
    Click(Find("CloseDebugPanel"));
    EXPECT_FALSE(panel->ActiveSelf());
}

// The testers' ad switch sits on the debug panel: a tap vetoes every ad type through the ad
// manager, the next tap lifts the veto.
TEST_F(SettingsCornerTest, TheDebugPanelsAdSwitchVetoesEveryAdTypeUntilTappedAgain) {
    // Set before the scenes load, so they are laid out at the size in which Tap later looks for
    // the button's centre.
    Engine::Screen::SetSize(1080, 1920);
    MakeSdk();
    ASSERT_TRUE(BootToMenu());
    ASSERT_TRUE(PlayToLevel());
    Engine::GameObject* panel = OpenDebugPanel();
    ASSERT_TRUE(panel && panel->ActiveSelf());
    Engine::GameObject* button = Find("AdsToggle");
    Engine::GameObject* status = Find("AdsStatus");
    ASSERT_TRUE(button && status);
    // The caption names what the next tap will do, while the status shows the present state, so
    // "Turn Off" goes with ENABLED.
    auto* caption = button->GetComponentInChildren<Engine::UI::Text>(true);
    EXPECT_EQ(caption->GetText(), "Turn Off");
    EXPECT_EQ(status->GetComponent<Engine::UI::Text>()->GetText(), "<color=green>ENABLED");
    // The manager is asked directly, so the test proves that the switch reaches the ads and not
    // just its own labels.
    TessorinSDK::AdNetworksManager* manager = ads->AdNetworksManager();
    ASSERT_NE(manager, nullptr);
    const TessorinSDK::AdType types[] = {TessorinSDK::AdType::Interstitial, TessorinSDK::AdType::Rewarded,
                                         TessorinSDK::AdType::Banner};
    for (auto type : types)
        EXPECT_TRUE(manager->IsAdsAllowed(type)) << static_cast<int>(type);

    // A real tap through the screen, unlike Click, so it also fails if something covers the
    // button.
    Tap(button);
    EXPECT_EQ(caption->GetText(), "Turn On");
    EXPECT_EQ(status->GetComponent<Engine::UI::Text>()->GetText(), "<color=red>DISABLED");
    for (auto type : types)
        EXPECT_FALSE(manager->IsAdsAllowed(type)) << static_cast<int>(type);

    Tap(button);
    EXPECT_EQ(caption->GetText(), "Turn Off");
    EXPECT_EQ(status->GetComponent<Engine::UI::Text>()->GetText(), "<color=green>ENABLED");
    for (auto type : types)
        EXPECT_TRUE(manager->IsAdsAllowed(type)) << static_cast<int>(type);
}

TEST_F(SettingsCornerTest, ThePrivacyCornerWaitsForTheUserServiceAndItsLinksOpenTheirPages) {
    // The opened links are kept in a static record, which is emptied so that the comparison below
    // sees this test's link alone.
    Externals::SystemUrl::Reset();
    MakeSdk();
    ASSERT_TRUE(BootToMenu());
    ASSERT_TRUE(PlayToLevel());
    Engine::GameObject* gdpr = Find("GDPRButton");
    ASSERT_TRUE(gdpr);
    // Gives the button ten frames in which it could have set itself up, so the check below does
    // not pass merely by being early.
    Step(10);
    EXPECT_FALSE(gdpr->GetComponent<TessorinSDK::GDPRButton>()->IsSetUp()) << "no user service here";
    EXPECT_FALSE(Find("GDPRPanel")->ActiveSelf());
    EXPECT_FALSE(Find("CPPAPanel")->ActiveSelf());

    EXPECT_TRUE(Engine::Resources::Resolve("assets/sdk/PrivacyPolicySettings.json"))
        << "the policy pages are a setting of the data folder";
    Click(Find("PrivacyPolicy"));
    // Compares the whole list, so a second page opened by the same click would fail as well.
    EXPECT_EQ(Externals::SystemUrl::Opened(),
              std::vector<std::string>{"https://www.felsor.com/privacy-policy"})
        << "the default company name is the studio's";
    EXPECT_EQ(Find("SupportText")->GetComponent<Engine::UI::Text>()->GetText(),
              "Support: support@felsor.com");
}

} // namespace
