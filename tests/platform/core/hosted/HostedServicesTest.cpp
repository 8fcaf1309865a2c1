// The social, installation-id and push-messaging components, made by the service loader from
// their assets and remote JSON, against the hosted stand-ins, with game time stepped by hand.

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "Externals/HostedServiceSdks.h"
#include "api/UserService.h"
#include "api/consent/UserCentricsController.h"
#include "core/hosted/FacebookInit.h"
#include "core/hosted/FirebaseInstallations.h"
#include "core/hosted/FirebaseMessaging.h"
#include "platform/core/SdkTesting.h"

using namespace SdkTesting;
using namespace TessorinSDK;
using Externals::HostedAnswer;
using Externals::InstallationsService;
using Externals::PushMessaging;
using Externals::SocialSdk;

namespace {

// Matches a whole line, including the level in front such as "log: " or "error: ", so a message
// logged at another level does not count.
bool Has(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// Looks for a part inside the lines. The tests use it to show that a token is absent, where a
// whole-line match would overlook a token embedded in a longer message.
bool AnyContains(const std::vector<std::string>& lines, const std::string& part) {
    return std::any_of(lines.begin(), lines.end(),
                       [&](const std::string& l) { return l.find(part) != std::string::npos; });
}

class HostedServicesTest : public SdkTest {
protected:
    HostedServicesTest() {
        // The user service is read through this when the template is instantiated, not when it is
        // registered. That is why registering here works although the service is created only at
        // the end of the constructor, and why a handler gets it before it starts.
        Engine::Templates::Register("FacebookInitHandler", [this](Engine::GameObject* root) {
            root->AddComponent<FacebookInitHandler>()->_userService = userService;
        });
        Engine::Templates::Register("FirebaseInstallationsHandler", [](Engine::GameObject* root) {
            root->AddComponent<FirebaseInstallationsHandler>();
        });
        Engine::Templates::Register("FirebaseMessagingHandler", [](Engine::GameObject* root) {
            root->AddComponent<FirebaseMessagingHandler>();
        });
        userService = Engine::ScriptableObject::CreateInstance<UserService>();
        userService->_userCentricsController = std::make_unique<UserCentricsController>();
    }

    // The template name must be one registered by the fixture, since the loader makes the handler
    // from it.
    template <class Config> std::shared_ptr<Config> Asset(const char* handlerTemplate) {
        auto config = Engine::ScriptableObject::CreateInstance<Config>();
        config->handlerPrefab = Engine::TemplateRef<TNMetaComponent>(handlerTemplate);
        return config;
    }
    // The root with this one component, run until its handler is made.
    template <class Config> void Boot(const std::shared_ptr<Config>& config) {
        MakeRoot({}, {config});
        ASSERT_GE(FramesUntil([&] { return static_cast<bool>(config->handler); }, 50), 0);
    }
    // Game time in steps the engine takes whole.
    void Seconds(float seconds) {
        // Adding 0.5 before the cast rounds to the nearest whole step: 59.5 seconds are 238 steps
        // and 0.75 seconds are 3.
        const int steps = static_cast<int>(seconds / kStep + 0.5f);
        Frames(steps, kStep);
    }

    // A quarter is exact in binary, so adding up many steps gathers no rounding error and the
    // tests can check close to either side of a minute.
    static constexpr float kStep = 0.25f;
    std::shared_ptr<UserService> userService;
};

// --- installation id and token ---

TEST_F(HostedServicesTest, WithoutGenerateIdOnInitOnlyTheTokenIsFetched) {
    Engine::LogCapture log;
    // The values must be in place before Boot, because initialization already sends the token
    // request.
    InstallationsService::SetValues("install-7", "secret-token-value");
    // The remote entry is looked up under the component's name, and its JSON overrides the fields
    // of the asset.
    remote->values = {{"FirebaseInstallations", R"({"generateIdOnInit":false})"}};
    auto config = Asset<FirebaseInstallations>("FirebaseInstallationsHandler");
    Boot(config);
    auto* handler = config->GetHandler();
    ASSERT_NE(handler, nullptr);
    EXPECT_TRUE(handler->IsInitialized()) << "success comes at once; the values later";
    Frames(3);
    EXPECT_EQ(InstallationsService::IdRequests(), 0);
    // Initialization counts as successful without an id, so code that reads the id has to cope
    // with an empty string.
    EXPECT_EQ(handler->GetInstallationId(), "");
    EXPECT_EQ(InstallationsService::TokenRequests(), 1);
    EXPECT_EQ(handler->GetInstallationToken(), "secret-token-value");
    const auto lines = SdkLines(log);
    EXPECT_TRUE(Has(lines, "log: Firebase Installation auth token received"));
    EXPECT_FALSE(AnyContains(lines, "secret-token-value")) << "the token is a credential";
}

// Answers arrive on another thread here. A failed refresh leaves the earlier token in place,
// whereas a successful deletion clears the id and the token together.
TEST_F(HostedServicesTest, TheIdAndTokenArriveFromAWorkerAndFailuresKeepWhatWasThere) {
    Externals::HostedServiceThreads::SetDeliverOnWorkerThread(true);
    InstallationsService::SetValues("install-8", "t-8");
    Engine::LogCapture log;
    auto config = Asset<FirebaseInstallations>("FirebaseInstallationsHandler");
    Boot(config);
    auto* handler = config->GetHandler();
    // Handed from the worker to the main thread through the dispatcher.
    ASSERT_GE(FramesUntil(
                  [&] {
                      // Waiting for the workers in each check means that their answers are already
                      // queued when the next frame runs, so the number of frames needed does not
                      // depend on thread timing.
                      Externals::HostedServiceThreads::JoinWorkers();
                      return !handler->GetInstallationId().empty() &&
                             !handler->GetInstallationToken().empty();
                  },
                  20),
              0);
    EXPECT_EQ(handler->GetInstallationId(), "install-8");
    EXPECT_TRUE(Has(SdkLines(log), "log: Firebase Installation ID: install-8"));

    InstallationsService::SetTokenAnswer(HostedAnswer::Fail("quota exceeded"));
    handler->RefreshToken();
    // The first frames let the request go out, the join waits for its worker, and the second
    // frames run the queued answer on the main thread. Without the second pair the result would
    // not have reached the handler yet.
    Frames(2);
    Externals::HostedServiceThreads::JoinWorkers();
    Frames(2);
    EXPECT_EQ(handler->GetInstallationToken(), "t-8");
    EXPECT_TRUE(Has(SdkLines(log), "error: Failed to get Firebase Installation token: quota exceeded"));

    InstallationsService::SetDeleteAnswer(HostedAnswer::Succeed());
    handler->DeleteInstallation();
    Frames(2);
    Externals::HostedServiceThreads::JoinWorkers();
    Frames(2);
    EXPECT_EQ(handler->GetInstallationId(), "");
    EXPECT_EQ(handler->GetInstallationToken(), "");
}

TEST_F(HostedServicesTest, IntervalOneRefreshesEverySixtySecondsOfGameTimeAndNeverAtTimeScaleZero) {
    remote->values = {{"FirebaseInstallations", R"({"tokenRefreshIntervalMinutes":1})"}};
    auto config = Asset<FirebaseInstallations>("FirebaseInstallationsHandler");
    Boot(config);
    auto* handler = config->GetHandler();
    ASSERT_TRUE(handler->IsRefreshRunning());
    const int atStart = InstallationsService::TokenRequests();
    EXPECT_EQ(atStart, 1);
    Seconds(59.5f);
    EXPECT_EQ(InstallationsService::TokenRequests(), 1);
    Seconds(0.75f);
    EXPECT_EQ(InstallationsService::TokenRequests(), 2);
    Seconds(60.0f);
    EXPECT_EQ(InstallationsService::TokenRequests(), 3);

    // At scale 0 the same steps add no game time, so 600 seconds of them, ten intervals long,
    // cause no fetch. The count then goes on from where it stood once the scale is back at 1.
    Engine::Time::SetTimeScale(0.0f);
    Seconds(600.0f);
    EXPECT_EQ(InstallationsService::TokenRequests(), 3) << "game time stands still";
    Engine::Time::SetTimeScale(1.0f);
    Seconds(60.0f);
    EXPECT_EQ(InstallationsService::TokenRequests(), 4);

    // Switched off remotely: one more fetch at the next pass, then the routine ends.
    config->autoRefreshToken = false;
    Seconds(60.0f);
    EXPECT_EQ(InstallationsService::TokenRequests(), 5);
    EXPECT_FALSE(handler->IsRefreshRunning());
    Seconds(180.0f);
    EXPECT_EQ(InstallationsService::TokenRequests(), 5);
}

// An interval of 0 is treated as one minute: still one request after 59 seconds, two after 61.
// Taken literally it would let the routine fetch without pausing.
TEST_F(HostedServicesTest, AnIntervalBelowOneMinuteStillWaitsAMinute) {
    remote->values = {{"FirebaseInstallations", R"({"tokenRefreshIntervalMinutes":0})"}};
    auto config = Asset<FirebaseInstallations>("FirebaseInstallationsHandler");
    Boot(config);
    Seconds(59.0f);
    EXPECT_EQ(InstallationsService::TokenRequests(), 1);
    Seconds(2.0f);
    EXPECT_EQ(InstallationsService::TokenRequests(), 2);
}

TEST_F(HostedServicesTest, WithoutAutoRefreshNoRoutineRunsAndCleanupForgetsTheValues) {
    remote->values = {
        {"FirebaseInstallations", R"({"autoRefreshToken":false,"tokenRefreshIntervalMinutes":1})"}};
    auto config = Asset<FirebaseInstallations>("FirebaseInstallationsHandler");
    Boot(config);
    auto* handler = config->GetHandler();
    EXPECT_FALSE(handler->IsRefreshRunning());
    // More than two intervals of one minute pass, so the single request shows that the interval
    // has no effect while automatic refresh is off.
    Seconds(130.0f);
    EXPECT_EQ(InstallationsService::TokenRequests(), 1);
    EXPECT_FALSE(handler->GetInstallationId().empty());
    handler->Cleanup();
    EXPECT_FALSE(handler->IsInitialized());
    EXPECT_EQ(handler->GetInstallationId(), "");
    // Capture starts after Cleanup, so the comparison holds exactly the two warnings. A cleaned-up
    // handler refuses both calls before a request is sent, as the unchanged count of deletions
    // confirms.
    Engine::LogCapture log;
    handler->RefreshToken();
    handler->DeleteInstallation();
    EXPECT_EQ(SdkLines(log),
              (std::vector<std::string>{"warning: Firebase Installations is not initialized",
                                        "warning: Firebase Installations is not initialized"}));
    EXPECT_EQ(InstallationsService::DeleteRequests(), 0);
}

// An exception from the service is caught and turned into an error line and a failed
// initialization. No refresh routine is left behind, and the loader still finishes instead of
// waiting for this component.
TEST_F(HostedServicesTest, AThrowingServiceFailsTheInitializationWithItsMessage) {
    InstallationsService::SetThrowOnRequest("the device services are missing");
    Engine::LogCapture log;
    auto config = Asset<FirebaseInstallations>("FirebaseInstallationsHandler");
    Boot(config);
    Frames(2);
    EXPECT_FALSE(config->GetHandler()->IsInitialized());
    EXPECT_FALSE(config->GetHandler()->IsRefreshRunning());
    const auto lines = SdkLines(log);
    EXPECT_TRUE(Has(lines, "error: Firebase Installations initialization failed: the device services are missing"));
    EXPECT_TRUE(TessorinMeta::IsMetaComponentsInitialized()) << "a failure is a report the loader counts";
}

// --- push messaging ---

TEST_F(HostedServicesTest, DefaultTopicsSkipTheEmptyEntryAndATopicTwiceIsUnsubscribedOnce) {
    Engine::LogCapture log;
    // Three entries are configured and two requests are expected, because the empty one is dropped
    // before it reaches the service.
    remote->values = {{"FirebaseMessaging", R"({"defaultTopics":["news","","sale"]})"}};
    auto config = Asset<FirebaseMessaging>("FirebaseMessagingHandler");
    Boot(config);
    auto* handler = config->GetHandler();
    ASSERT_TRUE(handler->IsInitialized());
    EXPECT_EQ(PushMessaging::SubscribeRequests(), (std::vector<std::string>{"news", "sale"}));
    // The requests above are visible at once, but a topic joins the handler's list only when its
    // answer arrives, which takes frames.
    Frames(2);
    EXPECT_EQ(handler->GetSubscribedTopics(), (std::vector<std::string>{"news", "sale"}));
    const auto lines = SdkLines(log);
    EXPECT_TRUE(Has(lines, "log: Requesting notification permission on Android"));
    EXPECT_TRUE(Has(lines, "log: Successfully subscribed to topic: news"));

    // Subscribing again adds a second entry. Unsubscribing then removes the first match only, so
    // "news, sale, news" becomes "sale, news" and the topic still counts as subscribed.
    handler->SubscribeToTopic("news");
    Frames(2);
    EXPECT_EQ(handler->GetSubscribedTopics(), (std::vector<std::string>{"news", "sale", "news"}));
    handler->UnsubscribeFromTopic("news");
    Frames(2);
    EXPECT_EQ(handler->GetSubscribedTopics(), (std::vector<std::string>{"sale", "news"}));
    EXPECT_TRUE(Has(SdkLines(log), "log: Successfully unsubscribed from topic: news"));

    // Cleared so that the next comparison can list the printed lines exactly, without the
    // subscription messages from before.
    log.Clear();
    handler->LogSubscribedTopics();
    EXPECT_EQ(SdkLines(log),
              (std::vector<std::string>{"log: Subscribed Topics (2):", "log:   - sale", "log:   - news"}));

    // Failures: the innermost message of a failed request, the message of a request that throws.
    PushMessaging::SetSubscribeAnswer(HostedAnswer::Fail("topic name invalid"));
    handler->SubscribeToTopic("bad topic");
    // A failed answer comes back later and needs frames to be logged. The throwing request below
    // is reported inside the call itself, so no frames are stepped there.
    Frames(2);
    EXPECT_TRUE(Has(SdkLines(log), "error: Failed to subscribe to topic bad topic: topic name invalid"));
    PushMessaging::SetThrowOnRequest("service gone");
    handler->UnsubscribeFromTopic("sale");
    EXPECT_TRUE(Has(SdkLines(log), "error: Failed to unsubscribe from topic sale: service gone"));
    PushMessaging::SetThrowOnRequest("");
    // Neither failure altered the list: "bad topic" was not added and "sale" was not removed.
    EXPECT_EQ(handler->GetSubscribedTopics(), (std::vector<std::string>{"sale", "news"}));

    // Cleanup asks to leave every topic, without waiting for the answers.
    handler->Cleanup();
    EXPECT_TRUE(handler->GetSubscribedTopics().empty());
    const auto left = PushMessaging::UnsubscribeRequests();
    // Fatal on purpose: stepping back two places from the end, as the next check does, is valid
    // only if there are at least two requests.
    ASSERT_GE(left.size(), 2u);
    // Compares just the last two requests, since the list also holds unsubscriptions made earlier
    // in this test.
    EXPECT_EQ(std::vector<std::string>(left.end() - 2, left.end()),
              (std::vector<std::string>{"sale", "news"}));
    EXPECT_EQ(handler->GetToken(), "");
    // Cleanup also has to detach from the service's events. A handler left registered would go on
    // receiving tokens and messages after it had given up its state.
    EXPECT_EQ(PushMessaging::TokenHandlers(), 0u);
    EXPECT_EQ(PushMessaging::MessageHandlers(), 0u);
}

TEST_F(HostedServicesTest, ATopicBeforeInitializationOnlyWarns) {
    // Made directly, without asset or loader, so nothing initializes it. Both calls then stop at a
    // warning and no request goes out.
    auto* handler = Engine::GameObject::Create("Messaging")->AddComponent<FirebaseMessagingHandler>();
    Engine::LogCapture log;
    handler->SubscribeToTopic("news");
    handler->LogCurrentToken();
    EXPECT_EQ(SdkLines(log), (std::vector<std::string>{"warning: Firebase Messaging is not initialized",
                                                       "warning: Firebase Messaging is not initialized"}));
    EXPECT_TRUE(PushMessaging::SubscribeRequests().empty());
}

// Token and message events may come from a foreign thread. They are queued and then handled in the
// order of arrival, so the log shows the token first and the message after it.
TEST_F(HostedServicesTest, TokensAndMessagesFromAWorkerAreLoggedOnTheMainThread) {
    PushMessaging::SetDeviceToken("device-token-abcdef123456");
    auto config = Asset<FirebaseMessaging>("FirebaseMessagingHandler");
    Boot(config);
    auto* handler = config->GetHandler();
    Frames(2);
    EXPECT_EQ(handler->GetToken(), "device-token-abcdef123456");

    Engine::LogCapture log;
    Externals::PushMessage message;
    message.messageId = "m-1";
    message.data = {{"offer", "bonus"}, {"coins", "50"}};
    message.hasNotification = true;
    message.title = "Hi";
    message.body = "Come back";
    std::thread worker([&] {
        PushMessaging::SendToken("renewed-token-zzz999");
        PushMessaging::SendMessage(message);
    });
    // Joining before the check makes sure that both events have been delivered, so an empty log
    // means that they were held back and not that they were late.
    worker.join();
    EXPECT_TRUE(SdkLines(log).empty()) << "nothing is written off the main thread";
    Frames(2);
    EXPECT_EQ(handler->GetToken(), "renewed-token-zzz999");
    const auto lines = SdkLines(log);
    // The 20-character token is shown only by its last six characters and its length. The data
    // pairs appear in the order in which the message listed them.
    EXPECT_EQ(lines,
              (std::vector<std::string>{"log: Firebase Messaging token received: ...zzz999 (20 characters)",
                                        "log: Firebase Messaging message received: m-1",
                                        "log: Message data:", "log:   offer: bonus", "log:   coins: 50",
                                        "log: Notification - Title: Hi, Body: Come back"}));
    EXPECT_FALSE(AnyContains(lines, "renewed-token")) << "the token addresses this device";
}

// --- social SDK ---

TEST_F(HostedServicesTest, ConsentSetsBothSwitchesAndAChangeReappliesThem) {
    userService->_userCentricsController->SetIsAcceptAll(true);
    // Ready before the component starts, so the handler has no wait for the user service and goes
    // straight on to the SDK.
    userService->IsInitialized = true;
    auto config = Asset<FacebookInit>("FacebookInitHandler");
    Boot(config);
    auto* handler = config->GetHandler();
    ASSERT_GE(FramesUntil([&] { return handler->IsInitialized(); }, 10), 0);
    EXPECT_TRUE(handler->IsFacebookActivated());
    EXPECT_EQ(SocialSdk::Activations(), 1);
    EXPECT_EQ(SocialSdk::AutoLogAppEvents(), true);
    EXPECT_EQ(SocialSdk::AdvertiserIDCollection(), true);

    auto* consent = userService->_userCentricsController.get();
    // With the general acceptance withdrawn, the individual entries decide. Setting them changes
    // nothing by itself here; the handler applies them when OnChanged is invoked.
    consent->SetIsAcceptAll(false);
    // Refusals under the first two names do not settle the matter: the third entry is accepted and
    // both switches stay on. In the next list that entry is refused too, and both go off.
    consent->SetConsents(std::vector<Externals::ConsentServiceConsent>{
        {"t1", false, "Facebook Audience Network"}, {"t2", false, "Facebook"}, {"t3", true, "Facebook SDK"}});
    consent->OnChanged.Invoke();
    EXPECT_EQ(SocialSdk::AutoLogAppEvents(), true) << "the SDK's own entry, tried last";
    consent->SetConsents(std::vector<Externals::ConsentServiceConsent>{
        {"t1", false, "Facebook Audience Network"}, {"t3", false, "Facebook SDK"}});
    consent->OnChanged.Invoke();
    EXPECT_EQ(SocialSdk::AutoLogAppEvents(), false);
    EXPECT_EQ(SocialSdk::AdvertiserIDCollection(), false);

    // Activation is once per process, whatever resumes later.
    app->SetPaused(true);
    app->SetPaused(false);
    EXPECT_EQ(SocialSdk::Activations(), 1);
}

TEST_F(HostedServicesTest, AResumeBeforeTheUserServiceActivatesAtOnce) {
    // The SDK counts as initialized while the user service is not ready, so the start routine is
    // still waiting. Only the resume can cause the activation that follows.
    SocialSdk::SetInitialized(true);
    auto config = Asset<FacebookInit>("FacebookInitHandler");
    Boot(config);
    auto* handler = config->GetHandler();
    EXPECT_FALSE(handler->IsFacebookActivated());
    app->SetPaused(true);
    app->SetPaused(false);
    EXPECT_TRUE(handler->IsFacebookActivated());
    EXPECT_EQ(SocialSdk::Activations(), 1);
    EXPECT_TRUE(handler->IsInitialized());
    userService->IsInitialized = true;
    // Lets the start routine finish its wait and run on. It must not activate a second time, but
    // it still has to subscribe to consent changes, which the handler count below confirms.
    Frames(5);
    EXPECT_EQ(SocialSdk::Activations(), 1) << "the start routine's activation does nothing";
    EXPECT_EQ(userService->_userCentricsController->OnChanged.Count(), 1u) << "consent is still followed";
}

// With a limit of 2 seconds the loader is still waiting after 1.5 and has its failure report after
// 2.5. The limit ends only the loader's wait: the handler goes on watching and activates once the
// user service becomes ready.
TEST_F(HostedServicesTest, AUserServiceThatIsNotReadyInTimeIsAFailureAndStillActivatesLater) {
    Engine::LogCapture log;
    remote->values = {{"FacebookInit", R"({"userServiceWaitSeconds":2})"}};
    auto config = Asset<FacebookInit>("FacebookInitHandler");
    Boot(config);
    auto* handler = config->GetHandler();
    Seconds(1.5f);
    EXPECT_FALSE(TessorinMeta::IsMetaComponentsInitialized()) << "the loader waits for the report";
    Seconds(1.0f);
    EXPECT_TRUE(TessorinMeta::IsMetaComponentsInitialized());
    EXPECT_FALSE(handler->IsInitialized());
    EXPECT_TRUE(Has(SdkLines(log), "error: Facebook SDK: the user service was not ready within 2 s"));
    EXPECT_EQ(SocialSdk::Activations(), 0);

    userService->IsInitialized = true;
    Frames(3);
    EXPECT_TRUE(handler->IsFacebookActivated());
    EXPECT_EQ(SocialSdk::Activations(), 1);
}

// Without remote values the defaults apply, 30 seconds for the user service and 10 for the SDK.
// Each row makes only one of the two waits run out, by having the user service ready or not while
// the SDK does not answer.
TEST_F(HostedServicesTest, BothWaitsAreBoundedByDefault) {
    struct Row {
        const char* name;
        bool userServiceReady;
        float bound;
    };
    const Row rows[] = {{"userService", false, 30.0f}, {"sdkInit", true, 10.0f}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        app.reset();
        app = std::make_unique<Engine::Application>();
        app->Start();
        // The fixture's constructor registered this template under the first application, so each
        // row registers it again after starting its own. The other templates are not used here.
        Engine::Templates::Register("FacebookInitHandler", [this](Engine::GameObject* root) {
            root->AddComponent<FacebookInitHandler>()->_userService = userService;
        });
        SocialSdk::SetInitAnswer(HostedAnswer::Never());
        userService->IsInitialized = row.userServiceReady;
        // A new, empty remote configuration, so nothing overrides the limits being tested.
        remote = Engine::ScriptableObject::CreateInstance<MapRemoteConfig>();
        auto config = Asset<FacebookInit>("FacebookInitHandler");
        Boot(config);
        // Half a second before the limit the loader must still be waiting, and half a second after
        // it must have finished: 29.5 and 30.5 for the first row, 9.5 and 10.5 for the second.
        Seconds(row.bound - 0.5f);
        EXPECT_FALSE(TessorinMeta::IsMetaComponentsInitialized());
        Seconds(1.0f);
        EXPECT_TRUE(TessorinMeta::IsMetaComponentsInitialized());
    }
}

// Both rows fail in the same way at 3 seconds, with the loader released and the same error logged.
// They differ only later: the late answer still leads to one activation, the missing one to none.
TEST_F(HostedServicesTest, AnSdkThatNeverCompletesIsAFailureAfterItsBoundAndALateOneStillActivates) {
    struct Row {
        const char* name;
        HostedAnswer answer;
        int activations;
    };
    const Row rows[] = {{"never", HostedAnswer::Never(), 0}, {"late", HostedAnswer::Succeed(300), 1}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        app.reset();
        app = std::make_unique<Engine::Application>();
        app->Start();
        Engine::Templates::Register("FacebookInitHandler", [this](Engine::GameObject* root) {
            root->AddComponent<FacebookInitHandler>()->_userService = userService;
        });
        Engine::LogCapture log;
        SocialSdk::SetInitAnswer(row.answer);
        userService->IsInitialized = true;
        remote = Engine::ScriptableObject::CreateInstance<MapRemoteConfig>();
        remote->values = {{"FacebookInit", R"({"sdkInitWaitSeconds":3})"}};
        auto config = Asset<FacebookInit>("FacebookInitHandler");
        Boot(config);
        Seconds(2.5f);
        EXPECT_FALSE(TessorinMeta::IsMetaComponentsInitialized());
        Seconds(1.0f);
        EXPECT_TRUE(TessorinMeta::IsMetaComponentsInitialized());
        EXPECT_FALSE(config->GetHandler()->IsInitialized());
        EXPECT_TRUE(Has(SdkLines(log), "error: Facebook SDK did not finish initializing within 3 s"));
        // Long enough for the late answer to arrive, so the row without an activation is not just
        // a matter of stopping too early.
        Seconds(100.0f);
        EXPECT_EQ(SocialSdk::Activations(), row.activations);
        // The handler asks the SDK to initialize once and does not retry after the limit. Both
        // rows expect 1, so the count starts again with each application.
        EXPECT_EQ(SocialSdk::InitCalls(), 1);
    }
}

} // namespace
