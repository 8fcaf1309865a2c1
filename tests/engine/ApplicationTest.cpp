/*
 * Drives an Application with frame lengths passed in by the test, then checks what Time, hooks,
 * probe callbacks and stored preferences show afterwards, so results don't depend on how fast the
 * machine runs. The frame tests use the Application built by the fixture and read callback order
 * from the log that probes write to. The preference tests restart it on a temporary directory,
 * then open that directory again with a second Application to see which values were saved.
 */
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

#include <gtest/gtest.h>

#include "engine/EngineTesting.h"

using namespace Engine;
using EngineTesting::Note;
using EngineTesting::Probe;

namespace {

class ApplicationTest : public EngineTesting::EngineTest {};

TEST_F(ApplicationTest, FrameDeltaIsScaledAndCappedByTheMaximumDelta) {
    struct Case {
        const char* what;
        float timeScale;
        float frame;
        float gameDelta;
    };
    // The cap applies after scaling: 0.3 s at double speed makes 0.6 s of game time, cut to 0.333.
    // Capping the raw frame first would leave 0.3 alone and let 0.6 through. The unscaled clocks
    // keep the full frame length, even in the 1.0 s row.
    const std::vector<Case> cases = {
        {"plain frame", 1, 0.1f, 0.1f},
        {"long frame is capped", 1, 1.0f, 0.3333333f},
        {"half speed", 0.5f, 0.1f, 0.05f},
        {"double speed", 2, 0.1f, 0.2f},
        {"double speed, capped as game time", 2, 0.3f, 0.3333333f},
        {"stopped", 0, 0.1f, 0},
    };
    for (const auto& c : cases) {
        // A fresh Application makes each Step a first frame, so total game time equals one delta.
        Restart();
        Time::SetTimeScale(c.timeScale);
        app->Step(c.frame);
        EXPECT_NEAR(Time::DeltaTime(), c.gameDelta, 1e-5f) << c.what;
        EXPECT_NEAR(Time::GameTime(), c.gameDelta, 1e-5f) << c.what;
        EXPECT_NEAR(Time::UnscaledDeltaTime(), c.frame, 1e-6f) << c.what;
        EXPECT_NEAR(Time::RealtimeSinceStartup(), c.frame, 1e-6f) << c.what;
        EXPECT_EQ(Time::FrameCount(), 1) << c.what;
    }
}

TEST_F(ApplicationTest, TimeScaleZeroStopsGameTimeButNotRealTime) {
    int fixedSteps = 0;
    app->AddHook(FrameHook::PhysicsStep, [&] { ++fixedSteps; });
    app->RunFrames(2, 0.1f);
    const float before = Time::GameTime();
    const int stepsBefore = fixedSteps;
    Time::SetTimeScale(0);
    app->RunFrames(5, 0.1f);
    EXPECT_FLOAT_EQ(Time::GameTime(), before);
    EXPECT_EQ(fixedSteps, stepsBefore);
    // Two running frames and five stopped ones, 7 x 0.1 s, all count as real time.
    EXPECT_NEAR(Time::RealtimeSinceStartup(), 0.7f, 1e-5f);
    EXPECT_NEAR(Time::UnscaledTime(), 0.7f, 1e-5f);
    EXPECT_EQ(Time::FrameCount(), 7);
}

TEST_F(ApplicationTest, InsideAFixedStepTimeIsTheStepsTime) {
    std::vector<float> deltas, times;
    std::vector<bool> inStep;
    app->AddHook(FrameHook::PhysicsStep, [&] {
        deltas.push_back(Time::DeltaTime());
        times.push_back(Time::GameTime());
        inStep.push_back(Time::InFixedTimeStep());
    });
    // With 0.02 s fixed steps, a 0.05 s frame holds two steps and carries 0.01 s over to the next
    // frame.
    app->Step(0.05f);
    EXPECT_EQ(deltas, (std::vector<float>{0.02f, 0.02f}));
    ASSERT_EQ(times.size(), 2u);
    EXPECT_NEAR(times[0], 0.02f, 1e-6f);
    EXPECT_NEAR(times[1], 0.04f, 1e-6f);
    EXPECT_EQ(inStep, (std::vector<bool>{true, true}));
    EXPECT_FALSE(Time::InFixedTimeStep());
    // Once the fixed steps are done, the delta is the frame's again.
    EXPECT_NEAR(Time::DeltaTime(), 0.05f, 1e-6f);

    Time::SetMaximumDeltaTime(0.1f);
    deltas.clear();
    app->Step(0.5f);
    EXPECT_NEAR(Time::DeltaTime(), 0.1f, 1e-6f);
    // The 0.5 s frame is capped to 0.1 s; with the 0.01 s carried over that is 0.11 s, enough for
    // five steps.
    EXPECT_EQ(deltas.size(), 5u);
}

TEST_F(ApplicationTest, RequestQuitEndsTheRunAfterTheFrame) {
    Probe* p = nullptr;
    MakeProbe("p", &p);
    p->onUpdate = [](Probe&) { Application::RequestQuit(); };
    app->RunFrames(5, 0.01f);
    EXPECT_TRUE(app->HasQuit());
    EXPECT_EQ(Time::FrameCount(), 1);
    // The frame that asked to quit still reaches LateUpdate before the quit callbacks start.
    EXPECT_EQ(log, (std::vector<std::string>{"p.Awake", "p.OnEnable", "p.Start", "p.Update", "p.LateUpdate",
                                             "p.OnApplicationQuit", "p.OnDisable", "p.OnDestroy"}));
    // Quitting a second time must not repeat the callbacks, so the log stays at eight entries.
    app->Quit();
    EXPECT_EQ(log.size(), 8u);
}

TEST_F(ApplicationTest, QuitCalledDuringAFrameWaitsForTheFrameToEnd) {
    Probe* p = nullptr;
    MakeProbe("p", &p);
    MakeProbe("q");
    p->onUpdate = [this](Probe& self) {
        app->Quit();
        self.label = "still-p"; // the caller is still alive after Quit returns
    };
    // Drops the Awake and OnEnable entries, which were written while the probes were being made.
    log.clear();
    app->Step(0.001f);
    EXPECT_TRUE(app->HasQuit());
    // Both probes hear OnApplicationQuit before either is torn down; after that, each object is
    // disabled and destroyed in turn.
    EXPECT_EQ(log, (std::vector<std::string>{
                       "p.Start", "q.Start", "p.Update", "q.Update", "still-p.LateUpdate", "q.LateUpdate",
                       "still-p.OnApplicationQuit", "q.OnApplicationQuit", "still-p.OnDisable",
                       "still-p.OnDestroy", "q.OnDisable", "q.OnDestroy"}));
}

TEST_F(ApplicationTest, HooksCanBeRemovedAndPostedWorkRunsAtFrameStart) {
    int calls = 0;
    int id = app->AddHook(FrameHook::BeforeUpdate, [&] { ++calls; });
    app->Step(0.01f);
    app->RemoveHook(id);
    app->Step(0.01f);
    EXPECT_EQ(calls, 1);

    Probe* p = nullptr;
    MakeProbe("p", &p);
    log.clear();
    // Joining before the Step guarantees that the work is queued by then. Note appends to the log
    // without a lock, so the posted call has to run on the main thread.
    std::thread([] { MainThread::Post([] { Note("posted"); }); }).join();
    app->Step(0.01f);
    EXPECT_EQ(log.front(), "posted");
    EXPECT_EQ(log[1], "p.Start");
}

class ApplicationPrefsTest : public EngineTesting::EngineTest {
protected:
    void SetUp() override {
        // mkdtemp writes the generated name over the X characters, so the pattern must be a
        // writable array.
        char pattern[] = "/tmp/application-test-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr) << std::strerror(errno);
        dir = pattern;
        options.dataDir = dir;
        Restart(options);
    }
    void TearDown() override {
        // The Application goes before its directory, so nothing is still using the files when they
        // are removed. The error_code overload keeps a failed removal from throwing.
        app.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    std::filesystem::path dir;
    ApplicationOptions options;
};

TEST_F(ApplicationPrefsTest, OrderlyQuitSavesValuesSetDuringTheRun) {
    EXPECT_EQ(Application::PersistentDataPath(), dir);
    Probe* p = nullptr;
    MakeProbe("p", &p);
    p->onUpdate = [](Probe&) { PlayerPrefs::SetInt("coins", 42); };
    // Set in the quit callback itself, so the value survives only if saving comes after the
    // callbacks.
    p->onQuit = [](Probe&) { PlayerPrefs::SetString("lastExit", "quit"); };
    app->Step(0.01f);
    app->Quit();

    Restart(options);
    EXPECT_EQ(PlayerPrefs::GetInt("coins"), 42);
    EXPECT_EQ(PlayerPrefs::GetString("lastExit"), "quit");
}

TEST_F(ApplicationPrefsTest, PausingSavesValuesSetSoFar) {
    Probe* p = nullptr;
    MakeProbe("p", &p);
    // Pausing runs this callback before it saves, which is why pausedAt is found after the
    // restart.
    p->onPause = [](Probe&) { PlayerPrefs::SetInt("pausedAt", Time::FrameCount()); };
    app->Step(0.01f);
    PlayerPrefs::SetInt("level", 3);
    app->SetPaused(true);
    // This comes after the save and exists only in memory. Close has to precede Restart, so that
    // tearing down the old Application finds no open store to save.
    PlayerPrefs::SetInt("afterPause", 1);
    // The process dies here: the store is dropped without a save.
    PlayerPrefs::Close();

    Restart(options);
    EXPECT_EQ(PlayerPrefs::GetInt("level"), 3);
    EXPECT_EQ(PlayerPrefs::GetInt("pausedAt"), 1);
    EXPECT_FALSE(PlayerPrefs::HasKey("afterPause"));
}

} // namespace
