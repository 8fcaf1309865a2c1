/*
 * Drives the Admob provider frame by frame against a scripted ads SDK, from start-up and
 * preloading through an ad's events to failed loads and refused shows. The SDK answers when a test
 * steps the engine, so each check depends on the number of steps before it: one for
 * initialization, one more for the first loads. The fixture holds the provider, the flag behind
 * its permission callback and the list of initialization results, and Start connects them.
 * Outcomes are read from the provider, from the SDK's static list of loads and from the log, which
 * tests clear to narrow what they compare.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Externals/NetworkAdsSdk.h"
#include "ads/AdAdmobProvider.h"
#include "platform/ads/AdsTesting.h"

namespace {

using Externals::NetworkAdsSdk;
using TessorinSDK::AdAdmobProvider;
using TessorinSDK::AdSettings;
using TessorinSDK::AdType;

class AdAdmobProviderTest : public AdsTesting::AdsTest {
protected:
    // The listener is added before Initialize so that the result cannot be missed. The permission
    // callback reads the allowed field on each call, so a test can withdraw permission later
    // without starting the provider again.
    void Start() {
        auto settings = std::make_shared<AdSettings>();
        settings->interIdentifier = "I";
        settings->rewardedIdentifier = "R";
        settings->bannerIdentifier = "B";
        provider.OnInitialized += [this](bool ok) { initialized.push_back(ok); };
        provider.Initialize(
            settings, [this](AdType) { return allowed; }, runner, uiEvent);
    }
    // Tests compare the complete list for a level, so an extra, missing or reordered message fails
    // them too.
    std::vector<std::string> Infos() const { return logs.Messages(Engine::LogLevel::Info); }
    std::vector<std::string> Errors() const { return logs.Messages(Engine::LogLevel::Error); }

    AdAdmobProvider provider;
    std::vector<bool> initialized;
    bool allowed = true;
};

TEST_F(AdAdmobProviderTest, InitialisesThenPreloadsAnInterstitialAndARewardedAd) {
    Start();
    EXPECT_FALSE(provider.IsInitialized());
    EXPECT_FALSE(provider.IsAdReady(AdType::Interstitial));
    EXPECT_EQ(provider.InterstitialIdentifier(), "I");
    Step();
    EXPECT_TRUE(provider.IsInitialized());
    EXPECT_EQ(initialized, std::vector<bool>{true});
    // Both loads go out in the frame that completes initialization. No banner load is among them.
    EXPECT_EQ(NetworkAdsSdk::Loads(), (std::vector<std::string>{"interstitial:I", "rewarded:R"}));
    EXPECT_FALSE(provider.IsAdReady(AdType::Interstitial)) << "before the load has answered";
    Step();
    EXPECT_EQ(Infos(), (std::vector<std::string>{"Interstitial ad loaded", "Rewarded ad loaded"}));
    EXPECT_TRUE(provider.IsAdReady(AdType::Interstitial));
    EXPECT_TRUE(provider.IsAdReady(AdType::Rewarded));
    // A banner counts as ready although none was loaded; an audio ad is not ready even with
    // permission granted.
    EXPECT_TRUE(provider.IsAdReady(AdType::Banner));
    EXPECT_FALSE(provider.IsAdReady(AdType::Audio));
    // The loaded ads are still held, so it is the permission, asked anew at each check, that makes
    // them unready.
    allowed = false;
    EXPECT_FALSE(provider.IsAdReady(AdType::Interstitial));
    EXPECT_FALSE(provider.IsAdReady(AdType::Rewarded));
    EXPECT_EQ(provider.GetProviderName(), "Admob");
    EXPECT_FALSE(provider.IsInterstitialShowing());
}

// Each ad's events are logged; a closed ad is replaced by a new load.
TEST_F(AdAdmobProviderTest, LogsEachAdsLifeAndReloadsAfterAClose) {
    Start();
    Step(2);
    // These handles are kept past the close, so that the old ad can be asked whether it was
    // destroyed and compared with its successor.
    auto inter = provider.HeldInterstitial();
    auto rewarded = provider.HeldRewarded();
    ASSERT_TRUE(inter && rewarded);
    logs.Clear();
    // The amount is logged as the SDK gives it: 1500 appears as 1500, with no conversion.
    // Everything except the failed opening goes to the info level, in the order raised here.
    inter->Pay({1500, "USD"});
    inter->RecordImpression();
    inter->Click();
    inter->Open();
    inter->FailToOpen({1, "Ad already shown"});
    rewarded->Pay({72, "EUR"});
    rewarded->RecordImpression();
    rewarded->Click();
    rewarded->Open();
    rewarded->FailToOpen({2, "Not ready"});
    Step();
    EXPECT_EQ(Infos(), (std::vector<std::string>{
                           "Interstitial ad paid: 1500 USD", "Interstitial ad recorded an impression",
                           "Interstitial ad was clicked", "Interstitial ad full screen content opened",
                           "Rewarded ad paid: 72 EUR", "Rewarded ad recorded an impression",
                           "Rewarded ad was clicked", "Rewarded ad full screen content opened"}));
    EXPECT_EQ(Errors(), (std::vector<std::string>{"Interstitial ad failed to open: Ad already shown",
                                                  "Rewarded ad failed to open: Not ready"}));

    logs.Clear();
    inter->Close();
    rewarded->Close();
    Step();
    EXPECT_EQ(Infos(), (std::vector<std::string>{"Interstitial ad full screen content closed",
                                                 "Rewarded ad full screen content closed"}));
    EXPECT_TRUE(inter->IsDestroyed());
    // Two preloads plus one replacement for each closed ad. The replacements are only requested at
    // this point; their answers need the next step, which is why no loaded message is in the list
    // above.
    EXPECT_EQ(NetworkAdsSdk::Loads().size(), 4u);
    Step();
    // Being different from the old ad would also hold if there were no ad at all, so the readiness
    // check that follows is needed as well.
    EXPECT_NE(provider.HeldInterstitial(), inter);
    EXPECT_TRUE(provider.IsAdReady(AdType::Interstitial));
}

// A failed load is logged and not tried again.
TEST_F(AdAdmobProviderTest, AFailedLoadIsLoggedAndLeavesTheFormatWithoutAnAd) {
    // The rewarded failure comes without an error, and the provider must cope with that: its
    // message simply ends after the colon.
    NetworkAdsSdk::CurrentScript().interstitialLoads = {{false, false, {3, "No fill."}}};
    NetworkAdsSdk::CurrentScript().rewardedLoads = {{false, true}};
    Start();
    // Two steps are enough for initialization and the failed answers. The other two give a retry
    // the time to show up as a third load.
    Step(4);
    EXPECT_EQ(Errors(), (std::vector<std::string>{"Interstitial ad failed to load: No fill.",
                                                  "Rewarded ad failed to load: "}));
    EXPECT_EQ(NetworkAdsSdk::Loads().size(), 2u);
    EXPECT_FALSE(provider.IsAdReady(AdType::Interstitial));
    EXPECT_FALSE(provider.IsAdReady(AdType::Rewarded));
}

TEST_F(AdAdmobProviderTest, ShowsAreRefusedAndTheAudioTypeIsIgnored) {
    Start();
    Step(2);
    logs.Clear();
    std::vector<bool> answers;
    // For the audio type the callback is not called at all, so a caller must not wait for an
    // answer. The interstitial below is refused with false before ShowAd returns, without a step.
    provider.ShowAd(AdType::Audio, "A", "", 0.0f, 0, [&](bool ok) { answers.push_back(ok); });
    EXPECT_TRUE(answers.empty());
    EXPECT_TRUE(logs.Entries().empty());
    provider.ShowAd(AdType::Interstitial, "I", "", 0.0f, 0, [&](bool ok) { answers.push_back(ok); });
    EXPECT_EQ(answers, std::vector<bool>{false});
    EXPECT_TRUE(
        logs.Contains(Engine::LogLevel::Error, "[AdAdmobProvider] ShowInterstitial is not implemented"));
}

TEST_F(AdAdmobProviderTest, AThrowingInitialisationListenerIsCaughtAndTheAdsStillLoad) {
    // Registered ahead of the fixture's own listener, which Start adds. The exception must not get
    // out of the provider's notification, or the preload that belongs to the same frame would be
    // lost.
    provider.OnInitialized += [](bool) { throw std::runtime_error("listener broke"); };
    Start();
    Step(2);
    EXPECT_TRUE(provider.IsInitialized());
    EXPECT_TRUE(
        logs.Contains(Engine::LogLevel::Error, "[AdAdmobProvider] OnInitialized failed: listener broke"));
    EXPECT_TRUE(provider.IsAdReady(AdType::Interstitial));
}

} // namespace
