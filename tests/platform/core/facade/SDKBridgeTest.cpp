/*
 * Runs SDKBridge against recording and scripted doubles to pin down which services a game event
 * reaches, in what order, and when the caller is continued. Boot gives the root its services and
 * configurations, SDKBridge::Initialize looks them up, and AttachDoubles hangs handlers on the
 * configurations, where the bridge finds them at the moment of a call. The doubles write into one
 * shared list. The score handler keeps its answer until a test releases it, which is how the
 * waiting parts are examined.
 */
#include <algorithm>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "ads/AdService.h"
#include "ads/AudioAds.h"
#include "api/APIService.h"
#include "api/ScoreStatSender.h"
#include "api/UserService.h"
#include "core/facade/SDKBridge.h"
#include "core/rateus/RateUs.h"
#include "meta/FraudDetector.h"
#include "meta/MetaService.h"
#include "meta/RewardBonus.h"
#include "platform/core/SdkTesting.h"

using namespace TessorinSDK;

namespace {

// Every double writes what it was asked into one list, so tests see the order across services.
using Calls = std::vector<std::string>;

// An absent value prints as "-" and a zero as "0", so the expected lines can tell "not given" from
// "given as 0".
std::string Opt(const std::optional<int>& value) {
    return value ? std::to_string(*value) : "-";
}

class RecordingTracker : public TessorinApi::EventTracker {
public:
    // Not owned. The fixture's constructor points it at its own list, and it must be set before
    // the first event because the methods below use it unchecked.
    Calls* calls = nullptr;
    // The two zeros only fill Tail's parameters: with the last argument false they are not
    // printed, and level 3 gives "start 3 boss=0 difficulty=0".
    void LevelStart(int levelIdx, bool isBoss, TessorinApi::Difficulty difficulty) override {
        calls->push_back("start " + std::to_string(levelIdx) + Tail(isBoss, 0, 0, difficulty, false));
    }
    void LevelComplete(int levelIdx, bool isBoss, std::optional<int> score, std::optional<int> stars,
                       TessorinApi::Difficulty difficulty) override {
        calls->push_back("complete " + std::to_string(levelIdx) +
                         Tail(isBoss, score, stars, difficulty, true));
    }
    void LevelFailed(int levelIdx, bool isBoss, std::optional<int> score, std::optional<int> stars,
                     TessorinApi::Difficulty difficulty) override {
        calls->push_back("failed " + std::to_string(levelIdx) + Tail(isBoss, score, stars, difficulty, true));
    }

private:
    // Builds the common end of the three event lines. The difficulty is printed as the number
    // behind the enum value, so reordering that enum would change the expected texts.
    static std::string Tail(bool isBoss, std::optional<int> score, std::optional<int> stars,
                            TessorinApi::Difficulty difficulty, bool withScore) {
        std::string out = std::string(" boss=") + (isBoss ? "1" : "0");
        if (withScore) out += " score=" + Opt(score) + " stars=" + Opt(stars);
        return out + " difficulty=" + std::to_string(static_cast<int>(difficulty));
    }
};

class TestApiService : public APIService {
public:
    // A null tracker plays the part of an API service that has no event tracker; a test can switch
    // to it at run time because the getter reads the field on each call.
    TessorinApi::EventTracker* tracker = nullptr;
    TessorinApi::EventTracker* EventTracker() const override { return tracker; }
};

// Decides by plain fields what may be shown and completes an ad inside the show call. The show
// methods do not touch the inherited show counters, so a change in ShowCounter during a test comes
// from elsewhere, namely from the bridge's handling of an accepted bonus.
class RecordingAdManager : public AdNetworksManager {
public:
    Calls* calls = nullptr;
    std::set<InterNames> allowed;
    bool rewardedAllowed = false;
    bool rewardGranted = true;

    bool IsCanShowInterstitial(InterNames inter) override { return allowed.count(inter) > 0; }
    bool IsCanShowRewarded() override { return rewardedAllowed; }
    void ShowInterstitialEarly(std::function<void()> callback) override { Show("early", callback); }
    void ShowInterstitialMidgame(std::function<void()> callback) override { Show("mid", callback); }
    void ShowInterstitialStandard(std::function<void()> callback) override { Show("standard", callback); }
    void ShowRewardedVideo(std::function<void(bool)> callback, const std::string& placement,
                           bool withAdbreakSpinner, bool isForceSpinner) override {
        calls->push_back("rewarded " + placement + " spinner=" + (withAdbreakSpinner ? "1" : "0") +
                         " force=" + (isForceSpinner ? "1" : "0"));
        // Called without a check for an empty function, which would throw std::bad_function_call.
        // The bridge therefore has to pass a real callback here even when the game gave it no
        // actions.
        callback(rewardGranted);
    }

private:
    // Notes a missing completion in the text itself, which lets the early interstitial be told
    // from one that continues the game. A completion that is present runs before the show call
    // returns.
    void Show(const std::string& name, const std::function<void()>& callback) {
        calls->push_back("inter " + name + (callback ? "" : " without completion"));
        if (callback) callback();
    }
};

class RecordingAdService : public AdService {
public:
    float bannerHeight = 0.0f;
    int watches = 0;
    float GetBannerHeight() override { return bannerHeight; }
    // Counts the call and then forwards it, so that the base class still records the watch time
    // that LastAdWatchTime reports.
    void OnAdsWatch() override {
        ++watches;
        AdService::OnAdsWatch();
    }
};

class ScriptedFraudHandler : public FraudDetectorHandler {
public:
    bool answer = true;
    // Answers before DoCheck returns. Tests can therefore compare the call list straight after a
    // level report without stepping frames.
    void DoCheck(CheckCallback actionCallback) override { actionCallback(answer); }
};

class ScriptedBonusHandler : public RewardBonusHandler {
public:
    // NotAvailable means that no offer appears; the other two mean that one appears and the player
    // takes or refuses it.
    enum class Offer { NotAvailable, Accepted, Declined };
    Offer offer = Offer::NotAvailable;
    Calls* calls = nullptr;

    void ScheduleInactivityNotifications() override { calls->push_back("schedule"); }
    bool TryShowEndGameRewardOffer(std::function<void()> success, std::function<void()> fail) override {
        calls->push_back("offer end");
        return Run(success, fail);
    }
    bool TryShowMidGameBonusOffer(std::function<void()> success, std::function<void()> fail) override {
        calls->push_back("offer mid");
        return Run(success, fail);
    }

private:
    // Returns false without touching either callback when there is no offer. Otherwise exactly one
    // of the two runs, and it runs before true is returned, so the caller must be ready for its
    // callback to arrive first.
    bool Run(const std::function<void()>& success, const std::function<void()>& fail) {
        if (offer == Offer::NotAvailable) return false;
        (offer == Offer::Accepted ? success : fail)();
        return true;
    }
};

// Stands for a score report that is still under way: nothing completes until a test calls Finish,
// which lets the test look at the bridge while it waits.
class HeldScoreHandler : public ScoreStatSenderHandler {
public:
    Calls* calls = nullptr;
    std::function<void(bool)> pending;
    void SubmitTracked(const ScoreReport& report, std::function<void(bool)> onComplete,
                       std::shared_ptr<ScoreReportTicket>) override {
        calls->push_back("submit score=" + Opt(report.score) + " amount=" + Opt(report.amount) +
                         " record=" + (report.isNewRecord ? "set" : "-") +
                         " boss=" + (report.isBoss ? "set" : "-") + " milestone=" + Opt(report.milestone));
        // Only the latest completion is kept; a second submission before Finish replaces the
        // first, whose callback is then not called.
        pending = std::move(onComplete);
    }
    // Needs a submission first, since calling an empty function throws. The callback is moved out
    // and the field cleared before the call, so a new submission made from inside the callback is
    // kept and not wiped afterwards.
    void Finish(bool success) {
        auto done = std::move(pending);
        pending = nullptr;
        done(success);
    }
};

class ScriptedRateUsHandler : public RateUsHandler {
public:
    bool ready = true;
    Calls* calls = nullptr;
    bool IsReady() override { return ready; }
    // Records the request but does not call the callback, so a game that continues after the
    // prompt was continued by the bridge. The delay is cut to three characters: 1.0f becomes
    // "1.000000" and then "1.0".
    void ShowReviewCheck(bool isAddEvent, float delay, std::function<void()> callback) override {
        calls->push_back(std::string("review add=") + (isAddEvent ? "1" : "0") + " delay=" +
                         std::to_string(delay).substr(0, 3) + " callback=" + (callback ? "1" : "0"));
    }
};

class RecordingAudioHandler : public AudioAdsHandler {
public:
    Calls* calls = nullptr;
    void OnLevelComplete(int levelIdx) override { calls->push_back("audio " + std::to_string(levelIdx)); }
};

const std::string kFailedToInitialize = "[SDKBridge] Failed to initialize TN SDK Services";

// Counts lines equal to the whole text, not lines that contain it, so the prefix and wording of
// the message are part of what is checked.
int CountErrors(const Engine::LogCapture& log, const std::string& line) {
    auto errors = log.Messages(Engine::LogLevel::Error);
    return static_cast<int>(std::count(errors.begin(), errors.end(), line));
}

// A root with the four services and five configurations, not auto-started; handlers are
// attached by each test as it needs them.
class SDKBridgeTest : public SdkTesting::SdkTest {
protected:
    // The doubles are wired here, before any root exists, so the first call the bridge makes
    // already finds the list, the ad manager and the tracker in place.
    SDKBridgeTest() {
        tracker.calls = &calls;
        manager->calls = &calls;
        ads->_adNetworksManager = manager;
        api->tracker = &tracker;
    }

    // With both flags on, the root gets four services and five configurations, the nine that the
    // first test counts. Clearing a flag keeps that object off the root, so Initialize can't find
    // it even though the fixture still holds it.
    void Boot(bool withAds = true, bool withRateUs = true) {
        std::vector<std::shared_ptr<TNService>> services = {api, meta, user};
        if (withAds) services.push_back(ads);
        std::vector<std::shared_ptr<TNMetaComponentScriptableObject>> components = {rewardBonus, fraud, score,
                                                                                    audio};
        if (withRateUs) components.push_back(rateUs);
        MakeRoot(services, components, false);
    }
    void BootAndInitialize() {
        Boot();
        SDKBridge::Initialize();
    }

    // Makes a handler on a new game object and sets it directly on the configuration, without
    // going through a template. Attaching again simply replaces the pointer, so a test can change
    // handlers halfway through.
    template <class H> H* Attach(TNMetaComponentScriptableObject& config) {
        auto* handler = Engine::GameObject::Create(config.componentName + "Handler")->AddComponent<H>();
        config.handler = handler;
        return handler;
    }
    // The usual cast: a check that passes, and recording doubles everywhere.
    void AttachDoubles() {
        fraudHandler = Attach<ScriptedFraudHandler>(*fraud);
        bonusHandler = Attach<ScriptedBonusHandler>(*rewardBonus);
        bonusHandler->calls = &calls;
        scoreHandler = Attach<HeldScoreHandler>(*score);
        scoreHandler->calls = &calls;
        rateHandler = Attach<ScriptedRateUsHandler>(*rateUs);
        rateHandler->calls = &calls;
        audioHandler = Attach<RecordingAudioHandler>(*audio);
        audioHandler->calls = &calls;
    }

    // The returned function refers to the caller's variable, so that variable must outlive any
    // routine that may still call it, not just the call it is passed to.
    std::function<void()> Counter(int& count) {
        return [&count] { ++count; };
    }

    Calls calls;
    RecordingTracker tracker;
    std::shared_ptr<RecordingAdManager> manager = std::make_shared<RecordingAdManager>();
    std::shared_ptr<TestApiService> api = Engine::ScriptableObject::CreateInstance<TestApiService>();
    std::shared_ptr<RecordingAdService> ads = Engine::ScriptableObject::CreateInstance<RecordingAdService>();
    std::shared_ptr<MetaService> meta = Engine::ScriptableObject::CreateInstance<MetaService>();
    std::shared_ptr<UserService> user = Engine::ScriptableObject::CreateInstance<UserService>();
    std::shared_ptr<RewardBonus> rewardBonus = Engine::ScriptableObject::CreateInstance<RewardBonus>();
    std::shared_ptr<FraudDetector> fraud = Engine::ScriptableObject::CreateInstance<FraudDetector>();
    std::shared_ptr<ScoreStatSender> score = Engine::ScriptableObject::CreateInstance<ScoreStatSender>();
    std::shared_ptr<RateUs> rateUs = Engine::ScriptableObject::CreateInstance<RateUs>();
    std::shared_ptr<AudioAds> audio = Engine::ScriptableObject::CreateInstance<AudioAds>();

    // These stay null until AttachDoubles runs; a test that attaches a single handler itself uses
    // the pointer Attach returns.
    ScriptedFraudHandler* fraudHandler = nullptr;
    ScriptedBonusHandler* bonusHandler = nullptr;
    HeldScoreHandler* scoreHandler = nullptr;
    ScriptedRateUsHandler* rateHandler = nullptr;
    RecordingAudioHandler* audioHandler = nullptr;
};

// Initialize reports missing parts with a single error line however many there are: none for a
// complete root, one for a root lacking two parts, and another one for each further call.
TEST_F(SDKBridgeTest, InitializeLogsOncePerCallWhenSomethingIsMissing) {
    {
        Engine::LogCapture log;
        BootAndInitialize();
        EXPECT_EQ(CountErrors(log, kFailedToInitialize), 0) << "all nine found";
    }
    // The old application is destroyed before the next is built. Assigning the new one directly
    // would construct it while the old one still existed.
    app.reset();
    app = std::make_unique<Engine::Application>();
    app->Start();
    Engine::LogCapture log;
    Boot(/*withAds=*/false, /*withRateUs=*/false);
    SDKBridge::Initialize();
    EXPECT_EQ(CountErrors(log, kFailedToInitialize), 1) << "two missing, one line";

    // What was found stays usable; the handler is asked for at the moment of the call.
    Engine::PlayerPrefs::SetInt("isClBlock", 1);
    EXPECT_FALSE(SDKBridge::IsFraudBlocked());
    Attach<FraudDetectorHandler>(*fraud);
    EXPECT_TRUE(SDKBridge::IsFraudBlocked());
    int fails = 0;
    SDKBridge::RequestRewardedVideo("p", nullptr, Counter(fails));
    EXPECT_EQ(fails, 1) << "no ad service";

    SDKBridge::Initialize();
    EXPECT_EQ(CountErrors(log, kFailedToInitialize), 2) << "a second call looks again and logs again";
}

// Everything that could let an operation through is switched on first: passing check, allowed ads,
// stored block. What stays silent below is therefore silent only because Initialize has not run.
TEST_F(SDKBridgeTest, BeforeInitializeEveryOperationIsInert) {
    Boot();
    AttachDoubles();
    fraudHandler->answer = true;
    manager->allowed = {InterNames::EARLY, InterNames::MIDGAME, InterNames::STANDARD};
    manager->rewardedAllowed = true;
    Engine::PlayerPrefs::SetInt("isClBlock", 1);
    // The area starts 40 above the bottom and is 1800 high, so on the 1920 high screen 1920 - 40 -
    // 1800 = 80 remains at the top. The expected pair is top first, then bottom.
    Engine::Screen::SetSafeArea(Engine::Rect(0, 40, 1080, 1800));

    EXPECT_FALSE(SDKBridge::IsFraudBlocked());
    int checks = 0, continues = 0, successes = 0, fails = 0;
    SDKBridge::CheckFraud([&](bool) { ++checks; });
    SDKBridge::LevelStarted(1);
    SDKBridge::LevelCompletedPopupShown(1, 5, 2);
    SDKBridge::LevelMoveMade(Counter(continues));
    SDKBridge::LevelCompletedPopupHidden(Counter(continues));
    // The one operation that still answers: it calls the fail action, so a game waiting for a
    // reward is not left hanging.
    SDKBridge::RequestRewardedVideo("p", Counter(successes), Counter(fails));
    Frames(3);

    EXPECT_EQ(checks, 0);
    EXPECT_EQ(continues, 0);
    // The streamed text is evaluated only when the expectation fails, and then the list has an
    // entry, so front() is not reached on an empty list.
    EXPECT_TRUE(calls.empty()) << calls.front();
    EXPECT_FALSE(SDKBridge::IsRewardedVideoReady());
    EXPECT_EQ(successes, 0);
    EXPECT_EQ(fails, 1);
    EXPECT_EQ(SDKBridge::GetScreenHeightOffsets(), std::make_pair(80.0f, 40.0f)) << "the safe area alone";
}

// The fixture keeps the ad service alive and its manager would allow the video. A failure after
// the restart thus shows that the bridge dropped its own reference, not that the service went
// away.
TEST_F(SDKBridgeTest, StateStartsAfreshWithEachApplication) {
    BootAndInitialize();
    manager->rewardedAllowed = true;
    app.reset();
    app = std::make_unique<Engine::Application>();
    app->Start();
    int successes = 0, fails = 0;
    SDKBridge::RequestRewardedVideo("p", Counter(successes), Counter(fails));
    EXPECT_EQ(successes, 0) << "the old application's ad service is forgotten";
    EXPECT_EQ(fails, 1);
}

TEST_F(SDKBridgeTest, FraudStateFollowsTheHandlerAndTheStoredBlock) {
    BootAndInitialize();
    Engine::PlayerPrefs::SetInt("isClBlock", 1);
    int checks = 0;
    SDKBridge::CheckFraud([&](bool) { ++checks; });
    // Gives a callback that might be delayed the chance to arrive before its absence is checked.
    Frames(2);
    EXPECT_FALSE(SDKBridge::IsFraudBlocked()) << "no handler yet";
    EXPECT_EQ(checks, 0) << "no handler: the callback is never called";

    Attach<FraudDetectorHandler>(*fraud);
    EXPECT_TRUE(SDKBridge::IsFraudBlocked());
    Engine::PlayerPrefs::SetInt("isClBlock", 0);
    EXPECT_FALSE(SDKBridge::IsFraudBlocked()) << "the block was cleared";

    std::vector<bool> answers;
    SDKBridge::CheckFraud([&](bool passed) { answers.push_back(passed); });
    // Checked with no frame stepped since the call, which is what proves that the answer came
    // synchronously.
    EXPECT_EQ(answers, std::vector<bool>{true}) << "not engaged: true, synchronously";
}

// A table of reports against check results. A level start is reported whatever the check says,
// while a completed or failed level is dropped entirely when the check fails; a failed level also
// submits no score.
TEST_F(SDKBridgeTest, LevelReportsFollowTheCheck) {
    struct Case {
        const char* name;
        bool passed;
        std::function<void()> report;
        std::string logLine;
        Calls expected;
    };
    // LevelCompletedPopupShown(3, 5, 2) hands 5 over as the amount and 2 as the milestone and
    // leaves the report's score absent. The event tracker, by contrast, is given score 0 and stars
    // 0.
    const std::string submit = "submit score=- amount=5 record=- boss=- milestone=2";
    const Case cases[] = {
        {"started, passed",
         true,
         [] { SDKBridge::LevelStarted(3); },
         "[SDKBridge][LevelStarted] Check fraud passed: True",
         {"start 3 boss=0 difficulty=0", "schedule"}},
        {"started, failed: reported all the same",
         false,
         [] { SDKBridge::LevelStarted(3); },
         "[SDKBridge][LevelStarted] Check fraud passed: False",
         {"start 3 boss=0 difficulty=0", "schedule"}},
        {"completed, passed",
         true,
         [] { SDKBridge::LevelCompletedPopupShown(3, 5, 2); },
         "[SDKBridge][LevelCompleted] Check fraud passed: True",
         {"complete 3 boss=0 score=0 stars=0 difficulty=0", "schedule", submit, "audio 3"}},
        {"completed, failed",
         false,
         [] { SDKBridge::LevelCompletedPopupShown(3, 5, 2); },
         "[SDKBridge][LevelCompleted] Check fraud passed: False",
         {}},
        {"failed level, passed",
         true,
         [] { SDKBridge::LevelFailedPopupShown(3); },
         "[SDKBridge][LevelFailed] Check fraud passed: True",
         {"failed 3 boss=0 score=0 stars=0 difficulty=0", "schedule", "audio 3"}},
        {"failed level, failed",
         false,
         [] { SDKBridge::LevelFailedPopupShown(3); },
         "[SDKBridge][LevelFailed] Check fraud passed: False",
         {}},
    };
    BootAndInitialize();
    AttachDoubles();
    for (const auto& c : cases) {
        // The list is emptied and a fresh log capture opened for each case, so leftovers of the
        // previous report can't satisfy or spoil the comparison.
        calls.clear();
        Engine::LogCapture log;
        fraudHandler->answer = c.passed;
        c.report();
        EXPECT_EQ(calls, c.expected) << c.name;
        std::vector<std::string> bridgeLines;
        for (const auto& line : log.Messages(Engine::LogLevel::Info)) {
            // Searching backwards from position 0 can match only at the start, so this keeps lines
            // that begin with the prefix. Other components may log freely without breaking the
            // test.
            if (line.rfind("[SDKBridge]", 0) == 0) bridgeLines.push_back(line);
        }
        EXPECT_EQ(bridgeLines, std::vector<std::string>{c.logLine}) << c.name;
    }
}

TEST_F(SDKBridgeTest, LevelReportsSkipWhatIsMissing) {
    BootAndInitialize();
    SDKBridge::LevelStarted(1);
    SDKBridge::LevelCompletedPopupShown(1, 5, 2);
    EXPECT_TRUE(calls.empty()) << "no fraud handler: nothing is reported at all";

    AttachDoubles();
    // Two of the receivers are taken away after the doubles are attached, so "complete" and
    // "schedule" drop out of the list. The milestone 0 is still passed as a value and prints as
    // "0", not "-".
    api->tracker = nullptr;
    rewardBonus->handler = nullptr;
    SDKBridge::LevelCompletedPopupShown(4, 7, 0);
    EXPECT_EQ(calls, (Calls{"submit score=- amount=7 record=- boss=- milestone=0", "audio 4"}))
        << "no event tracker and no reward bonus: the other steps still run";
}

// The popup may be closed while the score is still being sent. The routine started by closing it
// then waits, with neither prompt nor continuation, until the sender reports, and a failed report
// releases it just as a successful one would.
TEST_F(SDKBridgeTest, CompletedLevelHoldsTheEndGameRoutineUntilTheScoreReports) {
    BootAndInitialize();
    AttachDoubles();
    int continues = 0;
    SDKBridge::LevelCompletedPopupShown(3, 5, 2);
    SDKBridge::LevelCompletedPopupHidden(Counter(continues));
    Frames(10);
    EXPECT_EQ(continues, 0);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "review add=0 delay=1.0 callback=0"), 0);

    scoreHandler->Finish(false);
    // The report only lifts the hold; the waiting routine notices it when it next runs, so one
    // frame has to pass.
    Frames(1);
    EXPECT_EQ(continues, 1) << "released whatever the outcome";
    EXPECT_EQ(calls.back(), "review add=0 delay=1.0 callback=0");
}

// The score report from the completed level is left unanswered here. Only the new level report can
// end the wait, and it does so even though its fraud check fails.
TEST_F(SDKBridgeTest, FailedLevelReleasesAWaitingRoutine) {
    BootAndInitialize();
    AttachDoubles();
    int continues = 0;
    SDKBridge::LevelCompletedPopupShown(3, 5, 2);
    SDKBridge::LevelCompletedPopupHidden(Counter(continues));
    Frames(5);
    ASSERT_EQ(continues, 0);
    fraudHandler->answer = false; // cleared before the check, whatever it says
    SDKBridge::LevelFailedPopupShown(3);
    Frames(1);
    EXPECT_EQ(continues, 1);
}

// Covers the senders that need no help from a test to answer. With no handler the game continues
// inside the popup call; with a real one it has to wait for the refusal.
TEST_F(SDKBridgeTest, ScoreSenderThatAnswersAtOnceHoldsNothing) {
    BootAndInitialize();
    AttachDoubles();
    for (bool liveHandler : {false, true}) {
        // Without a handler the sender answers false at once; a handler without identifiers
        // refuses after its three one-second re-tries.
        if (liveHandler)
            Attach<ScoreStatSenderHandler>(*score);
        else
            score->handler = nullptr;
        int continues = 0;
        SDKBridge::LevelCompletedPopupShown(3, 5, 2);
        SDKBridge::LevelCompletedPopupHidden(Counter(continues));
        if (liveHandler) {
            EXPECT_EQ(continues, 0);
            // Three re-tries of one second make 3 seconds; stepping 3.5 leaves half a second of
            // margin.
            Frames(static_cast<int>(3.5f / kFrame));
        }
        EXPECT_EQ(continues, 1) << "live handler " << liveHandler;
    }
}

// The review prompt needs a completed level, an enabled configuration and a ready handler; a lack
// of one of these leads to the offer and interstitial instead. No score is pending, so each case
// finishes within its call and no frames are stepped.
TEST_F(SDKBridgeTest, RateUsPromptEndsTheRoutine) {
    struct Case {
        const char* name;
        bool completed; // LevelCompletedPopupHidden, else LevelFailedPopupHidden
        bool enabled;
        bool ready;
        bool prompts;
    };
    const Case cases[] = {
        {"completed, ready", true, true, true, true},
        {"failed level never prompts", false, true, true, false},
        {"switched off", true, false, true, false},
        {"not ready", true, true, false, false},
    };
    BootAndInitialize();
    AttachDoubles();
    manager->allowed = {InterNames::STANDARD};
    for (const auto& c : cases) {
        calls.clear();
        rateUs->enabled = c.enabled;
        rateHandler->ready = c.ready;
        int continues = 0;
        if (c.completed)
            SDKBridge::LevelCompletedPopupHidden(Counter(continues));
        else
            SDKBridge::LevelFailedPopupHidden(Counter(continues));
        EXPECT_EQ(continues, 1) << c.name << ": by the prompt or by the interstitial's completion, at once";
        // The two paths exclude each other: a prompt replaces the offer and the interstitial, and
        // the default offer, NotAvailable, is asked for before the interstitial is shown.
        const Calls expected =
            c.prompts ? Calls{"review add=0 delay=1.0 callback=0"} : Calls{"offer end", "inter standard"};
        EXPECT_EQ(calls, expected) << c.name;
    }
}

// The end-game counter grows by one for each round without an offer: 1, then 2. When the
// interstitial is not allowed, it stays at 2 and no offer is asked for either.
TEST_F(SDKBridgeTest, EndGameWithoutOfferCountsOneAndShowsTheInterstitial) {
    BootAndInitialize();
    AttachDoubles();
    rateHandler->ready = false;
    manager->allowed = {InterNames::STANDARD};
    int continues = 0;
    for (int round = 1; round <= 2; ++round) {
        SDKBridge::LevelFailedPopupHidden(Counter(continues));
        EXPECT_EQ(bonusHandler->EndGameIntersCounter(), round);
        EXPECT_EQ(continues, round) << "continued by the interstitial's completion";
    }
    EXPECT_EQ(calls, (Calls{"offer end", "inter standard", "offer end", "inter standard"}));

    calls.clear();
    manager->allowed.clear();
    SDKBridge::LevelFailedPopupHidden(Counter(continues));
    EXPECT_TRUE(calls.empty()) << "interstitial not allowed: nothing is shown or offered";
    EXPECT_EQ(bonusHandler->EndGameIntersCounter(), 2);
    EXPECT_EQ(continues, 2) << "and OnContinue is not invoked on that path";
}

// An accepted offer takes the place of the ad: the placement's show counter and the watch count
// each go up by one and no interstitial appears. A declined one falls back to the interstitial. In
// both cases the game is continued exactly once.
TEST_F(SDKBridgeTest, BonusOutcomesStandInForTheInterstitial) {
    struct Case {
        const char* name;
        bool endGame;
        ScriptedBonusHandler::Offer offer;
        Calls expected;
        int showCounter;
        int watches;
    };
    using Offer = ScriptedBonusHandler::Offer;
    const Case cases[] = {
        {"end-game bonus accepted", true, Offer::Accepted, {"offer end"}, 1, 1},
        {"end-game bonus declined", true, Offer::Declined, {"offer end", "inter standard"}, 0, 0},
        {"mid-game bonus accepted", false, Offer::Accepted, {"offer mid"}, 1, 1},
        {"mid-game bonus declined", false, Offer::Declined, {"offer mid", "inter mid"}, 0, 0},
    };
    BootAndInitialize();
    AttachDoubles();
    rateHandler->ready = false;
    for (const auto& c : cases) {
        calls.clear();
        // Each case works on its own copy of the untouched manager, so a show counter raised in
        // one case does not carry over into the next. The copy still writes to the same call list.
        auto counters = std::make_shared<RecordingAdManager>(*manager);
        ads->_adNetworksManager = counters;
        ads->watches = 0;
        counters->allowed = {c.endGame ? InterNames::STANDARD : InterNames::MIDGAME};
        bonusHandler->offer = c.offer;
        Frames(1);
        // Read just before the call. No frame runs between this and the watch being recorded, so
        // the two times may be equal, and the check below is for at least this value.
        const float before = Engine::Time::RealtimeSinceStartup();
        int continues = 0;
        if (c.endGame)
            SDKBridge::LevelCompletedPopupHidden(Counter(continues));
        else
            SDKBridge::LevelMoveMade(Counter(continues));
        EXPECT_EQ(calls, c.expected) << c.name;
        EXPECT_EQ(continues, 1) << c.name;
        const InterNames placement = c.endGame ? InterNames::STANDARD : InterNames::MIDGAME;
        EXPECT_EQ(counters->ShowCounter(placement), c.showCounter) << c.name;
        EXPECT_EQ(counters->ShowCounter(c.endGame ? InterNames::MIDGAME : InterNames::STANDARD), 0) << c.name;
        EXPECT_EQ(ads->watches, c.watches) << c.name;
        if (c.watches) {
            EXPECT_GE(ads->LastAdWatchTime(), before) << c.name << ": the pacing clock restarts";
        }
        EXPECT_EQ(bonusHandler->EndGameIntersCounter() + bonusHandler->MidGameIntersCounter(), 0)
            << c.name << ": an offer shown is not counted";
    }
}

// Early comes before mid-game when both are allowed, and it asks for no offer, raises no counter
// and does not continue the game. The standard placement plays no part in a move.
TEST_F(SDKBridgeTest, LevelMoveMadePrefersTheEarlyInterstitial) {
    struct Case {
        const char* name;
        std::set<InterNames> allowed;
        Calls expected;
        int midCounter;
        int continues;
    };
    const Case cases[] = {
        {"early allowed", {InterNames::EARLY, InterNames::MIDGAME}, {"inter early without completion"}, 0, 0},
        {"mid-game allowed, no offer", {InterNames::MIDGAME}, {"offer mid", "inter mid"}, 1, 1},
        {"nothing allowed", {InterNames::STANDARD}, {}, 0, 0},
    };
    BootAndInitialize();
    AttachDoubles();
    for (const auto& c : cases) {
        calls.clear();
        // Adds the negative of the current count to get back to zero. After the second case the
        // counter is 1, so the third case adds -1 before it starts.
        bonusHandler->IncreaseMidGameIntersCounter(-bonusHandler->MidGameIntersCounter());
        manager->allowed = c.allowed;
        int continues = 0;
        SDKBridge::LevelMoveMade(Counter(continues));
        EXPECT_EQ(calls, c.expected) << c.name;
        EXPECT_EQ(bonusHandler->MidGameIntersCounter(), c.midCounter) << c.name;
        EXPECT_EQ(continues, c.continues) << c.name;
    }
}

// Either the success or the fail action runs, once, and a video that can't be shown counts as a
// failure. IsRewardedVideoReady must agree: it is true only when there is a manager and that
// manager allows the video.
TEST_F(SDKBridgeTest, RewardedVideoEndsInExactlyOneAction) {
    struct Case {
        const char* name;
        bool withManager;
        bool allowed;
        bool granted;
        int successes;
        int fails;
        Calls expected;
    };
    const Case cases[] = {
        {"rewarded", true, true, true, 1, 0, {"rewarded shop spinner=0 force=0"}},
        {"not rewarded", true, true, false, 0, 1, {"rewarded shop spinner=0 force=0"}},
        {"not allowed: nothing shown", true, false, true, 0, 1, {}},
        {"no manager", false, true, true, 0, 1, {}},
    };
    BootAndInitialize();
    for (const auto& c : cases) {
        calls.clear();
        ads->_adNetworksManager = c.withManager ? manager : nullptr;
        manager->rewardedAllowed = c.allowed;
        manager->rewardGranted = c.granted;
        int successes = 0, fails = 0;
        SDKBridge::RequestRewardedVideo("shop", Counter(successes), Counter(fails));
        EXPECT_EQ(successes, c.successes) << c.name;
        EXPECT_EQ(fails, c.fails) << c.name;
        EXPECT_EQ(calls, c.expected) << c.name;
        EXPECT_EQ(SDKBridge::IsRewardedVideoReady(), c.withManager && c.allowed) << c.name;
    }
    ads->_adNetworksManager = manager;
    manager->rewardedAllowed = true;
    // The double still runs the callback it was given, so the bridge has to look for the missing
    // actions inside that callback and not merely before showing the video.
    SDKBridge::RequestRewardedVideo("shop", nullptr, nullptr);
    EXPECT_EQ(calls.back(), "rewarded shop spinner=0 force=0") << "missing actions are skipped";
}

TEST_F(SDKBridgeTest, ScreenHeightOffsets) {
    struct Case {
        const char* name;
        Engine::Rect safeArea;
        float banner;
        bool metaEnabled;
        bool topUI;
        float topUIHeight;
        std::pair<float, float> expected;
    };
    const Engine::Rect whole(0, 0, 1080, 1920);
    // A bottom inset of 60 and a top inset of 90 leave a height of 1770 on the 1920 high screen.
    const Engine::Rect notched(0, 60, 1080, 1920 - 60 - 90);
    // The bottom offset is the larger of inset and banner: with an inset of 60, a banner of 150
    // gives 150 and one of 40 gives 60. The top offset adds the bar to the inset, 90 + 120 = 210,
    // but only if both the meta layer and its top bar are enabled.
    const Case cases[] = {
        {"no notch, banner or top bar", whole, 0, true, false, 120, {0, 0}},
        {"notch", notched, 0, true, false, 120, {90, 60}},
        {"banner above the bottom inset", notched, 150, true, false, 120, {90, 150}},
        {"banner below the bottom inset", notched, 40, true, false, 120, {90, 60}},
        {"top bar", notched, 0, true, true, 120, {210, 60}},
        {"top bar of a disabled coin layer", notched, 0, false, true, 120, {90, 60}},
    };
    BootAndInitialize();
    for (const auto& c : cases) {
        Engine::Screen::SetSafeArea(c.safeArea);
        ads->bannerHeight = c.banner;
        meta->Settings()->enabled = c.metaEnabled;
        meta->Settings()->IsTopUIEnabled = c.topUI;
        meta->Settings()->topUIHeight = c.topUIHeight;
        EXPECT_EQ(SDKBridge::GetScreenHeightOffsets(), c.expected) << c.name;
    }
}

TEST_F(SDKBridgeTest, RemoteVariablesComeFromTheRoot) {
    // Set before the root is made, so the values are there when the root starts. A key that is
    // absent from them yields the caller's default.
    remote->values = {{"greeting", "hello"}};
    BootAndInitialize();
    EXPECT_EQ(SDKBridge::GetRemoteVariable<std::string>("greeting", "none"), "hello");
    EXPECT_EQ(SDKBridge::GetRemoteVariable<std::string>("absent", "none"), "none");
}

} // namespace
