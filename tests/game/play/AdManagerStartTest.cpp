// The ad manager as the program starts it: the SDK booted from the shipped data against a
// sandbox, the ad service asks the game API for its unit ids (or, with the API down, reads the
// public fallback file) and loads interstitials down the tier list those ids make.

#include <chrono>
#include <optional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "Externals/AppInfo.h"
#include "Externals/MediationSdk.h"
#include "PlayTesting.h"
#include "Sandbox/SandboxServer.h"
#include "ads/AdMaxProvider.h"
#include "ads/AdNetworksManager.h"
#include "ads/AdService.h"
#include "ads/AdsCounters.h"
#include "ads/RemoteAdUnitsInitializer.h"
#include "ads/RewardedVideo.h"
#include "core/root/TessorinMeta.h"
#include "flow/rewards/RewardShowService.h"
#include "play/SdkLinks.h"

namespace {

using Externals::MediationSdk;

struct SourceCase {
    const char* name;
    bool apiDown;
    // The ids the ads start with: from the game API, or from the fallback file.
    std::string prefix;
};

void PrintTo(const SourceCase& c, std::ostream* out) {
    *out << c.name;
}

class AdManagerStartTest : public PlayTesting::SdkPlayTest, public ::testing::WithParamInterface<SourceCase> {
protected:
    AdManagerStartTest() : SdkPlayTest("ad-delivery") {}
    static std::vector<std::string> InterstitialLoads() {
        std::vector<std::string> loads;
        for (const auto& call : MediationSdk::Calls().calls)
            if (call.rfind("LoadInterstitial(", 0) == 0) loads.push_back(call);
        return loads;
    }
    std::string FallbackPath() const {
        return std::string(TessorinSDK::Ads::RemoteAdUnitsInitializer::kFallbackPathPrefix) +
               Externals::AppInfo::Identifier() + ".json";
    }
};

TEST_P(AdManagerStartTest, TheUnitIdsComeFromTheirSourceAndAFailingHighTierHandsOnToTheMedium) {
    const SourceCase& c = GetParam();
    if (c.apiDown) sandbox.AddFault("/get/adUnitIds", Sandbox::Fault::Status(503, 100));
    const std::string high = c.prefix + "interstitial-high";
    const std::string medium = c.prefix + "interstitial-medium";
    // The high tier has no fill; the medium one fills.
    MediationSdk::LoadAnswer noFill;
    noFill.kind = MediationSdk::LoadAnswer::Kind::Fail;
    MediationSdk::CurrentScript().loads[high].push_back(noFill);

    ASSERT_NE(Gameplay::BootSdk(), nullptr);
    ASSERT_TRUE(StepInRealTimeUntil([] { return Delivery() && Delivery()->IsInitialised(); }))
        << "the ad manager started";

    EXPECT_GE(sandbox.RequestsTo("/get/adUnitIds").size(), 1u) << "the game API was asked";
    EXPECT_EQ(sandbox.RequestsTo(FallbackPath()).size(), c.apiDown ? 1u : 0u);
    const auto& s = Delivery()->Settings();
    EXPECT_EQ(s.bannerIdentifier, c.prefix + "banner");
    EXPECT_EQ(s.multiInterIdentifiers, (std::vector<std::string>{high, medium, c.prefix + "interstitial"}));
    // The manager works on the service's live settings: the ids are the service's too.
    auto* service = TessorinSDK::TessorinMeta::GetServiceStatic<TessorinSDK::AdService>();
    EXPECT_EQ(service->Settings(), &s);
    EXPECT_EQ(service->Settings()->rewardedIdentifier, c.prefix + "rewarded");
    EXPECT_EQ(service->Settings()->multiInterIdentifiers, s.multiInterIdentifiers);
    ASSERT_TRUE(MediationSdk::Calls().initializedWith.has_value());
    EXPECT_EQ(*MediationSdk::Calls().initializedWith,
              (std::vector<std::string>{c.prefix + "banner", high, medium, c.prefix + "interstitial",
                                        c.prefix + "rewarded"}));

    auto* loader = static_cast<TessorinSDK::AdMaxProvider*>(Delivery()->MaxProvider())->Loader();
    ASSERT_TRUE(StepInRealTimeUntil([loader] { return loader->IsAnyAdReady(); }, 600));
    EXPECT_EQ(InterstitialLoads(), (std::vector<std::string>{"LoadInterstitial(" + high + ")",
                                                             "LoadInterstitial(" + medium + ")"}));
    EXPECT_EQ(loader->GetReadyAdUnitId(), medium);

    // The banner and rewarded units started on the same ids.
    EXPECT_EQ(MediationSdk::CallCount("CreateBanner"), 1);
    EXPECT_TRUE(MediationSdk::Calls().banners.count(c.prefix + "banner"));
    EXPECT_TRUE(StepInRealTimeUntil([] { return Delivery()->GetRewardedVideo()->IsLoaded(); }, 600));
    EXPECT_EQ(Delivery()->GetRewardedVideo()->Identifier(), c.prefix + "rewarded");

    // A pause stores the session's end; two resumes within 0.3 s reach the units once.
    Engine::PlayerPrefs::DeleteKey("adnetwSessionEndTime");
    const int rewardedLoads = MediationSdk::CallCount("LoadRewardedAd");
    app->SetPaused(true);
    EXPECT_TRUE(Engine::PlayerPrefs::HasKey("adnetwSessionEndTime"));
    app->SetPaused(false);
    Step(6);
    app->SetPaused(true);
    app->SetPaused(false);
    Step(30);
    EXPECT_EQ(MediationSdk::CallCount("LoadRewardedAd"), rewardedLoads + 1);
}

TEST_P(AdManagerStartTest, ARewardedVideoOfTheGameShowsTheMediationCardAndGivesTheReward) {
    if (GetParam().apiDown) GTEST_SKIP() << "one source is enough";
    MediationSdk::CurrentScript().show.countdownSeconds = 0.3f;
    ASSERT_NE(Gameplay::BootSdk(), nullptr);
    ASSERT_TRUE(StepInRealTimeUntil([] { return Delivery() && Delivery()->RewardedVideoLoaded(); }));
    // Long enough since the last ad for the rewarded rule.
    TessorinSDK::Ads::AdsCounters::SetTimeAdsDisplayed(Engine::Clock::Current().UtcNow() -
                                                       std::chrono::seconds(10));

    std::vector<bool> rewards;
    bool cardSeen = false;
    Infrastructure::Rewards::RewardShowService::ShowReward(
        Infrastructure::RewardType::RemoveBolt, [&](bool rewarded) { rewards.push_back(rewarded); });
    ASSERT_TRUE(StepInRealTimeUntil([&] {
        cardSeen = cardSeen || MediationSdk::ShownAd().has_value();
        return !rewards.empty();
    })) << "headless the card closes by itself after its countdown";
    EXPECT_TRUE(cardSeen) << "the mediation stand-in put its card on screen";
    EXPECT_EQ(MediationSdk::CallCount("ShowRewardedAd"), 1);
    EXPECT_EQ(rewards, std::vector<bool>{true});
}

// The ad service's object is made from a template whose own manager must not count: every
// displayed interstitial is counted once in the store, under the placement the manager showed.
TEST_P(AdManagerStartTest, TwoInterstitialsOfTheGameAreEachCountedOnceInTheStore) {
    if (GetParam().apiDown) GTEST_SKIP() << "one source is enough";
    MediationSdk::CurrentScript().show.countdownSeconds = 0.1f;
    ASSERT_NE(Gameplay::BootSdk(), nullptr);
    ASSERT_TRUE(StepInRealTimeUntil([] { return Delivery() && Delivery()->IsInitialised(); }));
    auto* ads = TessorinSDK::TessorinMeta::GetServiceStatic<TessorinSDK::AdService>();
    ASSERT_NE(ads, nullptr);
    auto* loader = static_cast<TessorinSDK::AdMaxProvider*>(Delivery()->MaxProvider())->Loader();

    std::vector<std::string> units;
    for (int show = 0; show < 2; ++show) {
        SCOPED_TRACE(show);
        ASSERT_TRUE(StepInRealTimeUntil([loader] { return loader->IsAnyAdReady(); }));
        units.push_back(loader->GetReadyAdUnitId());
        // Past the pause the rule keeps after every ad.
        TessorinSDK::Ads::AdsCounters::SetTimeAdsDisplayed(Engine::Clock::Current().UtcNow() -
                                                           std::chrono::seconds(10));
        auto done = ads->ShowInterstitial();
        bool cardSeen = false;
        ASSERT_TRUE(StepInRealTimeUntil([&] {
            cardSeen = cardSeen || MediationSdk::ShownAd().has_value();
            return done.IsCompleted();
        }));
        EXPECT_TRUE(cardSeen) << "an interstitial was on screen";
        // The provider refuses a second show within 10 ms of wall clock (a double tap).
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_EQ(MediationSdk::CallCount("ShowInterstitial"), 2);

    using Engine::PlayerPrefs;
    EXPECT_EQ(PlayerPrefs::GetInt("c__inter_show"), 2);
    EXPECT_EQ(PlayerPrefs::GetInt("c__inter_show_d"), 2);
    EXPECT_EQ(PlayerPrefs::GetInt("c__inter_show_st"), 2);
    EXPECT_EQ(PlayerPrefs::GetInt("c__ad_STANDARD_show"), 2);
    EXPECT_EQ(PlayerPrefs::GetInt("c__standardInter_show"), 2);
    int unitShows = PlayerPrefs::GetInt("c__" + units[0] + "_show");
    if (units[1] != units[0]) unitShows += PlayerPrefs::GetInt("c__" + units[1] + "_show");
    EXPECT_EQ(unitShows, 2);
    EXPECT_FALSE(PlayerPrefs::HasKey("c__ad_OTHER_show")) << "no display is counted without its placement";
}

INSTANTIATE_TEST_SUITE_P(Sources, AdManagerStartTest,
                         ::testing::Values(SourceCase{"GameApi", false, "sandbox-"},
                                           SourceCase{"FallbackFile", true, "sandbox-fallback-"}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
