// The hidden debug panel: the tap series on game time, development mode from the remote values,
// and the texts the panel shows and copies.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CheatsTesting.h"
#include "Engine/UI/UI.h"
#include "Externals/AndroidRuntime.h"
#include "Externals/AppInfo.h"
#include "Externals/Clipboard.h"
#include "Externals/DeviceInfo.h"
#include "Externals/LocalRemoteConfigClient.h"
#include "kit/cheats/DebugPanel.h"
#include "kit/cheats/DebugPanelTapDetector.h"
#include "kit/cheats/DevelopmentMode.h"

namespace {

using namespace CheatsTesting;
using FelsorSDK::Cheats::DebugPanel;
using FelsorSDK::Cheats::DebugPanelTapDetector;
using FelsorSDK::Cheats::DevelopmentModeChecker;

class DebugPanelTest : public CheatsTest {
protected:
    DebugPanelTapDetector* MakeDetector(bool allowed) {
        auto* object = Engine::UI::CreateUIObject("Title");
        // The detector looks for its Button when it wakes and warns if there is none, so the
        // object stays inactive until the button, the event and the permission are in place.
        object->SetActive(false);
        object->AddComponent<Engine::UI::Button>();
        auto* detector = object->AddComponent<DebugPanelTapDetector>();
        detector->openDebugPanel =
            Engine::ScriptableObject::CreateInstance<FelsorSDK::Events::Game_Events::GameEventBase<>>();
        detector->openDebugPanel->AddListener(
            FelsorSDK::Events::Game_Events::GameEventBase<>::Callback(this, [this] { ++opened; }));
        detector->isDebugPanelAllowed =
            Engine::ScriptableObject::CreateInstance<FelsorSDK::Variables::BoolVariable>();
        detector->isDebugPanelAllowed->SetValue(allowed);
        object->SetActive(true);
        return detector;
    }
    static void Tap(DebugPanelTapDetector* detector) {
        // Goes straight to the click event and takes no game time, so the gap between taps is
        // whatever the test steps.
        detector->GetGameObject()->GetComponent<Engine::UI::Button>()->onClick.Invoke();
    }
    int opened = 0;
};

TEST_F(DebugPanelTest, TenTapsWithinTheThresholdOpenThePanelAndALongerGapRestartsTheSeries) {
    auto* detector = MakeDetector(true);
    Step(0.25f, 4);
    // Six quarter seconds add up to 1.5 without rounding error, so each gap sits exactly on the
    // threshold and shows that the limit is inclusive. Steps of 0.1 s could fall on either side of
    // it.
    for (int tap = 1; tap <= 9; ++tap) {
        Tap(detector);
        EXPECT_EQ(detector->TapCount(), tap);
        Step(0.25f, 6) /* exactly 1.5 s of game time: the series goes on */;
    }
    EXPECT_EQ(opened, 0);
    // The tenth tap opens the panel inside the click itself; no frame is needed.
    Tap(detector);
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(detector->TapCount(), 0) << "restarts after an opening";
    EXPECT_TRUE(logs.Contains("[DebugPanelTapDetector] Taps: 10"));
    EXPECT_TRUE(logs.Contains("[DebugPanelTapDetector] Activating debug panel..."));
    Tap(detector);
    EXPECT_EQ(detector->TapCount(), 1) << "the next tap starts a new series";

    // Gaps of 0.3 s carry the series from 1 to 5, so the restart below has a real count to drop.
    for (int tap = 2; tap <= 5; ++tap) {
        Step(0.1f, 3);
        Tap(detector);
    }
    EXPECT_EQ(detector->TapCount(), 5);
    // 16 frames of 0.1 s go just past the 1.5 s limit. The late tap is not lost: it is the first
    // of the new series, hence 1 and not 0.
    Step(0.1f, 16);
    Tap(detector);
    EXPECT_EQ(detector->TapCount(), 1) << "a 1.6 s gap starts over";

    // Game time stands still while the time scale is 0: no gap grows.
    Engine::Time::SetTimeScale(0);
    // These 40 frames would be 10 s at scale 1, far over the limit, yet the next tap carries the
    // count from 1 to 2.
    Step(0.25f, 40);
    Tap(detector);
    EXPECT_EQ(detector->TapCount(), 2);
    // The scale is static state; left at 0 it could freeze game time for later tests.
    Engine::Time::SetTimeScale(1);
}

TEST_F(DebugPanelTest, NotAllowedTheTenthTapOnlyLogsAndTheCountStillRestarts) {
    auto* detector = MakeDetector(false);
    // Ten quick taps reach the same limit as before. A refusal must clear the count just as an
    // opening does, or the next tap would not start again at 1.
    for (int tap = 0; tap < 10; ++tap) {
        Step(0.1f);
        Tap(detector);
    }
    EXPECT_EQ(opened, 0);
    EXPECT_TRUE(logs.Contains("[DebugPanelTapDetector] Debug panel is not allowed."));
    EXPECT_EQ(detector->TapCount(), 0);
    Step(0.1f);
    Tap(detector);
    EXPECT_EQ(detector->TapCount(), 1);
}

TEST_F(DebugPanelTest, WithoutAButtonTheDetectorWarnsAndCountsNothing) {
    // The object is active, so the detector wakes inside AddComponent and the warning is logged
    // without a step.
    auto* detector = Engine::GameObject::Create("Plain")->AddComponent<DebugPanelTapDetector>();
    EXPECT_TRUE(logs.Contains("DebugPanelTapDetector requires a Button component."));
    EXPECT_EQ(detector->TapCount(), 0);
}

TEST_F(DebugPanelTest, DevelopmentModeMatchesTheListedIdsExactlyOrFollowsTheRemoteSwitch) {
    MakeRoot(true);
    // The switch is on from the start, so the false below comes from the SDK not being up and not
    // from the value.
    remote->values["debug_enabled"] = "true";
    EXPECT_FALSE(DevelopmentModeChecker::IsAllowedForDebugUser()) << "the SDK not up yet";
    WaitForSdk();
    EXPECT_TRUE(DevelopmentModeChecker::IsAllowedForDebugUser());
    struct Case {
        const char* name;
        std::string userId, gaid, appSet;
        std::string list;
        bool debugEnabled;
        bool allowed;
    };
    // The list is split at commas with nothing trimmed: "a,b, c" holds "a", "b" and " c". Any of
    // the three ids may match a part, compared whole and with case. In "x," the second part is
    // empty and must not match the empty advertising id, otherwise every user without that id
    // would be let in.
    const Case cases[] = {
        {"first of a list", "u-9", "a", "s-9", "a,b, c", false, true},
        {"second of a list", "u-9", "ad-9", "b", "a,b, c", false, true},
        {"a blank kept before c", "u-9", "ad-9", " c", "a,b, c", false, true},
        {"c without its blank", "c", "ad-9", "s-9", "a,b, c", false, false},
        {"case counts", "A", "ad-9", "s-9", "a,b, c", false, false},
        {"an empty advertising id against an empty part", "u-9", "", "s-9", "x,", false, false},
        {"the user id listed", "u-9", "ad-9", "s-9", "u-9", false, true},
        {"debug_enabled alone", "u-9", "ad-9", "s-9", "", true, true},
        {"nothing", "u-9", "ad-9", "s-9", "", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The old engine is dropped before the new one is made; assigning directly would build the
        // second while the first still lives. MakeSdk then makes a new remote object, so no value
        // is left from the row before.
        app.reset();
        app = std::make_unique<Engine::Application>();
        app->Start();
        MakeSdk(true, c.userId, c.gaid, c.appSet);
        // Without a user service the checker answers false whatever the values say, so the rows
        // expecting false would pass for the wrong reason.
        ASSERT_TRUE(TessorinSDK::TessorinMeta::GetServiceStatic<TessorinSDK::UserService>());
        // Set after start-up, which works because the checker reads the values when it is asked.
        remote->values["debug_enabled_user_ids"] = c.list;
        if (c.debugEnabled) remote->values["debug_enabled"] = "true";
        EXPECT_EQ(DevelopmentModeChecker::IsAllowedForDebugUser(), c.allowed);
    }
}

TEST_F(DebugPanelTest, TheCheckerReportsWhenEnabledAndAgainWhenTheSdkIsUp) {
    MakeRoot(false);
    auto* checker = Engine::GameObject::Create("Checker")->AddComponent<DevelopmentModeChecker>();
    std::vector<bool> reports;
    checker->onDevelopmentModeDetected += [&reports](bool on) { reports.push_back(on); };
    // The listener was added after the component had already been enabled once, so switching it
    // off and on gives a first report that the test can hear.
    checker->GetGameObject()->SetActive(false);
    checker->GetGameObject()->SetActive(true);
    EXPECT_EQ(reports, std::vector<bool>{false}) << "enabled before the SDK";
    // The switch is on, yet the second report is still false, since this root has no user service
    // to check against.
    remote->values["debug_enabled"] = "true";
    WaitForSdk();
    EXPECT_EQ(reports, (std::vector<bool>{false, false})) << "no user service: off";
    // Raised by hand with the argument of a failed start-up; the checker must report on either
    // outcome.
    TessorinSDK::TessorinMeta::OnInitialized.Invoke(false);
    EXPECT_EQ(reports.size(), 3u) << "a failed start-up reports too";
    checker->GetGameObject()->SetActive(false);
    TessorinSDK::TessorinMeta::OnInitialized.Invoke(true);
    EXPECT_EQ(reports.size(), 3u) << "disabled: unsubscribed";
}

TEST_F(DebugPanelTest, ADevModeToggleSetsItsTargetOnceAtStart) {
    for (bool enableInDevMode : {true, false}) {
        auto* target = Engine::GameObject::Create("Target");
        // The target starts in the state that has to change. No SDK is up, so development mode is
        // off and the toggle writes the opposite of enableInDevMode: true turns the target off,
        // false turns it on.
        target->SetActive(enableInDevMode);
        auto* object = Engine::GameObject::Create("Toggle");
        object->SetActive(false);
        auto* toggle = object->AddComponent<FelsorSDK::Cheats::DevModeToggle>();
        toggle->targetObject = target;
        toggle->enableInDevMode = enableInDevMode;
        object->SetActive(true);
        Step(0.02f);
        EXPECT_EQ(target->ActiveSelf(), !enableInDevMode);
        // Put back by hand; a toggle that also acted in later frames would undo this in the next
        // step.
        target->SetActive(enableInDevMode);
        Step(0.02f);
        EXPECT_EQ(target->ActiveSelf(), enableInDevMode) << "nothing changes it after the start";
    }
}

class DebugTextTest : public DebugPanelTest {
protected:
    void SetFacts() {
        Externals::DeviceInfo::Facts facts;
        facts.operatingSystem = "Linux 6.1";
        facts.deviceModel = "Test Phone";
        facts.deviceUniqueIdentifier = "device-42";
        facts.graphicsDeviceName = "Test GPU";
        Externals::DeviceInfo::Set(facts);
        Externals::AppInfo::SetVersion("2.3.4");
    }
    DebugPanel* MakePanel(bool withBuildInfo) {
        auto* object = Engine::GameObject::Create("DebugPanel");
        object->SetActive(false);
        auto* panel = object->AddComponent<DebugPanel>();
        if (withBuildInfo) {
            panel->buildInfo = Engine::ScriptableObject::CreateInstance<FelsorSDK::Cheats::BuildInfo>();
            // Sixteen characters, of which the panel shows the first seven, 0123456.
            panel->buildInfo->UpdateBuildInfo("0123456789abcdef");
        }
        // Subscribed before the object wakes, because the first text is built and raised on
        // enabling.
        panel->onDebugInfoContentChanged += [this](std::string text) { shown.push_back(std::move(text)); };
        object->SetActive(true);
        return panel;
    }
    std::vector<std::string> shown;
};

TEST_F(DebugTextTest, TheDebugTextWithAUserService) {
    SetFacts();
    MakeSdk(true);
    // Has to precede MakePanel, as the text under test is built when the panel is enabled.
    api->trusted = true;
    auto* panel = MakePanel(true);
    ASSERT_EQ(shown.size(), 1u) << "built when enabled";
    // Matched character for character, with no blank after "Device:" and two after
    // "HasUserConsent:". The IDFV line carries the app set id and the IDFA line the advertising
    // id, as given to MakeRoot.
    EXPECT_EQ(shown[0], "=== DEBUG INFO ===\n"
                        "App version: 2.3.4\n"
                        "Git Commit Hash: 0123456\n"
                        "Bundle Version Code: 1\n"
                        "Device:Test Phone\n"
                        "OS: Linux 6.1\n"
                        "Device ID: device-42\n"
                        "Graphics: Test GPU\n"
                        "====== User ======\n"
                        "IDFV: set-1\n"
                        "IDFA: ad-1\n"
                        "UserID: player-1\n"
                        "Is HT: True\n"
                        "HasUserConsent:  True\n"
                        "IsConsentSet: True\n"
                        "IsAdsAllowedByUserid: True\n");
    panel->CopyDebugInfoToClipboard();
    EXPECT_EQ(Externals::Clipboard::Text(), shown[0]);
}

TEST_F(DebugTextTest, WithoutAUserServiceOrAVersionCodeTheTextKeepsItsOtherLines) {
    SetFacts();
    // With no package of its own the lookup throws; the panel logs the exception and shows
    // "Unknown" instead of dropping the line. Missing build info is handled differently: the
    // commit line is left out.
    Externals::AndroidRuntime::Local()->SetOwnPackage(std::nullopt);
    auto* panel = MakePanel(false);
    EXPECT_EQ(panel->DebugInfo(), "=== DEBUG INFO ===\n"
                                  "App version: 2.3.4\n"
                                  "Bundle Version Code: Unknown\n"
                                  "Device:Test Phone\n"
                                  "OS: Linux 6.1\n"
                                  "Device ID: device-42\n"
                                  "Graphics: Test GPU\n"
                                  "====== User ======\n");
    EXPECT_TRUE(
        logs.Contains("[DebugPanel] Failed to get Android bundle version code: NameNotFoundException: "
                      "com.tessorin.boltsandplanks"));

    // A short hash is shown whole.
    auto build = Engine::ScriptableObject::CreateInstance<FelsorSDK::Cheats::BuildInfo>();
    // Asked before any hash is stored. The cut to seven characters must also cope with a shorter
    // hash, such as the three below.
    EXPECT_EQ(build->GitCommitHashShort(), "Unknown");
    build->UpdateBuildInfo("abc");
    EXPECT_EQ(build->GitCommitHashShort(), "abc");
}

TEST_F(DebugTextTest, TheIdsAreRaisedAndCopiedOnlyWithAUserService) {
    MakeSdk(false);
    auto* object = Engine::GameObject::Create("Ids");
    object->SetActive(false);
    auto* ids = object->AddComponent<FelsorSDK::Cheats::DebugUserIds>();
    std::vector<std::string> raised;
    ids->onIdfvUpdated += [&raised](std::string v) { raised.push_back("idfv " + v); };
    ids->onIdfaUpdated += [&raised](std::string v) { raised.push_back("idfa " + v); };
    ids->onUserIdUpdated += [&raised](std::string v) { raised.push_back("user " + v); };
    object->SetActive(true);
    // Without a user service nothing is raised on enabling, and a copy leaves the clipboard alone
    // rather than writing an empty id.
    ids->CopyUserId();
    EXPECT_TRUE(raised.empty());
    EXPECT_TRUE(Externals::Clipboard::Copies().empty());

    // `raised` and the clipboard record are both empty at this point, so the exact lists below
    // come from the second engine alone. `object` and `ids` belonged to the first engine and are
    // set anew before use.
    app.reset();
    app = std::make_unique<Engine::Application>();
    app->Start();
    MakeSdk(true);
    object = Engine::GameObject::Create("Ids");
    object->SetActive(false);
    ids = object->AddComponent<FelsorSDK::Cheats::DebugUserIds>();
    ids->onIdfvUpdated += [&raised](std::string v) { raised.push_back("idfv " + v); };
    ids->onIdfaUpdated += [&raised](std::string v) { raised.push_back("idfa " + v); };
    ids->onUserIdUpdated += [&raised](std::string v) { raised.push_back("user " + v); };
    object->SetActive(true);
    EXPECT_EQ(raised, (std::vector<std::string>{"idfv set-1", "idfa ad-1", "user player-1"}));
    ids->CopyIdfv();
    ids->CopyIdfa();
    ids->CopyUserId();
    EXPECT_EQ(Externals::Clipboard::Copies(), (std::vector<std::string>{"set-1", "ad-1", "player-1"}));
}

TEST_F(DebugTextTest, TheRemoteReportListsTheGameValuesThenTheHostedKeysSorted) {
    MakeRoot(false);
    auto* object = Engine::GameObject::Create("Report");
    auto* report = object->AddComponent<FelsorSDK::Cheats::RemoteConfigReportProvider>();
    EXPECT_EQ(report->BuildMessage(), "=== TessorinRemoteConfig ===\n=== Hosted Remote Config ===\n")
        << "no asset, no SDK: the two headers";
    Externals::RemoteConfigClient::SetDefault(std::make_shared<Externals::LocalRemoteConfigClient>(
        std::map<std::string, std::string>{{"b_key", "2"}, {"A_key", "1"}, {"c_key", "x"}}));
    auto& client = Externals::RemoteConfigClient::Default();
    // Fetch brings the values in and Activate makes them current. The client does this outside the
    // stepped frames, so WaitIdle waits up to 5 s of real time.
    client.Fetch(0, [](bool, const std::string&) {});
    client.Activate([](bool, const std::string&) {});
    ASSERT_TRUE(dynamic_cast<Externals::LocalRemoteConfigClient&>(client).WaitIdle(std::chrono::seconds(5)));
    WaitForSdk();
    // One number and one text, which the report prints alike as key = value.
    remote->game.Set("lives", int32_t{5});
    remote->game.Set("skin", std::string("default"));
    report->tnRemoteConfig = remote;
    EXPECT_EQ(report->BuildMessage(), "=== TessorinRemoteConfig ===\n"
                                      "lives = 5\n"
                                      "skin = default\n"
                                      "=== Hosted Remote Config ===\n"
                                      "A_key = 1\n"
                                      "b_key = 2\n"
                                      "c_key = x\n");
    report->CopyToClipboard();
    EXPECT_EQ(Externals::Clipboard::Text(), report->BuildMessage());
}

TEST_F(DebugTextTest, ThePerformanceReportComesAfterEachIntervalWhileEnabled) {
    // One decimal each: 59.96 rounds to 60.0, and 41943 bytes on top of 3 MB make about 3.04,
    // shown as 3.0. A megabyte is 1048576 bytes here.
    EXPECT_EQ(FelsorSDK::Cheats::PerformanceMonitor::Format(59.96f, 3.0 * 1048576 + 41943),
              "FPS: 60.0\nMemory: 3.0 MB");
    EXPECT_GT(FelsorSDK::Cheats::PerformanceMonitor::HeapSize(), 0);
    auto* object = Engine::GameObject::Create("Performance");
    object->SetActive(false);
    auto* monitor = object->AddComponent<FelsorSDK::Cheats::PerformanceMonitor>();
    std::vector<std::string> reports;
    monitor->onPerformanceUpdated += [&reports](std::string text) { reports.push_back(std::move(text)); };
    object->SetActive(true);
    // 0.75 s pass without a report, and 1.25 s in total bring just one, so the interval ends
    // between the two. Frames of 0.25 s give the 4.0 in the text.
    Step(0.25f, 3);
    EXPECT_TRUE(reports.empty()) << "the first report after the first interval";
    Step(0.25f, 2);
    ASSERT_EQ(reports.size(), 1u);
    // rfind from position 0 is a test for a prefix; the memory figure after it can differ from run
    // to run.
    EXPECT_EQ(reports[0].rfind("FPS: 4.0\nMemory: ", 0), 0u) << reports[0];
    object->SetActive(false);
    // Eight frames make 2 s, enough for another report if the monitor were still running.
    Step(0.25f, 8);
    EXPECT_EQ(reports.size(), 1u) << "stopped while disabled";
}

} // namespace
