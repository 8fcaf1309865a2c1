/*
 * Checks that an object living outside the scene receives engine callbacks through the
 * EngineBehaviourEvents relay. A probe counts each callback, and the tests vary whether it is
 * created before or after the relay has started, then dispose it. Start must reach the probe once
 * in either order, and nothing may reach it after Dispose.
 */
#include "qdkit/EngineBehavoiurObjectless.h"

#include <memory>

#include <gtest/gtest.h>

#include "Engine/Application.h"
#include "Engine/Debug.h"
#include "kit/core/EngineBehaviourEvents.h"

using FelsorSDK::TessoMeta::EngineBehaviourEvents;

namespace {

struct Counts {
    int start = 0, update = 0, fixed = 0, focus = 0, pause = 0, quit = 0;
};

// Counts callbacks in a struct it does not own, so the counts can be read after Dispose and must
// outlive the probe.
class ObjectlessProbe : public QDKit::EngineBehavoiurObjectless {
public:
    explicit ObjectlessProbe(Counts* counts) : _counts(counts) {}

protected:
    void Start() override { ++_counts->start; }
    void Update() override { ++_counts->update; }
    void FixedUpdate() override { ++_counts->fixed; }
    void OnApplicationFocus(bool) override { ++_counts->focus; }
    void OnApplicationPause(bool) override { ++_counts->pause; }
    void OnApplicationQuit() override { ++_counts->quit; }

private:
    Counts* _counts;
};

class EngineBehavoiurObjectlessTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Debug::SetStderrEnabled(false);
        app.Start();
    }
    void TearDown() override { Engine::Debug::SetStderrEnabled(true); }

    // A fixture member, so it is built before SetUp starts it and is still alive when the test's
    // local probe goes away.
    Engine::Application app;
    Counts counts;
};

TEST_F(EngineBehavoiurObjectlessTest, CreatedAfterRelayStartStartsAtOnce) {
    EngineBehaviourEvents::CheckInstance();
    app.Step(0.02f);
    ASSERT_TRUE(EngineBehaviourEvents::IsStartedAlready());

    // The relay's start event has already passed, so Create has to deliver Start itself. A virtual
    // call from the base constructor would not reach the probe's override, so a count of 1 also
    // shows that Start ran after that constructor.
    auto probe = QDKit::EngineBehavoiurObjectless::Create<ObjectlessProbe>(&counts);
    EXPECT_EQ(counts.start, 1);
    app.Step(0.04f); // two physics steps, one frame
    app.Step(0.02f);
    EXPECT_EQ(counts.start, 1);
    EXPECT_EQ(counts.update, 2);
    // The 0.04 s frame adds two fixed steps and the 0.02 s frame one, making 3, against 2 updates.
    EXPECT_EQ(counts.fixed, 3);
}

TEST_F(EngineBehavoiurObjectlessTest, CreatedBeforeRelayStartsWithIt) {
    auto probe = QDKit::EngineBehavoiurObjectless::Create<ObjectlessProbe>(&counts);
    EXPECT_EQ(counts.start, 0);
    EngineBehaviourEvents::CheckInstance();
    // Creating the relay does not start the probe; that waits for the relay's own start in the
    // next frame, which also brings the first update.
    EXPECT_EQ(counts.start, 0);
    app.Step(0.02f);
    EXPECT_EQ(counts.start, 1);
    EXPECT_EQ(counts.update, 1);
}

TEST_F(EngineBehavoiurObjectlessTest, DisposeStopsEveryCall) {
    EngineBehaviourEvents::CheckInstance();
    app.Step(0.02f);
    auto probe = QDKit::EngineBehavoiurObjectless::Create<ObjectlessProbe>(&counts);
    app.Step(0.02f);
    probe->Dispose();
    // A copy of the counts at the moment of disposal; the later frames must not move update or
    // fixed past it.
    Counts before = counts;

    app.RunFrames(3, 0.02f);
    app.SetFocus(false);
    app.SetPaused(true);
    app.Quit();
    EXPECT_EQ(counts.update, before.update);
    EXPECT_EQ(counts.fixed, before.fixed);
    // These callbacks were not triggered before Dispose either, so their sum is compared with zero
    // and not with the copy.
    EXPECT_EQ(counts.focus + counts.pause + counts.quit, 0);
}

} // namespace
