// The consent controller's less travelled paths: the GDPR consent event with analytics at the SDK
// root, a retry that meets an initialization in flight, the reset handlers and the prompt texts.

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ConsentTesting.h"
#include "Engine/Engine.h"
#include "Externals/ConsentManager.h"
#include "api/consent/UserCentricsController.h"
#include "core/analytics/Analytics.h"
#include "core/root/TessorinMeta.h"

namespace {

using ConsentTesting::Consent;
using ConsentTesting::kAdmobDenied;
using ConsentTesting::kAdmobGranted;
using ConsentTesting::kFirebaseDenied;
using ConsentTesting::kFirebaseGranted;
using ConsentTesting::kTessorinGranted;
using Externals::ConsentManager;
using TessorinSDK::PlatformEventData;
using TessorinSDK::UserCentricsController;

// Stands in for the analytics at the SDK root and keeps each platform event with its name, data
// and force flag, so tests can check that exactly one was logged.
class RecordingAnalytics : public TessorinSDK::Analytics {
public:
    struct Logged {
        std::string name;
        PlatformEventData data;
        bool isForce;
    };
    std::vector<Logged> platformEvents;

    using Analytics::LogEvent;
    // An override hides the base class's other LogEvent overloads, which is why the using
    // declaration stands above it. The event is recorded and not handed on to the base.
    void LogEvent(const std::string& eventName, const PlatformEventData& data, bool isForce) override {
        platformEvents.push_back({eventName, data, isForce});
    }
};

class UserCentricsPathsTest : public ConsentTesting::ControllerTest {
protected:
    // An SDK root that is not started, holding the analytics object.
    RecordingAnalytics* RootWithAnalytics() {
        // The object is inactive while the root is added and filled, so the analytics object is in
        // place and automatic initialization is off before it becomes active. The caller gets a
        // plain pointer; the root keeps the object alive.
        auto* object = Engine::GameObject::Create("TessorinSDK");
        object->SetActive(false);
        auto* root = object->AddComponent<TessorinSDK::TessorinMeta>();
        auto analytics = Engine::ScriptableObject::CreateInstance<RecordingAnalytics>();
        root->_analytics = analytics;
        root->shouldAutoInit = false;
        object->SetActive(true);
        return analytics.get();
    }
};

// Checks the event first through a real start and then by feeding lists to the same controller.
TEST_F(UserCentricsPathsTest, TheGdprConsentEventReachesTheRootsAnalytics) {
    // The root has to exist before Start, because the services update that logs the event happens
    // during start-up.
    RecordingAnalytics* analytics = RootWithAnalytics();
    // Through start-up: an EU country whose ready status needs no dialog.
    Start(ConsentTesting::Ready("DE", {kAdmobGranted, kFirebaseDenied}));
    Frames(5);
    ASSERT_TRUE(controller->IsLoaded());
    ASSERT_EQ(analytics->platformEvents.size(), 1u);
    const auto& event = analytics->platformEvents[0];
    EXPECT_EQ(event.name, "gdpr_user_consent_stats");
    EXPECT_FALSE(event.isForce);
    // The two consents travel as the strings "true" and "false" and page_viewed as a 32-bit
    // integer; another type would not compare equal. AdMob granted gives "true" for advertising,
    // Firebase denied gives "false" for analytics.
    EXPECT_EQ(event.data, (PlatformEventData{{"page_viewed", int32_t{1}},
                                             {"advertising_consent", std::string("true")},
                                             {"analytics_consent", std::string("false")}}));

    struct Case {
        const char* name;
        bool gdpr;
        std::vector<Consent> consents;
        const char* ads; // nullptr: no event
        const char* analytics;
    };
    // A kind with no service in the list is reported as "false", as the Tessorin-only row shows
    // for both. An empty list sends no event at all, even in the GDPR region.
    const Case cases[] = {
        {"both granted", true, {kAdmobGranted, kFirebaseGranted}, "true", "true"},
        {"ads denied", true, {kAdmobDenied, kFirebaseGranted}, "false", "true"},
        {"neither kind listed", true, {kTessorinGranted}, "false", "false"},
        {"an empty list", true, {}, nullptr, nullptr},
        {"outside the GDPR region", false, {kAdmobGranted}, nullptr, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases share one recorder, and start-up has already left an event in it.
        analytics->platformEvents.clear();
        controller->IsGdprRegion = c.gdpr;
        controller->UpdateServices(c.consents);
        // A null text means no event is expected. Leaving the loop body here also keeps the null
        // pointer away from the std::string constructions below.
        if (!c.ads) {
            EXPECT_TRUE(analytics->platformEvents.empty());
            continue;
        }
        ASSERT_EQ(analytics->platformEvents.size(), 1u);
        EXPECT_EQ(analytics->platformEvents[0].data,
                  (PlatformEventData{{"page_viewed", int32_t{1}},
                                     {"advertising_consent", std::string(c.ads)},
                                     {"analytics_consent", std::string(c.analytics)}}));
    }
}

// A failed attempt has a retry scheduled when a second initialization is started by hand. The
// retry must notice it and give way.
TEST_F(UserCentricsPathsTest, ARetryThatMeetsAnInitializationInFlightIsSkipped) {
    ConsentManager::Script script;
    script.initErrors = {"no network"};
    Start(script);
    // Two frames are 0.04 s: enough for the error to arrive and far too little for the 1 s wait of
    // the retry.
    Frames(2);
    ASSERT_TRUE(logs.Contains("[USERCENTRICS] Initialize failed (attempt 1/3): no network"));

    // A new initialization starts before the retry's second is up, and the SDK keeps it waiting.
    script.initNeverAnswers = true;
    // The script is replaced after the first error was delivered, so only the second
    // initialization is left without an answer.
    ConsentManager::SetScript(script);
    controller->InitializeController();
    // One attempt that failed and one that is still waiting.
    ASSERT_EQ(ConsentManager::InitializeCount(), 2);
    Frames(75); // 1.5 s: the retry has come and gone
    // The full list of warnings is compared, so the retry woke up exactly once and said why it did
    // nothing.
    EXPECT_EQ(logs.Messages(Engine::LogLevel::Warning),
              std::vector<std::string>{
                  "[USERCENTRICS] Initialization already in progress, skipping duplicate attempt"});
    EXPECT_EQ(ConsentManager::InitializeCount(), 2) << "no second attempt while one is in flight";
    EXPECT_FALSE(controller->IsLoaded());
}

// Success and failure of a reset both have to bring the player back to the dialog; they differ
// only in the first log line.
TEST_F(UserCentricsPathsTest, AResetEitherWayShowsTheFirstLayerAgain) {
    struct Case {
        const char* name;
        // The two handlers take different arguments, so each is wrapped in a function that needs
        // only the controller.
        std::function<void(UserCentricsController&)> finish;
        const char* line;
    };
    const Case cases[] = {
        {"succeeded", [](UserCentricsController& c) { c.OnReset(Externals::ConsentReadyStatus{}); },
         "Reset succesfull"},
        {"failed", [](UserCentricsController& c) { c.OnResetErr("offline"); }, "Reset failed"},
    };
    // The application is not rebuilt between these cases, so the shown count keeps growing: 1
    // after the first case, 2 after the second.
    int shown = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        logs.Clear();
        // Clears the preference written by the previous case, which would otherwise satisfy the
        // check below by itself.
        Engine::PlayerPrefs::DeleteAll();
        ConsentManager::Script script;
        script.firstLayerAnswer = Externals::ConsentResponse{{kAdmobDenied, kTessorinGranted}};
        ConsentManager::SetScript(script);
        c.finish(*controller);
        // No frame has been stepped since the handler ran, so it shows the layer before it
        // returns.
        EXPECT_EQ(ConsentManager::FirstLayerShownCount(), ++shown);
        EXPECT_EQ(Engine::PlayerPrefs::GetInt("ucfirst"), 1);
        const auto lines = ConsentLines();
        // Guards the range of three lines built next, which would run past the end of a shorter
        // list.
        ASSERT_GE(lines.size(), 3u);
        // The first three lines are compared in order; lines logged after them are left open.
        EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 3),
                  (std::vector<std::string>{std::string("[USERCENTRICS]: ") + c.line,
                                            "[USERCENTRICS]: Show first layer (after reset)",
                                            "[USERCENTRICS]: ShowFirstLayer"}));
        // The layer is shown at once, but the player's answer needs frames to arrive.
        Frames(2);
        ASSERT_TRUE(controller->Consents().has_value()) << "the player's answer is taken";
        EXPECT_EQ(*controller->Consents(), (std::vector<Consent>{kAdmobDenied, kTessorinGranted}));
        // Holds in the second case as well, so a repeated dismissal does not add a subscriber.
        EXPECT_EQ(ConsentManager::SubscriberCount(), 1);
    }
}

// Follows the prompt texts from the settings through the controller to the SDK.
TEST_F(UserCentricsPathsTest, ThePromptTextsComeFromTheSettings) {
    settings.EnglishDefaultMessage = "Allow tracking?";
    TessorinSDK::AttPromptMessage german;
    german.language = "de";
    german.popupMessage = "Tracking erlauben?";
    german.manualIsoCode = "DE";
    TessorinSDK::AttPromptMessage french;
    french.language = "fr";
    french.popupMessage = "Autoriser le suivi ?";
    // The French entry sets no manual ISO code, so the last check can show that it is passed on as
    // an empty string.
    settings.LocalizationMessages = {german, french};

    controller->SetMessagesData();
    // The settings are already filled, but the controller receives them only with Init. Until then
    // the call passes nothing to the SDK.
    EXPECT_FALSE(ConsentManager::LastTrackingPromptTexts().has_value()) << "no settings before Init";

    controller->Init(&settings, &api, runner);
    controller->SetMessagesData();
    const auto texts = ConsentManager::LastTrackingPromptTexts();
    ASSERT_TRUE(texts.has_value());
    EXPECT_EQ(texts->englishDefault, "Allow tracking?");
    // The size is asserted first because the entries are then read by index. Their order is that
    // of the settings.
    ASSERT_EQ(texts->localized.size(), 2u);
    EXPECT_EQ(texts->localized[0].language, "de");
    EXPECT_EQ(texts->localized[0].popupMessage, "Tracking erlauben?");
    EXPECT_EQ(texts->localized[0].manualIsoCode, "DE");
    EXPECT_EQ(texts->localized[1].language, "fr");
    EXPECT_EQ(texts->localized[1].manualIsoCode, "");
}

} // namespace
