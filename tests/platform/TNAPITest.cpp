// The game-API client's start-up against the sandbox: consent and identifiers first, the
// first-launch request once per install, the status request, what the reply publishes, the
// status-gated queue and the keep-alive hook; and the API service's own requests.

#include <memory>
#include <string>
#include <vector>

#include "PlatformTesting.h"
#include "api/APIService.h"
#include "api/TNAPI.h"
#include "api/UserService.h"

namespace {

using TessorinSDK::OrderedStringMap;

struct TrackerLog {
    int made = 0;
    int started = 0;
    int keepAlives = 0;
    int resets = 0;
    std::optional<int> challengeLimit;
};

class ProbeTracker : public TessorinApi::EventTracker {
public:
    explicit ProbeTracker(TrackerLog* log) : _log(log) {}
    void Start() override { ++_log->started; }
    void TrackSessionKeepAlive() override { ++_log->keepAlives; }
    void ResetSession() override { ++_log->resets; }
    void SetChallengeLimit(int limit) override { _log->challengeLimit = limit; }

private:
    TrackerLog* _log;
};

class ProbeClient : public TessorinApi::TNAPI {
public:
    TrackerLog* log = nullptr;

protected:
    std::unique_ptr<TessorinApi::EventTracker> CreateEventTracker(int, int) override {
        ++log->made;
        return std::make_unique<ProbeTracker>(log);
    }
};

class TNAPITest : public PlatformTesting::ClientTest<ProbeClient> {
protected:
    TNAPITest() { client->log = &trackers; }
    std::vector<std::string> Paths() const {
        std::vector<std::string> paths;
        for (const auto& request : server.Requests())
            paths.push_back(request.Path());
        return paths;
    }

    TrackerLog trackers;
};

TEST_F(TNAPITest, AFreshInstallSendsFirstLaunchThenStatusAndPublishesTheReply) {
    auto profile = server.State().DefaultStatus();
    profile.isHT = true;
    profile.lft = "lft-1";
    profile.progressLimit = 7;
    profile.sessionKeepAliveMinutes = 10;
    server.State().SetDefaultStatus(profile);
    int userIdReady = 0;
    client->OnUserIdReady += [&] { ++userIdReady; };
    std::vector<int> order;
    StartUp();
    EXPECT_TRUE(api->IsInitialized) << "reported before any request";
    EXPECT_TRUE(client->IsInited());
    client->ExecuteOnStatusComplete([&] { order.push_back(1); });
    client->ExecuteOnStatusComplete([&] { order.push_back(2); });
    EXPECT_TRUE(order.empty());

    ASSERT_TRUE(StepUntil([&] { return client->IsStatusComplete(); }));
    // Start-up ends with the identity-token status (on by default in the settings).
    EXPECT_EQ(Paths(), (std::vector<std::string>{"/plarnest/location/attributes", "/android/first-launch",
                                                 "/android/status/v2", "/unifiedid/status"}));
    const auto status = server.RequestsTo("/android/status/v2");
    ASSERT_EQ(status.size(), 1u);
    EXPECT_NE(status[0].body.find("\"idfv\":\"set-1\""), std::string::npos) << status[0].body;
    EXPECT_NE(status[0].body.find("\"idfa\":\"ad-1\""), std::string::npos)
        << "accept-all gives the advertising id";
    EXPECT_NE(status[0].body.find("\"platform\":\"ANDROID\""), std::string::npos);
    EXPECT_EQ(Engine::PlayerPrefs::GetInt("tn_first_launch_tracked"), 1);
    EXPECT_EQ(Engine::PlayerPrefs::GetInt("HAS_TN_USER_ID"), 1);

    EXPECT_FALSE(client->UserId().empty());
    EXPECT_EQ(users->UserId(), std::optional<std::string>(client->UserId())) << "the platform id wins";
    EXPECT_EQ(client->GetStandardRequestPayload()->userId, client->UserId());
    EXPECT_EQ(userIdReady, 1);
    EXPECT_TRUE(client->IsHighlyTrustedUser());
    EXPECT_TRUE(api->IsHighlyTrustedUser());
    EXPECT_EQ(api->LFTString(), "lft-1");
    EXPECT_EQ(trackers.made, 1);
    EXPECT_EQ(trackers.started, 1);
    EXPECT_EQ(trackers.challengeLimit, std::optional<int>(7));
    EXPECT_EQ(client->SessionKeepAliveIntervalInMinutes(), 10);

    // Held calls go out in order within 0.1 s; later ones run inside the call.
    for (int i = 0; i < 6 && order.size() < 2; ++i)
        app->Step(kFrame);
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    client->ExecuteOnStatusComplete([&] { order.push_back(3); });
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

TEST_F(TNAPITest, ATrackedInstallSendsNoFirstLaunch) {
    Engine::PlayerPrefs::SetInt("tn_first_launch_tracked", 1);
    StartUp();
    ASSERT_TRUE(StepUntil([&] { return client->IsStatusComplete(); }));
    EXPECT_TRUE(server.RequestsTo("/android/first-launch").empty());
    EXPECT_EQ(server.RequestsTo("/android/status/v2").size(), 1u);
}

TEST_F(TNAPITest, AFirstLaunchFailingEveryAttemptIsSentAgainNextRun) {
    server.AddFault("/android/first-launch", Sandbox::Fault::Status(500, 5));
    StartUp();
    ASSERT_TRUE(StepUntil([&] { return client->IsStatusComplete(); }));
    EXPECT_EQ(server.RequestsTo("/android/first-launch").size(), 5u);
    EXPECT_FALSE(client->FirstLaunchTracked());
    EXPECT_FALSE(Engine::PlayerPrefs::HasKey("tn_first_launch_tracked"));
    EXPECT_EQ(server.RequestsTo("/android/status/v2").size(), 1u) << "start-up goes on";
    EXPECT_FALSE(client->UserId().empty());
}

TEST_F(TNAPITest, AStatusFailingEveryAttemptLeavesNoUserIdAndOneTracker) {
    server.AddFault("/android/status/v2", Sandbox::Fault::Status(503, 5));
    bool held = false;
    StartUp();
    client->ExecuteOnStatusComplete([&] { held = true; });
    ASSERT_TRUE(StepUntil([&] { return client->IsStatusComplete(); }));
    EXPECT_EQ(server.RequestsTo("/android/status/v2").size(), 5u);
    EXPECT_TRUE(client->UserId().empty());
    ASSERT_TRUE(client->GetStatusResponse().has_value());
    EXPECT_EQ(client->GetStatusResponse()->userId, "");
    EXPECT_FALSE(client->IsHighlyTrustedUser());
    EXPECT_EQ(trackers.made, 1);
    EXPECT_EQ(client->SessionKeepAliveIntervalInMinutes(), 0) << "no keep-alive after a failed status";
    EXPECT_TRUE(logs.Contains(Engine::LogLevel::Error, "[TessorinApi] [OnCheckStatusErrorAndroid] error: "));
    EXPECT_FALSE(Engine::PlayerPrefs::HasKey("HAS_TN_USER_ID"));
    StepUntil([&] { return held; }, 10);
    EXPECT_TRUE(held) << "held calls are released by the error too";
}

TEST_F(TNAPITest, RepliesWithoutGameVariablesOrKeepAliveOrUnreadable) {
    struct Case {
        const char* name;
        std::string body;
        bool success;
        int keepAlive;
    };
    const Case cases[] = {
        {"no game variables, no interval", R"({"userId":"u-1"})", true, 5},
        {"zero interval", R"({"userId":"u-2","gameVariables":{},"sessionKeepAliveIntervalInMinutes":0})",
         true, 5},
        {"not JSON", "{broken", false, 0},
        {"a value with a line break",
         R"({"userId":"u-3","sessionKeepAliveIntervalInMinutes":"x\r\n[error] forged"})", false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        trackers = {};
        Engine::Object::Destroy(client->GetGameObject());
        app->Step(kFrame);
        api->serviceObject = Engine::GameObject::Create("APIService_Instance");
        client = api->serviceObject->AddComponent<ProbeClient>();
        client->log = &trackers;
        client->_userService = users.get();
        Engine::PlayerPrefs::SetInt("tn_first_launch_tracked", 1);
        Sandbox::Fault fault;
        fault.body = c.body;
        server.AddFault("/android/status/v2", fault);
        if (!users->IsInitialized) {
            users->UpdateFromRemoteConfig("");
            users->Initialize();
        }
        api->UpdateFromRemoteConfig("");
        api->Initialize();
        ASSERT_TRUE(StepUntil([&] { return client->IsStatusComplete(); }));
        EXPECT_EQ(trackers.made, 1) << "never a second tracker";
        EXPECT_EQ(client->UserId().empty(), !c.success);
        EXPECT_EQ(client->SessionKeepAliveIntervalInMinutes(), c.keepAlive);
        EXPECT_EQ(logs.Contains(Engine::LogLevel::Error,
                                "[OnCheckStatusErrorAndroid] error: Cannot read the status reply"),
                  !c.success);
        // What the reply held stays inside its line.
        for (const auto& entry : logs.Entries())
            EXPECT_EQ(entry.message.find_first_of("\r\n"), std::string::npos) << entry.message;
        logs.Clear();
    }
}

TEST_F(TNAPITest, KeepAliveAfterTheIntervalAndResetAfterALongFrame) {
    Engine::PlayerPrefs::SetInt("tn_first_launch_tracked", 1);
    StartUp();
    ASSERT_TRUE(StepUntil([&] { return client->IsStatusComplete(); }));
    ASSERT_EQ(client->SessionKeepAliveIntervalInMinutes(), 5);
    Engine::Time::SetMaximumDeltaTime(1000.0f);
    for (int i = 0; i < 599; ++i)
        app->Step(0.5f);
    EXPECT_EQ(trackers.keepAlives, 0) << "below 300 s";
    app->Step(0.5f);
    app->Step(0.5f);
    EXPECT_EQ(trackers.keepAlives, 1);
    app->Step(650.0f);
    EXPECT_EQ(trackers.resets, 1);
    EXPECT_EQ(trackers.keepAlives, 1);
}

TEST_F(TNAPITest, TheSanityCheckSendsOrderedParametersAndTheVpnHeader) {
    StartUp();
    struct Case {
        bool skip;
        bool detected;
        const char* vd;
    };
    for (const Case c : {Case{false, true, "true"}, Case{true, true, "false"}, Case{false, false, "false"}}) {
        server.ClearRequests();
        std::optional<std::string> body;
        api->CheckVPN(
            runner, {{"googleAdId", ""}, {"user_id", "reader-1"}, {"idfv", "set-1"}}, {{"c_adv", "true"}},
            [&](const std::string& b) { body = b; }, nullptr, c.skip, c.detected);
        ASSERT_TRUE(StepUntil([&] { return body.has_value(); }));
        const auto requests = server.RequestsTo("/get/sanityCheck");
        ASSERT_EQ(requests.size(), 1u);
        std::vector<std::string> names;
        for (const auto& [name, value] : requests[0].QueryPairs())
            names.push_back(name);
        EXPECT_EQ(names, (std::vector<std::string>{"package", "gameVersion", "user_id", "idfv", "c_adv"}))
            << "empty values are left out";
        EXPECT_EQ(requests[0].Header("vd"), std::optional<std::string>(c.vd));
        EXPECT_EQ(requests[0].Header("Authorization"),
                  std::optional<std::string>("Basic " + server.CredentialText()));
        EXPECT_NE(body->find("\"isValidUser\":true"), std::string::npos);
    }

    std::optional<std::string> error;
    api->CheckVPN(
        runner, {{"package", "x"}}, {}, nullptr, [&](const std::string& e) { error = e; }, false, false);
    EXPECT_TRUE(error.has_value()) << "a repeated name fails before any request";
}

TEST(APIServiceSettings, RemoteValuesCredentialsAndQueryText) {
    Engine::Debug::SetStderrEnabled(false);
    Engine::Application app;
    app.Start();
    Engine::LogCapture logs;
    auto api = Engine::ScriptableObject::CreateInstance<TessorinSDK::APIService>();
    EXPECT_EQ(api->Credentials(), Sandbox::SandboxServer::Base64("sandbox:sandbox"));
    EXPECT_FALSE(api->IsStatusComplete());
    EXPECT_FALSE(api->IsHighlyTrustedUser());
    EXPECT_EQ(api->EventTracker(), nullptr);
    EXPECT_EQ(api->LFTString(), "");

    api->UpdateFromRemoteConfig(R"({"unknown":1})");
    EXPECT_EQ(api->_settings.apiBaseUrl, TessorinSDK::APISettings::kDefaultApiBaseUrl);
    EXPECT_EQ(api->_settings.sessionKeepAliveIntervalInMinutes, 5);
    api->UpdateFromRemoteConfig(R"({"apiBaseUrl":"http://127.0.0.1:1","authNameE":"other"})");
    EXPECT_EQ(api->_settings.apiBaseUrl, "http://127.0.0.1:1");
    EXPECT_EQ(api->_settings.authNameE, "other");
    EXPECT_EQ(api->Credentials(), Sandbox::SandboxServer::Base64("sandbox:sandbox")) << "built once";
    // A name that differs only in case applies; one that matches exactly wins over it, wherever it stands.
    api->UpdateFromRemoteConfig(
        R"({"APIBASEURL":"http://127.0.0.1:2","apiBaseUrl":"http://127.0.0.1:1","EventTrackerCooldown":7})");
    EXPECT_EQ(api->_settings.apiBaseUrl, "http://127.0.0.1:1");
    EXPECT_EQ(api->_settings.eventTrackerCooldown, 7);
    EXPECT_EQ(api->_settings.authNameE, TessorinSDK::APISettings::kDefaultAuthNameE)
        << "reset to the default";
    api->UpdateFromRemoteConfig("not json");
    EXPECT_TRUE(logs.Contains("Failed to update APISettings settings from Remote Config: "));
    EXPECT_EQ(api->_settings.apiBaseUrl, TessorinSDK::APISettings::kDefaultApiBaseUrl);
    EXPECT_EQ(api->GetDefaultConfigJson(), "{}");

    EXPECT_EQ(TessorinSDK::APIService::ToParamsString(std::nullopt, true), "");
    EXPECT_EQ(TessorinSDK::APIService::ToParamsString(OrderedStringMap{{"a b", "1/2"}, {"e", ""}, {"c", "d"}},
                                                      true),
              "&a%20b=1%2F2&c=d");
    EXPECT_EQ(TessorinSDK::APIService::ToParamsString(OrderedStringMap{{"e", ""}}, true), "");
    Engine::Debug::SetStderrEnabled(true);
}

TEST_F(TNAPITest, CredentialsAreNeverLogged) {
    server.AddFault("/android/first-launch", Sandbox::Fault::Status(500, 5));
    server.AddFault("/android/status/v2", Sandbox::Fault::Status(500, 5));
    StartUp();
    ASSERT_TRUE(StepUntil([&] { return client->IsStatusComplete(); }));
    for (const auto& entry : logs.Entries()) {
        EXPECT_EQ(entry.message.find(api->Credentials()), std::string::npos) << entry.message;
        EXPECT_EQ(entry.message.find("sandbox:sandbox"), std::string::npos) << entry.message;
        EXPECT_EQ(entry.message.find(TessorinSDK::APISettings::kDefaultAuthNameE), std::string::npos);
    }
}

} // namespace

namespace {

using TessorinApi::Requests::Score::CommandResponce;

TEST_F(TNAPITest, CommandsGoToTheClientsExecutorOneAtATime) {
    std::vector<std::string> heard;
    client->ExecuteCommand<CommandResponce>(
        "first", [&](CommandResponce reply) { heard.push_back("first:" + reply.balance); },
        [&] { heard.push_back("first failed"); });
    client->ExecuteCommand("second", std::function<void(CommandResponce)>([&](CommandResponce reply) {
                               heard.push_back("second:" + reply.balance);
                           }),
                           [&] { heard.push_back("second failed"); });
    client->ExecuteCommand("third", std::function<void()>([&] { heard.push_back("third"); }), [&] {});
    auto* executor = client->GetCommandsExecutor();
    ASSERT_NE(executor, nullptr);
    EXPECT_EQ(executor->QueuedCount(), 2u) << "one runs, the others wait their turn";

    // Each check ends as the platform's answer would end it; the next one then runs.
    for (const char* balance : {"10", "20", "30"}) {
        auto current = std::dynamic_pointer_cast<TessorinApi::CommandId::CommandChecker<CommandResponce>>(
            executor->Current());
        ASSERT_NE(current, nullptr);
        EXPECT_EQ(current->Status(), TessorinApi::CommandId::CommandIdStatus::RUNNING);
        current->OnSuccessCallback(CommandResponce{balance});
    }
    EXPECT_EQ(heard, (std::vector<std::string>{"first:10", "second:20", "third"}));
    EXPECT_EQ(executor->Current(), nullptr);
}

TEST_F(TNAPITest, ACommandBeforeTheClientWakesFailsAtOnce) {
    Engine::GameObject* asleep = Engine::GameObject::Create("Asleep");
    asleep->SetActive(false);
    auto* early = asleep->AddComponent<ProbeClient>();
    ASSERT_EQ(early->GetCommandsExecutor(), nullptr);
    int failed = 0, succeeded = 0;
    early->ExecuteCommand("c", std::function<void()>([&] { ++succeeded; }), [&] { ++failed; });
    EXPECT_EQ(failed, 1);
    EXPECT_EQ(succeeded, 0);
}

} // namespace
