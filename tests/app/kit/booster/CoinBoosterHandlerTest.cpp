// The kit's coin booster handler: its configuration text, the boost's clock held by full-screen
// ads, the start and end reports with their session id, and the fetch after each boost.

#include "kit/booster/CoinBoosterHandler.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Engine/Application.h"
#include "Engine/Debug.h"
#include "Engine/PlayerPrefs.h"
#include "Externals/MediationSdk.h"

namespace {

using Engine::PlayerPrefs;
using FelsorSDK::TessoMeta::CoinBoosterData;
using FelsorSDK::TessoMeta::CoinBoosterHandler;
using Reply = std::function<void(std::optional<std::string>)>;

// Runs the handler without a real clock, network or reporting: its links are lambdas over the
// fixture's fields. Setup leaves a reply waiting in pending until a test calls Answer, time moves
// only when a test assigns now, and both reports land in events as text, so one vector comparison
// checks their order, ids and durations.
class CoinBoosterHandlerTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Debug::SetStderrEnabled(false);
        app = std::make_unique<Engine::Application>();
        app->Start();
        PlayerPrefs::DeleteAll();
        CoinBoosterHandler::Links links;
        links.clock = [this] { return now; };
        links.fetch = [this](const std::string& endPoint, Reply answer) {
            fetched.push_back(endPoint);
            // Only one reply is held, so a second fetch before Answer replaces the first.
            pending = std::move(answer);
        };
        links.reportStart = [this](const std::string& id, float duration) {
            events.push_back("start " + id + " " + std::to_string(static_cast<int>(duration)));
        };
        links.reportEnd = [this](const std::string& id) { events.push_back("end " + id); };
        // SetUp does not reset the counter, so ids keep rising for as long as the fixture lives;
        // the first boost of a test gets "id-1".
        links.newSessionId = [this] { return "id-" + std::to_string(++ids); };
        handler = std::make_unique<CoinBoosterHandler>(std::move(links));
    }
    void TearDown() override {
        // The handler goes first, while the application and the fields its links write to still
        // exist.
        handler.reset();
        app.reset();
        Engine::Debug::SetStderrEnabled(true);
    }

    void Answer(std::optional<std::string> parameters) {
        // A fatal assertion leaves only this helper; the calling test carries on.
        ASSERT_TRUE(pending) << "no fetch is waiting";
        // Emptied before the call, so a fetch made from inside the answer would stay in pending,
        // and a second Answer without a new fetch fails.
        auto answer = std::exchange(pending, nullptr);
        answer(std::move(parameters));
    }
    // Configured with these parameters and a boost started at the current clock.
    void Boosting(const std::string& parameters) {
        handler->Setup();
        Answer(parameters);
        ASSERT_TRUE(handler->IsOn());
        handler->AddBoosterData();
    }
    static void Raise(Externals::MediationAdEvent& event) {
        event.Raise("test", "unit", std::make_shared<const Externals::MediationAdInfo>());
    }
    // The events belong to the SDK rather than to the fixture, so a listener left by one test
    // would still be there in the next.
    static Externals::MediationFullScreenEvents& Inter() { return Externals::MediationSdk::Interstitial(); }
    static Externals::MediationFullScreenEvents& Rewarded() { return Externals::MediationSdk::Rewarded(); }

    std::unique_ptr<Engine::Application> app;
    std::unique_ptr<CoinBoosterHandler> handler;
    float now = 100.0f;
    std::vector<std::string> fetched;
    Reply pending;
    std::vector<std::string> events;
    int ids = 0;
};

TEST_F(CoinBoosterHandlerTest, TheParametersTextDecidesIsOnAndTheTwoTimes) {
    struct Case {
        std::optional<std::string> answer; // none: the request failed
        bool on;
        int popUpTime;
        int duration;
        std::string parameters;
        bool read; // ReadyTime set
    };
    // Two numbers are needed and a third is ignored. Blanks around them are accepted, yet
    // Parameters keeps the raw text. A zero in either place reads well but turns the booster off.
    // Empty text counts as read and gives -1 for both times, whereas unreadable text, a lone
    // number, a number too large for an int or a failed request leaves the times at 0.
    const std::vector<Case> cases = {
        {"30,600", true, 30, 600, "30,600", true},
        {"", false, -1, -1, "", true},
        {"0,600", false, 0, 600, "0,600", true},
        {"30,0", false, 30, 0, "30,0", true},
        {" 7 , 20 ", true, 7, 20, " 7 , 20 ", true},
        {"30,20,9", true, 30, 20, "30,20,9", true},
        {"abc", false, 0, 0, "", false},
        {"30", false, 0, 0, "", false},
        {"30,99999999999", false, 0, 0, "", false},
        {std::nullopt, false, 0, 0, "", false},
    };
    for (const Case& c : cases) {
        const std::string name = c.answer ? "\"" + *c.answer + "\"" : "an error";
        fetched.clear();
        // Each case needs a new handler, because times from an earlier good answer survive a
        // failure. SetUp does not clear fetched, hence the clear above.
        TearDown();
        SetUp();
        handler->Setup();
        EXPECT_FALSE(handler->IsReady()) << name;
        ASSERT_EQ(fetched, std::vector<std::string>{"android/coins-booster-configuration"}) << name;
        // In the first case the clock moves from 100 to 123 between request and answer, which
        // shows that ReadyTime takes the moment of the answer.
        now = 123.0f;
        Answer(c.answer);
        // Ready means the fetch has finished, even by failing; IsOn tells whether there is a
        // booster to offer.
        EXPECT_TRUE(handler->IsReady()) << name;
        EXPECT_EQ(handler->IsOn(), c.on) << name;
        EXPECT_EQ(handler->BoosterPopUpTime, c.popUpTime) << name;
        EXPECT_EQ(handler->BoosterDuration, c.duration) << name;
        EXPECT_EQ(handler->Parameters(), c.parameters) << name;
        EXPECT_EQ(handler->ReadyTime(), c.read ? 123.0f : 0.0f) << name;
    }
}

TEST_F(CoinBoosterHandlerTest, AFailureAfterAnAnswerKeepsTheEarlierTimes) {
    handler->Setup();
    Answer("30,600");
    const std::vector<std::optional<std::string>> failures = {"abc", std::nullopt};
    for (const auto& failure : failures) {
        // Fetches again without Setup, which would clear the parameters text that has to survive
        // here.
        handler->GetConfig();
        Answer(failure);
        EXPECT_TRUE(handler->IsOn());
        EXPECT_EQ(handler->BoosterDuration, 600);
        EXPECT_EQ(handler->Parameters(), "30,600");
    }
}

TEST_F(CoinBoosterHandlerTest, AFortySecondInterstitialMakesASixHundredSecondBoostEndAtSixHundredForty) {
    Boosting("30,600");
    EXPECT_EQ(events, std::vector<std::string>{"start id-1 600"});
    EXPECT_EQ(PlayerPrefs::GetString("CoinBooster_SessionId"), "id-1");
    EXPECT_EQ(handler->CoinBoosterDataValue()->MultiplierValue(), 1.5f);

    now = 300.0f;
    Raise(Inter().OnAdDisplayedEvent);
    EXPECT_TRUE(handler->IsPausedForAds);
    now = 340.0f;
    Raise(Inter().OnAdHiddenEvent);
    EXPECT_FALSE(handler->IsPausedForAds);
    // Refers to the boost held by the handler, so it must not be used after ResetBoosterData
    // empties that value.
    const CoinBoosterData& boost = *handler->CoinBoosterDataValue();
    // 200 s had run when the ad opened at 300, leaving 400; the same 400 remain at 340, which
    // moves the end to 740.
    EXPECT_EQ(boost.TimeToExpire(340.0f), 400.0f) << "the 40 s in the ad are given back";

    // Started at 100: 600 s plus the 40 s interstitial.
    now = 729.0f;
    // 11 s are left here and 10 s at 730, where the expiring stage has begun.
    EXPECT_FALSE(boost.IsExpiring(now));
    now = 730.0f;
    EXPECT_TRUE(boost.IsExpiring(now));
    now = 739.5f;
    EXPECT_FALSE(boost.IsExpired(now));
    // Passing time reports nothing by itself; the end report comes from ResetBoosterData.
    EXPECT_EQ(events.size(), 1u);

    now = 740.0f;
    EXPECT_TRUE(handler->CoinBoosterDataValue()->IsExpired(now));
    EXPECT_FALSE(handler->CoinBoosterDataValue()->IsExpiring(now));
    EXPECT_EQ(handler->CoinBoosterDataValue()->TimeToExpire(now + 5.0f), 0.0f) << "floored at 0";
    handler->ResetBoosterData();
    EXPECT_FALSE(handler->CoinBoosterDataValue());
    EXPECT_EQ(events, (std::vector<std::string>{"start id-1 600", "end id-1"}));
    EXPECT_FALSE(PlayerPrefs::HasKey("CoinBooster_SessionId"));
    EXPECT_EQ(handler->SessionId(), "");
}

TEST_F(CoinBoosterHandlerTest, AnAdHoldsTheClockAndAnEndedBoostIsConfiguredAgain) {
    Boosting("30,20");
    // The end report below still says id-1: the handler uses the id it keeps itself, not the
    // stored one.
    PlayerPrefs::SetString("CoinBooster_SessionId", "written-by-another-booster");
    now = 110.0f;
    Raise(Rewarded().OnAdDisplayedEvent);
    now = 500.0f;
    EXPECT_TRUE(handler->IsPausedForAds) << "the host ends nothing while this holds";
    Raise(Rewarded().OnAdHiddenEvent);
    // 10 of the 20 s ran before the ad and the 390 s inside it do not count, so the end moves from
    // 120 to 510.
    EXPECT_EQ(handler->CoinBoosterDataValue()->TimeToExpire(now), 10.0f);

    now = 510.0f;
    EXPECT_TRUE(handler->CoinBoosterDataValue()->IsExpired(now));
    // What the host does on expiry.
    handler->ResetBoosterData();
    handler->Setup();
    EXPECT_FALSE(handler->CoinBoosterDataValue());
    EXPECT_FALSE(handler->IsReady()) << "not ready until the configuration is fetched again";
    EXPECT_EQ(handler->Parameters(), "");
    EXPECT_EQ(handler->BoosterDuration, 20) << "the times stay";
    EXPECT_EQ(fetched.size(), 2u) << "fetched again after the boost";
    Answer("30,45");
    EXPECT_TRUE(handler->IsOn());
    handler->AddBoosterData();
    EXPECT_EQ(events, (std::vector<std::string>{"start id-1 20", "end id-1", "start id-2 45"}));
    EXPECT_EQ(PlayerPrefs::GetString("CoinBooster_SessionId"), "id-2");
}

TEST_F(CoinBoosterHandlerTest, TheGrantingVideosOwnHiddenAddsNothing) {
    handler->Setup();
    Answer("30,600");
    // The reward arrives inside the rewarded video's close: the boost starts before its hidden.
    now = 250.0f;
    // The video's displayed event came before the boost and was not heard, so its hidden event has
    // no pause to close and the full 600 s must remain.
    handler->AddBoosterData();
    Raise(Rewarded().OnAdHiddenEvent);
    EXPECT_EQ(handler->CoinBoosterDataValue()->TimeToExpire(now), 600.0f);
    EXPECT_FALSE(handler->IsPausedForAds);
}

TEST_F(CoinBoosterHandlerTest, TheAdEventsAreHeardOnlyDuringABoost) {
    // Counts are compared with this baseline, since the events are shared and may already have
    // listeners.
    const size_t before = Inter().OnAdDisplayedEvent.Count() + Rewarded().OnAdDisplayedEvent.Count() +
                          Inter().OnAdHiddenEvent.Count() + Rewarded().OnAdHiddenEvent.Count();
    const auto count = [&] {
        return Inter().OnAdDisplayedEvent.Count() + Rewarded().OnAdDisplayedEvent.Count() +
               Inter().OnAdHiddenEvent.Count() + Rewarded().OnAdHiddenEvent.Count();
    };
    Raise(Inter().OnAdDisplayedEvent);
    EXPECT_FALSE(handler->IsPausedForAds);
    Boosting("30,600");
    // Displayed and hidden, for both interstitial and rewarded ads.
    EXPECT_EQ(count(), before + 4);
    handler->AddBoosterData();
    EXPECT_EQ(count(), before + 4) << "a second start does not subscribe twice";
    handler->ResetBoosterData();
    EXPECT_EQ(count(), before);
    Boosting("30,600");
    handler->Dispose();
    EXPECT_EQ(count(), before);
    // Started again after Dispose, so the last count is about the destructor.
    handler->AddBoosterData();
    handler.reset();
    EXPECT_EQ(count(), before) << "a destroyed handler leaves no listener behind";
}

TEST_F(CoinBoosterHandlerTest, AnEndWithoutABoostReportsAnEmptyIdAndALateAnswerIsDropped) {
    PlayerPrefs::SetString("CoinBooster_SessionId", "left-from-last-run");
    // With no boost running the end is still reported, with the handler's own empty id rather than
    // the stored one, and the leftover key is removed.
    handler->ResetBoosterData();
    EXPECT_EQ(events, std::vector<std::string>{"end "});
    EXPECT_FALSE(PlayerPrefs::HasKey("CoinBooster_SessionId"));

    handler->Setup();
    // Taken out without being called, so the reply outlives the handler that asked for it.
    Reply late = std::exchange(pending, nullptr);
    handler.reset();
    late("30,600"); // must not touch the destroyed handler
}

} // namespace
