// The user service: consent first, then the identifiers with the platform firm's consent, then
// initialized; and the consent answers and identifiers it hands to the rest of the SDK.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Engine/Engine.h"
#include "Externals/ConsentManager.h"
#include "Externals/IdentifierPlugin.h"
#include "api/APIService.h"
#include "api/UserService.h"
#include "api/consent/UserCentricsController.h"
#include "api/identifiers/UserIdController.h"

namespace {

using Externals::ConsentManager;
using Externals::IdentifierPlugin;
using TessorinSDK::OrderedStringMap;
using TessorinSDK::UserService;
using Consent = Externals::ConsentServiceConsent;

// Answers from plain fields, so a test can change what the client reports while the service is
// already running. The region check only counts its calls and starts nothing.
class ClientApiService : public TessorinSDK::APIService {
public:
    std::string userId;
    bool trusted = false;
    int consentRegionCalls = 0;
    std::string ClientUserId() const override { return userId; }
    bool IsHighlyTrustedUser() const override { return trusted; }
    void CheckConsentRegion(Engine::Behaviour*) override { ++consentRegionCalls; }
};

class UserServiceTest : public ::testing::Test {
protected:
    // The application is created and started before Make, which creates engine objects and adds a
    // component to one of them. Stderr goes off first, so messages from the start-up stay out of
    // the test output.
    UserServiceTest() {
        Engine::Debug::SetStderrEnabled(false);
        app = std::make_unique<Engine::Application>();
        app->Start();
        Make();
    }
    // Members are destroyed only after this body has run. The explicit resets therefore make the
    // service and the application go, in that order, while stderr is still off. The switch is
    // static and would carry over into later tests if it were not turned on again here.
    ~UserServiceTest() override {
        service.reset();
        app.reset();
        Engine::Debug::SetStderrEnabled(true);
    }
    // Wires a new service by hand: the client API, a default ruleset and the object carrying the
    // UserIdController are all in place before any test calls Initialize. The listener appends to
    // reports, which is not cleared here, so a test that calls Make again keeps the earlier
    // results.
    void Make() {
        service = Engine::ScriptableObject::CreateInstance<UserService>();
        api = Engine::ScriptableObject::CreateInstance<ClientApiService>();
        service->_apiService = api;
        service->_default_settings.RulesetIDAndroid = "rules-a";
        service->serviceObject = Engine::GameObject::Create("UserService_Instance");
        service->serviceObject->AddComponent<TessorinSDK::UserIdController>();
        service->OnInitializationComplete +=
            [this](TessorinSDK::TNService*, bool ok) { reports.push_back(ok); };
    }
    // Replaces the whole consent script, so nothing from an earlier call remains. Tests call it
    // before Initialize, which is what asks for consent.
    void Consent(std::string country, std::vector<Externals::ConsentServiceConsent> consents,
                 std::vector<std::string> initErrors = {}) {
        ConsentManager::Script script;
        // With no country the location is left as a new Script has it, instead of being set to a
        // location without a country.
        if (!country.empty()) script.ready.location = Externals::ConsentLocation{country, ""};
        script.ready.consents = std::move(consents);
        script.initErrors = std::move(initErrors);
        ConsentManager::SetScript(script);
    }
    void Ids(std::string userId, std::string gaid, std::string appSet) {
        IdentifierPlugin::SetAnswer(IdentifierPlugin::Query::UserId, {.value = userId});
        IdentifierPlugin::SetAnswer(IdentifierPlugin::Query::Gaid, {.value = gaid});
        IdentifierPlugin::SetAnswer(IdentifierPlugin::Query::AppSetId, {.value = appSet});
    }
    // Short frames for letting pending work finish; RunUntilInitialized takes longer ones to get
    // through waits.
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            app->Step(0.02f);
    }
    // Gives up after 500 frames of 0.1 s, about 50 simulated seconds, so a service that gets stuck
    // fails the caller's ASSERT_TRUE instead of hanging the run. It stops at the first frame that
    // finds the service initialized.
    bool RunUntilInitialized() {
        for (int i = 0; i < 500 && !service->IsInitialized; ++i)
            app->Step(0.1f);
        return service->IsInitialized;
    }

    std::unique_ptr<Engine::Application> app;
    Engine::LogCapture logs;
    std::shared_ptr<UserService> service;
    std::shared_ptr<ClientApiService> api;
    std::vector<bool> reports;
};

// The granted and the denied entry differ only in the second field, the answer, so swapping one
// for the other changes nothing else in a test.
const Consent kTessorinGranted{"", true, "Tessorin GmbH", false};
const Consent kTessorinDenied{"", false, "Tessorin GmbH", false};
const Consent kAdmobGranted{"r7rvuoyDz", true, "Admob", false};

TEST_F(UserServiceTest, ConsentThenIdentifiersThenInitialized) {
    Consent("DE", {kTessorinGranted, kAdmobGranted});
    Ids("player-1", "ad-1", "set-1");
    // Settings have to be in place before Initialize, since the ruleset id passed to the consent
    // SDK is taken from them. With no remote text the defaults apply, hence rules-a below.
    service->UpdateFromRemoteConfig("");
    EXPECT_TRUE(logs.Contains("No Remote Config data for User Service, using defaults"));
    service->Initialize();
    EXPECT_EQ(ConsentManager::RulesetId(), "rules-a") << "the defaults' ruleset";
    EXPECT_EQ(api->consentRegionCalls, 1);
    EXPECT_FALSE(service->IsInitialized) << "consent answers later";
    EXPECT_EQ(IdentifierPlugin::CallCount(IdentifierPlugin::Query::Gaid), 0)
        << "identifiers wait for consent";

    ASSERT_TRUE(RunUntilInitialized());
    EXPECT_EQ(reports, std::vector<bool>{true});
    EXPECT_TRUE(logs.Contains("OnConsentSet"));
    EXPECT_TRUE(logs.Contains("OnUserIdSet"));
    EXPECT_TRUE(service->_userIdController->IsConsentTessorinGmbh());
    // The loop above ends as soon as the service is initialized, so a few more frames run before
    // the results of the getters are read.
    Frames(3);
    EXPECT_TRUE(service->IsConsentSet());
    EXPECT_TRUE(service->IsGettersDone());
    EXPECT_TRUE(service->HasUserConsent());
    EXPECT_EQ(service->IDFA(), "ad-1");
    EXPECT_EQ(service->Idfv(), "set-1");
    EXPECT_TRUE(service->IsAdsAllowedByUserid());
    EXPECT_TRUE(service->IsHasAnyValidId());
    EXPECT_TRUE(service->UserCentrics()->IsGdprRegion);

    // The platform user id of the client, once it has one, wins over the content reader's.
    EXPECT_EQ(service->UserId(), std::optional<std::string>("player-1"));
    // Changed after initialization and seen at once: UserId asks the API service on each call. The
    // identifier lists below still carry player-1, the id that was read from the plugin.
    api->userId = "platform-9";
    api->trusted = true;
    EXPECT_EQ(service->UserId(), std::optional<std::string>("platform-9"));
    EXPECT_TRUE(service->IsHT());

    // The first flag decides the key of the advertising id: googleAdId when true, gaid when false.
    // The next test passes false and true and still gets gaid, so the second flag has no say in
    // that key.
    EXPECT_EQ(service->GetIdentifiers(true, true),
              (OrderedStringMap{{"googleAdId", "ad-1"}, {"user_id", "player-1"}, {"idfv", "set-1"}}));
    EXPECT_EQ(service->GetIdentifiers(false, false),
              (OrderedStringMap{{"gaid", "ad-1"}, {"userId", "player-1"}, {"idfv", "set-1"}}));
    EXPECT_EQ(service->GetConsentDataParamsDict(), (OrderedStringMap{{"c_adv", "true"}}));

    // A later OnSet of the consent controller starts nothing again.
    service->UserCentrics()->SetIsUpdated(false);
    service->UserCentrics()->UpdateServices(true);
    Frames(2);
    // Both counts cover the whole test. Running the chain a second time would give a second report
    // or a second query for the advertising id.
    EXPECT_EQ(reports.size(), 1u);
    EXPECT_EQ(IdentifierPlugin::CallCount(IdentifierPlugin::Query::Gaid), 1);
}

// Two readings of the same id are compared. IDFA() hides it unless the firm's consent is there,
// while GetIdentifiers passes it on regardless: with the firm denied, ad-1 is missing from the
// first and present in the second. An id made of zeros is dropped from both.
TEST_F(UserServiceTest, TheAdvertisingIdNeedsThePlatformFirmsConsent) {
    struct Case {
        const char* name;
        std::string country;
        std::vector<Externals::ConsentServiceConsent> consents;
        std::string gaid;
        std::string idfa;
        std::string gaidInIdentifiers;
    };
    const Case cases[] = {
        {"accept-all, valid id", "US", {}, "ad-1", "ad-1", "ad-1"},
        {"accept-all, zeros", "US", {}, "0000-0000", "", ""},
        {"firm denied", "DE", {kTessorinDenied, kAdmobGranted}, "ad-1", "", "ad-1"},
        {"firm absent", "DE", {kAdmobGranted}, "ad-1", "", "ad-1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The fixture's constructor runs once per test, not once per case, so each case tears down
        // the old service and application and builds new ones. Make comes after Start here just as
        // it does in the constructor.
        service.reset();
        app.reset();
        app = std::make_unique<Engine::Application>();
        app->Start();
        Make();
        Consent(c.country, c.consents);
        Ids("player-1", c.gaid, "set-1");
        service->UpdateFromRemoteConfig("");
        service->Initialize();
        ASSERT_TRUE(RunUntilInitialized());
        Frames(3);
        EXPECT_EQ(service->IDFA(), c.idfa);
        // Only the first pair is compared. For the zeros case the gaid key is still expected at
        // the front, with nothing as its value, rather than left out.
        EXPECT_EQ(service->GetIdentifiers(false, true).front(),
                  (std::pair<std::string, std::string>{"gaid", c.gaidInIdentifiers}));
    }
}

TEST_F(UserServiceTest, OfflineConsentReadsDeniedAndNothingBeforeConsent) {
    // The script does contain a grant, so the denied answers below show that it was never taken
    // over after the three failed attempts.
    Consent("DE", {kTessorinGranted}, {"down", "down", "down"});
    Ids("player-1", "ad-1", "set-1");
    service->UpdateFromRemoteConfig("");
    service->Initialize();
    // No entry at all is different from c_adv being false: before consent is loaded the dictionary
    // makes no statement either way.
    EXPECT_TRUE(service->GetConsentDataParamsDict().empty()) << "before consent is loaded";
    EXPECT_FALSE(service->IsConsentSet());
    ASSERT_TRUE(RunUntilInitialized());
    Frames(3);
    // True although nothing was granted: this flag tells that the consent step is settled, not how
    // it was answered.
    EXPECT_TRUE(service->IsConsentSet());
    EXPECT_FALSE(service->_userIdController->IsConsentTessorinGmbh());
    // Denied defaults: a consent SDK that never came up is not reported as consent to ads.
    EXPECT_EQ(service->GetConsentDataParamsDict(), (OrderedStringMap{{"c_adv", "false"}}));
    EXPECT_FALSE(service->HasUserConsent());
    EXPECT_EQ(service->IDFA(), "");
}

TEST_F(UserServiceTest, ARemoteValueChangesOnlyItsFields) {
    service->_default_settings.EnglishDefaultMessage = "Allow?";
    service->UpdateFromRemoteConfig(R"({"RulesetIDAndroid":"remote-rules"})");
    EXPECT_EQ(service->_settings.RulesetIDAndroid, std::optional<std::string>("remote-rules"));
    EXPECT_EQ(service->_settings.EnglishDefaultMessage, std::optional<std::string>("Allow?"));
    // These settings take a member of the field's own name only.
    service->UpdateFromRemoteConfig(R"({"rulesetidandroid":"other-rules"})");
    // Back to rules-a and not still remote-rules: each update starts again from the defaults, so a
    // value from an earlier remote config does not outlive an update that lacks it.
    EXPECT_EQ(service->_settings.RulesetIDAndroid, std::optional<std::string>("rules-a"));
    service->UpdateFromRemoteConfig(R"({"RulesetIDAndroid":"remote-rules"})");
    // The remote ruleset was applied just before, yet the default JSON still shows rules-a, so
    // updates must not write into _default_settings. A text that was never set is written as null.
    EXPECT_EQ(
        service->GetDefaultConfigJson(),
        R"({"enabled":true,"RulesetIDAndroid":"rules-a","RulesetIDIos":null,"EnglishDefaultMessage":"Allow?",)"
        R"("LocalizationMessages":[]})");

    service->UpdateFromRemoteConfig("{broken");
    EXPECT_TRUE(logs.Contains("Failed to update User settings from Remote Config: "));

    // The last good update had set remote-rules. Reading rules-a here shows that the broken text
    // left the service on its defaults, and that the value survives the trip through JSON.
    const auto read = TessorinSDK::UserSettings::FromJson(service->_settings.ToJson());
    EXPECT_EQ(read.RulesetIDAndroid, std::optional<std::string>("rules-a"));
    // Unreadable text gives usable settings instead of an exception: enabled stays true, the
    // ruleset has no value and the failure is logged as an error.
    const auto fresh = TessorinSDK::UserSettings::FromJson("{nope");
    EXPECT_TRUE(fresh.enabled);
    EXPECT_FALSE(fresh.RulesetIDAndroid.has_value());
    EXPECT_TRUE(logs.Contains(Engine::LogLevel::Error, "UserSettings could not be read: "));
}

TEST_F(UserServiceTest, NoConsentAnswerNeverInitializes) {
    ConsentManager::Script script;
    script.initNeverAnswers = true;
    ConsentManager::SetScript(script);
    service->UpdateFromRemoteConfig("");
    service->Initialize();
    // About six simulated seconds. The empty reports list means that no failure is announced
    // either; the service simply stays pending, without a user id.
    Frames(300);
    EXPECT_FALSE(service->IsInitialized);
    EXPECT_TRUE(reports.empty());
    EXPECT_EQ(service->UserId(), std::nullopt);
    EXPECT_FALSE(service->IsGettersDone());
}

} // namespace
