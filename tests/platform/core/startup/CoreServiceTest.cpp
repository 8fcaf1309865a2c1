// The core service's gates: the offline start-up and its retry panel, the dependency check,
// remote settings, the connectivity check for callers, the VPN and user check's outcomes,
// its popups and the support mail link.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Engine/Engine.h"
#include "Externals/HostedDependencies.h"
#include "Externals/Ping.h"
#include "Externals/Reachability.h"
#include "Externals/SystemUrl.h"
#include "api/APIService.h"
#include "api/UserService.h"
#include "core/analytics/Analytics.h"
#include "core/startup/CoreService.h"
#include "core/startup/InternetDetector.h"
#include "core/startup/VPNDetector.h"
#include "core/ui/UIPanelNoInternetData.h"
#include "platform/core/SdkTesting.h"

namespace {

using namespace TessorinSDK;
using StringMap = std::map<std::string, std::string>;

// Hears the UI commands raised on the SDK's UI event asset.
class Recorder : public GameEventListener {
public:
    std::vector<std::shared_ptr<GameEventData>> events;
    void OnEventRaised(std::shared_ptr<GameEventData> data, std::function<void()>) override {
        events.push_back(std::move(data));
    }
    std::vector<std::shared_ptr<UIPanelNoInternetData>> Panels() const {
        std::vector<std::shared_ptr<UIPanelNoInternetData>> out;
        for (const auto& event : events) {
            auto ui = std::dynamic_pointer_cast<UIEventData>(event);
            if (ui && ui->EventType == UIEventType::ShowPanel) {
                EXPECT_EQ(ui->TargetName, "PanelNoInternet");
                out.push_back(std::dynamic_pointer_cast<UIPanelNoInternetData>(ui->AdditionalData));
            }
        }
        return out;
    }
    std::vector<std::shared_ptr<MobileNativePopupEventData>> Popups() const {
        std::vector<std::shared_ptr<MobileNativePopupEventData>> out;
        for (const auto& event : events) {
            if (auto popup = std::dynamic_pointer_cast<MobileNativePopupEventData>(event))
                out.push_back(popup);
        }
        return out;
    }
};

class FakeUserService : public UserService {
public:
    std::string idfv = "idfv-1";
    std::vector<std::pair<bool, bool>> identifierFlags;
    void Initialize() override { OnInitializationSuccess(); }
    OrderedStringMap GetIdentifiers(bool isOldGaidName, bool isUserIdUnderscore) override {
        identifierFlags.emplace_back(isOldGaidName, isUserIdUnderscore);
        return {{"googleAdId", "ad-1"}, {"user_id", "user-1"}, {"idfv", idfv}};
    }
    OrderedStringMap GetConsentDataParamsDict() override { return {{"c_adv", "true"}}; }
    std::string Idfv() override { return idfv; }
};

class FakeApiService : public APIService {
public:
    struct Call {
        StringMap identifiers;
        StringMap consentData;
        bool isSkipVpnCheck;
        bool isVpnDetected;
        bool hasRunner;
    };
    // The reply: the success text, or the error text when `fails`.
    std::string reply = "{}";
    bool fails = false;
    std::vector<Call> calls;
    void CheckVPN(Engine::Behaviour* runner, const OrderedStringMap& identifiers,
                  const OrderedStringMap& consentData, std::function<void(const std::string&)> onSuccess,
                  std::function<void(const std::string&)> onError, bool isSkipVpnCheck,
                  bool isVpnDetected) override {
        calls.push_back({StringMap(identifiers.begin(), identifiers.end()),
                         StringMap(consentData.begin(), consentData.end()), isSkipVpnCheck, isVpnDetected,
                         runner != nullptr});
        if (fails)
            onError(reply);
        else
            onSuccess(reply);
    }
};

class RecordingAnalytics : public Analytics {
public:
    struct Report {
        bool detected;
        bool vd;
        VpnResponse response;
        std::string interfaceName;
        StringMap identifiers;
    };
    std::vector<Report> reports;
    void LogVPN(bool isVpnDetected, bool vdValue, const VpnResponse& vpnResponse,
                const std::string& vpnInterfaceName, const StringMap& identifiers,
                const StringMap& consentData) override {
        reports.push_back({isVpnDetected, vdValue, vpnResponse, vpnInterfaceName, identifiers});
    }
};

class CoreServiceTest : public SdkTesting::SdkTest {
protected:
    CoreServiceTest() {
        core = Engine::ScriptableObject::CreateInstance<CoreService>();
        core->_uiEvents = Engine::ScriptableObject::CreateInstance<UIGameEvent>();
        analytics = Engine::ScriptableObject::CreateInstance<RecordingAnalytics>();
        core->_analytics = analytics;
        core->EMAIL_FELSOR = "help@felsor.test";
        core->EMAIL_SECOND = "help@second.test";
        recorder = Engine::GameObject::Create("recorder")->AddComponent<Recorder>();
        core->_uiEvents->RegisterListener(recorder);
        // No traffic leaves the machine: online means the scripted ping answers.
        InternetDetector::SetHttpProbeUrls({});
        InternetDetector::SetIcmpHosts({"192.0.2.1"});
        SetOnline(true);
        VPNDetector::SetInterfaceSource([this] { return interfaces; });
        api = Engine::ScriptableObject::CreateInstance<FakeApiService>();
        user = Engine::ScriptableObject::CreateInstance<FakeUserService>();
    }

    void SetOnline(bool online) {
        Externals::Reachability::SetReachable(online);
        Externals::Ping::SetScript({online, 0.0f, 9});
    }

    // A root holding the core service; with autoInit its start-up runs from the first frame.
    TessorinMeta* Root(bool autoInit, std::vector<std::shared_ptr<TNService>> services = {}) {
        auto* root = MakeRoot(std::move(services), {}, autoInit);
        root->_coreService = core;
        return root;
    }
    // A root with both services registered and reporting initialized.
    TessorinMeta* RootWithServices() {
        auto* root = Root(false, {api, user});
        api->IsInitialized = true;
        user->IsInitialized = true;
        return root;
    }

    std::optional<bool> RunVpnCheck(TessorinMeta* root) {
        auto result = std::make_shared<std::optional<bool>>();
        root->StartCoroutine(core->RunVpnCheckRoutine([result](bool passed) { *result = passed; }));
        FramesUntil([&] { return result->has_value(); }, 50);
        return *result;
    }

    std::vector<std::string> Lines() const { return SdkTesting::SdkLines(log); }
    bool HasLine(const std::string& line) const {
        const auto lines = Lines();
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }

    Engine::LogCapture log;
    std::shared_ptr<CoreService> core;
    std::shared_ptr<RecordingAnalytics> analytics;
    std::shared_ptr<FakeApiService> api;
    std::shared_ptr<FakeUserService> user;
    std::vector<NetworkInterfaceInfo> interfaces;
    Recorder* recorder = nullptr;
};

// ---------------------------------------------------------------- start-up gate

TEST_F(CoreServiceTest, OfflineBootShowsTheRetryPanelAndHoldsUntilAResumeFindsTheConnection) {
    SetOnline(false);
    auto* root = Root(true);
    Frames(20);
    auto panels = recorder->Panels();
    ASSERT_EQ(panels.size(), 1u);
    ASSERT_TRUE(panels[0]);
    EXPECT_EQ(panels[0]->panelName, "PanelNoInternet");
    EXPECT_TRUE(panels[0]->isHidePanelOnConnection);
    ASSERT_TRUE(panels[0]->onResume);
    EXPECT_TRUE(HasLine("log: No internet connection, showing message"));

    Frames(200);
    EXPECT_FALSE(core->IsInitialized());
    EXPECT_FALSE(TessorinMeta::IsCoreServicesInitialized());
    EXPECT_EQ(remote->initializeCalls, 0) << "start-up holds at the core step";
    EXPECT_EQ(recorder->Panels().size(), 1u) << "the service itself does not retry";

    // The panel's periodic probe found the connection: it runs the resume action.
    SetOnline(true);
    panels[0]->onResume();
    ASSERT_GE(FramesUntil([] { return TessorinMeta::IsCoreServicesInitialized(); }, 100), 0);
    EXPECT_TRUE(core->IsInitialized());
    EXPECT_EQ(remote->initializeCalls, 1);
    EXPECT_TRUE(HasLine("log: Core Service initialized"));
    EXPECT_EQ(recorder->Panels().size(), 1u);
    (void)root;
}

TEST_F(CoreServiceTest, ANegativeDependencyCheckIsLoggedAndKeepsTheGateClosedWithoutAPopup) {
    Externals::HostedDependencies::SetStatus("UnavailableUpdating");
    Root(true);
    Frames(30);
    EXPECT_FALSE(core->IsInitialized());
    EXPECT_EQ(remote->initializeCalls, 0);
    EXPECT_TRUE(HasLine("error: Could not resolve all hosted services dependencies: UnavailableUpdating"));
    EXPECT_FALSE(HasLine("log: Core Service initialized"));
    EXPECT_TRUE(recorder->Panels().empty());
    EXPECT_TRUE(recorder->Popups().empty()) << "no popup: the quit-only one would end the game";
    EXPECT_EQ(Externals::HostedDependencies::CheckCount(), 1) << "nothing retries";
}

TEST_F(CoreServiceTest, InitializeWaitsForTheDependencyAnswerAndResetsTheLiveSettings) {
    Root(false);
    core->_default_settings.customerSupportEmail = "default@x.test";
    core->UpdateFromRemoteConfig(R"({"customerSupportEmail": "remote@x.test", "isSkipVpnCheck": true})");
    ASSERT_EQ(core->Settings().customerSupportEmail, "remote@x.test");
    Externals::HostedDependencies::Hold(true);
    log.Clear();
    core->Initialize();
    EXPECT_EQ(core->Settings().customerSupportEmail, "default@x.test");
    EXPECT_FALSE(core->Settings().isSkipVpnCheck);
    Frames(20);
    EXPECT_EQ(Externals::HostedDependencies::CheckCount(), 1);
    EXPECT_FALSE(core->IsInitialized());
    Externals::HostedDependencies::Hold(false);
    Frames(2);
    EXPECT_TRUE(core->IsInitialized());
    EXPECT_EQ(Lines().front(), "log: Core Service initializing");
}

// ---------------------------------------------------------------- remote settings

TEST_F(CoreServiceTest, RemoteSettingsOverlayTheLiveSettings) {
    core->UpdateFromRemoteConfig("");
    EXPECT_TRUE(HasLine("log: No Remote Config data for Core Service, using defaults"));

    core->UpdateFromRemoteConfig(R"({"isSkipVpnCheck": true, "analyticsToken": "tok", "unknown": 5})");
    EXPECT_TRUE(HasLine("log: Core Service updated from Remote Config"));
    EXPECT_TRUE(core->Settings().isSkipVpnCheck);
    EXPECT_EQ(core->Settings().analyticsToken, "tok");
    EXPECT_TRUE(core->Settings().isAnalyticsEnabled) << "absent keys keep their fields";

    // What came before the bad value stays applied.
    core->UpdateFromRemoteConfig(R"({"analyticsToken": "tok2", "isAnalyticsEnabled": "yes"})");
    EXPECT_EQ(core->Settings().analyticsToken, "tok2");
    EXPECT_TRUE(core->Settings().isAnalyticsEnabled);
    core->UpdateFromRemoteConfig("not json");
    const auto lines = Lines();
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& l) {
                                return l.rfind("error: Failed to update Core settings from Remote Config: ",
                                               0) == 0;
                            }),
              2);
    EXPECT_EQ(core->GetDefaultConfigJson(), R"({"isSkipVpnCheck":false,"isSkipInternetCheck":false,)"
                                            R"("customerSupportEmail":"","isAnalyticsEnabled":true,)"
                                            R"("analyticsToken":""})");
}

// ---------------------------------------------------------------- connectivity checks

TEST_F(CoreServiceTest, WithoutAPlatformUserIdTheCallersCheckPassesAtOnceWithoutAProbe) {
    Root(false);
    SetOnline(false);
    for (std::optional<int> stored : {std::optional<int>(), std::optional<int>(0), std::optional<int>(2)}) {
        SCOPED_TRACE(stored ? std::to_string(*stored) : "absent");
        Engine::PlayerPrefs::DeleteKey("HAS_TN_USER_ID");
        if (stored) Engine::PlayerPrefs::SetInt("HAS_TN_USER_ID", *stored);
        std::optional<bool> connected, result;
        core->CheckInternetConnectionWithCallback(
            true, [&](bool c) { connected = c; }, nullptr, [&](bool r) { result = r; });
        EXPECT_EQ(connected, std::optional<bool>(true));
        EXPECT_EQ(result, std::optional<bool>(true));
    }
    Frames(5);
    EXPECT_TRUE(Externals::Ping::Started().empty());
    EXPECT_TRUE(recorder->Panels().empty());
}

TEST_F(CoreServiceTest, AKnownPlayerOfflineGetsThePanelWithTheCallersFlagAndResumeAction) {
    Root(false);
    Engine::PlayerPrefs::SetInt("HAS_TN_USER_ID", 1);
    for (bool online : {true, false}) {
        SCOPED_TRACE(online ? "online" : "offline");
        SetOnline(online);
        std::optional<bool> connected, result;
        int resumed = 0;
        core->CheckInternetConnectionWithCallback(
            false, [&](bool c) { connected = c; }, [&] { ++resumed; }, [&](bool r) { result = r; });
        FramesUntil([&] { return result.has_value(); }, 50);
        EXPECT_EQ(connected, std::optional<bool>(online));
        EXPECT_EQ(result, std::optional<bool>(online));
        auto panels = recorder->Panels();
        ASSERT_EQ(panels.size(), online ? 0u : 1u);
        if (!online) {
            EXPECT_FALSE(panels[0]->isHidePanelOnConnection);
            panels[0]->onResume();
            EXPECT_EQ(resumed, 1);
        }
    }
}

TEST_F(CoreServiceTest, CheckInternetConnectionLogsTheAnswerAndOpensThePanelWithoutResume) {
    Root(false);
    SetOnline(false);
    core->CheckInternetConnection();
    Frames(5);
    EXPECT_TRUE(HasLine("log: Is Internet Connection Available: False"));
    auto panels = recorder->Panels();
    ASSERT_EQ(panels.size(), 1u);
    EXPECT_FALSE(panels[0]->isHidePanelOnConnection);
    EXPECT_FALSE(panels[0]->onResume);
}

// ---------------------------------------------------------------- VPN and user check

TEST_F(CoreServiceTest, SanityCheckOutcomes) {
    struct Case {
        const char* name;
        std::string reply;
        bool fails;
        bool vpnOnDevice;
        bool skip;
        bool passes;
        std::string popupText; // empty: none
        std::string warning;   // empty: none
        bool reportsToAnalytics;
    };
    const std::string notValid =
        "It looks like there is something wrong with your account, please contact help@felsor.test ";
    const std::vector<Case> cases = {
        {"{} without a VPN", "{}", false, false, false, false, notValid, "warning: invalid user", true},
        {"not JSON", "<html>", false, false, false, false, CoreService::_MSG_ERROR,
         "warning: VPN check API error, showing error message", false},
        {"not a JSON object", "[true]", false, true, false, false, CoreService::_MSG_ERROR,
         "warning: VPN check API error, showing error message", false},
        {"skip with a VPN, invalid", R"({"isValidUser": false})", false, true, true, false, notValid,
         "warning: invalid user", true},
        {"VPN, invalid", R"({"isValidUser": false})", false, true, false, false, CoreService::_MSG_VPN,
         "warning: invalid user, vpn detected from client", true},
        {"VPN, valid", R"({"isValidUser": true, "fraudScore": 7, "extra": 1})", false, true, false, true, "",
         "", true},
        {"request failed", "timeout after 5 attempts", true, true, false, true, "", "", false},
    };
    auto* root = RootWithServices();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        recorder->events.clear();
        analytics->reports.clear();
        api->calls.clear();
        log.Clear();
        api->reply = c.reply;
        api->fails = c.fails;
        core->_settings.isSkipVpnCheck = c.skip;
        interfaces = c.vpnOnDevice ? std::vector<NetworkInterfaceInfo>{{"tun0", true, false}}
                                   : std::vector<NetworkInterfaceInfo>{{"wlan0", true, false}};
        Frames(1); // a new frame, so the detector scans the new interfaces

        EXPECT_EQ(RunVpnCheck(root), std::optional<bool>(c.passes));
        ASSERT_EQ(api->calls.size(), 1u);
        EXPECT_EQ(api->calls[0].isSkipVpnCheck, c.skip);
        EXPECT_EQ(api->calls[0].isVpnDetected, c.vpnOnDevice);
        EXPECT_TRUE(api->calls[0].hasRunner);
        EXPECT_EQ(api->calls[0].identifiers.at("user_id"), "user-1");
        EXPECT_EQ(api->calls[0].consentData, (StringMap{{"c_adv", "true"}}));

        auto popups = recorder->Popups();
        ASSERT_EQ(popups.size(), c.popupText.empty() ? 0u : 1u);
        if (!c.popupText.empty()) {
            EXPECT_EQ(popups[0]->title, "");
            EXPECT_EQ(popups[0]->message, c.popupText);
        }
        const auto lines = Lines();
        const bool anyWarning = std::any_of(
            lines.begin(), lines.end(), [](const std::string& l) { return l.rfind("warning: ", 0) == 0; });
        if (c.warning.empty())
            EXPECT_FALSE(anyWarning);
        else
            EXPECT_TRUE(HasLine(c.warning));
        EXPECT_EQ(HasLine("log: VPN check failed"), !c.passes);
        EXPECT_TRUE(HasLine((c.fails ? "log: VPN check error: " : "log: VPN check response: ") + c.reply));

        ASSERT_EQ(analytics->reports.size(), c.reportsToAnalytics ? 1u : 0u);
        if (c.reportsToAnalytics) {
            const auto& report = analytics->reports[0];
            EXPECT_EQ(report.detected, c.vpnOnDevice);
            EXPECT_EQ(report.vd, c.vpnOnDevice && !c.skip);
            EXPECT_EQ(report.interfaceName, c.vpnOnDevice ? "tun0" : "");
            EXPECT_EQ(report.identifiers.at("googleAdId"), "ad-1");
        }
    }
    EXPECT_EQ(user->identifierFlags.front(), std::make_pair(true, true));
}

TEST_F(CoreServiceTest, AnUnparsableReplyLogsTheParseErrorAndNeverShowsTheOtherPopups) {
    auto* root = RootWithServices();
    api->reply = R"({"isValidUser": "maybe"})";
    interfaces = {{"tun0", true, false}};
    EXPECT_EQ(RunVpnCheck(root), std::optional<bool>(false));
    const auto lines = Lines();
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& l) {
        return l.rfind("error: Failed to parse VPN response: ", 0) == 0;
    }));
    auto popups = recorder->Popups();
    ASSERT_EQ(popups.size(), 1u);
    EXPECT_EQ(popups[0]->message, CoreService::_MSG_ERROR);
}

TEST_F(CoreServiceTest, TheCheckWaitsForTheUserAndApiServicesAndPassesWithoutAnApiService) {
    auto* root = Root(false, {api, user});
    auto result = std::make_shared<std::optional<bool>>();
    root->StartCoroutine(core->RunVpnCheckRoutine([result](bool passed) { *result = passed; }));
    Frames(10);
    EXPECT_TRUE(api->calls.empty());
    user->IsInitialized = true;
    Frames(10);
    EXPECT_TRUE(user->identifierFlags.size() == 1u);
    EXPECT_TRUE(api->calls.empty()) << "the API service is not initialized yet";
    api->IsInitialized = true;
    api->reply = R"({"isValidUser": true})";
    FramesUntil([&] { return result->has_value(); }, 10);
    EXPECT_EQ(*result, std::optional<bool>(true));
    EXPECT_EQ(api->calls.size(), 1u);
}

TEST_F(CoreServiceTest, WithoutAnApiServiceTheCheckPassesAtOnce) {
    auto* root = Root(false, {user});
    user->IsInitialized = true;
    interfaces = {{"tun0", true, false}};
    std::optional<std::tuple<bool, bool, bool>> outcome;
    root->StartCoroutine(
        core->CheckVpnRoutine([&](bool a, bool b, bool c) { outcome = std::make_tuple(a, b, c); }));
    FramesUntil([&] { return outcome.has_value(); }, 10);
    EXPECT_EQ(outcome, std::make_optional(std::make_tuple(true, false, false)));
    EXPECT_TRUE(recorder->Popups().empty());
}

TEST_F(CoreServiceTest, InitJobsCompleteOnlyWhenTheCheckPasses) {
    auto* root = RootWithServices();
    for (bool valid : {false, true}) {
        SCOPED_TRACE(valid ? "valid" : "invalid");
        api->reply = valid ? R"({"isValidUser": true})" : "{}";
        int completed = 0;
        root->StartCoroutine(core->InitJobsRoutine([&] { ++completed; }));
        Frames(5);
        EXPECT_EQ(completed, valid ? 1 : 0);
    }
    EXPECT_TRUE(HasLine("log: InitJobsRoutine started"));
}

TEST_F(CoreServiceTest, TheRootRunsTheCheckWhenTheApiServiceReportsAndAgainOnEveryResume) {
    api->reply = "{}";
    auto* root = Root(true, {api, user});
    ASSERT_GE(FramesUntil([] { return TessorinMeta::IsCoreServicesInitialized(); }, 100), 0);
    ASSERT_GE(FramesUntil([&] { return recorder->Popups().size() == 1u; }, 100), 0);
    EXPECT_EQ(api->calls.size(), 1u);

    app->SetPaused(true);
    app->SetPaused(false);
    ASSERT_GE(FramesUntil([&] { return recorder->Popups().size() == 2u; }, 100), 0);
    EXPECT_EQ(api->calls.size(), 2u);
    (void)root;
}

// ---------------------------------------------------------------- popups and mail

TEST_F(CoreServiceTest, ErrorAndVpnPopupsOnlyQuit) {
    Root(false);
    core->ShowMessageError();
    core->ShowVPNMessage();
    auto popups = recorder->Popups();
    ASSERT_EQ(popups.size(), 2u);
    for (const auto& popup : popups) {
        ASSERT_EQ(popup->actions.size(), 1u);
        EXPECT_EQ(popup->actions[0].buttonText, "Ok");
        ASSERT_TRUE(popup->onDismiss);
    }
    EXPECT_TRUE(HasLine(std::string("log: Show popup:  - ") + CoreService::_MSG_VPN));
    EXPECT_FALSE(app->QuitRequested());
    popups[0]->actions[0].action();
    EXPECT_TRUE(app->QuitRequested());
}

TEST_F(CoreServiceTest, ContactSupportOpensTheMailLinkAndThePopupIsBackAfterAFifthOfASecond) {
    auto* root = Root(false, {user});
    user->idfv = "idfv 7";
    core->ShowMessageUserNotValid();
    auto popups = recorder->Popups();
    ASSERT_EQ(popups.size(), 1u);
    ASSERT_EQ(popups[0]->actions.size(), 2u);
    EXPECT_EQ(popups[0]->actions[0].buttonText, "Contact support");
    EXPECT_EQ(popups[0]->actions[1].buttonText, "Quit");

    popups[0]->actions[0].action();
    EXPECT_EQ(Externals::SystemUrl::Opened(), std::vector<std::string>{core->GetMailtoLink()});
    Frames(9); // 0.18 s
    EXPECT_EQ(recorder->Popups().size(), 1u);
    Frames(2);
    popups = recorder->Popups();
    ASSERT_EQ(popups.size(), 2u);
    EXPECT_EQ(popups[1]->message, popups[0]->message);
    ASSERT_EQ(popups[1]->actions.size(), 2u);

    EXPECT_FALSE(app->QuitRequested());
    popups[1]->onDismiss();
    EXPECT_TRUE(app->QuitRequested());
    (void)root;
}

TEST_F(CoreServiceTest, MailLinkEscapesAsRfc3986Data) {
    const std::pair<std::string, std::string> escapes[] = {
        {"AZaz09-._~", "AZaz09-._~"}, {"a b", "a%20b"}, {"/?&=+:#", "%2F%3F%26%3D%2B%3A%23"},
        {"\xC3\xBC", "%C3%BC"},       {"", ""},
    };
    for (const auto& [text, escaped] : escapes)
        EXPECT_EQ(CoreService::EscapeDataString(text), escaped) << text;

    Root(false, {user});
    user->idfv = "ab 1/\xC3\xBC";
    EXPECT_EQ(core->GetMailtoLink(),
              "mailto:help@felsor.test?subject=User%20Support%20Request%20-%20Unable%20to%20"
              "Access%20Game&body=ID%3A%20ab%201%2F%C3%BC");
}

TEST_F(CoreServiceTest, SupportAddressFallsBackToABuiltInOneForABlankSetting) {
    struct Case {
        std::string configured;
        std::string company;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"me@studio.test", "Other", "me@studio.test"},
        {" \t ", "Felsor", "help@felsor.test"},
        {"", "The FELSOR studio", "help@felsor.test"},
        {"", "Other Games", "help@second.test"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.company + "/" + c.configured);
        core->_settings.customerSupportEmail = c.configured;
        CoreService::SetCompanyName(c.company);
        EXPECT_EQ(core->GetMail(), c.expected);
    }
}

} // namespace
