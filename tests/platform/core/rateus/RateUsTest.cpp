/*
 * Exercises the rating prompt inside a running engine application, where a percentage gate, a time
 * gate, an event gate and a stored rated flag decide whether a check asks for a review. A test
 * shapes a configuration through Make, moves the manual clock or steps frames, then runs a check
 * and reads what the review, popup and URL layers recorded. The clock feeds the time gate, while
 * frames carry delays and the review service's answers. Stored values live in a directory per test
 * and outlast Restart, which is how a second session is played.
 */
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "Externals/AppInfo.h"
#include "Externals/DeviceProfile.h"
#include "Externals/InAppReview.h"
#include "Externals/NativePopups.h"
#include "Externals/SystemUrl.h"
#include "core/rateus/RateUs.h"
#include "platform/core/SdkTesting.h"

using namespace TessorinSDK;
using namespace std::chrono_literals;
using Externals::InAppReview;

namespace {

class RateUsTest : public ::testing::Test {
protected:
    // Process id plus test name keeps test processes running side by side out of each other's
    // stored values. The directory is emptied first because a process id can come back and find
    // files from a run that ended early.
    RateUsTest() {
        dataDir = std::filesystem::path(testing::TempDir()) /
                  ("rateus_" + std::to_string(::getpid()) + "_" +
                   testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dataDir);
        std::filesystem::create_directories(dataDir);
        // This silences the console but not the capture in log, which the tests reading Errors()
        // rely on.
        Engine::Debug::SetStderrEnabled(false);
        // Serves as the first start too: app is still null here, so there is nothing to quit.
        Restart();
    }
    ~RateUsTest() override {
        // The application goes before its directory is deleted. Left to member destruction, it
        // would still be alive while its files were being removed.
        app.reset();
        Engine::Debug::SetStderrEnabled(true);
        // With the error_code overload a failed removal does not throw; an exception leaving a
        // destructor would end the process.
        std::error_code ignored;
        std::filesystem::remove_all(dataDir, ignored);
    }

    // A new process on the same stored values; the wall clock carries on.
    void Restart() {
        if (app) app->Quit();
        // Frees the old application before the new one is built, so two never exist together.
        // Assigning over it would construct the second one first.
        app.reset();
        Engine::ApplicationOptions options;
        options.dataDir = dataDir;
        app = std::make_unique<Engine::Application>(options);
        app->Start();
        // Has to be in place before Make, since Initialize starts the time gate from the current
        // time.
        Engine::Clock::SetCurrent(clock);
        // The component belonged to the application just destroyed, so the raw pointer would
        // dangle. Call Make again before using it.
        handler = nullptr;
    }

    // A handler on a configuration the test shapes, initialized now.
    RateUsHandler* Make(const std::function<void(RateUs&)>& shape) {
        config = Engine::ScriptableObject::CreateInstance<RateUs>();
        shape(*config);
        handler = Engine::GameObject::Create("RateUsHandler")->AddComponent<RateUsHandler>();
        // Handler and configuration are linked in both directions before Initialize, which already
        // depends on the shaped values. A second Make in one test only moves the pointer on;
        // nothing here destroys the earlier handler.
        handler->UpdateFromRemoteConfig("", config.get());
        config->handler = handler;
        handler->Initialize();
        return handler;
    }
    // A stored bucket is used as it is instead of a random draw, which makes the percentage gate
    // predictable.
    static void Bucket(int value) { Engine::PlayerPrefs::SetInt("RATE_US_PERCENT", value); }
    static bool Rated() { return Engine::PlayerPrefs::GetInt("rateReview_alreadyRated", 0) == 1; }
    // Clears the flag and lets a second pass: a prompt closes the time gate until strictly later.
    void Unrate() {
        Engine::PlayerPrefs::DeleteKey("rateReview_alreadyRated");
        // With showAfterSeconds at 0 the next opening time is the prompt's own time, so one second
        // is enough. With 60 it is not, and the test has to advance further.
        clock->Advance(1s);
    }
    // The default step is a sixtieth of a second: 65 frames make about 1.08 s, just past a
    // one-second delay.
    void Frames(int n, float dt = 1.0f / 60.0f) {
        for (int i = 0; i < n; ++i)
            app->Step(dt);
    }
    // Checks counting no event and prompting at once; true when a review was requested.
    bool Check(bool addEvent = false) {
        // Compares with the count before the call, so it also works after earlier prompts in the
        // same test. Opening the store page does not count as a request.
        const int before = InAppReview::Requests();
        handler->ShowReviewCheck(addEvent, 0.0f, nullptr);
        return InAppReview::Requests() > before;
    }
    // Collects over the whole test, restarts included, because the capture belongs to the fixture
    // and not to the application.
    std::vector<std::string> Errors() const {
        std::vector<std::string> out;
        for (const auto& entry : log.Entries())
            if (entry.level == Engine::LogLevel::Error) out.push_back(entry.message);
        return out;
    }

    std::filesystem::path dataDir;
    std::shared_ptr<Engine::ManualClock> clock = std::make_shared<Engine::ManualClock>();
    std::unique_ptr<Engine::Application> app;
    std::shared_ptr<RateUs> config;
    RateUsHandler* handler = nullptr;
    Engine::LogCapture log;
};

// The bucket passes when it is not above the percentage: 50 against 50 asks, 51 against 50 does
// not. As buckets run from 1 to 99, a percentage of 0 asks nobody and 99 asks everybody.
TEST_F(RateUsTest, ThePercentageAsksPlayersWhoseBucketIsAtMostIt) {
    struct Case {
        int userPercentage;
        int bucket;
        bool asks;
    };
    for (const Case c : {Case{0, 1, false}, Case{0, 99, false}, Case{99, 1, true}, Case{99, 99, true},
                         Case{50, 50, true}, Case{50, 51, false}}) {
        SCOPED_TRACE(std::to_string(c.userPercentage) + " against bucket " + std::to_string(c.bucket));
        // The row before may have set the rated flag, which would close the gate for this one.
        Unrate();
        Bucket(c.bucket);
        Make([&](RateUs& r) { r.userPercentage = c.userPercentage; });
        clock->Advance(1s);
        EXPECT_EQ(handler->IsReady(), c.asks);
        bool called = false;
        const int before = InAppReview::Requests();
        handler->ShowReviewCheck(false, 0.0f, [&] { called = true; });
        EXPECT_EQ(InAppReview::Requests() - before, c.asks ? 1 : 0);
        EXPECT_EQ(called, c.asks) << "a closed gate does not call back";
        EXPECT_EQ(Rated(), c.asks);
    }
}

TEST_F(RateUsTest, TheBucketIsDrawnOnceAndKeptAcrossSessions) {
    EXPECT_FALSE(Engine::PlayerPrefs::HasKey("RATE_US_PERCENT"));
    Make([](RateUs&) {});
    const int bucket = handler->UserRateUsPercent();
    EXPECT_GE(bucket, 1);
    EXPECT_LE(bucket, 99);
    EXPECT_EQ(Engine::PlayerPrefs::GetInt("RATE_US_PERCENT", -1), bucket) << "stored at the first read";
    // Another seed would very likely draw another number, so an unchanged bucket shows that it
    // comes from the store.
    for (uint32_t seed : {1u, 2u, 3u}) {
        Restart();
        Engine::Random::InitState(seed);
        Make([](RateUs&) {});
        EXPECT_EQ(handler->UserRateUsPercent(), bucket);
    }
    // Over many installs the draw covers 1 to 99 and never 0 or 100.
    int low = 100, high = 0;
    // Deleting the key makes the same handler draw again, so it keeps no copy of its own. If the
    // draw is even, 2000 tries miss a given end of the range with a chance of (98/99)^2000, about
    // 1.5 in a billion. The start values 100 and 0 lie outside the range, so the first draw
    // replaces both.
    for (int i = 0; i < 2000; ++i) {
        Engine::PlayerPrefs::DeleteKey("RATE_US_PERCENT");
        const int drawn = handler->UserRateUsPercent();
        low = std::min(low, drawn);
        high = std::max(high, drawn);
    }
    EXPECT_EQ(low, 1);
    EXPECT_EQ(high, 99);
}

TEST_F(RateUsTest, TheTimeGateOpensOnlyStrictlyAfterItsSecondsFromStartAndFromEachPrompt) {
    Bucket(1);
    Make([](RateUs& r) {
        r.userPercentage = 99;
        r.showAfterSeconds = 60;
    });
    clock->Advance(59s);
    EXPECT_FALSE(Check()) << "59 s after initialization";
    clock->Advance(1s);
    EXPECT_FALSE(Check()) << "exactly 60 s: not later";
    // One millisecond is enough, so the gate compares finer than whole seconds.
    clock->Advance(1ms);
    EXPECT_TRUE(Check());
    EXPECT_EQ(handler->TimeNext(), clock->UtcNow() + 60s) << "the next prompt waits again";

    clock->Advance(30s);
    EXPECT_FALSE(Check()) << "the rated flag stops it";
    // Takes the flag away so that time alone decides the next check.
    Unrate();
    EXPECT_FALSE(Check()) << "30 s after the prompt";
    // The 30 s, the second added by Unrate and these 31 s put the check 62 s after the prompt,
    // past the 60 s wait.
    clock->Advance(31s);
    EXPECT_TRUE(Check());
}

TEST_F(RateUsTest, EventsCountInMemoryOrInTheStoreAcrossARestart) {
    for (bool saving : {false, true}) {
        SCOPED_TRACE(saving ? "saving between sessions" : "in memory");
        // Wipes the first pass's bucket as well, so it has to come before Bucket(1).
        Engine::PlayerPrefs::DeleteAll();
        Bucket(1);
        auto shape = [saving](RateUs& r) {
            r.userPercentage = 99;
            r.showAfterEvents = 3;
            r.isSaveEventCountingBetweenSessions = saving;
        };
        Make(shape);
        clock->Advance(1s);
        EXPECT_FALSE(Check(true));
        EXPECT_FALSE(Check(true));
        EXPECT_EQ(handler->EventsCounter(), 2);

        Restart();
        Make(shape);
        clock->Advance(1s);
        EXPECT_EQ(handler->EventsCounter(), saving ? 2 : 0);
        EXPECT_FALSE(Check()) << "an uncounted check opens nothing";
        // With saving on, the restored 2 and this event make 3 and open the gate. In memory this
        // is the first event of the new launch, and two more are needed.
        EXPECT_EQ(Check(true), saving) << "the third counted event";
        if (!saving) {
            EXPECT_FALSE(Check(true));
            EXPECT_TRUE(Check(true)) << "a new launch starts from 0";
        }
        // The fallback -1 shows that counting in memory writes no key at all. The stored 3 shows
        // that a prompt does not reset the count.
        EXPECT_EQ(Engine::PlayerPrefs::GetInt("RateUsEventsCounter", -1), saving ? 3 : -1);
    }
}

TEST_F(RateUsTest, ACallerTestingReadinessFirstCountsOnlyWhileTheEventGateIsOpen) {
    Bucket(1);
    Make([](RateUs& r) {
        r.userPercentage = 99;
        r.showAfterEvents = 1;
    });
    clock->Advance(1s);
    // The event is counted inside ShowReviewCheck, which a closed gate keeps this caller from
    // reaching: at 0 of 1 events the loop skips three times. AddEventCounter counts without a
    // check and so gets past this.
    for (int i = 0; i < 3; ++i)
        if (handler->IsReady()) handler->ShowReviewCheck(true, 1.0f, nullptr);
    EXPECT_EQ(handler->EventsCounter(), 0);
    handler->AddEventCounter();
    EXPECT_TRUE(handler->IsReady());
}

TEST_F(RateUsTest, ADelayUpToAZeroPointZeroZeroZeroOneSecondPromptsAtOnceLongerWaitsInGameTime) {
    Bucket(1);
    Make([](RateUs& r) { r.userPercentage = 99; });
    clock->Advance(1s);
    handler->ShowReviewCheck(false, 0.0001f, nullptr);
    EXPECT_EQ(InAppReview::Requests(), 1);

    Unrate();
    bool called = false;
    handler->ShowReviewCheck(false, 0.00011f, [&] { called = true; });
    EXPECT_EQ(InAppReview::Requests(), 1) << "waits";
    EXPECT_FALSE(called);
    // One frame of about 0.0167 s is far longer than the 0.00011 s delay, so the wait ends in the
    // first step.
    Frames(1);
    EXPECT_EQ(InAppReview::Requests(), 2);
    EXPECT_TRUE(called);

    // A longer delay follows the game's time scale.
    Unrate();
    handler->ShowReviewCheck(false, 1.0f, nullptr);
    Engine::Time::SetTimeScale(0);
    // These 120 frames are 2 s of unscaled time, twice the delay, yet at scale 0 none of it
    // counts.
    Frames(120);
    EXPECT_EQ(InAppReview::Requests(), 2) << "paused";
    Engine::Time::SetTimeScale(1);
    Frames(65);
    EXPECT_EQ(InAppReview::Requests(), 3);
}

TEST_F(RateUsTest, TwoChecksWithinOneDelayRequestTheReviewThenOpenTheStorePage) {
    Bucket(1);
    Make([](RateUs& r) { r.userPercentage = 99; });
    clock->Advance(1s);
    // The gates are tested when a check is called, not when its delay ends, so both calls pass
    // while the flag is unset. The first to finish requests the review and sets the flag; the
    // second finds it set and opens the store page.
    handler->ShowReviewCheck(true, 1.0f, nullptr);
    handler->ShowReviewCheck(true, 1.0f, nullptr);
    Frames(65);
    EXPECT_EQ(InAppReview::Requests(), 1);
    EXPECT_EQ(Externals::SystemUrl::Opened(),
              std::vector<std::string>{
                  "https://store.example.com/store/apps/details?id=com.tessorin.boltsandplanks"});
    EXPECT_TRUE(Rated());
}

TEST_F(RateUsTest, AReviewThatIsGrantedShowsTheDialogAndAFailedRequestIsNamedButStillCountsAsRated) {
    // Without this the dialog would close by itself before the test can press its button.
    InAppReview::SetDialogSeconds(-1); // a player answers it
    Bucket(1);
    Make([](RateUs& r) { r.userPercentage = 99; });
    clock->Advance(1s);
    ASSERT_TRUE(Check());
    Frames(2);
    EXPECT_EQ(InAppReview::Launches(), 1);
    ASSERT_EQ(Externals::NativePopups::Open().size(), 1u);
    EXPECT_EQ(Externals::NativePopups::Open()[0].title, "Rate this game");
    EXPECT_TRUE(Externals::NativePopups::Press(Externals::NativePopups::Open()[0].id, 0));
    Frames(1);
    EXPECT_TRUE(Errors().empty());

    Unrate();
    InAppReview::SetRequestError(Externals::ReviewErrorCode::NetworkError);
    bool called = false;
    // Flag and callback follow the sending of the request, not its result, so a player without a
    // network is counted as rated too.
    handler->ShowReviewCheck(false, 0.0f, [&] { called = true; });
    EXPECT_TRUE(called) << "at once, before the service answers";
    EXPECT_TRUE(Rated());
    Frames(3);
    EXPECT_EQ(Errors(), std::vector<std::string>{"[InAppReview]: ERR: NetworkError"});
    EXPECT_EQ(InAppReview::Launches(), 1) << "no launch after a failed request";

    // A failed launch is not reported.
    Unrate();
    // Lets the request succeed again, because a failed one would end before the launch under test.
    InAppReview::SetRequestError(Externals::ReviewErrorCode::NoError);
    InAppReview::SetLaunchError(Externals::ReviewErrorCode::InternalError);
    ASSERT_TRUE(Check());
    Frames(3);
    EXPECT_EQ(InAppReview::Launches(), 2);
    // Still the single network error from above, although the second launch failed.
    EXPECT_EQ(Errors().size(), 1u);
}

TEST_F(RateUsTest, TheDeviceProfileScriptsTheReviewServiceAndHeadlessTheDialogClosesByItself) {
    Bucket(1);
    Make([](RateUs& r) { r.userPercentage = 99; });
    clock->Advance(1s);
    ASSERT_TRUE(Check());
    Frames(3);
    EXPECT_EQ(InAppReview::Launches(), 1);
    EXPECT_TRUE(Externals::NativePopups::Open().empty()) << "no one answers it headless";
    // The list of open dialogs would be empty even if none had appeared; the history is what
    // proves that one was shown.
    EXPECT_EQ(Externals::NativePopups::History().size(), 1u);

    const auto profile = dataDir / "profile.json";
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // Load reads it.
    std::ofstream(profile) << R"({"inAppReview": {"dialogSeconds": 0.5, "launchError": "NoError"}})";
    ASSERT_TRUE(Externals::DeviceProfile::Load(profile));
    Unrate();
    ASSERT_TRUE(Check());
    Frames(3);
    EXPECT_EQ(Externals::NativePopups::Open().size(), 1u);
    // Thirty frames at the default step make the 0.5 s from the profile, on top of the three
    // already run.
    Frames(30);
    EXPECT_TRUE(Externals::NativePopups::Open().empty()) << "half a second later";

    std::ofstream(profile, std::ios::trunc) << R"({"inAppReview": {"requestError": "ServiceUnavailable"}})";
    ASSERT_TRUE(Externals::DeviceProfile::Load(profile));
    Unrate();
    ASSERT_TRUE(Check());
    Frames(3);
    EXPECT_EQ(Errors(), std::vector<std::string>{"[InAppReview]: ERR: ServiceUnavailable"});
    // Both launches belong to the first two checks; the third request failed before reaching one.
    EXPECT_EQ(InAppReview::Launches(), 2);
}

TEST_F(RateUsTest, TheStorePageIsTheAppsDetailsOnTheConfiguredHost) {
    Make([](RateUs&) {});
    // The test has set no store page settings yet, so the default host is used.
    config->ShowStore();
    handler->_storePage = Engine::ScriptableObject::CreateInstance<StorePageSettings>();
    handler->_storePage->host = "store.example:8443";
    Externals::AppInfo::SetIdentifier("com.example.game");
    config->ShowStore();
    // A host that would change the address is refused for the default.
    handler->_storePage->host = "evil.example/x?id=";
    // The identifier is percent-encoded, so its ampersand becomes %26 and cannot begin another
    // query parameter.
    Externals::AppInfo::SetIdentifier("a&b c");
    config->ShowStore();
    EXPECT_EQ(
        Externals::SystemUrl::Opened(),
        (std::vector<std::string>{"https://store.example.com/store/apps/details?id=com.tessorin.boltsandplanks",
                                  "https://store.example:8443/store/apps/details?id=com.example.game",
                                  "https://store.example.com/store/apps/details?id=a%26b%20c"}));

    // Asking now when already rated opens the store page instead of a review.
    Engine::PlayerPrefs::SetInt("rateReview_alreadyRated", 1);
    config->ShowReviewNow();
    EXPECT_EQ(Externals::SystemUrl::Opened().size(), 4u);
    EXPECT_EQ(InAppReview::Requests(), 0);
    // Any other stored value is not rated.
    Engine::PlayerPrefs::SetInt("rateReview_alreadyRated", 2);
    // ShowReviewNow passes over the gates: this configuration has the default userPercentage of 0,
    // which no bucket satisfies, and a review is requested all the same.
    config->ShowReviewNow();
    EXPECT_EQ(InAppReview::Requests(), 1);
    EXPECT_EQ(Engine::PlayerPrefs::GetInt("rateReview_alreadyRated", 0), 1);
}

TEST_F(RateUsTest, TheOnStartPromptCountsOneEventTwoRealSecondsAfterInitialization) {
    Bucket(1);
    Make([](RateUs& r) {
        r.userPercentage = 99;
        r.showAfterEvents = 1;
        r.isTriggerOnStart = true;
    });
    // Opens the time gate beforehand, as the scheduled check still has to pass it.
    clock->Advance(1s);
    Engine::Time::SetTimeScale(0); // real time: the pause does not hold it
    // 95 frames of 0.02 s reach 1.9 s, short of the two seconds; the next ten bring it to 2.1 s.
    Frames(95, 0.02f);
    EXPECT_EQ(handler->EventsCounter(), 0);
    Frames(10, 0.02f);
    EXPECT_EQ(handler->EventsCounter(), 1);
    EXPECT_EQ(InAppReview::Requests(), 1);

    handler->Initialize(); // a second start in the same process schedules nothing
    // Three seconds, long enough for a second prompt to show up if one had been scheduled.
    Frames(150, 0.02f);
    EXPECT_EQ(handler->EventsCounter(), 1);
}

TEST_F(RateUsTest, TheNativeReviewDateIsStoredAsTicksWithTheUtcKind) {
    Make([](RateUs&) {});
    const auto newYear = std::chrono::system_clock::time_point{std::chrono::seconds{1767225600}};
    handler->SetNativeReviewDate(newYear);
    // The Unix seconds plus the 62135596800 between year 1 and 1970 make 63902822400, or
    // 639028224000000000 ticks of 100 ns. Adding 2^62, the bit that marks UTC, gives the stored
    // number.
    EXPECT_EQ(Engine::PlayerPrefs::GetString("NATIVE_REVIEW", ""), "5250714242427387904");
    EXPECT_EQ(handler->NativeReviewDate(), newYear);
    clock->Advance(5h);
    // Text that is not a number as a whole reads as the current time; "12x" is not cut down to 12.
    for (const char* stored : {"not a number", "", "12x"}) {
        Engine::PlayerPrefs::SetString("NATIVE_REVIEW", stored);
        EXPECT_EQ(handler->NativeReviewDate(), clock->UtcNow()) << stored;
    }
}

TEST_F(RateUsTest, TheRemoteKeysAreTheConfigurationFields) {
    auto rateUs = Engine::ScriptableObject::CreateInstance<RateUs>();
    // Comparing the whole text fixes names, order and defaults together, so renaming a field in
    // the class changes its remote key and fails here.
    EXPECT_EQ(
        rateUs->GetDefaultConfigJson(),
        R"({"componentName":"RateUs","componentVersion":"1.0.0","_requiredServices":[],"enabled":true,)"
        R"("isTriggerOnStart":false,"isSaveEventCountingBetweenSessions":false,"showNativeEnabled":false,)"
        R"("showNativeReviewAfterHours":0,"userPercentage":0,"showAfterSeconds":0,"showAfterEvents":0,)"
        R"("appStoreId":""})");
    Engine::JsonUtility::FromJsonOverwrite(
        R"({"userPercentage":99,"showAfterSeconds":60,"showAfterEvents":3})", *rateUs);
    EXPECT_EQ(rateUs->userPercentage, 99);
    EXPECT_EQ(rateUs->showAfterSeconds, 60);
    EXPECT_EQ(rateUs->showAfterEvents, 3);
}

} // namespace
