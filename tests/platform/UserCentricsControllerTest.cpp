// The consent controller against the consent SDK stand-in: retries and the offline fallback,
// region detection, the first layer, the services update and the consent lookups.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ConsentTesting.h"
#include "Engine/Engine.h"
#include "Externals/ConsentManager.h"
#include "api/APIService.h"
#include "api/UserService.h"
#include "api/consent/UserCentricsController.h"
#include "core/analytics/Analytics.h"

namespace {

using ConsentTesting::Consent;
using ConsentTesting::kAdmobDenied;
using ConsentTesting::kAdmobGranted;
using ConsentTesting::kFirebaseGranted;
using ConsentTesting::kTessorinGranted;
using ConsentTesting::Ready;
using ConsentTesting::Runner;
using Externals::ConsentManager;
using TessorinSDK::UserCentricsController;

// Keeps each property write in call order, so a test can compare the whole list and catch a
// repeated write as well as a lacking one.
class RecordingAnalytics : public TessorinSDK::AnalyticsBase {
public:
    std::vector<std::pair<std::string, std::string>> properties;
    void SetUserProperty(const std::string& property, const std::string& value) override {
        properties.emplace_back(property, value);
    }
};

class UserCentricsControllerTest : public ConsentTesting::ControllerTest {};

// Covers the ordinary start: what the controller passes to the SDK and the API at once, and what
// has to wait for the SDK's answer.
TEST_F(UserCentricsControllerTest, InitConfiguresTheSdkAndAsksTheConsentRegion) {
    Start(Ready("US"));
    EXPECT_TRUE(ConsentManager::GetOptions().consentMediation);
    EXPECT_EQ(ConsentManager::RulesetId(), "ruleset-android");
    EXPECT_EQ(api.consentRegionCalls, 1);
    // The region request has to carry the very runner object given to the controller, so pointers
    // are compared.
    EXPECT_EQ(api.runner, runner);
    // This check must come before any frame is stepped, because the SDK's answer is delivered on a
    // later frame.
    EXPECT_FALSE(controller->IsLoaded()) << "the SDK answers later";
    Frames(3);
    EXPECT_TRUE(controller->IsLoaded());
}

// Runs the retry ladder to its end and then checks the state the controller settles on without any
// SDK answer.
TEST_F(UserCentricsControllerTest, ThreeFailedInitializationsFallBackToDeniedDefaults) {
    auto script = Ready("DE");
    // One error per attempt. The last text differs so that the third log line can be told from the
    // first two.
    script.initErrors = {"no network", "no network", "still no network"};
    Start(script);
    // The first attempt is made by Start, before the loop steps a frame, so its time is entered by
    // hand as 0.
    std::vector<float> attemptTimes{0.0f};
    // The loop ends as soon as the controller is loaded. The bound of 300 frames of 0.1 s is 30 s,
    // far above the roughly 3.2 s that both waits and their error frames take.
    for (int frame = 0; frame < 300 && !controller->IsLoaded(); ++frame) {
        app->Step(0.1f);
        // Adds the current game time whenever the SDK's attempt count has grown past the list,
        // which keeps one entry per attempt.
        while (static_cast<int>(attemptTimes.size()) < ConsentManager::InitializeCount())
            attemptTimes.push_back(Engine::Time::GameTime());
    }
    ASSERT_TRUE(controller->IsLoaded());
    // This has to be an ASSERT: the lines below index entries 1 and 2, which would not exist if a
    // retry had not happened.
    ASSERT_EQ(attemptTimes.size(), 3u) << "three attempts in all";
    // Each error lands on the frame after its attempt; the waits are 1 s, then 2 s.
    EXPECT_NEAR(attemptTimes[1] - attemptTimes[0], 1.1f, 0.01f);
    EXPECT_NEAR(attemptTimes[2] - attemptTimes[1], 2.1f, 0.01f);
    EXPECT_TRUE(logs.Contains("[USERCENTRICS] Initialize failed (attempt 1/3): no network"));
    EXPECT_TRUE(logs.Contains("[USERCENTRICS] Initialize failed (attempt 2/3): no network"));
    EXPECT_TRUE(logs.Contains("[USERCENTRICS] Initialize failed (attempt 3/3): still no network"));
    // The whole list of warnings is compared, so giving up is warned about exactly once, and the
    // three attempt lines must be logged at another level.
    EXPECT_EQ(logs.Messages(Engine::LogLevel::Warning),
              std::vector<std::string>{"[USERCENTRICS] Max retry attempts reached. Proceeding with offline "
                                       "mode (default consent values)."});
    EXPECT_TRUE(
        logs.Contains("[USERCENTRICS]: Handling offline mode - using default consent values (denied)"));
    // The offline path still raises OnSet, once, so code waiting for consent goes on without a
    // network.
    EXPECT_EQ(onSet, 1);
    EXPECT_GE(onChanged, 1);
    EXPECT_FALSE(controller->IsAcceptAll());
    // Offline leaves a list that is present but empty. That differs from accept-all, where there
    // is no list at all, and it is why the lookups below answer false instead of true.
    ASSERT_TRUE(controller->Consents().has_value());
    EXPECT_TRUE(controller->Consents()->empty());
    EXPECT_FALSE(controller->IsGdprRegion);
    EXPECT_FALSE(controller->IsCcpaRegion);
    EXPECT_EQ(UserCentricsController::TCFString(), "");
    // Denied defaults: nothing reads as consented, custom ads included.
    EXPECT_FALSE(controller->IsConsentAdsCustom());
    EXPECT_FALSE(controller->GetConsentTessorinGmbh());
    EXPECT_FALSE(controller->GetConsentFirebase());
    EXPECT_FALSE(controller->IsConsentFacebook());
    EXPECT_FALSE(controller->GetConsentByName("Facebook"));
    EXPECT_FALSE(UserCentricsController::GetConsentByVendorID(97));
    // 200 frames of 0.02 s make 4 s, longer than the last wait of 2 s, so a further retry would
    // have shown itself by now.
    Frames(200);
    EXPECT_EQ(ConsentManager::InitializeCount(), 3) << "no fourth attempt";
}

// Walks through the inputs that decide the region and checks what follows from them: whether the
// first layer is shown, whether everything counts as accepted, and where the consent list comes
// from.
TEST_F(UserCentricsControllerTest, RegionsFirstLayerAndAcceptAll) {
    struct Case {
        const char* name;
        std::string country;
        std::optional<std::string> tcString; // TCF data with this TC string
        std::optional<Externals::UsPrivacyData> usPrivacy;
        bool shouldCollect;
        bool gdpr;
        bool ccpa;
        bool firstLayerShown;
        bool acceptAll;
        std::string tcfString;
    };
    // The first field is the opt-out flag. It is false here, so the mere presence of the data
    // makes the region CCPA, not an opt-out.
    const Externals::UsPrivacyData usp{false, "1YNN"};
    // Accept-all results only where neither region applies and there is no consent to collect. DE
    // is in the EU list, so it is GDPR without accept-all, while "de" misses the case-sensitive
    // list and ends with accept-all. The first layer follows the collect flag alone, whatever the
    // region: FR and BR both show it.
    const Case cases[] = {
        {"US without privacy data", "US", std::nullopt, std::nullopt, false, false, false, false, true, ""},
        {"DE from the EU list", "DE", std::nullopt, std::nullopt, false, true, false, false, false, ""},
        {"lower-case de is not listed", "de", std::nullopt, std::nullopt, false, false, false, false, true,
         ""},
        {"no country, TC string", "", "CPtcf", std::nullopt, false, true, false, false, false, "CPtcf"},
        {"blank TC string, no country", "", "  ", std::nullopt, false, false, false, false, true, ""},
        {"US-privacy data", "US", std::nullopt, usp, false, false, true, false, false, ""},
        {"consent to collect in the EU", "FR", std::nullopt, std::nullopt, true, true, false, true, false,
         ""},
        {"consent to collect elsewhere", "BR", std::nullopt, std::nullopt, true, false, false, true, false,
         ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The old application is destroyed before the next one is built. Assigning the new one
        // directly would construct it while the old one was still alive.
        app.reset();
        app = std::make_unique<Engine::Application>();
        app->Start();
        // Runner and controller are made anew for each case, since the previous runner belonged to
        // the application just destroyed and the controller would carry over its region and
        // consents.
        runner = Engine::GameObject::Create("UserService_Instance")->AddComponent<Runner>();
        controller = std::make_unique<UserCentricsController>();
        // The new controller has none of the handlers attached to the previous one, so OnSet is
        // connected again and its counter starts from zero.
        onSet = 0;
        controller->OnSet += [this] { ++onSet; };

        // Three granted consents come with the ready status. The dialog's answer below holds two,
        // one of them denied, so the resulting list shows which source was used.
        auto script = Ready(c.country, {kAdmobGranted, kTessorinGranted, kFirebaseGranted});
        // Vendor 97 is granted whenever there is TCF data, even with the blank TC string. Only the
        // region can then make the vendor lookup at the end of the loop answer false.
        if (c.tcString) script.tcf = Externals::TcfData{{{97, "LiveRamp", true}}, *c.tcString};
        script.usPrivacy = c.usPrivacy;
        script.ready.shouldCollectConsent = c.shouldCollect;
        // Set in every case, but it takes effect only where the layer is shown.
        script.firstLayerAnswer = Externals::ConsentResponse{{kAdmobDenied, kTessorinGranted}};
        Start(script);
        Frames(5);

        EXPECT_TRUE(controller->IsLoaded());
        EXPECT_EQ(onSet, 1);
        EXPECT_EQ(controller->IsGdprRegion, c.gdpr);
        EXPECT_EQ(controller->IsCcpaRegion, c.ccpa);
        // The count is 1 for FR and again 1 for BR after it, so it starts over with the set-up of
        // each case.
        EXPECT_EQ(ConsentManager::FirstLayerShownCount(), c.firstLayerShown ? 1 : 0);
        EXPECT_EQ(controller->IsAcceptAll(), c.acceptAll);
        EXPECT_EQ(UserCentricsController::TCFString(), c.tcfString);
        EXPECT_EQ(controller->CountryCode, c.country);
        if (c.acceptAll) {
            // Accept-all is a state without a list. Code that reads Consents has to test for a
            // value first, and the lookups answer true without one.
            EXPECT_FALSE(controller->Consents().has_value());
            EXPECT_TRUE(controller->IsConsentAdsCustom());
        } else if (c.firstLayerShown) {
            // The player's answer replaces the ready status's list. With AdMob denied in it,
            // custom ads are refused although the ready status had granted them.
            EXPECT_EQ(*controller->Consents(), (std::vector<Consent>{kAdmobDenied, kTessorinGranted}));
            EXPECT_FALSE(controller->IsConsentAdsCustom());
            auto banner = ConsentManager::LastBannerSettings();
            ASSERT_TRUE(banner && banner->firstLayerStyle);
            EXPECT_EQ(banner->firstLayerStyle->layout, Externals::FirstLayerLayout::Sheet);
            // Only the first layer is styled. The general and second layer styles are left unset.
            EXPECT_FALSE(banner->hasGeneralStyle);
            EXPECT_FALSE(banner->hasSecondLayerStyle);
            // Showing the first layer leaves this preference at 1.
            EXPECT_EQ(Engine::PlayerPrefs::GetInt("ucfirst"), 1);
        } else {
            EXPECT_EQ(controller->Consents()->size(), 3u) << "the ready status's consents";
            EXPECT_TRUE(controller->IsConsentAdsCustom());
        }
        // The TCF data is stored by the services update only in a GDPR region.
        EXPECT_EQ(UserCentricsController::GetConsentByVendorID(97), c.gdpr && c.tcString.has_value());
    }
}

// An open dialog is not an answer: until the player dismisses it the controller stays unloaded and
// reads as denied.
TEST_F(UserCentricsControllerTest, AFirstLayerNeverDismissedNeverSetsConsent) {
    auto script = Ready("DE");
    script.ready.shouldCollectConsent = true;
    // With no answer in the script the first layer is shown and stays open.
    script.firstLayerAnswer.reset();
    Start(script);
    // 100 frames are 2 s, so this rules out a short time-out that would close the wait by itself.
    Frames(100);
    EXPECT_EQ(ConsentManager::FirstLayerShownCount(), 1);
    EXPECT_EQ(onSet, 0);
    EXPECT_FALSE(controller->IsLoaded());
    EXPECT_FALSE(controller->IsConsentAdsCustom());
    // Asking too early is allowed. It gives false and leaves this line, which has to match the
    // controller's text character for character.
    EXPECT_TRUE(logs.Contains("Trying to get IsConsentAds when contesnts is not updated! - Use FALSE value"));
}

// The dialog can be opened again from the privacy button. The second answer has to replace the
// first without doubling the one-time effects.
TEST_F(UserCentricsControllerTest, DismissingTwiceUpdatesTwiceAndSubscribesOnce) {
    auto script = Ready("DE");
    script.ready.shouldCollectConsent = true;
    script.firstLayerAnswer = Externals::ConsentResponse{{kAdmobGranted}};
    Start(script);
    Frames(5);
    ASSERT_TRUE(controller->IsLoaded());
    // This read matters for the next part: it makes the controller compute and keep a granted
    // result, which the second answer then has to throw away.
    EXPECT_TRUE(controller->IsConsentAdsCustom());

    script.firstLayerAnswer = Externals::ConsentResponse{{kAdmobDenied}};
    // The changed answer has to be scripted before the button is pressed, since the press is what
    // shows the layer again.
    ConsentManager::SetScript(script);
    controller->OnClickPrivacyButton();
    Frames(2);
    EXPECT_FALSE(controller->IsConsentAdsCustom()) << "the second answer cleared the cache";
    EXPECT_EQ(ConsentManager::FirstLayerShownCount(), 2);
    // Still one subscriber after two dismissals. A second one would make each later SDK update
    // arrive twice.
    EXPECT_EQ(ConsentManager::SubscriberCount(), 1);
    // OnSet marks the first time consent is known, so a changed answer does not raise it again.
    EXPECT_EQ(onSet, 1);

    // A later change by the player reaches the controller through the subscription.
    const int changedBefore = onChanged;
    // The update is pushed without any dialog, so only the subscription can carry it to the
    // controller.
    ConsentManager::PushConsentUpdate({kAdmobGranted});
    Frames(1);
    EXPECT_TRUE(logs.Contains("[USERCENTRICS] OnConsentUpdated "));
    EXPECT_TRUE(controller->IsConsentAdsCustom());
    // Compared with the count taken before the push, because earlier steps raise the event too.
    // Exactly one more also confirms the single subscription.
    EXPECT_EQ(onChanged, changedBefore + 1);
}

// Calls UpdateServices directly, without Init, to look at how a list is logged and how each
// service is sorted into advertising, analytics or neither.
TEST_F(UserCentricsControllerTest, ServicesUpdateLogsAndClassifies) {
    controller->IsGdprRegion = false;
    // The fields are template id, consent, name and the essential flag. None of the first two
    // services is known to the controller, which is what the log lines below are about.
    controller->UpdateServices(std::vector<Consent>{{"t-super", false, "Super Ads Network", false},
                                                    {"t-weather", false, "Weather Widget", false},
                                                    {"H1Vl5NidjWX", true, "Consent Platform", true}});
    // An unknown service is reported in one of two ways, by its name: one that speaks of ads gets
    // a warning, another is merely noted as not found.
    EXPECT_TRUE(logs.Contains("[USERCENTRICS]: Warning: Super Ads Network"));
    EXPECT_TRUE(logs.Contains("[USERCENTRICS]: Not found Weather Widget"));
    // The dump has one line per service in list order: name, consent as True or False, then the
    // template id. The [E] prefix marks an essential service, here the third.
    EXPECT_TRUE(logs.Contains("[USERCENTRICS]: >>>Update services...\n------- CONSENTS ---------\n"
                              " Super Ads Network : False. t-super\n Weather Widget : False. t-weather\n"
                              "[E] Consent Platform : True. H1Vl5NidjWX\n------- end ---------"));
    EXPECT_FALSE(controller->IsConsentAdsCustom()) << "unknown services count as advertising";
    EXPECT_EQ(onSet, 1);
    EXPECT_TRUE(controller->IsLoaded());

    // Only the hosted analytics service: no advertising service, so no tracking check.
    logs.Clear();
    controller->UpdateServices(std::vector<Consent>{{"42vRvlulK96R-F", false, "Firebase", false}});
    // The first update logged into the same capture, so the absence of this line means something
    // only because the log was cleared in between.
    EXPECT_FALSE(logs.Contains("Check is ATT request needed"));
    // Firebase is denied, yet custom ads are allowed: only advertising services count here, and a
    // list without any has nothing that denies them.
    EXPECT_TRUE(controller->IsConsentAdsCustom());
    EXPECT_FALSE(controller->GetConsentFirebase());
    EXPECT_TRUE(logs.Contains("[USERCENTRICS]: Firebase: False"));

    struct Row {
        Consent consent;
        bool isAds;
        bool isAnalytics;
    };
    // A service with an unlisted id falls to advertising, even when its name contains "analytics".
    // A name with "Tessorin" in it, in upper or lower case, keeps the service out of both kinds.
    const Row rows[] = {
        {{"X5abD8nSKYLKSi", true, "Renamed Flurry", false}, false, true},
        {{"other", true, "Facebook SDK", false}, true, false},
        {{"other", true, "My analytics tool", false}, true, false},
        {{"other", true, "Tessorin GmbH", false}, false, false},
        {{"other", true, "tessorin cloud", false}, false, false},
    };
    for (const auto& row : rows) {
        const auto provider = UserCentricsController::GetDataProvider(row.consent);
        EXPECT_EQ(provider.isAds, row.isAds) << row.consent.dataProcessor;
        // The analytics check works on the provider found for the consent, so GetDataProvider has
        // to run first.
        EXPECT_EQ(UserCentricsController::IsAnalyticsService(row.consent, provider), row.isAnalytics)
            << row.consent.dataProcessor;
    }
}

TEST_F(UserCentricsControllerTest, LookupsWithAcceptAllAndByName) {
    // The bool overload takes accept-all instead of a list, so the lookups that follow succeed
    // even for a name nobody registered.
    controller->UpdateServices(true);
    EXPECT_TRUE(controller->IsConsentAdsCustom());
    EXPECT_TRUE(controller->GetConsentTessorinGmbh());
    EXPECT_TRUE(controller->GetConsentFirebase());
    EXPECT_TRUE(controller->IsConsentFacebook());
    EXPECT_TRUE(controller->GetConsentFacebook());
    EXPECT_TRUE(controller->GetConsentAmazon());
    EXPECT_TRUE(controller->GetConsentByName("Anything"));
    EXPECT_TRUE(controller->GetAteFlag());
    EXPECT_TRUE(controller->GetConsentLiveRamp());
    // These lookups are static and go by the stored TCF vendor data, not by the controller's
    // accept-all state. Nothing has been stored in this test.
    EXPECT_FALSE(UserCentricsController::GetConsentByVendorID(333)) << "vendor lookups ignore accept-all";
    EXPECT_FALSE(UserCentricsController::GetConsentByVendorName("inmobi"));

    // Accept-all is switched off before the list comes in, so that the lookups below are answered
    // from the list.
    controller->SetIsAcceptAll(false);
    controller->UpdateServices(std::vector<Consent>{{"1XvFW-Y2k", true, "Facebook", false},
                                                    {"x", false, "Amazon Publisher Services", false},
                                                    {"y", true, "Facebook Audience Network", false}});
    // The two Facebook lookups give different results for the same list, so callers cannot swap
    // one for the other.
    EXPECT_TRUE(controller->IsConsentFacebook());
    EXPECT_FALSE(controller->GetConsentFacebook());
    EXPECT_FALSE(controller->GetConsentAmazon());
    // Amazon is found by a part of the name regardless of case: "amazon" matches "Amazon Publisher
    // Services", and that entry's consent, false, is the result.
    EXPECT_TRUE(logs.Contains("[USERCENTRICS]: Amazon: found in consents by 'amazon': False"));
    EXPECT_FALSE(controller->GetConsentTessorinGmbh());
    EXPECT_TRUE(logs.Contains("[USERCENTRICS]: Not found: Tessorin GmbH"));
    EXPECT_TRUE(controller->GetAteFlag());
    // A service that is not in the list reads as denied, and its log line looks the same as for a
    // listed one without consent.
    EXPECT_FALSE(controller->GetConsentByName("Missing"));
    EXPECT_TRUE(logs.Contains("[USERCENTRICS]: Missing: False"));
    EXPECT_FALSE(controller->GetConsentLiveRamp());
    EXPECT_TRUE(logs.Contains("[USERCENTRICS]: Cant find vendor liveramp!"));
    // An empty name finds nothing instead of matching the first entry.
    EXPECT_EQ(controller->GetServiceConsentByName(""), nullptr);
    // Part names ignore case too. Two entries contain "Facebook", but only the third contains
    // "audience".
    EXPECT_EQ(controller->GetServiceConsentByPartname("audience")->dataProcessor,
              "Facebook Audience Network");
}

// Asks about the opt-out once before and once after initialization, with the same privacy data
// scripted both times.
TEST_F(UserCentricsControllerTest, TheUsPrivacyOptOutNeedsAnInitializedSdk) {
    auto script = Ready("US");
    script.usPrivacy = Externals::UsPrivacyData{true, "1YYN"};
    ConsentManager::SetScript(script);
    EXPECT_FALSE(controller->IsCPPAOptedOut()) << "before the SDK is initialized";
    // Init is called by hand after SetScript, which leaves room for the lookup before it.
    controller->Init(&settings, &api, runner);
    Frames(3);
    EXPECT_TRUE(controller->IsCPPAOptedOut());
    EXPECT_TRUE(logs.Contains("USP_string: 1YYN CCPA OptedOut: True"));
    EXPECT_FALSE(controller->GetConsentLiveRamp()) << "the opt-out decides with US-privacy data";
}

// Follows the tracking status from pending value to analytics property, then runs the request on a
// platform that does not support it.
TEST_F(UserCentricsControllerTest, TrackingAuthorizationIsNeverAskedHere) {
    RecordingAnalytics analytics;
    EXPECT_EQ(UserCentricsController::AttStatus(), UserCentricsController::AttStatusValue::NotDetermined);
    UserCentricsController::FlushPendingAttStatusUserProperty(&analytics);
    EXPECT_TRUE(analytics.properties.empty()) << "nothing to write while not determined";

    // Setting only stores the status and flushing writes it. The same status is set and flushed
    // twice, yet a single entry is expected, so an unchanged value is not written again.
    UserCentricsController::SetAttStatusUserProperty(UserCentricsController::AttStatusValue::Denied);
    UserCentricsController::FlushPendingAttStatusUserProperty(&analytics);
    UserCentricsController::SetAttStatusUserProperty(UserCentricsController::AttStatusValue::Denied);
    UserCentricsController::FlushPendingAttStatusUserProperty(&analytics);
    // Flushing without an analytics object is allowed and writes nothing.
    UserCentricsController::FlushPendingAttStatusUserProperty(nullptr);
    EXPECT_EQ(analytics.properties,
              (std::vector<std::pair<std::string, std::string>>{{"att_status", "denied"}}));
    // 7 lies outside the named statuses, so the conversion needs a default and cannot rely on the
    // enum being complete.
    EXPECT_EQ(UserCentricsController::AttStatusToUserPropertyValue(
                  static_cast<UserCentricsController::AttStatusValue>(7)),
              "not_determined");

    // ShowATT is a coroutine and moves on only with the runner's frames. After 30 of them the
    // request is marked as made, while the step that follows a status is not reached.
    runner->StartCoroutine(controller->ShowATT());
    Frames(30);
    EXPECT_TRUE(controller->AttRequest());
    EXPECT_TRUE(logs.Contains("[USERCENTRICS]: Ask for ATT"));
    EXPECT_TRUE(logs.Contains("AppTrackingTransparency Not supported for this platform."));
    EXPECT_FALSE(logs.Contains("Services Updated - OK")) << "the status never comes back";
}

} // namespace
