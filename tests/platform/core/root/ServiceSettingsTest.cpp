/*
 * Creates the API, ad, meta and user services directly, without a root, and checks how each takes
 * remote JSON, which name it reports and what it does at initialization. The update tests feed
 * JSON text straight to UpdateFromRemoteConfig and read the result from the captured log or from
 * the settings. The initialization tests subscribe before calling Initialize, because the report
 * comes during the call. The last test goes on to the ad service's manager, which exists only
 * after Initialize, and checks that callers still get their callbacks when no ad can be shown.
 */
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Engine/Screen.h"
#include "Externals/MediationSdk.h"
#include "ads/AdService.h"
#include "api/APIService.h"
#include "api/UserService.h"
#include "meta/MetaService.h"
#include "platform/core/SdkTesting.h"

using namespace TessorinSDK;

namespace {

using ServiceSettingsTest = SdkTesting::SdkTest;

TEST_F(ServiceSettingsTest, RemoteUpdateLinesOfEachService) {
    // One row per service. The default of defaultJson lets a row leave it out when the service's
    // default configuration is an empty object.
    struct Case {
        std::shared_ptr<TNService> service;
        std::string noData;
        std::string errorPrefix;
        std::string defaultJson = "{}";
    };
    const Case cases[] = {
        {Engine::ScriptableObject::CreateInstance<APIService>(),
         "log: No Remote Config data for APIService, using defaults",
         "error: Failed to update APISettings settings from Remote Config: "},
        {Engine::ScriptableObject::CreateInstance<AdService>(),
         "log: No Remote Config data for AdService, using defaults",
         "error: Failed to update ADSettings settings from Remote Config: "},
        {Engine::ScriptableObject::CreateInstance<MetaService>(),
         "log: No Remote Config data for MetaService, using class defaults",
         "error: Failed to update MetaSettings settings from Remote Config: "},
        {Engine::ScriptableObject::CreateInstance<UserService>(),
         "log: No Remote Config data for User Service, using defaults",
         "error: Failed to update User settings from Remote Config: ",
         R"({"enabled":true,"RulesetIDAndroid":null,"RulesetIDIos":null,"EnglishDefaultMessage":null,)"
         R"("LocalizationMessages":[]})"},
    };
    for (const auto& c : cases) {
        Engine::LogCapture log;
        // The three updates together may leave just two lines: the no-data line, then the parse
        // error. One of the calls therefore has to stay silent, and a further line from any of
        // them breaks the count.
        c.service->UpdateFromRemoteConfig("");
        c.service->UpdateFromRemoteConfig("{}");
        c.service->UpdateFromRemoteConfig("{not json");
        const auto lines = SdkTesting::SdkLines(log);
        ASSERT_EQ(lines.size(), 2u) << c.service->serviceName;
        EXPECT_EQ(lines[0], c.noData);
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test. The text after the prefix is the parser's own reason, and only its presence is
        // checked.
        EXPECT_EQ(lines[1].rfind(c.errorPrefix, 0), 0u) << lines[1];
        EXPECT_GT(lines[1].size(), c.errorPrefix.size()) << "the reason follows the prefix";
        EXPECT_EQ(c.service->GetDefaultConfigJson(), c.defaultJson) << c.service->serviceName;
    }
}

TEST_F(ServiceSettingsTest, MetaSettingsStartFromTheDefaultsOnEveryUpdate) {
    auto meta = Engine::ScriptableObject::CreateInstance<MetaService>();
    // The value 64 differs from the remote 100, so a height left over from an earlier update
    // cannot pass for the default.
    meta->_default_settings.topUIHeight = 64;
    meta->UpdateFromRemoteConfig(R"({"IsTopUIEnabled":true,"topUIHeight":100})");
    EXPECT_TRUE(meta->Settings()->IsTopUIEnabled);
    EXPECT_EQ(meta->Settings()->topUIHeight, 100);

    // This JSON names neither the flag nor the height, so true must go back to false and 100 to
    // 64. An update that merged into the previous settings would keep both.
    meta->UpdateFromRemoteConfig(R"({"enabled":false})");
    EXPECT_FALSE(meta->Settings()->enabled);
    EXPECT_FALSE(meta->Settings()->IsTopUIEnabled) << "keys left out fall back to the defaults";
    EXPECT_EQ(meta->Settings()->topUIHeight, 64);

    // A type error keeps what was written before it.
    meta->UpdateFromRemoteConfig(R"({"IsTopUIEnabled":true,"topUIHeight":"tall"})");
    EXPECT_TRUE(meta->Settings()->IsTopUIEnabled);
    // The text "tall" does not fit a number, so the height stays at the default 64 while the flag
    // before it has already been written.
    EXPECT_EQ(meta->Settings()->topUIHeight, 64);
}

TEST_F(ServiceSettingsTest, ServicesReportSuccessAtOnceUnderTheirNames) {
    const std::vector<std::pair<std::shared_ptr<TNService>, std::string>> services = {
        {Engine::ScriptableObject::CreateInstance<APIService>(), "APIService"},
        {Engine::ScriptableObject::CreateInstance<AdService>(), "AdService"},
    };
    // The user service reports once consent is set and the identifiers have started, the meta
    // service after the status reply (their own suites).
    EXPECT_EQ(Engine::ScriptableObject::CreateInstance<UserService>()->ServiceName(), "UserService");
    EXPECT_EQ(Engine::ScriptableObject::CreateInstance<MetaService>()->ServiceName(), "MetaService");
    for (const auto& [service, name] : services) {
        std::vector<bool> reports;
        // Comparing the whole list with {true} checks the count as well as the result: a second
        // report or a failed one would both show. No frame is stepped, so the report has to come
        // from inside Initialize.
        service->OnInitializationComplete += [&](TNService*, bool ok) { reports.push_back(ok); };
        service->Initialize();
        EXPECT_EQ(service->ServiceName(), name);
        EXPECT_TRUE(service->IsInitialized) << name;
        EXPECT_EQ(reports, std::vector<bool>{true}) << name;
    }
}

TEST_F(ServiceSettingsTest, AdServiceStandInHasNoAdsAndNoBanner) {
    auto ads = Engine::ScriptableObject::CreateInstance<AdService>();
    EXPECT_EQ(ads->AdNetworksManager(), nullptr) << "made by Initialize";
    EXPECT_FALSE(ads->IsRewardedReady());
    ads->Initialize();
    ASSERT_NE(ads->AdNetworksManager(), nullptr);
    // The reference is taken only after the assertion above, since before Initialize the pointer
    // is null.
    AdNetworksManager& manager = *ads->AdNetworksManager();
    for (InterNames inter : {InterNames::OTHER, InterNames::EARLY, InterNames::STANDARD, InterNames::MIDGAME})
        EXPECT_FALSE(manager.IsCanShowInterstitial(inter));
    EXPECT_FALSE(ads->IsRewardedReady());
    // The banner's height is the mediation SDK's for the screen's width, in pixels, shown or not.
    const float density = Engine::Screen::Dpi() / 160.0f;
    // Pixels are turned into density-independent units for the SDK's question, and its answer is
    // turned back. At 320 dpi the density is 2, so a width of 1080 pixels is asked for as 540, and
    // an answer of 60 becomes 120 pixels.
    EXPECT_FLOAT_EQ(ads->GetBannerHeight(),
                    Externals::MediationSdk::GetAdaptiveBannerHeight(Engine::Screen::Width() / density) *
                        density);

    int completions = 0;
    std::vector<bool> rewards;
    // The callbacks capture locals by reference, which works because they run before each call
    // returns. The null completion must be accepted as well, and it adds nothing to the count of
    // 2.
    manager.ShowInterstitialStandard([&] { ++completions; });
    manager.ShowInterstitialMidgame([&] { ++completions; });
    manager.ShowInterstitialEarly(nullptr);
    manager.ShowRewardedVideo([&](bool rewarded) { rewards.push_back(rewarded); }, "p", false, false);
    EXPECT_EQ(completions, 2) << "nothing may be shown, so the completion comes at once";
    EXPECT_EQ(rewards, std::vector<bool>{false});

    manager.IncrementShowCounter(InterNames::STANDARD);
    manager.IncrementShowCounter(InterNames::STANDARD);
    // Counts are kept per name. The refused requests above have not been counted: STANDARD was
    // requested once and incremented twice yet stands at 2, and MIDGAME is still 0.
    EXPECT_EQ(manager.ShowCounter(InterNames::STANDARD), 2);
    EXPECT_EQ(manager.ShowCounter(InterNames::MIDGAME), 0);
}

} // namespace
