// The banner and rewarded units over the mediation SDK stand-in: load and show states, the
// answers a rewarded show gives its caller, and the pacing of rewarded loads that keep failing.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "Externals/MediationSdk.h"
#include "ads/AdsCounters.h"
#include "ads/Banner.h"
#include "ads/RewardedVideo.h"
#include "core/ui/UIPanelPreAdLoadingController.h"
#include "platform/ads/AdsTesting.h"

namespace {

using Externals::MediationSdk;
using TessorinSDK::AdStatus;
using TessorinSDK::AdUnitType;
using TessorinSDK::RewardedVideoResponce;
using TessorinSDK::Ads::AdsCounters;
using TessorinSDK::Ads::Banner;
using TessorinSDK::Ads::RewardedVideo;

// Gives each answer a readable form for the string comparisons below. With no default case, a
// compiler can warn when an enumerator is added; a value outside the list falls through to "?".
const char* Name(RewardedVideoResponce response) {
    switch (response) {
    case RewardedVideoResponce::NO_REWARD:
        return "NO_REWARD";
    case RewardedVideoResponce::REWARD:
        return "REWARD";
    case RewardedVideoResponce::NOT_READY:
        return "NOT_READY";
    case RewardedVideoResponce::ERROR:
        return "ERROR";
    }
    return "?";
}

// The callbacks installed here write into the fixture's vectors. A test that replaces unit gets
// one without the OnAdShow hook, so shows records nothing for it.
class RewardedVideoTest : public AdsTesting::AdsTest {
protected:
    RewardedVideoTest() {
        MediationSdk::CurrentScript().show.countdownSeconds = 0.2f;
        // The 1.0f and the 3 come back as timeToShow and startingCount in the data of the panel
        // that ShowWithSpinner raises.
        unit = std::make_unique<RewardedVideo>(1.0f, 3, uiEvent);
        unit->OnAdShow = [this](bool shown) { shows.push_back(shown); };
    }
    // An answer is stored as its name, with ":" and the message added only when there is one.
    // Expecting a bare "REWARD" therefore also checks that the message was empty.
    RewardedVideo::Callback Answer() {
        return [this](RewardedVideoResponce response, const std::string& message) {
            answers.push_back(std::string(Name(response)) + (message.empty() ? "" : ":" + message));
        };
    }
    // The load is answered during the Step, not inside Initialise. A failing ASSERT leaves only
    // this helper, so the calling test still runs on.
    void InitialiseLoaded() {
        unit->Initialise("R");
        Step();
        ASSERT_EQ(unit->Status, AdStatus::LOADED);
    }

    // Held by pointer so that a test can replace the unit or destroy it midway.
    std::unique_ptr<RewardedVideo> unit;
    std::vector<std::string> answers;
    std::vector<bool> shows;
};

TEST_F(RewardedVideoTest, TheCallerLearnsAtTheCloseWhetherTheRewardCameFirst) {
    struct Case {
        const char* name;
        bool rewardOnCountdown;
        bool closeEarly; // the player closes the card before its countdown has run
        const char* answer;
    };
    // In the second case the script would grant a reward, but the card closes before the 0.2
    // seconds are over, so the answer is still NO_REWARD. Only a reward that has arrived by the
    // close counts.
    const Case cases[] = {
        {"reward, then close", true, false, "REWARD"},
        {"closed before the countdown", true, true, "NO_REWARD"},
        {"no reward event at all", false, false, "NO_REWARD"},
    };
    int started = 0;
    // Subscribed once, outside the loop. A subscription in each pass would count the second case's
    // show twice.
    AdsCounters::OnStartShowingRewarded() += [&] { ++started; };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        started = 0;
        // The reset comes before the script lines, which set up the new case, and restarts the
        // call counts, so the expected two loads hold for each case by itself.
        MediationSdk::Reset();
        MediationSdk::CurrentScript().show.countdownSeconds = 0.2f;
        MediationSdk::CurrentScript().show.rewardOnCountdown = c.rewardOnCountdown;
        answers.clear();
        unit = std::make_unique<RewardedVideo>(1.0f, 3, uiEvent);
        InitialiseLoaded();
        unit->Show(Answer(), "victory");
        // No Step has run since Show, so the status, the counter event and the SDK call all have
        // to happen inside Show itself.
        EXPECT_EQ(unit->Status, AdStatus::SHOWING);
        EXPECT_EQ(started, 1);
        EXPECT_EQ(MediationSdk::Calls().calls.back(), "ShowRewardedAd(R,victory)");
        if (c.closeEarly) MediationSdk::CloseShownAd();
        // Unless closeEarly is set, nothing here closes the card, so these steps have to outlast
        // the countdown and the close that follows it.
        Step(8);
        EXPECT_EQ(answers, std::vector<std::string>{c.answer});
        // The close loads the next ad; a second close delivers nothing more.
        EXPECT_EQ(MediationSdk::CallCount("LoadRewardedAd"), 2);
        // Calling the handler directly plays a repeated close. The caller's callback must be used
        // up by the first one, or a single show could be answered twice.
        unit->OnRewardedAdHiddenEvent("R", nullptr);
        EXPECT_EQ(answers.size(), 1u);
    }
}

TEST_F(RewardedVideoTest, ADisplayFailureAnswersErrorWithTheSdksMessageAndLoadsAgain) {
    InitialiseLoaded();
    // Set after the load has succeeded, so the failure strikes the show and not the load.
    MediationSdk::CurrentScript().show.displayFails = true;
    MediationSdk::CurrentScript().show.displayError = {-23, "Failed to display ad"};
    int failed = 0;
    unit->OnAdDisplayFailed = [&] { ++failed; };
    unit->Show(Answer(), "");
    Step();
    EXPECT_EQ(answers, std::vector<std::string>{"ERROR:Failed to display ad"});
    // Show reports true before the SDK has confirmed anything, and the failure takes it back with
    // false. A listener must be ready for both.
    EXPECT_EQ(shows, (std::vector<bool>{true, false}));
    EXPECT_EQ(failed, 1);
    EXPECT_EQ(MediationSdk::CallCount("LoadRewardedAd"), 2);
}

TEST_F(RewardedVideoTest, AShowWhenNotReadyAnswersNotReadyAtOnceAndStartsANewLoad) {
    // The load is never answered, which holds the unit in LOADING for the Show below.
    MediationSdk::CurrentScript().defaultLoad.kind = MediationSdk::LoadAnswer::Kind::Never;
    unit->Initialise("R");
    EXPECT_EQ(unit->Status, AdStatus::LOADING);
    unit->Show(Answer(), "");
    EXPECT_EQ(answers, std::vector<std::string>{"NOT_READY"});
    EXPECT_EQ(shows, std::vector<bool>{false});
    // One load comes from Initialise and one from the refused Show, which asks again although the
    // first request is still open.
    EXPECT_EQ(MediationSdk::CallCount("LoadRewardedAd"), 2);
    EXPECT_EQ(MediationSdk::CallCount("ShowRewardedAd"), 0);

    // Refused by its condition: no load at all.
    unit->WithCondition([] { return false; });
    unit->Show(Answer(), "");
    // The count staying at 2 shows that the condition is consulted before a new load is requested.
    EXPECT_EQ(MediationSdk::CallCount("LoadRewardedAd"), 2);
    EXPECT_FALSE(unit->IsLoaded());
}

TEST_F(RewardedVideoTest, AForcedCountdownOpensWithoutAnAdAndItsFailActionAnswersNotReady) {
    MediationSdk::CurrentScript().defaultLoad.kind = MediationSdk::LoadAnswer::Kind::Never;
    unit->Initialise("R");
    unit->ShowWithSpinner(Answer(), false, "");
    EXPECT_EQ(answers, std::vector<std::string>{"NOT_READY"}) << "not forced: refused at once";
    EXPECT_TRUE(panels->raised.empty());

    answers.clear();
    // When forced, the caller gets no answer yet: the panel opens, and its onShow or onFail
    // decides later.
    unit->ShowWithSpinner(Answer(), true, "bonus");
    ASSERT_EQ(panels->raised.size(), 1u);
    auto data =
        std::dynamic_pointer_cast<TessorinSDK::UIPanelPreAdLoadingData>(panels->raised[0]->AdditionalData);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->panelName, "PanelPreAdLoading");
    EXPECT_EQ(data->timeToShow, 1.0f);
    EXPECT_EQ(data->startingCount, 3);
    // The panel receives a function to poll, not a snapshot: the same data object answers false
    // here and true after the load below.
    EXPECT_FALSE(data->getterIsLoaded());
    data->onFail();
    EXPECT_EQ(answers, std::vector<std::string>{"NOT_READY"});

    // Once loaded, the panel's show action shows with the placement.
    unit->OnRewardedAdLoadedEvent("R", nullptr);
    MediationSdk::CurrentScript().defaultLoad.kind = MediationSdk::LoadAnswer::Kind::Fill;
    MediationSdk::LoadRewardedAd("R");
    Step();
    EXPECT_TRUE(data->getterIsLoaded());
    // The placement given to ShowWithSpinner is kept with the panel's action, which is how "bonus"
    // reaches the SDK.
    data->onShow();
    EXPECT_EQ(MediationSdk::Calls().calls.back(), "ShowRewardedAd(R,bonus)");
}

TEST_F(RewardedVideoTest, LoadsAfterFailuresInARowWaitLongerEachTimeAndAtOnceAfterALoad) {
    // With every load failing, the only thing that spaces the requests is the unit's own retry
    // pause.
    MediationSdk::CurrentScript().defaultLoad.kind = MediationSdk::LoadAnswer::Kind::Fail;
    int failures = 0;
    unit->OnAdLoadFailed = [&] { ++failures; };
    unit->Initialise("R");
    std::vector<float> gaps;
    float last = 0.0f, now = 0.0f;
    int loads = 1;
    // The time limit ends the loop if retries stop coming. Five gaps of about 0.1, 0.2, 0.4, 0.8
    // and 1.6 seconds add up to 3.1, well inside the 10.
    while (gaps.size() < 5 && now < 10.0f) {
        Step(1, 0.01f);
        now += 0.01f;
        if (MediationSdk::CallCount("LoadRewardedAd") > loads) {
            loads = MediationSdk::CallCount("LoadRewardedAd");
            gaps.push_back(now - last);
            last = now;
        }
    }
    // One new load per failure, each after twice the pause of the one before.
    ASSERT_EQ(gaps.size(), 5u);
    // The loop ends on the step that issues a load, before its answer: 6 loads, 5 failures.
    EXPECT_EQ(failures, loads - 1);
    for (size_t i = 1; i < gaps.size(); ++i)
        EXPECT_NEAR(gaps[i], 2.0f * gaps[i - 1], 0.03f) << i;
    // The ratios alone would hold for any starting pause, so this fixes the scale. The tolerance
    // of 0.03 is three steps of 0.01.
    EXPECT_NEAR(gaps[1], 0.2f, 0.03f);

    Step(2, 0.01f); // the last load fails too, and its retry waits
    unit->OnRewardedAdLoadedEvent("R", nullptr);
    EXPECT_FLOAT_EQ(unit->NextRetryDelay(), RewardedVideo::kFirstRetryDelay) << "a load resets the pause";
    unit.reset();
    const int before = MediationSdk::CallCount("LoadRewardedAd");
    // By the doubling above, the pause after the sixth failure would be about 3.2 seconds, so 40
    // seconds leave ample room for a surviving retry to show itself.
    Step(40, 1.0f);
    EXPECT_EQ(MediationSdk::CallCount("LoadRewardedAd"), before) << "a pending retry dies with its unit";
}

// The banner reports through three separate channels (its show callback, the overlay callback and
// the shared counter event), and each is recorded on its own.
class BannerTest : public AdsTesting::AdsTest {
protected:
    BannerTest() {
        banner.OnBannerShow = [this](bool shown) { shows.push_back(shown); };
        banner.WithBannerOverlay([this](bool on) { overlay.push_back(on); });
        AdsCounters::OnStartShowingBanner() += [this] { ++showingStarts; };
    }
    // The count check has to come first, because at() throws for an id that has no banner yet.
    bool OnScreen() {
        return MediationSdk::Calls().banners.count("B") && MediationSdk::Calls().banners.at("B").showing;
    }

    Banner banner;
    // The condition reads this flag whenever it is asked, so a test can change the verdict without
    // installing a new condition.
    bool allowed = true;
    std::vector<bool> shows;
    std::vector<bool> overlay;
    int showingStarts = 0;
};

TEST_F(BannerTest, AShowBeforeTheLoadWaitsForItAndTheConditionDecidesAtTheLoad) {
    banner.WitCustomCondition([this] { return allowed; });
    // The false means that no show is wanted at load. The wish comes from the Show call below.
    banner.Init("B", false, nullptr);
    EXPECT_EQ(MediationSdk::Calls().banners.at("B").width, 320.0f);
    EXPECT_EQ(MediationSdk::Calls().banners.at("B").configuration.position,
              Externals::MediationBannerPosition::BottomCenter);
    banner.Show("menu");
    EXPECT_EQ(banner.Status, AdStatus::NOT_INITIALIZED);
    EXPECT_TRUE(shows.empty()) << "only the wish to show is kept";
    // The placement goes to the SDK at once, although the show itself still waits for the load.
    EXPECT_EQ(MediationSdk::Calls().banners.at("B").placement, "menu");
    Step();
    EXPECT_EQ(banner.Status, AdStatus::SHOWING);
    EXPECT_TRUE(OnScreen());
    EXPECT_EQ(shows, std::vector<bool>{true});
    EXPECT_EQ(showingStarts, 1);

    // A refresh passes through LOADED and shows again.
    banner.OnBannerAdLoadedEvent("b", nullptr);
    // The event named "b" while the banner was created as "B", so ids are matched without regard
    // to case.
    EXPECT_EQ(shows, (std::vector<bool>{true, true}));
    EXPECT_EQ(showingStarts, 2);

    // A load while refused hides and forgets the wish.
    allowed = false;
    banner.OnBannerAdLoadedEvent("B", nullptr);
    EXPECT_EQ(banner.Status, AdStatus::LOADED);
    EXPECT_FALSE(OnScreen());
    EXPECT_FALSE(banner.ShowOnLoad());
    allowed = true;
    // The condition allows showing again by now, so only the forgotten wish can keep the banner
    // hidden.
    banner.OnPause(false);
    EXPECT_EQ(banner.Status, AdStatus::LOADED) << "a resume shows only a banner still wished for";
}

TEST_F(BannerTest, HideAlwaysAsksTheSdkAndReportsAndDisposeDestroysAShownBanner) {
    banner.Init("B", true, nullptr);
    Step();
    ASSERT_EQ(banner.Status, AdStatus::SHOWING);
    banner.Hide();
    // The second Hide finds the banner already hidden, yet it still calls the SDK and reports
    // another false.
    banner.Hide();
    EXPECT_EQ(banner.Status, AdStatus::LOADED);
    EXPECT_EQ(MediationSdk::CallCount("HideBanner"), 2);
    EXPECT_EQ(shows, (std::vector<bool>{true, false, false}));
    EXPECT_EQ(overlay.back(), false);

    banner.Show("");
    // Disposing while paused must still destroy the banner.
    banner.OnPause(true);
    banner.Dispose();
    EXPECT_TRUE(MediationSdk::Calls().banners.at("B").destroyed);
    EXPECT_EQ(banner.Status, AdStatus::NOT_LOADED);
    // Raised through the SDK's event, because calling the handler directly would bypass the
    // subscription that Dispose has to remove.
    MediationSdk::Banner().OnAdLoadedEvent.Raise("OnAdLoadedEvent", "B", nullptr);
    EXPECT_EQ(banner.Status, AdStatus::NOT_LOADED) << "no longer listening";
}

TEST_F(BannerTest, EventsOfOtherUnitsAreIgnoredAndABlankIdNeverCreatesABanner) {
    banner.Init("Banner-1", false, nullptr);
    std::vector<std::string> clicks;
    int failures = 0;
    banner.OnAdClicked = [&](const std::string& unit, const Externals::MediationAdInfoPtr&) {
        clicks.push_back(unit);
    };
    banner.OnAdLoadFailed = [&] { ++failures; };
    banner.OnBannerAdLoadedEvent("other", nullptr);
    banner.OnBannerAdClickedEvent("other", nullptr);
    EXPECT_EQ(banner.Status, AdStatus::NOT_INITIALIZED);
    banner.OnBannerAdClickedEvent("BANNER-1", nullptr);
    banner.OnBannerAdLoadFailedEvent("banner-1", {204, "No fill"});
    // Listeners receive the id as the event spelled it, not as Init was given it.
    EXPECT_EQ(clicks, std::vector<std::string>{"BANNER-1"});
    EXPECT_EQ(failures, 1);
    EXPECT_EQ(banner.Status, AdStatus::NOT_LOADED);

    Banner blank;
    // Spaces alone count as blank, and neither the wish to show at load nor a later Show gets past
    // that.
    blank.Init("  ", true, nullptr);
    blank.Show("");
    Step();
    EXPECT_EQ(blank.Status, AdStatus::NOT_INITIALIZED);
    EXPECT_FALSE(blank.isSubscribed);
    // The one creation belongs to Banner-1 above.
    EXPECT_EQ(MediationSdk::CallCount("CreateBanner"), 1);
}

} // namespace
