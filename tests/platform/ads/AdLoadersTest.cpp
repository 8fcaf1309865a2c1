/*
 * Checks the loader that puts a header bid in front of mediation loads, and two smaller helpers:
 * one passes a user's spend to an ad network, the other shows a rewarded button's state. A load or
 * banner request first goes to the bidder; once a frame has delivered the answer, the loader
 * attaches it to the ad unit as a local extra and calls the mediation SDK. A bid error takes the
 * same path under another key, so a failed bid does not cost the ad. The SDKs are static and
 * scripted, and tests set their script before they build the loader.
 */
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Engine/UI/Button.h"
#include "Engine/UI/Image.h"
#include "Externals/AdNetworkSettings.h"
#include "Externals/HeaderBiddingSdk.h"
#include "Externals/MediationSdk.h"
#include "ads/AdsLoaderAmazon.h"
#include "ads/RewardedButtonSetter.h"
#include "ads/VungleFpdIntegration.h"
#include "platform/ads/AdsTesting.h"

namespace {

using Externals::HeaderBiddingSdk;
using Externals::MediationSdk;
using TessorinSDK::Ads::AdsLoaderAmazon;

class AdLoadersTest : public AdsTesting::AdsTest {
protected:
    // Each id is different, so a request sent for the wrong slot shows up in the checks. No runner
    // is passed; the test of the growing waits builds its own loader with one.
    AdsLoaderAmazon Make() { return AdsLoaderAmazon("app-9", "slot-banner", "slot-inter", "slot-rew"); }
};

TEST_F(AdLoadersTest, TheBiddingLoaderStartsTheBidderQuietly) {
    // Both switches are turned on first, so finding them off afterwards proves that the
    // constructor did it.
    HeaderBiddingSdk::SetTestMode(true);
    HeaderBiddingSdk::SetLogging(true);
    auto loader = Make();
    EXPECT_TRUE(logs.Contains("[LoaderAmazon]: Initialise"));
    EXPECT_EQ(HeaderBiddingSdk::AppId(), "app-9");
    EXPECT_FALSE(HeaderBiddingSdk::IsTestMode());
    EXPECT_FALSE(HeaderBiddingSdk::IsLogging());
}

// The first rewarded load waits for the bidder; the second goes straight to the SDK even while
// the first bid has not answered.
TEST_F(AdLoadersTest, OnlyTheFirstRewardedLoadWaitsForTheBid) {
    // Holding the first answer keeps that bid open while the second load is requested. The
    // mediation count then goes from 0 to 1 for the direct load, and to 2 once the bid is
    // released.
    HeaderBiddingSdk::SetScript({{HeaderBiddingSdk::Answer::Hold}, {}});
    auto loader = Make();
    loader.LoadRewardedAd("R");
    EXPECT_EQ(MediationSdk::CallCount("LoadRewardedAd"), 0);
    ASSERT_EQ(HeaderBiddingSdk::Sent().size(), 1u);
    const auto request = HeaderBiddingSdk::Sent()[0];
    EXPECT_EQ(request->kind, Externals::BidRequest::Kind::Video);
    EXPECT_EQ(request->slotId, "slot-rew");
    EXPECT_EQ(request->width, 320);
    EXPECT_EQ(request->height, 480);
    loader.LoadRewardedAd("R");
    EXPECT_EQ(MediationSdk::CallCount("LoadRewardedAd"), 1);
    EXPECT_EQ(HeaderBiddingSdk::Sent().size(), 1u);
    HeaderBiddingSdk::ReleaseHeld(true);
    Step();
    EXPECT_EQ(MediationSdk::CallCount("LoadRewardedAd"), 2);
    EXPECT_TRUE(MediationSdk::Calls().rewardedLocalExtras.at("R").count("amazon_ad_response"));
}

// The extra field is the key under which the bidder's answer must reach the mediation SDK.
struct BannerBidCase {
    const char* name;
    HeaderBiddingSdk::Answer answer;
    const char* extra;
};

class BannerBidTest : public AdLoadersTest, public ::testing::WithParamInterface<BannerBidCase> {};

// Every banner creation asks the bidder; a bid error still creates the banner.
TEST_P(BannerBidTest, EachBannerCreationSendsABidAndThenCreatesTheBanner) {
    // One answer per creation, since unlike the full-screen formats a banner asks the bidder each
    // time.
    HeaderBiddingSdk::SetScript({{GetParam().answer, GetParam().answer}, {}});
    auto loader = Make();
    loader.CreateBanner("B", {});
    loader.CreateBanner("B", {});
    EXPECT_EQ(HeaderBiddingSdk::Sent().size(), 2u);
    for (const auto& request : HeaderBiddingSdk::Sent()) {
        EXPECT_EQ(request->kind, Externals::BidRequest::Kind::Banner);
        EXPECT_EQ(request->width, 320);
        EXPECT_EQ(request->height, 50);
        EXPECT_EQ(request->slotId, "slot-banner");
    }
    // The member holds only the latest request. The first one is overwritten while unanswered, yet
    // its answer still creates a banner, as the count of 2 below shows.
    EXPECT_EQ(loader.bannerAdRequest, HeaderBiddingSdk::Sent()[1]);
    EXPECT_EQ(MediationSdk::CallCount("CreateBanner"), 0);
    Step();
    EXPECT_EQ(MediationSdk::CallCount("CreateBanner"), 2);
    const auto& banner = MediationSdk::Calls().banners.at("B");
    EXPECT_EQ(banner.background, Engine::Color(0, 0, 0, 1));
    EXPECT_FLOAT_EQ(banner.width, 320.0f);
    EXPECT_TRUE(MediationSdk::Calls().bannerLocalExtras.at("B").count(GetParam().extra));
    // The full list is compared, so the bidder's answer, be it a bid or an error, must add no info
    // message of its own.
    EXPECT_EQ(logs.Messages(Engine::LogLevel::Info),
              (std::vector<std::string>{"[LoaderAmazon]: Initialise", "[LoaderAmazon]: Create banner",
                                        "[LoaderAmazon]: LoadAd", "[LoaderAmazon]: Create banner",
                                        "[LoaderAmazon]: LoadAd"}));
}

// The case names become part of the test names, so they may contain only letters, digits and
// underscores and must be unique.
INSTANTIATE_TEST_SUITE_P(
    Answers, BannerBidTest,
    ::testing::Values(BannerBidCase{"Bid", HeaderBiddingSdk::Answer::Bid, "amazon_ad_response"},
                      BannerBidCase{"Error", HeaderBiddingSdk::Answer::Error, "amazon_ad_error"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AdLoadersTest, TheFirstInterstitialLoadGoesBehindABidErrorToo) {
    HeaderBiddingSdk::SetScript({{HeaderBiddingSdk::Answer::Error}, {}});
    auto loader = Make();
    loader.LoadInterstitial("I");
    // The flag drops when the bid is sent, not when it is answered, so a second load during the
    // wait would not ask for another bid.
    EXPECT_FALSE(loader.isFirstLoadInter);
    Step();
    EXPECT_TRUE(MediationSdk::Calls().interstitialLocalExtras.at("I").count("amazon_ad_error"));
    EXPECT_EQ(MediationSdk::CallCount("LoadInterstitial"), 1);
    // No step follows this call: the second load reaches the mediation SDK directly, within the
    // call itself.
    loader.LoadInterstitial("I");
    EXPECT_EQ(MediationSdk::CallCount("LoadInterstitial"), 2);
}

// A rewarded unit that asks again on every failed load: the loads keep coming in order, one
// per failure, and the waits before them grow; after a fill the next load goes at once.
TEST_F(AdLoadersTest, RewardedLoadsAfterFailuresWaitLongerEachTime) {
    // Unlike the loader from Make, this one gets a runner, on which it can wait between retries.
    AdsLoaderAmazon loader("app-9", "slot-banner", "slot-inter", "slot-rew", runner);
    Externals::MediationSdk::LoadAnswer fail;
    fail.kind = Externals::MediationSdk::LoadAnswer::Kind::Fail;
    // Eight failures are queued; the ninth load finds the queue used up and is filled.
    MediationSdk::CurrentScript().loads["R"] = std::deque<Externals::MediationSdk::LoadAnswer>(8, fail);
    float now = 0.0f;
    std::vector<float> loadTimes;
    int answered = 0;
    auto& events = MediationSdk::Rewarded();
    // The next load is requested from inside the failure event, so the loader must already know
    // about the failure when it chooses the wait.
    events.OnAdLoadFailedEvent.Add([&](const std::string& unit, const Externals::MediationErrorInfo&) {
        ++answered;
        loader.LoadRewardedAd(unit);
    });
    events.OnAdLoadedEvent.Add([&](const std::string&, const Externals::MediationAdInfoPtr&) { ++answered; });
    loader.LoadRewardedAd("R");
    size_t seenLoads = 0;
    // Ends after nine answers, or at 200 simulated seconds if a load gets lost. Load times are
    // noted once per frame and are therefore accurate to 0.05 s, which the tolerance of 0.06 below
    // allows for.
    while (answered < 9 && now < 200.0f) {
        Step(1, 0.05f);
        now += 0.05f;
        const auto count = static_cast<size_t>(MediationSdk::CallCount("LoadRewardedAd"));
        while (seenLoads < count) {
            loadTimes.push_back(now);
            ++seenLoads;
        }
    }
    ASSERT_EQ(answered, 9) << "eight failures and a fill";
    ASSERT_EQ(loadTimes.size(), 9u) << "one load per request";
    // Nine loads have eight pauses between them. With a first delay of d they should last d, 2d,
    // 4d and so on, until the maximum delay caps them.
    float expected = AdsLoaderAmazon::kFirstRetryDelay;
    for (size_t i = 1; i < loadTimes.size(); ++i) {
        // Each answer takes a frame of its own, so a pause is the wait plus one frame.
        EXPECT_NEAR(loadTimes[i] - loadTimes[i - 1], expected + 0.05f, 0.06f) << "pause " << i;
        expected = std::min(expected * 2.0f, AdsLoaderAmazon::kMaxRetryDelay);
    }
    // The fill clears the delay for this unit, so the tenth load below is counted without another
    // step.
    EXPECT_FLOAT_EQ(loader.RewardedRetryDelay("R"), 0.0f);
    loader.LoadRewardedAd("R");
    EXPECT_EQ(MediationSdk::CallCount("LoadRewardedAd"), 10) << "after a fill the next load goes at once";
}

// No value in passed means that the network SDK must not have received any spend.
struct SpendCase {
    const char* name;
    std::string lft;
    std::optional<double> passed;
};

class VungleFpdTest : public AdLoadersTest, public ::testing::WithParamInterface<SpendCase> {};

// Blanks around a number are accepted, but the whole text must be a number: " 3 " passes 3.0,
// while "4.5usd" passes nothing instead of 4.5. The cases without a value also rely on no spend
// being left in the static SDK from an earlier case.
TEST_P(VungleFpdTest, PassesOnlyASpendThatParsesAndIsReadyEitherWay) {
    TessorinSDK::Ads::VungleFpdIntegration fpd;
    EXPECT_FALSE(fpd.IsReady);
    fpd.SetData(GetParam().lft);
    EXPECT_TRUE(fpd.IsReady);
    EXPECT_EQ(Externals::VideoNetworkFpd::TotalSpendLast7DaysUsd(), GetParam().passed);
}

INSTANTIATE_TEST_SUITE_P(Spends, VungleFpdTest,
                         ::testing::Values(SpendCase{"Number", "12.5", 12.5}, SpendCase{"Blanks", " 3 ", 3.0},
                                           SpendCase{"Text", "abc", std::nullopt},
                                           SpendCase{"Empty", "", std::nullopt},
                                           SpendCase{"Blank", "   ", std::nullopt},
                                           SpendCase{"Trailing", "4.5usd", std::nullopt}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AdLoadersTest, AFailingSpendSettingIsSwallowed) {
    Externals::VideoNetworkFpd::SetFailing(true);
    TessorinSDK::Ads::VungleFpdIntegration fpd;
    fpd.SetData("7");
    EXPECT_TRUE(fpd.IsReady);
    // The count shows that the setting was attempted, so the missing value comes from the failure
    // and not from a skipped call.
    EXPECT_EQ(Externals::VideoNetworkFpd::SetCount(), 1);
    EXPECT_FALSE(Externals::VideoNetworkFpd::TotalSpendLast7DaysUsd());
}

TEST_F(AdLoadersTest, TheRewardedButtonSetterFadesAndShowsItsIndicator) {
    auto* object = Engine::UI::CreateUIObject("Rewarded");
    // An alpha other than 1 shows that the original value is restored: it goes from 0.8 to 0.4
    // when disabled and back to 0.8, not to full opacity.
    object->AddComponent<Engine::UI::Image>()->SetColor({1, 1, 1, 0.8f});
    auto* button = object->AddComponent<Engine::UI::Button>();
    auto* indicator = Engine::UI::CreateUIObject("Spinner", object->GetTransform());
    auto* setter = object->AddComponent<TessorinSDK::Ads::RewardedButtonSetter>();
    setter->isChangeAplha = true;
    setter->_loadingIndicator = indicator;
    // The setter is initialized by this frame, after both of its fields have been filled in; the
    // state changes come only after that.
    Step();
    EXPECT_TRUE(setter->IsInited());
    setter->SetState(false);
    EXPECT_FALSE(button->GetInteractable());
    EXPECT_FLOAT_EQ(object->GetComponent<Engine::UI::Image>()->GetColor().a, 0.4f);
    EXPECT_TRUE(indicator->ActiveSelf());
    setter->SetState(true);
    EXPECT_TRUE(button->GetInteractable());
    EXPECT_FLOAT_EQ(object->GetComponent<Engine::UI::Image>()->GetColor().a, 0.8f);
    EXPECT_FALSE(indicator->ActiveSelf());
}

} // namespace
