/*
 * Checks the SDK's component configs together with the handlers attached to them: which handler a
 * config accepts, what it answers without one, and what passes through once one is there. Each
 * test creates its configs directly and joins handlers to them with Attach, in place of the
 * loader. Results are read from return values, callbacks and the captured log. The fraud and score
 * tests also share the stored "isClBlock" value, which they write before each case.
 */
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ads/AdService.h"
#include "ads/AudioAds.h"
#include "api/ScoreStatSender.h"
#include "core/rateus/RateUs.h"
#include "meta/FraudDetector.h"
#include "meta/RewardBonus.h"
#include "platform/core/SdkTesting.h"

using namespace TessorinSDK;

namespace {

class MetaComponentStandInsTest : public SdkTesting::SdkTest {
protected:
    // Puts the handler on a new game object named after the component and stores it in the config.
    // It neither passes on settings nor calls Initialize, so a test that needs these does them
    // itself. Nothing checks that H fits the config; that is left to GetHandler.
    template <class H> H* Attach(TNMetaComponentScriptableObject& config) {
        auto* handler = Engine::GameObject::Create(config.componentName + "Handler")->AddComponent<H>();
        config.handler = handler;
        return handler;
    }
    std::vector<std::string> Lines() const { return SdkTesting::SdkLines(log); }

    // Captures from the fixture's construction onwards, so tests that compare the full list of
    // lines per case clear it first.
    Engine::LogCapture log;
};

TEST_F(MetaComponentStandInsTest, GetHandlerAnswersOnlyItsOwnHandlerClass) {
    auto fraud = Engine::ScriptableObject::CreateInstance<FraudDetector>();
    auto rate = Engine::ScriptableObject::CreateInstance<RateUs>();
    auto audio = Engine::ScriptableObject::CreateInstance<AudioAds>();
    auto bonus = Engine::ScriptableObject::CreateInstance<RewardBonus>();
    auto score = Engine::ScriptableObject::CreateInstance<ScoreStatSender>();
    EXPECT_EQ(fraud->GetHandler(), nullptr) << "before the loader made it";

    auto* rateHandler = Attach<RateUsHandler>(*rate);
    // The `handler` field takes any component's handler, so the same wrong one can be put into
    // four configs; the class is checked only when GetHandler is called.
    fraud->handler = rateHandler;
    audio->handler = rateHandler;
    bonus->handler = rateHandler;
    score->handler = rateHandler;
    EXPECT_EQ(rate->GetHandler(), rateHandler);
    EXPECT_EQ(fraud->GetHandler(), nullptr);
    EXPECT_EQ(audio->GetHandler(), nullptr);
    EXPECT_EQ(bonus->GetHandler(), nullptr);
    EXPECT_EQ(score->GetHandler(), nullptr);

    // The config's field is not reset here, so GetHandler itself has to notice that the object is
    // gone.
    Engine::Object::DestroyImmediate(rateHandler->GetGameObject());
    EXPECT_EQ(rate->GetHandler(), nullptr) << "a destroyed handler is no handler";
}

TEST_F(MetaComponentStandInsTest, HandlersReportSuccessAtOnce) {
    // The configs are temporaries that the test does not keep; the handlers stay on their game
    // objects and are initialized without any settings passed to them.
    std::vector<TNMetaComponent*> handlers = {
        Attach<FraudDetectorHandler>(*Engine::ScriptableObject::CreateInstance<FraudDetector>()),
        Attach<RewardBonusHandler>(*Engine::ScriptableObject::CreateInstance<RewardBonus>()),
        Attach<ScoreStatSenderHandler>(*Engine::ScriptableObject::CreateInstance<ScoreStatSender>()),
        Attach<RateUsHandler>(*Engine::ScriptableObject::CreateInstance<RateUs>()),
        Attach<AudioAdsHandler>(*Engine::ScriptableObject::CreateInstance<AudioAds>()),
    };
    for (auto* handler : handlers) {
        int reports = 0;
        // One number covers every outcome: a single success gives 1, a repeated one 2, and a
        // failure adds 100. No frame is stepped, so the report has to come from within Initialize.
        handler->OnInitializationComplete += [&](TNMetaComponent*, bool ok) { reports += ok ? 1 : 100; };
        handler->Initialize();
        EXPECT_TRUE(handler->IsInitialized());
        EXPECT_EQ(reports, 1);
    }
}

// No check is armed, so every DoCheck answers true at once, a block included: a block disarms
// the check, and callers that must not go on while blocked ask IsBlocked.
TEST_F(MetaComponentStandInsTest, FraudCheckAnswersTrueAtOnceWhenNoCheckIsArmed) {
    auto fraud = Engine::ScriptableObject::CreateInstance<FraudDetector>();
    auto* handler = Attach<FraudDetectorHandler>(*fraud);
    handler->UpdateFromRemoteConfig("", fraud.get());
    struct Case {
        const char* name;
        // Only the value 1 is a block. Switching the detector off does not lift it, as the last
        // case shows.
        int stored; // "isClBlock"
        bool enabled;
        bool blocked;
    };
    const Case cases[] = {
        {"no block", 0, true, false},
        {"another value is no block", 2, true, false},
        {"blocked", 1, true, true},
        {"blocked but switched off", 1, false, true},
    };
    for (const auto& c : cases) {
        // Cleared for each case, since the check below compares the complete list of lines.
        log.Clear();
        Engine::PlayerPrefs::SetInt("isClBlock", c.stored);
        fraud->enabled = c.enabled;
        std::vector<bool> answers;
        handler->DoCheck([&](bool passed) { answers.push_back(passed); });
        // Comparing the whole list proves that the callback ran exactly once, and before DoCheck
        // returned, because no frame is stepped.
        EXPECT_EQ(answers, std::vector<bool>{true}) << c.name;
        EXPECT_EQ(handler->IsBlocked(), c.blocked) << c.name;
        EXPECT_EQ(Lines(), (std::vector<std::string>{"log: FraudDetectorHandler: Manual check...",
                                                     "log: FraudDetectorHandler:  ...not needed."}))
            << c.name;
    }
    handler->DoCheck(nullptr); // a missing callback is skipped
}

TEST_F(MetaComponentStandInsTest, RewardBonusWithoutHandlerDoesNothing) {
    auto bonus = Engine::ScriptableObject::CreateInstance<RewardBonus>();
    EXPECT_EQ(bonus->GetDefaultConfigJson().find("\"enabled\""), std::string::npos)
        << "the one without `enabled`";
    int callbacks = 0;
    // Passed as both the success and the failure callback, so a count of 0 means that neither ran.
    // A refused offer is told by the return value alone.
    auto count = [&] { ++callbacks; };
    EXPECT_FALSE(bonus->TryShowEndGameRewardOffer(count, count));
    EXPECT_FALSE(bonus->TryShowMidGameBonusOffer(count, count));
    bonus->IncreaseEndGameIntersCounter(1);
    bonus->ScheduleInactivityNotifications();
    EXPECT_EQ(callbacks, 0);
    EXPECT_TRUE(Lines().empty());

    auto* handler = Attach<RewardBonusHandler>(*bonus);
    bonus->ScheduleInactivityNotifications();
    // The facade logs, then the handler, which holds no inactivity offer and reschedules nothing.
    EXPECT_EQ(Lines(), (std::vector<std::string>{"log: [RewardBonus] ScheduleInactivityNotifications",
                                                 "log: [RewardBonus] ScheduleInactivityNotifications"}));
    bonus->IncreaseEndGameIntersCounter(2);
    bonus->IncreaseMidGameIntersCounter(3);
    // The increase by 1 made before the handler existed is lost and not caught up, so the counter
    // is 2 and not 3.
    EXPECT_EQ(handler->EndGameIntersCounter(), 2);
    EXPECT_EQ(handler->MidGameIntersCounter(), 3);
    EXPECT_FALSE(bonus->TryShowEndGameRewardOffer(count, count)) << "no rewarded video is ever ready";
    EXPECT_FALSE(bonus->TryShowMidGameBonusOffer(count, count));
    EXPECT_EQ(callbacks, 0);
}

// With an ad service that has a rewarded video ready the counters decide: every second
// chance becomes an offer, which finds no platform offer and is cancelled.
TEST_F(MetaComponentStandInsTest, RewardBonusOffersEveryNthChance) {
    // Always has a rewarded video ready, but allows an interstitial only for MIDGAME, so the
    // offers below come about without the other kinds being available.
    class ReadyAds : public AdNetworksManager {
    public:
        bool IsCanShowInterstitial(InterNames inter) override { return inter == InterNames::MIDGAME; }
        bool IsCanShowRewarded() override { return true; }
    };
    auto ads = Engine::ScriptableObject::CreateInstance<AdService>();
    ads->_adNetworksManager = std::make_shared<ReadyAds>();
    auto bonus = Engine::ScriptableObject::CreateInstance<RewardBonus>();
    auto* handler = Attach<RewardBonusHandler>(*bonus);
    handler->UpdateFromRemoteConfig("", bonus.get());
    // Without an ad service no rewarded video counts as ready and every offer is refused, as in
    // the test above.
    handler->_adService = ads;

    std::vector<std::string> outcomes;
    // Plays the game's part for one chance. When the offer is refused, the game shows its
    // interstitial and must count it itself; when it is taken up, one of the callbacks records the
    // outcome. Either way one entry is added per chance.
    auto offer = [&](bool endGame) {
        auto success = [&] { outcomes.push_back("success"); };
        auto fail = [&] { outcomes.push_back("cancelled"); };
        bool shown = endGame ? bonus->TryShowEndGameRewardOffer(success, fail)
                             : bonus->TryShowMidGameBonusOffer(success, fail);
        if (!shown) {
            outcomes.push_back("interstitial");
            endGame ? bonus->IncreaseEndGameIntersCounter(1) : bonus->IncreaseMidGameIntersCounter(1);
        }
    };
    // The first chance finds the counter at 0, is refused and raises it to 1. The second becomes
    // an offer and resets it to 0, and the third and fourth repeat this.
    for (int i = 0; i < 4; ++i)
        offer(true);
    EXPECT_EQ(outcomes, (std::vector<std::string>{"interstitial", "cancelled", "interstitial", "cancelled"}));
    EXPECT_EQ(handler->EndGameIntersCounter(), 0) << "reset when offered";

    outcomes.clear();
    // The mid-game counter is separate and still at 0 after the end-game offers. With N = 3 it is
    // refused at 0 and at 1, and the chance that finds it at 2 becomes the offer.
    bonus->midGameReplaceNthInter = 3;
    for (int i = 0; i < 3; ++i)
        offer(false);
    EXPECT_EQ(outcomes, (std::vector<std::string>{"interstitial", "interstitial", "cancelled"}));
    const auto lines = Lines();
    // One line for the single mid-game offer; the two cancelled end-game offers do not write it.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "log: [RewardBonus] Mid Session Offers unavailable"), 1);
}

TEST_F(MetaComponentStandInsTest, ScoreSubmissionRefusesWithItsReason) {
    auto score = Engine::ScriptableObject::CreateInstance<ScoreStatSender>();
    std::vector<bool> outcomes;
    auto record = [&](bool ok) { outcomes.push_back(ok); };
    score->SubmitData(std::nullopt, 5, std::nullopt, std::nullopt, 2, record);
    EXPECT_EQ(outcomes, std::vector<bool>{false}) << "no live handler: false at once";
    // Without a handler the refusal comes only through the callback and leaves no error in the
    // log.
    EXPECT_TRUE(log.Messages(Engine::LogLevel::Error).empty());

    // The block is the SDK root's automation detector's.
    auto fraud = Engine::ScriptableObject::CreateInstance<FraudDetector>();
    // The root must know the detector before anything is submitted, since the sender learns of the
    // block through it.
    MakeRoot({}, {fraud}, false);
    Attach<FraudDetectorHandler>(*fraud);
    Attach<ScoreStatSenderHandler>(*score);
    struct Case {
        int stored;
        // With 0 the refusal has to arrive within the call itself. The other case gets 3.5 s worth
        // of frames, half a second more than the three re-tries take.
        int frames; // a refusal without identifiers comes after three one-second re-tries
        std::string line;
    };
    // Neither case has user ids, yet the first reports the block, so the block is looked at before
    // the identifiers.
    const Case cases[] = {
        {1, 0, "[ScoreSend]: Score NOT SENDED: Fraud detection triggered - user is blocked."},
        {0, static_cast<int>(3.5f / kFrame), "[ScoreSend]: Score NOT SENDED: No user ids."},
    };
    for (const auto& c : cases) {
        log.Clear();
        outcomes.clear();
        Engine::PlayerPrefs::SetInt("isClBlock", c.stored);
        score->SubmitData(std::nullopt, 5, std::nullopt, std::nullopt, 2, record);
        Frames(c.frames);
        // One entry means that the callback came once, with no second answer from a later re-try.
        EXPECT_EQ(outcomes, std::vector<bool>{false}) << c.line;
        EXPECT_EQ(log.Messages(Engine::LogLevel::Error), std::vector<std::string>{c.line});
    }
    score->SubmitData(1, 2, true, false, 3, nullptr); // no callback: nothing to call
}

TEST_F(MetaComponentStandInsTest, AudioAdsReachOnlyALiveHandler) {
    // Derives from the real handler class, so it also shows that GetHandler accepts subclasses and
    // that the call arrives through the virtual method.
    class Counting : public AudioAdsHandler {
    public:
        std::vector<int> levels;
        void OnLevelComplete(int levelIdx) override { levels.push_back(levelIdx); }
    };
    auto audio = Engine::ScriptableObject::CreateInstance<AudioAds>();
    // There is no handler yet, so this level is dropped and not kept for later: the list below
    // holds 2 but not 1.
    audio->OnLevelComplete(1);
    auto* handler = Attach<Counting>(*audio);
    audio->OnLevelComplete(2);
    EXPECT_EQ(handler->levels, std::vector<int>{2});
}

} // namespace
