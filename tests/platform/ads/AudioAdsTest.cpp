// Audio ads: the start from a given launch on, the icon above the banner, the triggers after
// interstitials and won levels, the suspend under full-screen ads, the two readings of the icon
// position, and the ad service's events shared by several listeners.

#include <memory>
#include <string>
#include <vector>

#include "Engine/Renderer.h"
#include "Engine/Screen.h"
#include "Externals/AudioAdSdk.h"
#include "ads/AdService.h"
#include "ads/AudioAds.h"
#include "api/APIService.h"
#include "api/TNAPI.h"
#include "core/analytics/Analytics.h"
#include "core/dispatch/EngineMainThreadDispatcher.h"
#include "platform/ads/AdsTesting.h"

namespace {

using Externals::AudioAdSdk;
using Externals::AudioIconPosition;
using TessorinSDK::AdType;
using TessorinSDK::AudioAds;
using TessorinSDK::AudioAdsHandler;

// The ad network manager these tests steer: the fields are changed in mid-test, so the handler
// meets a new answer at its next question without any event being raised.
class ScriptedManager : public TessorinSDK::AdNetworksManager {
public:
    bool interstitialShowing = false;
    bool rewardedShowing = false;
    bool allowed = true;
    int audioAsks = 0; // each audio show attempt that got past the SDK's availability
    bool IsShowingInterstitial() const override { return interstitialShowing; }
    bool IsShowingRewarded() const override { return rewardedShowing; }
    // The count goes up before the answer is returned, so refused attempts count as well.
    // FiveFailedRetriesStartTheTimerAgainWhileAnAdIsAvailable depends on this, because a refused
    // attempt leaves no ShowAd call to count.
    bool IsAdsAllowed(AdType type) override {
        if (type == AdType::Audio) ++audioAsks;
        return allowed;
    }
};

// Joins the leading arguments of an impression into one string, so that a test can compare a whole
// report at once; the unnamed arguments are ignored.
class RecordingAnalytics : public TessorinSDK::Analytics {
public:
    std::vector<std::string> impressions;
    void LogAdImpression(const std::string& eventKey, const std::string& platform, const std::string& source,
                         const std::string& placementID, const std::string& placementType,
                         double payableAmount, const std::string& precision, const std::string&,
                         const std::string&, const std::string&, const std::string&, const std::string&,
                         const std::string&, const std::string&, const std::string&, const std::string&,
                         int) override {
        // std::to_string writes a double with six decimals, so an amount of 0.25 is recorded as
        // 0.250000 and expectations must spell it that way.
        impressions.push_back(eventKey + "|" + platform + "|" + source + "|" + placementID + "|" +
                              placementType + "|" + std::to_string(payableAmount) + "|" + precision);
    }
};

// Ad unit and format are the same in every result; the placement is what the interstitial triggers
// are tested on.
Externals::MediationAdInfoPtr Inter(const std::string& placement) {
    auto info = std::make_shared<Externals::MediationAdInfo>();
    info->AdUnitIdentifier = "inter-unit";
    info->AdFormat = "INTER";
    info->Placement = placement;
    return info;
}

// Holds one service, one config and the current handler. Tests edit the config first and then call
// Launch(), which hands it to a new handler; after that they raise the service's events and read
// what reached the SDK.
class AudioAdsTest : public AdsTesting::AdsTest {
protected:
    // The SDK's state is static and outlives a test, hence the reset here and again in the
    // destructor. Ads last 1000 s, longer than any test runs, so a playing ad ends when a test
    // finishes or removes it and not by itself in the middle of a timing check.
    AudioAdsTest() {
        TessorinSDK::EngineMainThreadDispatcher::EnsureInitialized();
        AudioAdSdk::Reset();
        manager = std::make_shared<ScriptedManager>();
        ads = Engine::ScriptableObject::CreateInstance<TessorinSDK::AdService>();
        ads->_adNetworksManager = manager;
        config = Engine::ScriptableObject::CreateInstance<AudioAds>();
        config->iconId = "icon-1";
        AudioAdSdk::CurrentScript().adSeconds = 1000.0f;
    }
    ~AudioAdsTest() override { AudioAdSdk::Reset(); }

    // One launch: a new handler as the loader makes it.
    AudioAdsHandler* Launch() {
        // The previous handler has to go first: it listens to the same ad service and would answer
        // events along with the new one. PlayerPrefs are left alone, so the stored session counter
        // and first-session mark carry over from launch to launch.
        if (handler) Engine::Object::DestroyImmediate(handler->GetGameObject());
        handler = Engine::GameObject::Create("AudioAdsHandler")->AddComponent<AudioAdsHandler>();
        config->handler = handler;
        handler->UpdateFromRemoteConfig("", config.get());
        handler->_adService = ads;
        handler->_analytics = analytics;
        // Config, ad service and analytics are in place before this call. The two frames after it
        // take 0.1 s, which the timer tests have to allow for.
        handler->Initialize();
        Step(2);
        return handler;
    }
    // Raises the event and then runs one frame of 0.05 s. Tests that measure from the event must
    // count that frame.
    void Hidden(const std::string& placement) {
        ads->OnAdHidden.Invoke(AdType::Interstitial, Inter(placement));
        Step();
    }
    // Counts from the last AudioAdSdk::Reset(), not from the last Launch(), so shows of earlier
    // launches stay in the number.
    int Shows() const { return AudioAdSdk::CallCount("ShowAd"); }
    // Seconds until the next show, or -1 within `limit`.
    float SecondsToShow(float limit = 10.0f) {
        // Shows made before the call are left out. The result moves in frames of 0.05 s, so
        // expectations need a tolerance of at least one frame.
        const int before = Shows();
        for (float t = 0.0f; t <= limit; t += 0.05f) {
            if (Shows() > before) return t;
            Step();
        }
        // By now the whole limit has been played through. A test that expects no show therefore
        // also moves time on: with a limit of 3 s, a countdown of 2 s would have run out within
        // the call.
        return -1.0f;
    }

    std::shared_ptr<ScriptedManager> manager;
    std::shared_ptr<TessorinSDK::AdService> ads;
    std::shared_ptr<AudioAds> config;
    std::shared_ptr<RecordingAnalytics> analytics =
        Engine::ScriptableObject::CreateInstance<RecordingAnalytics>();
    // Not owned here: the component belongs to its game object. A test that destroys that object
    // itself must set this to null, or the next Launch() would use a dead pointer.
    AudioAdsHandler* handler = nullptr;
};

TEST_F(AudioAdsTest, AnImpressionIsReportedWithItsPlacementsFormat) {
    config->rewardedIconId = "ricon";
    Launch();
    // Set after the launch but before the ad plays, which is early enough for the impression to
    // carry the amount.
    AudioAdSdk::CurrentScript().payableAmount = 0.25;
    handler->PlayRewardedIconAd();
    Step();
    EXPECT_EQ(analytics->impressions,
              std::vector<std::string>{"ad_impression|Odeeo|Odeeo|ricon|REWARDED|0.250000|USD"});
    // Removing the placement while its ad plays also ends the playback: the current id becomes the
    // empty string.
    handler->RemoveRewardedIconAd();
    Step();
    EXPECT_EQ(handler->CurrentlyPlayingAdId(), "");
    EXPECT_FALSE(handler->IsPlaying());
}

// The SDK learns the platform's user id once the status call has ended, and only a real one.
TEST_F(AudioAdsTest, ThePublisherUserIdFollowsTheStatus) {
    class StatusApi : public TessorinSDK::APIService {
    public:
        bool complete = false;
        bool IsStatusComplete() const override { return complete; }
    };
    auto api = Engine::ScriptableObject::CreateInstance<StatusApi>();
    auto* client = Engine::GameObject::Create("client")->AddComponent<TessorinApi::TNAPI>();
    api->_tessorinApi = client;
    client->SetUserId("u-9");
    // Built by hand because Launch() does not set an API service. The steps keep Launch()'s order,
    // with the service assigned before Initialize().
    handler = Engine::GameObject::Create("AudioAdsHandler")->AddComponent<AudioAdsHandler>();
    config->handler = handler;
    handler->UpdateFromRemoteConfig("", config.get());
    handler->_adService = ads;
    handler->_apiService = api;
    handler->Initialize();
    // One second of frames with the status still open. The client already has its user id, so what
    // holds it back is the status alone.
    Step(20);
    EXPECT_FALSE(AudioAdSdk::Calls().publisherUserId.has_value()) << "before the status";
    api->complete = true;
    Step(2);
    EXPECT_EQ(AudioAdSdk::Calls().publisherUserId, std::optional<std::string>("u-9"));
}

// Both names are keys in the player's stored preferences. Renaming one would make existing
// installs lose their session count or be treated as a first session again.
TEST_F(AudioAdsTest, StoredKeysAreTheirContract) {
    EXPECT_STREQ(AudioAdsHandler::SESSION_COUNTER_KEY, "AudioAdsSessionCounter");
    EXPECT_EQ(config->FIRST_SESSION_AUDIO_ADS_HANDLED_KEY, "FIRST_SESSION_AUDIO_ADS_HANDLED_KEY");
    Launch();
    EXPECT_EQ(Engine::PlayerPrefs::GetInt("AudioAdsSessionCounter"), 1);
    EXPECT_EQ(Engine::PlayerPrefs::GetInt("FIRST_SESSION_AUDIO_ADS_HANDLED_KEY"), 1);
}

TEST_F(AudioAdsTest, TheSdkStartsOnlyInLaunchesAboveTheThreshold) {
    // The counter must exceed the threshold: launches 1 and 2 start nothing, launch 3 is the first
    // with 3 > 2.
    config->sessionsToApplyAudioAds = 2;
    std::vector<int> starts;
    std::vector<bool> firstSessions;
    for (int launch = 0; launch < 4; ++launch) {
        Launch();
        EXPECT_TRUE(handler->IsInitialized()) << "the component always reports success";
        starts.push_back(AudioAdSdk::CallCount("Initialize"));
        firstSessions.push_back(handler->IsFirstSession());
    }
    // The numbers are running totals, as the SDK is not reset between launches: the third launch
    // makes it 1, the fourth 2. The first-session mark is stored by the launch that starts the
    // SDK, so launch 3 still reports a first session and launch 4 does not.
    EXPECT_EQ(starts, (std::vector<int>{0, 0, 1, 2}));
    EXPECT_EQ(firstSessions, (std::vector<bool>{true, true, true, false}))
        << "the first launch that starts the SDK is the first session";
    EXPECT_EQ(AudioAdSdk::Calls().logLevel, Externals::AudioLogLevel::None);
    EXPECT_EQ(AudioAdSdk::Calls().doNotSell, false);
}

TEST_F(AudioAdsTest, ABlankAppKeyStartsNothingAndIsLogged) {
    // A key of nothing but spaces counts as missing, just like an empty one would not be told
    // apart by a mere length check.
    config->apiKey = "  ";
    Launch();
    EXPECT_EQ(AudioAdSdk::CallCount("Initialize"), 0);
    EXPECT_TRUE(logs.Contains(Engine::LogLevel::Error,
                              "[AudioAdsController][OdeeoSDK] [Init] Api key is not specified"));
    EXPECT_TRUE(handler->IsInitialized());
}

// With the defaults every won level at or above the floors schedules the icon ad 2 s later, but
// in the first session only from level index 5 on.
TEST_F(AudioAdsTest, WonLevelsScheduleTheIconAdAfterTheirDelay) {
    struct Case {
        const char* name;
        bool firstSession;
        int level;
        bool shows;
    };
    const Case cases[] = {
        {"first session, level 4", true, 4, false},
        {"first session, level 5", true, 5, true},
        {"later session, level 0", false, 0, true},
    };
    for (const auto& c : cases) {
        // Clears the first-session mark left by the case before; otherwise the cases would depend
        // on their order. The SDK reset then brings the show count back to zero.
        Engine::PlayerPrefs::DeleteAll();
        // Storing the mark before the launch is what makes it a later session.
        if (!c.firstSession) Engine::PlayerPrefs::SetInt("FIRST_SESSION_AUDIO_ADS_HANDLED_KEY", 1);
        AudioAdSdk::Reset();
        AudioAdSdk::CurrentScript().adSeconds = 1000.0f;
        Launch();
        config->OnLevelComplete(c.level);
        // The limit of 3 s outlasts the 2 s delay, so -1 means that nothing was scheduled and not
        // that the wait was too short.
        const float after = SecondsToShow(3.0f);
        if (c.shows)
            EXPECT_NEAR(after, 2.0f, 0.06f) << c.name;
        else
            EXPECT_LT(after, 0.0f) << c.name;
        EXPECT_EQ(AudioAdSdk::PlayingAd().value_or(""), c.shows ? "icon-1" : "") << c.name;
    }
}

// The generic trigger counts only interstitials of other placements: 5 in the first session,
// then every 3rd; the early, mid-game and standard placements never feed it.
TEST_F(AudioAdsTest, InterstitialsOfOtherPlacementsCountTowardsTheIconAd) {
    Launch();
    // The upper-case entry shows that placement names are matched without regard to case. After
    // these 20 interstitials the counter still stands at its full 5.
    for (const char* placement : {"earlyInter", "midInter", "standardInter", "EARLYINTER"})
        for (int i = 0; i < 5; ++i)
            Hidden(placement);
    EXPECT_EQ(handler->InterstitialsLeft(), 5);
    // An empty placement counts as another placement. Four of the five are used up here, and the
    // named one below is the fifth.
    for (int i = 0; i < 4; ++i)
        Hidden("");
    EXPECT_LT(SecondsToShow(3.0f), 0.0f);
    Hidden("other");
    EXPECT_NEAR(SecondsToShow(3.0f), 2.0f, 0.06f);
    EXPECT_EQ(handler->InterstitialsLeft(), 3) << "after the show: the later sessions' count";

    // The ad would play for 1000 s, so it is ended by hand before the second round is counted.
    AudioAdSdk::FinishPlayingAd();
    Step(2);
    Hidden("");
    Hidden("");
    EXPECT_LT(SecondsToShow(3.0f), 0.0f);
    Hidden("");
    EXPECT_NEAR(SecondsToShow(3.0f), 2.0f, 0.06f);
}

TEST_F(AudioAdsTest, TwoTriggersInsideOneDelayGiveOneShow) {
    Engine::PlayerPrefs::SetInt("FIRST_SESSION_AUDIO_ADS_HANDLED_KEY", 1);
    Launch();
    // The first trigger is due at 2 s, the second comes at 0.5 s and would be due at 2.5 s. The 4
    // s that run in all after it cover both times, so a second show would be seen.
    config->OnLevelComplete(3);
    Step(10);
    config->OnLevelComplete(4);
    Step(static_cast<int>(4.0f / 0.05f));
    EXPECT_EQ(Shows(), 1) << "the second is dropped";
}

// A placement trigger may only shorten a pending placement countdown, and only when allowed.
TEST_F(AudioAdsTest, APlacementTriggerShortensAPendingCountdownWhenAllowed) {
    struct Case {
        bool shorten;
        // Seconds from the first trigger to the show. With shortening, the second trigger at about
        // 1 s brings its own delay of 2 s, giving 3; without it the first delay of 10 stands.
        float expected;
    };
    for (const Case c : {Case{false, 10.0f}, Case{true, 3.0f}}) {
        AudioAdSdk::Reset();
        AudioAdSdk::CurrentScript().adSeconds = 1000.0f;
        // A count of 1 lets a single interstitial of the placement start the countdown.
        config->midInterCount = 1;
        config->midInterDelay = 10;
        config->standardInterCount = 1;
        config->standardInterDelay = 2;
        config->isReScheduleToShorterDelay = c.shorten;
        Launch();
        Hidden("midInter");
        Step(20); // 1 s in
        Hidden("standardInter");
        // Measuring starts after the frame inside the first Hidden() and the 20 frames, 1.05 s in
        // all, so about 8.95 s or 1.95 s remain. The tolerance takes in the frame of the second
        // Hidden().
        EXPECT_NEAR(SecondsToShow(12.0f), c.expected - 1.05f, 0.15f) << c.shorten;
    }
}

TEST_F(AudioAdsTest, AFullScreenAdSuspendsTheAudioAdUntilNoneIsLeft) {
    Launch();
    handler->PlayIconAd();
    ASSERT_EQ(AudioAdSdk::PlayingAd(), std::optional<std::string>("icon-1"));

    manager->interstitialShowing = true;
    ads->OnAdShow.Invoke(AdType::Interstitial, true);
    Step();
    EXPECT_TRUE(AudioAdSdk::IsSuspended());
    EXPECT_TRUE(handler->IsAudioAdPaused());

    // A rewarded video is still up when the interstitial closes: the audio stays suspended.
    manager->interstitialShowing = false;
    manager->rewardedShowing = true;
    // The hidden event alone does not resume the audio; what the manager still reports as showing
    // decides.
    ads->OnAdHidden.Invoke(AdType::Interstitial, Inter(""));
    Step();
    EXPECT_TRUE(AudioAdSdk::IsSuspended());

    manager->rewardedShowing = false;
    // The event carries no ad info here, and the audio must resume all the same.
    ads->OnAdHidden.Invoke(AdType::Rewarded, nullptr);
    Step();
    EXPECT_FALSE(AudioAdSdk::IsSuspended());
    EXPECT_EQ(handler->CurrentlyPlayingAdId(), "icon-1");
    // Two hidden events were raised, but the one that found no full-screen ad left is the one that
    // resumed.
    EXPECT_EQ(AudioAdSdk::CallCount("ResumeAd"), 1);
}

TEST_F(AudioAdsTest, AShowDuringAFullScreenAdWaitsForItAndGivesUpAfterThirtyPolls) {
    Launch();
    manager->interstitialShowing = true;
    handler->PlayIconAd();
    Step(20);
    manager->interstitialShowing = false;
    EXPECT_NEAR(SecondsToShow(2.0f), 0.0f, 1.05f) << "shown at the next poll";

    AudioAdSdk::FinishPlayingAd();
    Step(2);
    manager->interstitialShowing = true;
    handler->PlayIconAd();
    // 31 s outlasts thirty polls at one per second. The interstitial then closes, and the 2 s that
    // follow would reveal a request that was still waiting.
    Step(static_cast<int>(31.0f / 0.05f));
    manager->interstitialShowing = false;
    Step(static_cast<int>(2.0f / 0.05f));
    // The single show is the one from the first half of the test, since the count was not reset.
    EXPECT_EQ(Shows(), 1) << "given up while the interstitial stayed up";
}

TEST_F(AudioAdsTest, AShowRefusedByTheAllowCheckersReturnsFalse) {
    Launch();
    manager->allowed = false;
    EXPECT_FALSE(handler->ShowAd("icon-1"));
    manager->allowed = true;
    // Ads are allowed again at this point, so the refusal comes from the empty id.
    EXPECT_FALSE(handler->ShowAd(""));
    EXPECT_TRUE(handler->ShowAd("icon-1"));
}

// The handler parses the name as the SDK's own enumeration; the UI component reads its own table.
TEST_F(AudioAdsTest, TheIconPositionIsReadTwoWays) {
    struct Case {
        const char* name;
        AudioIconPosition byHandler;
        AudioIconPosition byComponent;
    };
    // "Centered" is known to the handler and "CenterCenter" to the component. A number is taken by
    // the handler as an enumeration value: "4" gives Centered, while "9" is out of range and gives
    // the default passed in. The component falls back to TopLeft for names outside its table.
    const Case cases[] = {
        {"Centered", AudioIconPosition::Centered, AudioIconPosition::TopLeft},
        {"CenterCenter", AudioIconPosition::BottomCenter, AudioIconPosition::Centered},
        {"TopRight", AudioIconPosition::TopRight, AudioIconPosition::TopRight},
        {"4", AudioIconPosition::Centered, AudioIconPosition::TopLeft},
        {"9", AudioIconPosition::BottomCenter, AudioIconPosition::TopLeft},
        {"bottomcenter", AudioIconPosition::BottomCenter, AudioIconPosition::TopLeft},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(AudioAdsHandler::GetEnumValueOrDefault(c.name, AudioIconPosition::BottomCenter),
                  c.byHandler)
            << c.name;
        EXPECT_EQ(TessorinSDK::UpdateAudioAdPosition::GetIconPosition(c.name), c.byComponent) << c.name;
    }
    config->iconPosition = "Centered";
    Launch();
    // The icon view made at launch follows the handler's reading; the component's would have been
    // TopLeft.
    EXPECT_EQ(AudioAdSdk::Calls().icons.at("icon-1").position, AudioIconPosition::Centered);
}

// 150 px on a 320 dpi screen is 75 points; with an offset of 10 the icon sits 85 up.
TEST_F(AudioAdsTest, TheIconSitsAboveTheBanner) {
    Engine::Screen::SetDpi(320.0f);
    config->iconOffsetY = 10;
    config->iconOffsetX = 4;
    config->iconSize = 60;
    Launch();
    // Raised after the launch, because the handler has to be listening. At 160 dpi a point is one
    // pixel, so at 320 dpi the 150 pixels are halved to 75.
    ads->OnBannerHeightChanged.Invoke(150.0f);
    const auto view = AudioAdSdk::Calls().icons.at("icon-1");
    EXPECT_EQ(view.offsetY, 85);
    EXPECT_EQ(view.offsetX, 4);
    EXPECT_EQ(view.size, 60);
    EXPECT_EQ(view.position, AudioIconPosition::BottomCenter);
}

// What the player sees: the playing icon sits on the banner's top edge, not over the banner.
TEST_F(AudioAdsTest, ThePlayingIconIsDrawnAboveA150PixelBanner) {
    Engine::Screen::SetSize(1080, 1920);
    Engine::Screen::SetDpi(320.0f);
    Launch();
    ads->OnBannerHeightChanged.Invoke(150.0f);
    handler->PlayIconAd();
    Step();
    Engine::Renderer::SetBackground({0, 0, 0, 1});
    Engine::Bitmap frame(1080, 1920);
    Engine::Renderer::RenderFrame(frame);
    const auto orange = Engine::Color32::From({0.96f, 0.55f, 0.12f, 1});
    // The default icon: 80 points, 160 pixels at 320 dpi, centred at the bottom.
    EXPECT_EQ(frame.GetPixelAtScreen(540 - 70, 150 + 5), orange) << "just above the banner";
    EXPECT_EQ(frame.GetPixelAtScreen(540 - 70, 150 + 155), orange) << "the icon's top";
    EXPECT_NE(frame.GetPixelAtScreen(540 - 70, 150 - 5), orange) << "nothing of it on the banner";
    EXPECT_NE(frame.GetPixelAtScreen(540 - 70, 150 + 165), orange);
    EXPECT_NE(frame.GetPixelAtScreen(540 - 90, 200), orange);
}

TEST_F(AudioAdsTest, TheAdServiceEventsAreSharedAndTheHandlerLeavesThemWhenDestroyed) {
    std::vector<float> heights;
    int shows = 0;
    Engine::Event<float>::Handler other([&heights](float h) { heights.push_back(h); });
    ads->OnBannerHeightChanged += other;
    ads->OnAdShow += [&shows](AdType, bool) { ++shows; };
    Launch();
    // This test's listener plus the handler's. OnAdHidden has no listener from the test, so its
    // count is 1.
    EXPECT_EQ(ads->OnBannerHeightChanged.Count(), 2u);
    EXPECT_EQ(ads->OnAdShow.Count(), 2u);
    EXPECT_EQ(ads->OnAdHidden.Count(), 1u);
    ads->OnBannerHeightChanged.Invoke(150.0f);
    EXPECT_EQ(heights, std::vector<float>{150.0f});

    // Destroyed at once, so the counts can be checked without running a frame.
    Engine::Object::DestroyImmediate(handler->GetGameObject());
    handler = nullptr;
    EXPECT_EQ(ads->OnBannerHeightChanged.Count(), 1u) << "the other listener stays";
    EXPECT_EQ(ads->OnAdShow.Count(), 1u);
    EXPECT_EQ(ads->OnAdHidden.Count(), 0u);
    // The SDK's callback lists are static and outlive the component, so a handler left in them
    // would be called after its destruction.
    EXPECT_EQ(AudioAdSdk::Callbacks("icon-1").OnClose.Count(), 0u);
    ads->OnAdShow.Invoke(AdType::Interstitial, true);
    EXPECT_EQ(shows, 1);
}

TEST_F(AudioAdsTest, TheAutoShowTimerWaitsItsMinimumDelayThenRetries) {
    config->isAutoShowAdsTimerEnabled = true;
    config->autoShowAdsTimerMinDelay = 30.0f;
    Launch();
    // The placement's availability started the timer: 30 s after the start, less the frames gone.
    const float after = SecondsToShow(40.0f);
    EXPECT_NEAR(after, 30.0f, 0.2f);
}

// Five refused attempts 5 s apart; the ad is still there, so the timer starts again and the next
// round comes a full interval after the last attempt.
TEST_F(AudioAdsTest, FiveFailedRetriesStartTheTimerAgainWhileAnAdIsAvailable) {
    config->isAutoShowAdsTimerEnabled = true;
    config->autoShowAdsTimerMinDelay = 30.0f;
    config->autoShowAdsTimerInterval = 60.0f;
    // Refusal by the manager makes the attempts fail while the SDK still has an ad, the condition
    // for starting the timer again.
    manager->allowed = false;
    Launch();
    // Launch() ran 0.1 s.
    Step(static_cast<int>(29.5f / 0.05f));
    // About 29.6 s have passed, just short of the first attempt at 30 s. The next step leads to
    // 50.6 s, past the fifth attempt, and the one after it to 108.6 s.
    EXPECT_EQ(manager->audioAsks, 0);
    Step(static_cast<int>(21.0f / 0.05f));
    EXPECT_EQ(manager->audioAsks, 5) << "at 30, 35, 40, 45 and 50 s";
    Step(static_cast<int>(58.0f / 0.05f));
    EXPECT_EQ(manager->audioAsks, 5) << "nothing between the rounds";
    EXPECT_EQ(Shows(), 0);
    manager->allowed = true;
    const float next = SecondsToShow(5.0f);
    // From 108.6 s to the round at 110 s leaves 1.4 s.
    EXPECT_NEAR(next, 1.4f, 0.2f) << "the new round starts at 110 s, 60 s after the fifth failure";
    EXPECT_EQ(manager->audioAsks, 6) << "the first attempt of the new round shows";
}

TEST_F(AudioAdsTest, PlacementsOfEachKindAreMadeAndImpressionsNamedByKind) {
    config->rewardedIconId = "ricon";
    config->bannerId = "banner";
    config->rewardedBannerId = "rbanner";
    Launch();
    const auto& placements = AudioAdSdk::Calls().placements;
    // The three set here and "icon-1" from the fixture.
    EXPECT_EQ(placements.size(), 4u);
    EXPECT_EQ(placements.at("ricon"), Externals::AudioPlacementType::RewardedAudioIconAd);
    EXPECT_EQ(placements.at("rbanner"), Externals::AudioPlacementType::RewardedAudioBannerAd);
    // A plain audio banner is reported as an interstitial, not as a banner, so the name follows
    // whether the kind gives a reward and not its shape.
    EXPECT_EQ(AudioAdsHandler::ConvertOddeoPlacementTypeToFirebaseAdFormat(
                  Externals::AudioPlacementType::AudioBannerAd),
              "INTERSTITIAL");
    EXPECT_EQ(AudioAdsHandler::ConvertOddeoPlacementTypeToFirebaseAdFormat(
                  Externals::AudioPlacementType::RewardedAudioIconAd),
              "REWARDED");
    EXPECT_EQ(
        AudioAdsHandler::ConvertOddeoPlacementTypeToFirebaseAdFormat(Externals::AudioPlacementType::Other),
        "UNKNOWN");
    EXPECT_THROW(AudioAdSdk::CreatePlacement(Externals::AudioPlacementType::Other, "x"), std::out_of_range);
    EXPECT_EQ(AudioAdSdk::Calls().icons.count("banner"), 0u) << "only icons get an icon view";
}

} // namespace
