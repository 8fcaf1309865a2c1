/*
 * Runs three scripted ad SDKs, for mediation, header bidding and network ads, inside a headless
 * engine application and checks which answers arrive, in what order and on which frame. The tests
 * set a script, make the SDK calls, step the application and compare the collected strings. The
 * mediation tests share a fixture that subscribes to the interstitial and rewarded events once, so
 * a test only has to read the list. Answers are delivered while a frame is stepped, so an
 * expectation about an event needs a step between it and the call. The last two tests build their
 * own application and collect answers through callbacks.
 */
#include <atomic>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "Engine/Engine.h"
#include "Engine/UI/Button.h"
#include "Externals/AdSdkCallbacks.h"
#include "Externals/HeaderBiddingSdk.h"
#include "Externals/MediationAdCard.h"
#include "Externals/MediationSdk.h"
#include "Externals/NetworkAdsSdk.h"

namespace {

using Externals::AdSdkCallbacks;
using Externals::MediationAdInfoPtr;
using Externals::MediationErrorInfo;
using Externals::MediationSdk;

// Records the SDK's full-screen events as "<event>(<unit>)" and whether each came on the main thread.
class MediationSdkTest : public ::testing::Test {
protected:
    MediationSdkTest() {
        Engine::Debug::SetStderrEnabled(false);
        app = std::make_unique<Engine::Application>();
        app->Start();
        Listen(MediationSdk::Interstitial(), "inter");
        Listen(MediationSdk::Rewarded(), "rewarded");
        // The reward handler takes an extra MediationReward argument, so it cannot use the shared
        // lambda that Listen builds and is added on its own.
        MediationSdk::Rewarded().OnAdReceivedRewardEvent.Add(
            [this](const std::string& unit, const Externals::MediationReward&, const MediationAdInfoPtr&) {
                Note("rewarded.reward(" + unit + ")");
            });
    }
    ~MediationSdkTest() override {
        // Workers are joined first so that none is still running while the application is torn
        // down. The application is then destroyed in the body, while the vectors that the handlers
        // write to through this still exist; left to member order it would outlive them, since it
        // is declared first.
        AdSdkCallbacks::JoinWorkers();
        app.reset();
        Engine::Debug::SetStderrEnabled(true);
    }

    // The events parameter hides the member of the same name: handlers are added to the parameter,
    // while their entries reach the member through Note.
    void Listen(Externals::MediationFullScreenEvents& events, const std::string& format) {
        // A factory for handlers: given an event name it returns a handler for the signature that
        // five of the events share. format is copied, because the reference ends with Listen,
        // while name stays a bare pointer and must therefore be a string literal.
        auto note = [this, format](const char* name) {
            return [this, format, name](const std::string& unit, const MediationAdInfoPtr& info) {
                Note(format + "." + name + "(" + unit + ")");
                if (info) infos.push_back(info);
            };
        };
        events.OnAdLoadedEvent.Add(note("loaded"));
        events.OnAdDisplayedEvent.Add(note("displayed"));
        events.OnAdRevenuePaidEvent.Add(note("paid"));
        events.OnAdHiddenEvent.Add(note("hidden"));
        events.OnAdClickedEvent.Add(note("clicked"));
        // Failed loads carry an error in place of an ad info, so the message goes into the entry
        // and infos does not grow.
        events.OnAdLoadFailedEvent.Add(
            [this, format](const std::string& unit, const MediationErrorInfo& error) {
                Note(format + ".loadFailed(" + unit + "," + error.Message + ")");
            });
        events.OnAdDisplayFailedEvent.Add(
            [this, format](const std::string& unit, const MediationErrorInfo&, const MediationAdInfoPtr&) {
                Note(format + ".displayFailed(" + unit + ")");
            });
    }
    // Adds one element to each of two vectors, so events[i] and onMain[i] describe the same event.
    // A test that clears events leaves onMain alone, and from then on the indexes no longer match.
    void Note(std::string entry) {
        events.push_back(std::move(entry));
        onMain.push_back(Engine::IsMainThread());
    }
    // Time moves only here: at the default dt, Step(12) is twelve frames and about 1.2 seconds for
    // the countdowns.
    void Step(int frames = 1, float dt = 0.1f) {
        for (int i = 0; i < frames; ++i)
            app->Step(dt);
    }

    std::unique_ptr<Engine::Application> app;
    Engine::LogCapture logs;
    std::vector<std::string> events;
    std::vector<bool> onMain;
    std::vector<MediationAdInfoPtr> infos;
};

TEST_F(MediationSdkTest, LoadsFillOrFailAsScriptedOnALaterFrame) {
    MediationSdk::Script script;
    // Each unit has a list of answers, used up one per load. "hi" fails on its first load, and the
    // default answer {} fills the second. "rw" has no list at all and fills as well.
    script.loads["hi"] = {{MediationSdk::LoadAnswer::Kind::Fail, {204, "No fill"}}, {}};
    script.loads["mid"] = {{MediationSdk::LoadAnswer::Kind::Never}};
    MediationSdk::SetScript(script);

    MediationSdk::LoadInterstitial("hi");
    MediationSdk::LoadInterstitial("mid");
    MediationSdk::LoadRewardedAd("rw");
    EXPECT_TRUE(events.empty()) << "answers never come inside the call";
    Step();
    // "mid" leaves no entry, neither loaded nor failed, because its scripted answer never comes.
    EXPECT_EQ(events, (std::vector<std::string>{"inter.loadFailed(hi,No fill)", "rewarded.loaded(rw)"}));
    EXPECT_FALSE(MediationSdk::IsInterstitialReady("hi"));
    EXPECT_FALSE(MediationSdk::IsInterstitialReady("mid"));
    EXPECT_TRUE(MediationSdk::IsRewardedAdReady("rw"));

    MediationSdk::LoadInterstitial("hi");
    Step();
    EXPECT_EQ(events.back(), "inter.loaded(hi)") << "the second answer of the unit fills";
    ASSERT_FALSE(infos.empty());
    EXPECT_EQ(infos.back()->AdUnitIdentifier, "hi");
    EXPECT_EQ(infos.back()->AdFormat, "INTER");
    EXPECT_FALSE(infos.back()->CreativeIdentifier.empty());
    // Counts calls and not answers: "hi", "mid" and "hi" again make 3, and the rewarded load is
    // not among them.
    EXPECT_EQ(MediationSdk::CallCount("LoadInterstitial"), 3);
}

// A shown ad is a card; headless it closes when its countdown has run, and a rewarded ad
// grants its reward before it closes. A failed display consumes the loaded ad.
TEST_F(MediationSdkTest, ShownAdRunsItsCountdownAndClosesHeadless) {
    // CurrentScript gives access to the script in force, so one field can be changed while the
    // others keep their values.
    MediationSdk::CurrentScript().show.countdownSeconds = 1.0f;
    MediationSdk::LoadRewardedAd("rw");
    Step();
    events.clear();
    MediationSdk::ShowRewardedAd("rw", "bonus");
    // The ad and its card exist as soon as the show call returns, but the displayed and paid
    // events wait for the next frame.
    ASSERT_TRUE(MediationSdk::ShownAd());
    EXPECT_EQ(MediationSdk::ShownAd()->placement, "bonus");
    EXPECT_NE(Engine::GameObject::Find("MediationAdCard"), nullptr);
    Step();
    EXPECT_EQ(events, (std::vector<std::string>{"rewarded.displayed(rw)", "rewarded.paid(rw)"}));
    EXPECT_EQ(infos.back()->Placement, "bonus");
    // One frame has already run since the show, so these twelve bring the total to about 1.3
    // seconds, well past the countdown of 1 second.
    Step(12);
    EXPECT_EQ(events, (std::vector<std::string>{"rewarded.displayed(rw)", "rewarded.paid(rw)",
                                                "rewarded.reward(rw)", "rewarded.hidden(rw)"}));
    EXPECT_FALSE(MediationSdk::ShownAd());
    EXPECT_FALSE(MediationSdk::IsRewardedAdReady("rw"));

    events.clear();
    MediationSdk::CurrentScript().show.displayFails = true;
    MediationSdk::LoadInterstitial("in");
    Step();
    MediationSdk::ShowInterstitial("in");
    Step();
    EXPECT_EQ(events, (std::vector<std::string>{"inter.loaded(in)", "inter.displayFailed(in)"}));
    EXPECT_FALSE(MediationSdk::IsInterstitialReady("in"));
}

// One row of the reward tests: three switches for how the ad behaves, and the events expected once
// it is on screen. name becomes part of the test's name, so it may hold only letters, digits and
// underscores.
struct RewardCase {
    const char* name;
    bool rewardOnCountdown;
    bool neverCloses;
    bool closeEarly;
    std::vector<std::string> after;
};

class MediationRewardTest : public MediationSdkTest, public ::testing::WithParamInterface<RewardCase> {};

TEST_P(MediationRewardTest, RewardAndCloseComeAsScripted) {
    const auto& c = GetParam();
    auto& show = MediationSdk::CurrentScript().show;
    show.countdownSeconds = 0.5f;
    show.rewardOnCountdown = c.rewardOnCountdown;
    show.neverCloses = c.neverCloses;
    MediationSdk::LoadRewardedAd("rw");
    Step();
    MediationSdk::ShowRewardedAd("rw");
    Step();
    // Drops the loaded, displayed and paid entries, so that after lists only what the countdown or
    // the early close brings.
    events.clear();
    // Only about 0.1 of the 0.5 seconds has run here, so the close comes before the reward is
    // earned and hidden arrives alone.
    if (c.closeEarly) MediationSdk::CloseShownAd();
    Step(10);
    EXPECT_EQ(events, c.after);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MediationRewardTest,
    ::testing::Values(
        RewardCase{"RewardBeforeHidden", true, false, false, {"rewarded.reward(rw)", "rewarded.hidden(rw)"}},
        RewardCase{"RewardWithoutHidden", true, true, false, {"rewarded.reward(rw)"}},
        RewardCase{"ClosedBeforeTheReward", true, false, true, {"rewarded.hidden(rw)"}},
        RewardCase{"NoReward", false, false, false, {"rewarded.hidden(rw)"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MediationSdkTest, TheCardsCloseButtonClosesTheAdOnceItsCountdownHasRun) {
    auto& show = MediationSdk::CurrentScript().show;
    show.countdownSeconds = 0.3f;
    show.closesAfterCountdown = false; // as in a window
    MediationSdk::LoadInterstitial("in");
    Step();
    MediationSdk::ShowInterstitial("in", "standardInter");
    auto* card = Engine::GameObject::Find("MediationAdCard")->GetComponent<Externals::MediationAdCard>();
    ASSERT_NE(card, nullptr);
    // The button object exists from the start but is inactive until the countdown has run, so the
    // player cannot close the ad early.
    EXPECT_FALSE(card->CloseButton()->GetGameObject()->ActiveInHierarchy());
    Step(5);
    ASSERT_TRUE(MediationSdk::ShownAd()) << "a windowed card waits for the player";
    ASSERT_TRUE(card->CloseButton()->GetGameObject()->ActiveInHierarchy());
    card->CloseButton()->onClick.Invoke();
    Step();
    EXPECT_EQ(events.back(), "inter.hidden(in)");
    EXPECT_FALSE(MediationSdk::ShownAd());
}

// Answers made on a worker thread reach every subscriber on the main thread, in order.
TEST_F(MediationSdkTest, WorkerThreadAnswersFanOutOnTheMainThread) {
    AdSdkCallbacks::SetDeliverOnWorkerThread(true);
    MediationSdk::LoadInterstitial("in");
    MediationSdk::LoadRewardedAd("rw");
    // Joining first makes the next check meaningful: the workers have finished, yet no handler has
    // run, so the answers are waiting for the main thread's next frame.
    AdSdkCallbacks::JoinWorkers();
    EXPECT_TRUE(events.empty());
    Step();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(onMain, (std::vector<bool>{true, true}));
}

// One handler that throws is the SDK's to catch: it is logged and the next handler still runs.
TEST_F(MediationSdkTest, AHandlerThatThrowsIsLoggedAndTheOthersStillRun) {
    auto& loaded = MediationSdk::Interstitial().OnAdLoadedEvent;
    std::vector<std::string> order;
    Externals::AdSdkEvent<const std::string&, const MediationAdInfoPtr&> event;
    event.Add([](const std::string&, const MediationAdInfoPtr&) { throw std::runtime_error("boom"); });
    event.Add([&](const std::string& unit, const MediationAdInfoPtr&) { order.push_back(unit); });
    // Raise runs the handlers directly, in the order they were added, so no frame is needed. The
    // first argument is the name used in the log line, and the null info is fine because neither
    // handler reads it.
    event.Raise("OnAdLoadedEvent", "in", nullptr);
    EXPECT_EQ(order, std::vector<std::string>{"in"});
    EXPECT_TRUE(logs.Contains(Engine::LogLevel::Error, "OnAdLoadedEvent handler threw: boom"));

    loaded.Add([](const std::string&, const MediationAdInfoPtr&) { throw std::runtime_error("late"); });
    MediationSdk::LoadInterstitial("in");
    Step();
    EXPECT_EQ(events.back(), "inter.loaded(in)");
}

TEST(HeaderBiddingSdkTest, AnswersEachSentRequestAsScriptedAndHoldsWhatItIsToldTo) {
    Engine::Debug::SetStderrEnabled(false);
    Engine::Application app;
    app.Start();
    // Answers are taken in sending order: "a" gets the error, "b" is held, and "c", past the end
    // of the list, gets a bid.
    Externals::HeaderBiddingSdk::SetScript(
        {{Externals::HeaderBiddingSdk::Answer::Error, Externals::HeaderBiddingSdk::Answer::Hold},
         {7, "timeout"}});
    std::vector<std::string> answers;
    // The local request handle is gone before an answer comes, so the callbacks capture only
    // answers, which outlives the stepping below.
    auto send = [&](const char* slot) {
        auto request = Externals::BidRequest::Video(320, 480, slot, {});
        request->onSuccess = [&answers](const Externals::BidResponse& r) {
            answers.push_back("bid:" + r.slotId);
        };
        request->onFailure = [&answers](const Externals::BidError& e) {
            answers.push_back("error:" + e.message);
        };
        request->LoadAd();
    };
    send("a");
    send("b");
    send("c");
    app.Step(0.1f);
    EXPECT_EQ(answers, (std::vector<std::string>{"error:timeout", "bid:c"}));
    EXPECT_EQ(Externals::HeaderBiddingSdk::HeldCount(), 1u);
    Externals::HeaderBiddingSdk::ReleaseHeld(true);
    app.Step(0.1f);
    EXPECT_EQ(answers.back(), "bid:b");
    // Errored and held requests count as sent too.
    EXPECT_EQ(Externals::HeaderBiddingSdk::Sent().size(), 3u);
    Engine::Debug::SetStderrEnabled(true);
}

TEST(NetworkAdsSdkTest, LoadsAnswerTheirCallbackAndAdsReportTheirEvents) {
    Engine::Debug::SetStderrEnabled(false);
    Engine::Application app;
    app.Start();
    // This load answers with neither an ad nor an error, which is logged as plain "none". A caller
    // therefore cannot take a missing error to mean that an ad came.
    Externals::NetworkAdsSdk::CurrentScript().interstitialLoads = {{false, true}};
    std::vector<std::string> seen;
    Externals::NetworkAdsSdk::LoadInterstitial("i", {}, [&](Externals::NetworkAdPtr ad, auto error) {
        seen.push_back(std::string(ad ? "ad" : "none") + (error ? "+error" : ""));
    });
    Externals::NetworkAdPtr held;
    Externals::NetworkAdsSdk::LoadRewarded("r", {}, [&](Externals::NetworkAdPtr ad, auto error) {
        seen.push_back(std::string(ad ? "ad" : "none") + (error ? "+error" : ""));
        // Keeps the ad after its callback has returned, so that the test can subscribe to its
        // events and drive it.
        held = ad;
    });
    app.Step(0.1f);
    EXPECT_EQ(seen, (std::vector<std::string>{"none", "ad"}));
    ASSERT_TRUE(held);
    EXPECT_TRUE(held->CanShowAd());
    held->OnAdPaid.Add(
        [&](const Externals::NetworkAdValue& v) { seen.push_back("paid:" + std::to_string(v.Value)); });
    held->OnAdFullScreenContentClosed.Add([&] { seen.push_back("closed"); });
    // Both reports come out on the next frame in the order they were made, paid before closed, and
    // a closed ad can no longer be shown.
    held->Pay({1500, "USD"});
    held->Close();
    app.Step(0.1f);
    EXPECT_EQ(seen, (std::vector<std::string>{"none", "ad", "paid:1500", "closed"}));
    EXPECT_FALSE(held->CanShowAd());
    Engine::Debug::SetStderrEnabled(true);
}

} // namespace
