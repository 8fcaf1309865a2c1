/*
 * Runs DynamicAdLoader against recorded callbacks instead of an ad SDK, so a test decides when and
 * how each load is answered. A load action only notes the unit and the game time; the test then
 * reports the outcome through OnAdLoaded, OnAdLoadFailed or OnAdHidden, or lets the time-out
 * expire. Time passes only inside Advance, which moves the fixture's clock and the engine
 * together, so pauses can be measured from the recorded loads. Settings are changed before the
 * loader is built, and the recorded lists are what the assertions read.
 */
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ads/DynamicAdLoader.h"
#include "engine/EngineTesting.h"

namespace {

using TessorinSDK::AdSettings;
using TessorinSDK::AdUnitLoadStatus;
using TessorinSDK::DynamicAdLoader;

// A loader over scripted units: each load is recorded with the game time at which it started;
// the test answers it.
class DynamicAdLoaderTest : public EngineTesting::EngineTest {
protected:
    // The engine is started before the probe is made, and that probe is the runner handed to each
    // loader here.
    DynamicAdLoaderTest() {
        app->Start();
        runner = MakeProbe("runner")->GetComponent<EngineTesting::Probe>();
        settings = std::make_shared<AdSettings>();
        // Long enough to stay out of the way; the time-out test sets its own.
        settings->interLoadTimeout = 1000.0f;
    }

    // The loader shares the fixture's settings object, and its actions capture the fixture, so it
    // must not outlive the test. The final false is the same for the loader built by hand further
    // down.
    std::shared_ptr<DynamicAdLoader> Make(std::vector<std::string> units) {
        auto loader = std::make_shared<DynamicAdLoader>(std::move(units), settings, runner, false);
        loader->SetActions(
            [this](const std::string& unit) {
                // Nothing is answered here: the load stays open until the test reports a result or
                // the time-out expires. The clock value stored with it later gives the pauses
                // between loads.
                loads.push_back({unit, clock});
            },
            [this](const std::string& unit) { return ready.count(unit) > 0 || allReady; },
            [this](const std::string& unit) { shown.push_back(unit); },
            [this](const std::string& unit, const std::string& message) {
                failures.push_back(unit + ":" + message);
            });
        return loader;
    }
    // Steps of 0.05 s of game time.
    void Advance(float seconds) {
        // The small margin stops float rounding from adding a frame. For 0.15 s the loop runs at t
        // = 0, 0.05 and 0.1; the next t is about 0.15, not below 0.1499, so exactly three frames
        // run.
        for (float t = 0; t < seconds - 1e-4f; t += 0.05f) {
            // The clock moves before the engine steps, so a load started during the frame is
            // stamped with the time at that frame's end.
            clock += 0.05f;
            app->Step(0.05f);
        }
    }
    std::vector<std::string> LoadedUnits() const {
        std::vector<std::string> units;
        for (const auto& load : loads)
            units.push_back(load.unit);
        return units;
    }

    struct Load {
        std::string unit;
        // Game time in seconds since the fixture was built, a sum of 0.05 s steps.
        float at;
    };
    EngineTesting::Probe* runner = nullptr;
    std::shared_ptr<AdSettings> settings;
    std::vector<Load> loads;
    std::vector<std::string> failures;
    std::vector<std::string> shown;
    // Readiness is scripted apart from the load events: OnAdLoaded does not fill this set, so a
    // test that wants a unit to be ready inserts it itself.
    std::set<std::string> ready;
    bool allReady = false;
    float clock = 0.0f;
};

// Follows one cycle through a failure, a stray event and a success, then checks the shortcut for a
// ready unit and the reload after a close.
TEST_F(DynamicAdLoaderTest, AFailedTierHandsOnToTheNextAndTheCycleEndsWhenOneLoads) {
    auto loader = Make({"high", "medium", "regular"});
    std::vector<bool> results;
    loader->StartDynamicLoading([&](bool loaded) { results.push_back(loaded); });
    // No frame has run yet, so the first load must start inside StartDynamicLoading itself.
    EXPECT_EQ(LoadedUnits(), std::vector<std::string>{"high"});
    loader->OnAdLoadFailed("high", "No fill");
    EXPECT_EQ(loads.size(), 1u) << "the next load waits";
    // Three frames pass the first pause of 0.1 s, so exactly one further load is due.
    Advance(0.15f);
    EXPECT_EQ(LoadedUnits(), (std::vector<std::string>{"high", "medium"}));
    EXPECT_TRUE(loader->IsLoading());

    // At this point medium is the unit being loaded and regular has not been requested. Accepting
    // this event would end the cycle for a unit that nobody asked for.
    loader->OnAdLoaded("regular");
    EXPECT_TRUE(results.empty()) << "an event of another unit is ignored";
    loader->OnAdLoaded("medium");
    // Comparing the whole list also proves that the callback ran just once.
    EXPECT_EQ(results, std::vector<bool>{true});
    EXPECT_FALSE(loader->IsLoading());
    EXPECT_EQ(loader->CurrentAdUnitId(), "");
    EXPECT_EQ(failures, std::vector<std::string>{"high:No fill"});

    ready.insert("medium");
    EXPECT_EQ(loader->GetReadyAdUnitId(), "medium");
    bool again = false;
    loader->StartDynamicLoading([&](bool loaded) { again = loaded; });
    EXPECT_TRUE(again) << "a ready unit answers at once";
    EXPECT_EQ(loads.size(), 2u) << "and loads nothing";

    // The unit is still in the ready set, yet the close starts a load, and without a frame in
    // between. Reloading after a close therefore does not stop at a unit that reports itself
    // ready.
    loader->OnAdHidden("medium");
    EXPECT_EQ(loader->StatusOf("medium"), AdUnitLoadStatus::NotLoaded);
    EXPECT_EQ(LoadedUnits().back(), "high") << "each close starts the next load from the top";
}

// With a limit of 3, high fails on loads 1, 3 and 5 and is then passed over, while regular, as the
// last unit, goes on past the same limit. The first load plus one for each of the 10 failures
// makes the 11 expected entries.
TEST_F(DynamicAdLoaderTest, ATierThatFailedItsRetriesIsSkippedWhileTheLastIsRetriedWithoutLimit) {
    settings->interLoadRetries = 3;
    auto loader = Make({"high", "regular"});
    loader->StartDynamicLoading(nullptr);
    for (int i = 0; i < 10; ++i) {
        const std::string unit = loads.back().unit;
        loader->OnAdLoadFailed(unit, "No fill");
        // The longest pause plus one frame covers every pause, so each failure is followed by
        // exactly one new load before the next round reads loads.back().
        Advance(DynamicAdLoader::kMaxRetryDelay + 0.05f);
    }
    EXPECT_EQ(LoadedUnits(),
              (std::vector<std::string>{"high", "regular", "high", "regular", "high", "regular", "regular",
                                        "regular", "regular", "regular", "regular"}));
    EXPECT_EQ(loader->FailureCountOf("high"), 3);
    EXPECT_TRUE(loader->IsLoading()) << "the cycle goes on until a unit loads";

    // The cycle is still running here. A start during a running cycle is dropped, so the new load
    // of high shows that Reset ends the cycle as well as clearing the counts.
    loader->Reset();
    EXPECT_EQ(loader->FailureCountOf("high"), 0);
    loader->StartDynamicLoading(nullptr);
    EXPECT_EQ(LoadedUnits().back(), "high") << "a reset gives the skipped tier its tries again";
}

TEST_F(DynamicAdLoaderTest, ALoadThatNeverAnswersTimesOutAsAFailure) {
    settings->interLoadTimeout = 4.0f;
    auto loader = Make({"high", "regular"});
    loader->StartDynamicLoading(nullptr);
    Advance(3.9f);
    EXPECT_TRUE(failures.empty());
    Advance(0.15f);
    EXPECT_EQ(failures, std::vector<std::string>{"high:Load timeout"});
    EXPECT_EQ(loader->FailureCountOf("high"), 1) << "a time-out counts as one failed load";
    Advance(0.15f);
    EXPECT_EQ(LoadedUnits(), (std::vector<std::string>{"high", "regular"}));
}

// Both loaders report into one list, so its final content shows every answer given and the order
// of them.
TEST_F(DynamicAdLoaderTest, EdgeCyclesAnswerOnceOrAreDropped) {
    auto empty = Make({});
    std::vector<bool> results;
    empty->StartDynamicLoading([&](bool loaded) { results.push_back(loaded); });
    EXPECT_EQ(results, std::vector<bool>{false}) << "an empty list ends at once with false";

    auto loader = Make({"only"});
    loader->StartDynamicLoading([&](bool loaded) { results.push_back(loaded); });
    // This callback pushes true whatever it is told, so any answer to the second start would show
    // up as an extra entry.
    loader->StartDynamicLoading([&](bool) { results.push_back(true); });
    // One first load and four retries make five. The only unit is also the last one, so no retry
    // limit stops it.
    for (int i = 0; i < 4; ++i) {
        loader->OnAdLoadFailed("only", "No fill");
        Advance(DynamicAdLoader::kMaxRetryDelay + 0.05f);
    }
    EXPECT_EQ(loads.size(), 5u) << "a one-unit list retries its only unit";
    loader->OnAdLoaded("only");
    EXPECT_EQ(results, (std::vector<bool>{false, true})) << "the second start was dropped unanswered";
}

// Every load fails: the pauses between loads double from 0.1 s up to the cap, in the tiers'
// order and with their retry counts; a successful load brings the pause back to 0.1 s.
TEST_F(DynamicAdLoaderTest, PausesBetweenFailedLoadsGrowAndFallBackAfterALoad) {
    // With a limit of 2, high and medium each get two loads before they drop out, and regular
    // takes the rest: 13 loads for 12 failures.
    settings->interLoadRetries = 2;
    auto loader = Make({"high", "medium", "regular"});
    loader->StartDynamicLoading(nullptr);
    const int kFailures = 12;
    for (int i = 0; i < kFailures; ++i) {
        // The failure is reported in the same frame in which the load started, so the gap between
        // two recorded loads is the pause alone, with no loading time in it.
        loader->OnAdLoadFailed(loads.back().unit, "No fill");
        const size_t before = loads.size();
        // Stepping a single frame at a time fixes the start of the next load to within 0.05 s.
        while (loads.size() == before)
            Advance(0.05f);
    }
    EXPECT_EQ(LoadedUnits(),
              (std::vector<std::string>{"high", "medium", "regular", "high", "medium", "regular", "regular",
                                        "regular", "regular", "regular", "regular", "regular", "regular"}));
    std::vector<float> pauses;
    for (size_t i = 1; i < loads.size(); ++i)
        pauses.push_back(loads[i].at - loads[i - 1].at);
    // Mirrors the loader's rule: 0.1, 0.2, 0.4 and so on, each doubled value being cut to the cap.
    float expected = DynamicAdLoader::kFirstRetryDelay;
    for (size_t i = 0; i < pauses.size(); ++i) {
        // A pause can end only on a frame, so it may run up to 0.05 s over; the extra 0.001
        // absorbs float rounding.
        EXPECT_NEAR(pauses[i], expected, 0.051f) << "pause " << i;
        // Checked apart from the expected value, because the tolerance above could hide a small
        // drop. The 0.01 allows for rounding in the summed clock.
        if (i > 0) {
            EXPECT_GE(pauses[i], pauses[i - 1] - 0.01f);
        }
        expected = std::min(expected * 2.0f, DynamicAdLoader::kMaxRetryDelay);
    }
    // Proves that the growth really reached the cap: without one, the twelfth pause would be 0.1 x
    // 2^11 = 204.8 s.
    EXPECT_NEAR(pauses.back(), DynamicAdLoader::kMaxRetryDelay, 0.051f);

    loader->OnAdLoaded("regular");
    EXPECT_FLOAT_EQ(loader->NextRetryDelay(), DynamicAdLoader::kFirstRetryDelay);
}

// The loader is built by hand because its load action has to throw. The exception must not leave
// StartDynamicLoading; its text becomes the failure message, and the next unit follows after the
// usual first pause.
TEST_F(DynamicAdLoaderTest, AThrowingLoadCallCountsAsAFailedLoadOfThatUnit) {
    auto loader = std::make_shared<DynamicAdLoader>(std::vector<std::string>{"high", "regular"}, settings,
                                                    runner, false);
    std::vector<std::string> tried;
    loader->SetActions(
        [&](const std::string& unit) {
            // Recorded before the throw, so the refused attempt is counted too.
            tried.push_back(unit);
            if (unit == "high") throw std::runtime_error("sdk refused");
        },
        nullptr, nullptr,
        [&](const std::string& unit, const std::string& message) {
            failures.push_back(unit + ":" + message);
        });
    loader->StartDynamicLoading(nullptr);
    EXPECT_EQ(failures, std::vector<std::string>{"high:sdk refused"});
    Advance(0.15f);
    EXPECT_EQ(tried, (std::vector<std::string>{"high", "regular"}));
}

} // namespace
