/*
 * Runs AdMaxProvider against scripted mediation and bidding SDKs and checks what reaches its
 * listeners, its callers and the SDK. The fixture keeps two records: `seen` takes event names in
 * order of arrival, and `results` takes the answers to show calls. Start() attaches the listeners
 * and initialises, and StartLoaded() goes on until an interstitial is ready. Time moves with
 * Step(), by default in frames of 0.05 s, so initialisation, bids, loads and closes fall on
 * counted frames. Some tests call the provider's event handlers directly, which lets them choose
 * the ad info and the free-space reading.
 */
#include <chrono>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "Externals/HeaderBiddingSdk.h"
#include "Externals/MediationSdk.h"
#include "ads/AdMaxProvider.h"
#include "core/dispatch/EngineMainThreadDispatcher.h"
#include "core/ui/UIPanelPreAdLoadingController.h"
#include "platform/ads/AdsTesting.h"

namespace {

using Externals::HeaderBiddingSdk;
using Externals::MediationAdInfo;
using Externals::MediationSdk;
using TessorinSDK::AdMaxProvider;
using TessorinSDK::AdSettings;
using TessorinSDK::AdType;

// Two calls with equal arguments give two separate objects, so the tests that call it twice depend
// on the unit and creative being compared, not the pointers.
std::shared_ptr<const MediationAdInfo> Info(std::string unit, std::string creative) {
    auto info = std::make_shared<MediationAdInfo>();
    info->AdUnitIdentifier = std::move(unit);
    info->CreativeIdentifier = std::move(creative);
    return info;
}

class AdMaxProviderTest : public AdsTesting::AdsTest {
protected:
    AdMaxProviderTest() {
        settings = std::make_shared<AdSettings>();
        settings->bannerIdentifier = "B";
        settings->interIdentifier = "I";
        settings->rewardedIdentifier = "R";
        settings->amazonAppId = "app-1";
        settings->amazonInterstitialSlotId = "slot-inter";
        settings->amazonInterWidth = 320;
        settings->amazonInterHeight = 480;
        // A shown ad stays open for 0.2 s, which is four frames of 0.05 s. The Step(8) after a
        // show is therefore long enough for the close and its events.
        MediationSdk::CurrentScript().show.countdownSeconds = 0.2f;
        provider = std::make_unique<AdMaxProvider>();
        // The probe reads freeMB at the moment the provider asks, so a test can give each event
        // its own reading by changing the field between two calls.
        provider->freeSpaceProbe = [this] { return freeMB; };
    }

    // The listeners go on before Initialize so that OnInitialized, which comes a frame later, is
    // recorded. The predicate refuses Audio whatever `allowed` says, and it reads `allowed` when
    // asked, so a test can withdraw permission after the start.
    void Start(bool listen = true) {
        if (listen) Listen();
        provider->Initialize(
            settings, [this](AdType type) { return allowed && type != AdType::Audio; }, runner, uiEvent);
    }
    // Initialised, with the first interstitial loaded behind its bid.
    void StartLoaded() {
        Start();
        // The bid test below sees the request on frame 1, the load on frame 2 and the ready ad on
        // frame 3, so four frames leave one to spare.
        Step(4);
        ASSERT_TRUE(provider->IsAdReady(AdType::Interstitial));
        // Drops the entry made by the initialisation, so that the exact lists compared later begin
        // with the show.
        seen.clear();
    }
    void Listen() {
        auto note = [this](std::string name) {
            // The inner lambda copies `name`, because the parameter of `note` is gone by the time
            // an event fires. An entry reads like OnAdHidden(I).
            return [this, name](const std::string& unit, const AdMaxProvider::AdInfo&) {
                seen.push_back(name + "(" + unit + ")");
            };
        };
        provider->OnInterstitialDisplayed += note("OnInterstitialDisplayed");
        provider->OnInterstitialClicked += note("OnInterstitialClicked");
        provider->OnInterstitialHidden += note("OnInterstitialHidden");
        provider->OnRewardedDisplayed += note("OnRewardedDisplayed");
        provider->OnAdRevenuePaid += note("OnAdRevenuePaid");
        provider->OnAdClicked += note("OnAdClicked");
        provider->OnAdHidden += note("OnAdHidden");
        // Attached so that a load forwarded through this event would appear in `seen`. The exact
        // lists below expect no such entry, even where a load comes just before.
        provider->OnAdLoaded += note("OnAdLoaded");
        provider->OnInterstitialShow += [this](bool shown) {
            seen.push_back(std::string("OnInterstitialShow(") + (shown ? "true" : "false") + ")");
        };
        provider->OnInitialized += [this](bool ok) {
            seen.push_back(std::string("OnInitialized(") + (ok ? "true" : "false") + ")");
        };
    }
    // Appends the answers instead of keeping the last one, so comparing `results` with a one-entry
    // list also proves that the callback ran once.
    std::function<void(bool)> Result() {
        return [this](bool shown) { results.push_back(shown); };
    }

    std::shared_ptr<AdSettings> settings;
    std::unique_ptr<AdMaxProvider> provider;
    std::vector<std::string> seen;
    std::vector<bool> results;
    bool allowed = true;
    int freeMB = 2048;
};

// One row of unit settings and what has to come out of it. `dynamic` and `tiers` are the input;
// the lists after them are the expected values.
struct InitCase {
    const char* name;
    bool dynamic;
    std::vector<std::string> tiers;
    std::vector<std::string> sdkUnits;
    std::vector<std::string> loaderUnits;
    std::string b2b; // "-" when not set
    // Units expected to have disable_auto_retries set to true, written in tier order; the test
    // sorts a copy before it compares.
    std::vector<std::string> noAutoRetries;
};

class AdMaxProviderInitTest : public AdMaxProviderTest, public ::testing::WithParamInterface<InitCase> {};

TEST_P(AdMaxProviderInitTest, InitialisesTheSdkWithTheUnitsOfItsMode) {
    const auto& c = GetParam();
    // The settings must be changed before Start(), because Initialize chooses the unit lists from
    // them.
    settings->isDynamicAdUnitsEnabled = c.dynamic;
    settings->multiInterIdentifiers = c.tiers;
    Start();
    const auto& calls = MediationSdk::Calls();
    // Checked apart from the list itself. Two rows expect an empty list, and an SDK that was not
    // initialised must not pass for one that was initialised with no units.
    ASSERT_TRUE(calls.initializedWith);
    EXPECT_EQ(*calls.initializedWith, c.sdkUnits);
    EXPECT_EQ(provider->Loader()->AdUnitIds(), c.loaderUnits);
    auto b2b = calls.extraParameters.find("disable_b2b_ad_unit_ids");
    EXPECT_EQ(b2b == calls.extraParameters.end() ? "-" : b2b->second, c.b2b);
    std::vector<std::string> noRetries;
    for (const auto& [unit, params] : calls.interstitialExtraParameters)
        if (params.count("disable_auto_retries") && params.at("disable_auto_retries") == "true")
            noRetries.push_back(unit);
    auto expected = c.noAutoRetries;
    // The collected units come out in sorted order while the table keeps tier order, so {H, M, I,
    // R} becomes {H, I, M, R} before the comparison.
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(noRetries, expected);
    // Initialize has returned and the SDK has been called, but the provider counts as initialised
    // once the SDK has answered, which takes a frame. The bidder's app id does not wait for that.
    EXPECT_FALSE(provider->IsInitialized());
    EXPECT_EQ(HeaderBiddingSdk::AppId(), "app-1");

    Step();
    EXPECT_TRUE(provider->IsInitialized());
    EXPECT_EQ(seen, std::vector<std::string>{"OnInitialized(true)"});
    EXPECT_TRUE(provider->Loader()->IsLoading()) << "loading starts once the SDK is initialised";
}

INSTANTIATE_TEST_SUITE_P(Modes, AdMaxProviderInitTest,
                         ::testing::Values(InitCase{"DynamicOff", false, {"H", "M", "I"}, {}, {"I"}, "-", {}},
                                           InitCase{"OneTier", true, {"I"}, {}, {"I"}, "-", {}},
                                           InitCase{"Tiers",
                                                    true,
                                                    {"H", "M", "I"},
                                                    {"B", "H", "M", "I", "R"},
                                                    {"H", "M", "I"},
                                                    "H, M",
                                                    {"H", "M", "I", "R"}},
                                           InitCase{"RegularOnlyAmongTiers",
                                                    true,
                                                    {"I", "I2"},
                                                    {"B", "I", "I2", "R"},
                                                    {"I", "I2"},
                                                    "I2",
                                                    {"I", "I2", "R"}}),
                         [](const auto& info) { return std::string(info.param.name); });

// Pairs a bidder answer with the key under which it must reach the SDK. An error is passed on as
// well and does not stop the load.
struct BidCase {
    const char* name;
    HeaderBiddingSdk::Answer answer;
    const char* extra;
};

class AdMaxProviderBidTest : public AdMaxProviderTest, public ::testing::WithParamInterface<BidCase> {};

// The first interstitial load waits for a video bid of the configured slot and size and hands
// its answer to the SDK; later loads go straight to the SDK.
TEST_P(AdMaxProviderBidTest, TheFirstLoadWaitsForTheBidAndPassesItsAnswer) {
    HeaderBiddingSdk::SetScript({{GetParam().answer}, {3, "no bid"}});
    Start();
    Step();
    // The first frame both initialises the SDK and sends the request. The size checked below, 320
    // by 480, and the slot come from the fixture's settings.
    ASSERT_EQ(HeaderBiddingSdk::Sent().size(), 1u);
    const auto request = HeaderBiddingSdk::Sent()[0];
    EXPECT_EQ(request->kind, Externals::BidRequest::Kind::Video);
    EXPECT_EQ(request->width, 320);
    EXPECT_EQ(request->height, 480);
    EXPECT_EQ(request->slotId, "slot-inter");
    EXPECT_EQ(request->network.network, Externals::BidMediationNetwork::Max);
    EXPECT_EQ(MediationSdk::CallCount("LoadInterstitial"), 0) << "the load waits for the bidder";
    Step();
    const auto& extras = MediationSdk::Calls().interstitialLocalExtras;
    ASSERT_TRUE(extras.count("I"));
    // One entry means that the key for a bid and the key for an error are not both set on the same
    // load.
    EXPECT_EQ(extras.at("I").size(), 1u);
    EXPECT_TRUE(extras.at("I").count(GetParam().extra));
    EXPECT_EQ(MediationSdk::CallCount("LoadInterstitial"), 1);
    Step();
    ASSERT_TRUE(provider->IsAdReady(AdType::Interstitial));

    // An ad break time of 0 opens no countdown panel, so the SDK is asked at once. The eight
    // frames cover the 0.2 s of the ad and reach the second load, which follows the close.
    provider->ShowInterstitial(Result(), "", 0.0f, 0);
    Step(8);
    EXPECT_EQ(results, std::vector<bool>{true});
    EXPECT_EQ(MediationSdk::CallCount("LoadInterstitial"), 2);
    EXPECT_EQ(HeaderBiddingSdk::Sent().size(), 1u) << "only the first load asks the bidder";
}

INSTANTIATE_TEST_SUITE_P(
    Answers, AdMaxProviderBidTest,
    ::testing::Values(BidCase{"Bid", HeaderBiddingSdk::Answer::Bid, "amazon_ad_response"},
                      BidCase{"Error", HeaderBiddingSdk::Answer::Error, "amazon_ad_error"}),
    [](const auto& info) { return std::string(info.param.name); });

// A show runs through the SDK's events: shown, displayed, paid, closed; the caller learns true
// at the close, and the loader loads the next ad.
TEST_F(AdMaxProviderTest, AShowMapsTheSdksEventsAndEndsTrueWhenTheAdCloses) {
    StartLoaded();
    provider->ShowInterstitial(Result(), "standardInter", 0.0f, 0);
    // No frame has run since the call, so the state is set inside ShowInterstitial itself. That is
    // what lets the second call be refused before the SDK has reported anything.
    EXPECT_TRUE(provider->IsInterstitialShowing());
    EXPECT_EQ(MediationSdk::Calls().calls.back(), "ShowInterstitial(I,standardInter)");
    std::vector<bool> second;
    provider->ShowInterstitial([&](bool shown) { second.push_back(shown); }, "x", 0.0f, 0);
    EXPECT_EQ(second, std::vector<bool>{false}) << "a show while showing answers false at once";
    Step();
    // The refused second call adds no OnInterstitialShow(false) to this list; its refusal goes to
    // its own callback.
    EXPECT_EQ(seen, (std::vector<std::string>{"OnInterstitialShow(true)", "OnInterstitialDisplayed(I)",
                                              "OnAdRevenuePaid(I)"}));
    MediationSdk::ClickShownAd();
    Step();
    EXPECT_EQ(seen.back(), "OnAdClicked(I)");
    // One click raises two events, the interstitial's own first and the general one after it.
    EXPECT_EQ(seen[seen.size() - 2], "OnInterstitialClicked(I)");
    // With the two frames already run this makes eight, well past the 0.2 s for which the ad stays
    // open.
    Step(6);
    EXPECT_EQ(results, std::vector<bool>{true}) << "the first caller's callback was kept";
    EXPECT_FALSE(provider->IsInterstitialShowing());
    ASSERT_GE(seen.size(), 2u);
    EXPECT_EQ(seen[seen.size() - 2], "OnInterstitialHidden(I)");
    EXPECT_EQ(seen.back(), "OnAdHidden(I)") << "the plain forward comes after the hidden handler";
    // The close has started the next load. Whether it is still running or already done depends on
    // the frames left over, so both are accepted.
    EXPECT_TRUE(provider->Loader()->IsLoading() || provider->IsAdReady(AdType::Interstitial));

    seen.clear();
    // The rewarded ad is driven at the SDK, because the provider's own ShowRewarded answers false
    // without showing. The provider still hears the unit's events, and no interstitial event may
    // appear among them.
    MediationSdk::LoadRewardedAd("R");
    Step();
    EXPECT_TRUE(provider->IsAdReady(AdType::Rewarded));
    MediationSdk::ShowRewardedAd("R");
    Step(8);
    EXPECT_EQ(seen,
              (std::vector<std::string>{"OnRewardedDisplayed(R)", "OnAdRevenuePaid(R)", "OnAdHidden(R)"}));
}

TEST_F(AdMaxProviderTest, ADisplayFailureEndsTheShowWithFalse) {
    StartLoaded();
    // Set after StartLoaded(), so the ad loads normally and its display is what fails.
    // OnInterstitialShow(true) announces the attempt, so listeners have heard it by then and get a
    // false afterwards. OnInterstitialDisplayed does not come.
    MediationSdk::CurrentScript().show.displayFails = true;
    provider->ShowInterstitial(Result(), "standardInter", 0.0f, 0);
    Step();
    EXPECT_EQ(seen, (std::vector<std::string>{"OnInterstitialShow(true)", "OnInterstitialShow(false)"}));
    EXPECT_EQ(results, std::vector<bool>{false});
    EXPECT_FALSE(provider->IsInterstitialShowing());
    EXPECT_TRUE(provider->Loader()->IsLoading()) << "a failed display loads the next ad";
}

TEST_F(AdMaxProviderTest, WithoutAReadyAdItLoadsThenShowsWithoutPlacementOrCountdown) {
    Start();
    Step();
    // One frame after Start() the first load is still waiting for its bid, so this call gets false
    // instead of being queued behind that load.
    provider->ShowInterstitial(Result(), "standardInter", 2.0f, 3);
    EXPECT_EQ(results, std::vector<bool>{false}) << "a load already running answers at once";
    Step(4);
    ASSERT_TRUE(provider->IsAdReady(AdType::Interstitial));
    // Makes the loader give up its ready ad, so the next show has to load first. The empty
    // `results` after that call shows that the caller is kept waiting; two frames are then enough
    // to load and show.
    provider->Loader()->Reset();
    results.clear();
    provider->ShowInterstitial(Result(), "standardInter", 2.0f, 3);
    EXPECT_TRUE(results.empty());
    Step(2);
    // The caller's placement, the 2.0 s and the count of 3 are dropped on this path. The callback
    // is kept and gets its answer when the ad closes.
    EXPECT_EQ(MediationSdk::Calls().calls.back(), "ShowInterstitial(I,)");
    EXPECT_TRUE(panels->raised.empty()) << "no countdown before the retried show";
    Step(8);
    EXPECT_EQ(results, std::vector<bool>{true});
}

TEST_F(AdMaxProviderTest, ARetryThatIsStillRefusedAnswersFalseOnce) {
    StartLoaded();
    // The ad is loaded, but IsAdReady is false as soon as the predicate refuses. The show must
    // then give up inside the call: the one-entry list rules out a second answer, and the call
    // count rules out a show that slips past the predicate.
    allowed = false;
    provider->ShowInterstitial(Result(), "standardInter", 0.0f, 0);
    EXPECT_EQ(results, std::vector<bool>{false});
    EXPECT_EQ(MediationSdk::CallCount("ShowInterstitial"), 0);
    EXPECT_FALSE(provider->IsInterstitialShowing());
}

TEST_F(AdMaxProviderTest, APositiveAdBreakOpensTheCountdownPanelFirst) {
    StartLoaded();
    provider->ShowInterstitial(Result(), "midInter", 1.5f, 4);
    ASSERT_EQ(panels->raised.size(), 1u);
    // The event carries its data through a base pointer; the cast gives null if the panel was
    // raised with data of another type, which the assertion below catches.
    auto data =
        std::dynamic_pointer_cast<TessorinSDK::UIPanelPreAdLoadingData>(panels->raised[0]->AdditionalData);
    ASSERT_TRUE(data);
    EXPECT_EQ(data->panelName, "PanelPreAdLoading");
    EXPECT_FLOAT_EQ(data->timeToShow, 1.5f);
    EXPECT_EQ(data->startingCount, 4);
    EXPECT_TRUE(data->getterIsLoaded());
    EXPECT_EQ(MediationSdk::CallCount("ShowInterstitial"), 0);
    // Listeners hear true when the panel opens, before the SDK is asked, so this event does not
    // mean that an ad is on the screen.
    EXPECT_EQ(seen, std::vector<std::string>{"OnInterstitialShow(true)"});
    // The panel's own callback starts the SDK show. The placement has to survive the wait, which
    // the check on "midInter" proves.
    data->onShow();
    EXPECT_EQ(MediationSdk::Calls().calls.back(), "ShowInterstitial(I,midInter)");
    Step(8);
    EXPECT_EQ(results, std::vector<bool>{true});

    // A busy panel runs the fail action: the show ends and the next one can start.
    Step(4);
    ASSERT_TRUE(provider->IsAdReady(AdType::Interstitial));
    provider->ShowInterstitial(Result(), "midInter", 1.5f, 4);
    ASSERT_EQ(panels->raised.size(), 2u);
    std::dynamic_pointer_cast<TessorinSDK::UIPanelPreAdLoadingData>(panels->raised[1]->AdditionalData)
        ->onFail();
    EXPECT_EQ(results, (std::vector<bool>{true, false}));
    EXPECT_FALSE(provider->IsInterstitialShowing());
    EXPECT_EQ(seen.back(), "OnInterstitialShow(false)");
}

// A show asked for within 0.01 s of the last placement show is dropped and answered false;
// a clock set back does not hold later shows out.
TEST_F(AdMaxProviderTest, TheDoubleShowGuardDropsAndAnswersWithoutBlocking) {
    StartLoaded();
    provider->ShowInterstitial(Result(), "standardInter", 0.0f, 0);
    Step(8);
    Step(4);
    ASSERT_TRUE(provider->IsAdReady(AdType::Interstitial));
    // Taken as a baseline because the first show is already in the count; the dropped call has to
    // leave it unchanged.
    const int shows = MediationSdk::CallCount("ShowInterstitial");
    // Back to 5 ms after the last placement show started.
    clock->Advance(-std::chrono::milliseconds(600) + std::chrono::milliseconds(5));
    // The two waits made 12 frames of 0.05 s, or 600 ms. Going back 600 ms and forward 5 ms puts
    // the clock 5 ms after the first show, inside the 10 ms limit. An ad is ready, so the guard is
    // what refuses.
    provider->ShowInterstitial(Result(), "standardInter", 0.0f, 0);
    EXPECT_EQ(MediationSdk::CallCount("ShowInterstitial"), shows);
    EXPECT_EQ(results, (std::vector<bool>{true, false}));
    EXPECT_FALSE(provider->IsInterstitialShowing());

    clock->Advance(std::chrono::minutes(-1));
    // The clock now stands almost a minute before the last show, so the time passed since then is
    // negative. A bare test for less than 0.01 s would drop this show and those after it until the
    // clock caught up.
    provider->ShowInterstitial(Result(), "standardInter", 0.0f, 0);
    EXPECT_EQ(MediationSdk::CallCount("ShowInterstitial"), shows + 1);
    Step(8);
    EXPECT_EQ(results, (std::vector<bool>{true, false, true}));
}

TEST_F(AdMaxProviderTest, ImpressionIdsNameOneUnitAndCreativePairForGood) {
    const auto a = provider->BuildImpressionId(Info("I", "c1"));
    EXPECT_EQ(provider->BuildImpressionId(Info("I", "c1")), a);
    EXPECT_NE(provider->BuildImpressionId(Info("I", "c2")), a);
    EXPECT_NE(provider->BuildImpressionId(Info("H", "c1")), a);
    // The id is the unit, the creative and 32 hex digits, joined by underscores: 5 characters for
    // "I_c1_" plus 32 make 37. The search for other characters starts at index 5 because the
    // prefix is not hexadecimal.
    ASSERT_EQ(a.size(), std::string("I_c1_").size() + 32);
    EXPECT_EQ(a.rfind("I_c1_", 0), 0u);
    EXPECT_EQ(a.find_first_not_of("0123456789abcdef", 5), std::string::npos);
    // Null info counts as an empty unit and an empty creative, which leaves the two separators at
    // the front.
    EXPECT_EQ(provider->BuildImpressionId(nullptr).rfind("__", 0), 0u);
    // 90 characters, "_c_" and 32 digits would make 125, so this id is cut to the limit of 100.
    const auto longId = provider->BuildImpressionId(Info(std::string(90, 'u'), "c"));
    EXPECT_EQ(longId.size(), 100u);

    // Asking for the statistics of an unknown impression gives zero values instead of failing.
    const auto unseen = provider->GetImpressionStats(Info("X", "new"));
    EXPECT_EQ(unseen, TessorinSDK::AdImpressionStats(0, "", 0));
    EXPECT_EQ(provider->BuildImpressionId(Info("X", "new")), provider->BuildImpressionId(Info("X", "new")));
}

TEST_F(AdMaxProviderTest, StatisticsFollowTheImpressionWhenPostImpressionEventsAreOn) {
    // Without this flag the handlers keep no record, as the next test shows.
    settings->shouldSendPostImpressionEvent = true;
    Start();
    const auto info = Info("I", "c1");
    const auto id = provider->BuildImpressionId(info);
    freeMB = 900;
    provider->OnAdLoadedEvent("I", info);
    EXPECT_TRUE(logs.Contains("[AdMaxProvider] OnAdLoadedEvent: I 900MB impId=" + id));
    freeMB = 800;
    provider->OnAdRevenuePaidEvent("I", info);
    EXPECT_TRUE(logs.Contains("[AdMaxProvider] OnAdRevenuePaidEvent already in main thread: I 800"));
    freeMB = 700;
    provider->OnAdClickedEvent("I", info);
    provider->OnAdClickedEvent("I", info);
    freeMB = 600;
    provider->OnAdPostImpression("I", info);
    auto stats = provider->GetImpressionStats(info);
    EXPECT_EQ(stats.ImpressionId, id);
    EXPECT_EQ(stats.ClickCount, 2);
    EXPECT_EQ(stats.FreeSpaceLoadedMB, 900);
    // The four events were given 900, 800, 700 and 600 MB. The hidden value is the 700 read at the
    // clicks, which stands over the earlier 800 of the revenue event and is not touched by the 600
    // of the post-impression.
    EXPECT_EQ(stats.FreeSpaceHiddenMB, 700);
    EXPECT_EQ(stats.FreeSpacePostImpressionMB, 600);
    EXPECT_EQ(seen, (std::vector<std::string>{"OnAdRevenuePaid(I)", "OnAdClicked(I)", "OnAdClicked(I)"}));

    // A click of an impression never loaded: warned, no click counted, a record made at once.
    provider->OnAdClickedEvent("H", Info("H", "c9"));
    EXPECT_TRUE(logs.Contains(Engine::LogLevel::Warning, "[OnAdClickedEvent] Unknown impression: H c9"));
    stats = provider->GetImpressionStats(Info("H", "c9"));
    // The click that finds no record creates one without counting itself, and the loaded value
    // takes the current reading, still 600.
    EXPECT_EQ(stats.ClickCount, 0);
    EXPECT_EQ(stats.FreeSpaceLoadedMB, 600);
    // Revenue first: the load was not seen.
    freeMB = -1;
    provider->OnAdRevenuePaidEvent("M", Info("M", "c3"));
    stats = provider->GetImpressionStats(Info("M", "c3"));
    // The probe's -1 is stored as it is, and revenue arriving first fills both the loaded and the
    // hidden value.
    EXPECT_EQ(stats.FreeSpaceLoadedMB, -1);
    EXPECT_EQ(stats.FreeSpaceHiddenMB, -1);
}

TEST_F(AdMaxProviderTest, WithPostImpressionEventsOffNoRecordIsKeptButEventsStillGo) {
    Start();
    const auto info = Info("I", "c1");
    provider->OnAdLoadedEvent("I", info);
    provider->OnAdRevenuePaidEvent("I", info);
    provider->OnAdClickedEvent("I", info);
    provider->OnAdPostImpression("I", info);
    EXPECT_EQ(provider->GetImpressionStats(info), TessorinSDK::AdImpressionStats(0, "", 0));
    EXPECT_EQ(seen, (std::vector<std::string>{"OnAdRevenuePaid(I)", "OnAdClicked(I)"}));
    EXPECT_TRUE(logs.Contains(Engine::LogLevel::Warning, "[OnAdClickedEvent] Unknown impression: I c1"));

    provider->OnAdRevenuePaidEvent("I", nullptr);
    provider->OnAdClickedEvent("I", nullptr);
    provider->OnAdPostImpression("I", nullptr);
    for (const char* warning : {"[AdMaxProvider] OnAdRevenuePaidEvent received null adInfo",
                                "[AdMaxProvider] OnAdClickedEvent received null adInfo",
                                "[AdMaxProvider] OnAdPostImpression received null adInfo"})
        EXPECT_TRUE(logs.Contains(Engine::LogLevel::Warning, warning)) << warning;
    // Two events from the calls with info and two from the calls without: null info is warned
    // about, yet revenue and click are still forwarded. The post-impression call forwards nothing
    // in either case.
    EXPECT_EQ(seen.size(), 4u);
}

// The SDK answers from a worker thread: the answer reaches the provider on the main thread
// through the SDK's dispatcher. A handler called off the main thread queues its work there.
TEST_F(AdMaxProviderTest, WorkerThreadCallbacksArriveOnTheMainThread) {
    settings->shouldSendPostImpressionEvent = true;
    std::vector<bool> onMain;
    provider->OnAdRevenuePaid +=
        [&](const std::string&, const AdMaxProvider::AdInfo&) { onMain.push_back(Engine::IsMainThread()); };
    StartLoaded();
    EXPECT_TRUE(Externals::AdSdkCallbacks::HasMainThreadDispatcher());
    // Switched on after the ad has loaded, so the worker thread carries the events of the show and
    // not those of the start-up.
    Externals::AdSdkCallbacks::SetDeliverOnWorkerThread(true);
    provider->ShowInterstitial(Result(), "standardInter", 0.0f, 0);
    // Joining first gives the next check its meaning: the worker has finished, so an empty
    // `onMain` shows that the event is queued and not merely late.
    Externals::AdSdkCallbacks::JoinWorkers();
    EXPECT_TRUE(onMain.empty());
    Step();
    EXPECT_EQ(onMain, std::vector<bool>{true});
    EXPECT_TRUE(logs.Contains("OnAdRevenuePaidEvent already in main thread: I"));
    // The close may come from a worker in any of these frames. The join lets that worker queue its
    // event and the next frame delivers it; the limit of 10 ends the loop if no answer comes.
    for (int i = 0; i < 10 && results.empty(); ++i) {
        Step();
        Externals::AdSdkCallbacks::JoinWorkers();
    }
    Step();
    EXPECT_EQ(results, std::vector<bool>{true}) << "the close from a worker ends the show on the main thread";

    // Calls the handler from a plain thread, past the SDK's dispatcher, so the provider itself has
    // to notice the thread and queue the work.
    std::thread worker([&] { provider->OnAdRevenuePaidEvent("I", Info("I", "w")); });
    worker.join();
    EXPECT_EQ(onMain.size(), 1u);
    Step();
    EXPECT_EQ(onMain, (std::vector<bool>{true, true}));
    EXPECT_TRUE(logs.Contains("[AdMaxProvider] OnAdRevenuePaidEvent not in main thread: I 2048"));
}

// A listener of the close that throws: the show still ends, with false, once.
TEST_F(AdMaxProviderTest, AThrowingListenerOfTheCloseEndsTheShowWithFalse) {
    StartLoaded();
    // Added after the fixture's own listener for the same event. The exception must not escape the
    // handler, or the show would stay open and block later ones.
    provider->OnInterstitialHidden +=
        [](const std::string&, const AdMaxProvider::AdInfo&) { throw std::runtime_error("listener broke"); };
    provider->ShowInterstitial(Result(), "standardInter", 0.0f, 0);
    Step(8);
    EXPECT_EQ(results, std::vector<bool>{false});
    EXPECT_FALSE(provider->IsInterstitialShowing());
    EXPECT_TRUE(logs.Contains(Engine::LogLevel::Error,
                              "[AdMaxProvider] OnInterstitialHiddenEvent failed: listener broke"));
    Step(4);
    provider->ShowInterstitial(Result(), "standardInter", 0.0f, 0);
    EXPECT_TRUE(provider->IsInterstitialShowing()) << "the next show goes ahead";
}

TEST_F(AdMaxProviderTest, ReadinessAsksThePredicateFirstAndUserDataGoesToTheSdk) {
    Start();
    Step(4);
    // The rewarded unit is loaded at the SDK by the test, whereas the interstitial came from the
    // provider's loader. The banner counts as ready without any load here.
    MediationSdk::LoadRewardedAd("R");
    Step();
    EXPECT_TRUE(provider->IsAdReady(AdType::Interstitial));
    EXPECT_TRUE(provider->IsAdReady(AdType::Rewarded));
    EXPECT_TRUE(provider->IsAdReady(AdType::Banner));
    EXPECT_FALSE(provider->IsAdReady(AdType::Audio));
    allowed = false;
    for (auto type : {AdType::Interstitial, AdType::Rewarded, AdType::Banner})
        EXPECT_FALSE(provider->IsAdReady(type));

    // A user id of nothing but spaces is not passed on, so the SDK's value stays unset.
    provider->SetUser("  ");
    EXPECT_FALSE(MediationSdk::Calls().userId);
    provider->SetUser("user-7");
    provider->SetDoNotSell(true);
    provider->SetConsent(false);
    EXPECT_EQ(MediationSdk::Calls().userId, "user-7");
    EXPECT_EQ(MediationSdk::Calls().doNotSell, true);
    EXPECT_EQ(MediationSdk::Calls().hasUserConsent, false);
    EXPECT_EQ(provider->GetProviderName(), "Max");

    std::vector<bool> answers;
    provider->ShowRewarded("R", [&](bool ok) { answers.push_back(ok); });
    EXPECT_EQ(answers, std::vector<bool>{false});
    EXPECT_TRUE(logs.Contains(Engine::LogLevel::Error, "[AdMaxProvider] ShowRewarded is not implemented"));
}

} // namespace
