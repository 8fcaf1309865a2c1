/*
 * Checks the tween engine by running an application frame by frame and comparing animated values
 * at known times. Tweens are started through the Tweens functions and adjusted by chained calls;
 * Run then advances them, and the returned handle can pause, stop or replay them. Start values are
 * read when a tween starts, not when it is created, and many of the expected numbers rest on that.
 * Sequences place their steps on one timeline and count as a single live tween.
 */
#include "Engine/Tween.h"

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/EngineTesting.h"

using namespace Engine;
using EngineTesting::EngineTest;

namespace {

constexpr float kTol = 1e-4f;

// A colour holder for Tint and Fade.
class Tinted : public Component, public IColorTarget {
public:
    // Starts white, so the tint case can expect each channel to move away from 1.
    Color color = Color::White();
    Color GetColor() const override { return color; }
    void SetColor(Color c) override { color = c; }
};

void ExpectVector(Vector3 actual, Vector3 expected) {
    EXPECT_NEAR(actual.x, expected.x, kTol);
    EXPECT_NEAR(actual.y, expected.y, kTol);
    EXPECT_NEAR(actual.z, expected.z, kTol);
}

class TweenTest : public EngineTest {
protected:
    Transform* NewTransform(const std::string& name = "item") { return GameObject::Create(name)->GetTransform(); }
    // At the default step four frames make one second. 0.25 has an exact binary form, so summed
    // frame times land exactly on durations such as 0.5 and 1.
    void Run(int frames, float dt = 0.25f) { app->RunFrames(frames, dt); }
    // Linear is set explicitly because the default curve would bend the halfway values. The tween
    // keeps the raw pointer, so the float must outlive it.
    Tween Value(float* value, float to, float duration, Easing easing = Easing::Linear) {
        return Tweens::Float([value] { return *value; }, [value](float v) { *value = v; }, to, duration).Curve(easing);
    }
};

TEST(EasingTest, SampleValues) {
    struct Row {
        Easing easing;
        float quarter, half;
    };
    // The back curves leave the range 0 to 1 on purpose: OutBack mirrors InBack, so at one half
    // they give 1.0877 and -0.0877.
    const Row rows[] = {
        {Easing::Linear, 0.25f, 0.5f},          {Easing::InSine, 0.07612f, 0.29289f},
        {Easing::OutSine, 0.38268f, 0.70711f},  {Easing::InOutSine, 0.14645f, 0.5f},
        {Easing::InQuad, 0.0625f, 0.25f},       {Easing::OutQuad, 0.4375f, 0.75f},
        {Easing::InOutQuad, 0.125f, 0.5f},      {Easing::InCubic, 0.015625f, 0.125f},
        {Easing::OutCubic, 0.578125f, 0.875f},  {Easing::InOutCubic, 0.0625f, 0.5f},
        {Easing::OutQuint, 0.76270f, 0.96875f}, {Easing::InCirc, 0.03175f, 0.13397f},
        {Easing::OutCirc, 0.66144f, 0.86603f},  {Easing::InBack, -0.06413f, -0.08770f},
        {Easing::OutBack, 0.81731f, 1.08770f},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(static_cast<int>(row.easing));
        EXPECT_NEAR(Eased(row.easing, 0), 0, kTol);
        EXPECT_NEAR(Eased(row.easing, 0.25f), row.quarter, kTol);
        EXPECT_NEAR(Eased(row.easing, 0.5f), row.half, kTol);
        EXPECT_NEAR(Eased(row.easing, 1), 1, kTol);
        // Without the clamp a frame that overshoots the duration would push the value past its
        // target.
        EXPECT_NEAR(Eased(row.easing, 2), 1, kTol) << "progress is clamped";
    }
    EXPECT_EQ(kDefaultEasing, Easing::OutQuad);
}

// Runs after LateUpdate, with the default curve, and ends with one completion.
TEST_F(TweenTest, AdvancesAfterLateUpdateAndCompletesOnce) {
    EngineTesting::Probe* probe = nullptr;
    MakeProbe("probe", &probe);
    Transform* item = NewTransform();
    std::vector<float> seenInLateUpdate;
    // Records the position before the tween's update of the same frame, so the samples lag one
    // frame behind.
    probe->onLateUpdate = [&](EngineTesting::Probe&) { seenInLateUpdate.push_back(item->GetLocalPosition().x); };
    int done = 0;
    Tween tween = Tweens::MoveLocal(item, {4, 0, 0}, 1.0f).WhenDone([&] { ++done; });
    EXPECT_EQ(Tweens::LiveCount(), 1);

    Run(4);
    // The first frame still sees 0. The next three see 4 times the eased progress, such as 4 *
    // 0.4375 = 1.75, and the final 4 is written after the fourth sample.
    EXPECT_EQ(seenInLateUpdate, (std::vector<float>{0.0f, 1.75f, 3.0f, 3.75f})) << "OutQuad: 0.4375, 0.75, 0.9375";
    ExpectVector(item->GetLocalPosition(), {4, 0, 0});
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(tween.IsLive());
    EXPECT_EQ(Tweens::LiveCount(), 0);
    Run(3);
    EXPECT_EQ(done, 1);
}

TEST_F(TweenTest, AnimatesEveryKindOfValue) {
    // Passed by reference into getters and setters that the tween keeps, so it has to live until
    // the case's last Run.
    struct Subject {
        Transform* parent;
        Transform* item;
        Tinted* tint;
        float number = 10;
        int count = 0;
    };
    struct Case {
        const char* name;
        std::function<void(Subject&)> setUp;
        std::function<Tween(Subject&)> start;
        std::function<void(const Subject&, float)> expect; // at linear progress p
    };
    // Each row prepares the subject, starts one tween of a second and states the value for a
    // linear progress p, which the loop checks at 0.5 and 1.
    const Case cases[] = {
        {"world move under a parent", [](Subject& s) { s.parent->SetPosition({10, 0, 0}); },
         [](Subject& s) { return Tweens::Move(s.item, {12, 0, 0}, 1); },
         [](const Subject& s, float p) {
             // The item hangs under a parent at x = 10, so its world position runs from 10 to 12
             // while its local one runs from 0 to 2.
             ExpectVector(s.item->GetPosition(), {10 + 2 * p, 0, 0});
             ExpectVector(s.item->GetLocalPosition(), {2 * p, 0, 0});
         }},
        {"local move", [](Subject&) {}, [](Subject& s) { return Tweens::MoveLocal(s.item, {4, 2, 0}, 1); },
         [](const Subject& s, float p) { ExpectVector(s.item->GetLocalPosition(), {4 * p, 2 * p, 0}); }},
        {"local axis move keeps the other axes", [](Subject& s) { s.item->SetLocalPosition({1, 0, 3}); },
         [](Subject& s) { return Tweens::MoveLocalAxis(s.item, Axis::Y, 2, 1); },
         [](const Subject& s, float p) { ExpectVector(s.item->GetLocalPosition(), {1, 2 * p, 3}); }},
        {"scale", [](Subject&) {}, [](Subject& s) { return Tweens::Scale(s.item, {3, 3, 3}, 1); },
         [](const Subject& s, float p) { ExpectVector(s.item->GetLocalScale(), {1 + 2 * p, 1 + 2 * p, 1 + 2 * p}); }},
        {"scale one axis", [](Subject&) {}, [](Subject& s) { return Tweens::ScaleAxis(s.item, Axis::X, 3, 1); },
         [](const Subject& s, float p) { ExpectVector(s.item->GetLocalScale(), {1 + 2 * p, 1, 1}); }},
        {"rotation takes the short way", [](Subject& s) { s.item->SetLocalEulerAngles({0, 0, 350}); },
         [](Subject& s) { return Tweens::RotateLocal(s.item, Quaternion::Euler(0, 0, 10), 1); },
         [](const Subject& s, float p) {
             // From 350 to 10 the short way is 20 degrees forward, so halfway is 360. Comparing
             // the angle between rotations avoids trouble where the Euler angle wraps.
             EXPECT_NEAR(Quaternion::Angle(s.item->GetLocalRotation(), Quaternion::Euler(0, 0, 350 + 20 * p)), 0, 0.05f);
         }},
        {"tint", [](Subject&) {}, [](Subject& s) { return Tweens::Tint(s.tint, Color(0, 0.5f, 1, 0), 1); },
         [](const Subject& s, float p) {
             EXPECT_NEAR(s.tint->color.r, 1 - p, kTol);
             EXPECT_NEAR(s.tint->color.g, 1 - 0.5f * p, kTol);
             EXPECT_NEAR(s.tint->color.b, 1, kTol);
             EXPECT_NEAR(s.tint->color.a, 1 - p, kTol);
         }},
        {"fade changes only alpha", [](Subject& s) { s.tint->color = Color(0.2f, 0.4f, 0.6f, 1); },
         [](Subject& s) { return Tweens::Fade(s.tint, 0, 1); },
         [](const Subject& s, float p) {
             // Exact equality is intended: the fade must write these channels back unchanged.
             EXPECT_EQ(s.tint->color.r, 0.2f);
             EXPECT_EQ(s.tint->color.b, 0.6f);
             EXPECT_NEAR(s.tint->color.a, 1 - p, kTol);
         }},
        {"float through getter and setter", [](Subject&) {},
         [](Subject& s) {
             return Tweens::Float([&s] { return s.number; }, [&s](float v) { s.number = v; }, 20, 1);
         },
         [](const Subject& s, float p) { EXPECT_NEAR(s.number, 10 + 10 * p, kTol); }},
        {"int rounds to nearest", [](Subject&) {},
         [](Subject& s) { return Tweens::Int([&s] { return s.count; }, [&s](int v) { s.count = v; }, 3, 1); },
         [](const Subject& s, float p) { EXPECT_EQ(s.count, p < 1 ? 2 : 3); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        Subject s{NewTransform("parent"), NewTransform("item"), nullptr};
        // Attached before setUp runs, while both objects are still at the origin, so a later move
        // of the parent carries the item along.
        s.item->SetParent(s.parent);
        s.tint = s.item->GetGameObject()->AddComponent<Tinted>();
        c.setUp(s);
        // Replaces the default curve, so that progress equals elapsed time. The handle is dropped;
        // the tween runs on without it.
        c.start(s).Curve(Easing::Linear);
        Run(2);
        c.expect(s, 0.5f);
        Run(2);
        c.expect(s, 1.0f);
        EXPECT_EQ(Tweens::LiveCount(), 0);
    }
}

TEST_F(TweenTest, StartValuesAreReadWhenTheTweenStarts) {
    float plain = 0, delayed = 0;
    Value(&plain, 4, 1);
    Value(&delayed, 4, 1).StartAfter(0.5f);
    plain = 2;   // changed after creation, before the first update
    Run(1);      // 0.25 s: the delayed one waits
    // Starts from 2, not from the 0 it held at creation: 2 + (4 - 2) * 0.25 = 2.5.
    EXPECT_NEAR(plain, 2.5f, kTol);
    EXPECT_EQ(delayed, 0);
    delayed = 3; // changed during the delay
    Run(1);      // 0.5 s: the delayed one starts
    // The value written during the delay is picked up as the start and not overwritten.
    EXPECT_EQ(delayed, 3);
    Run(2);
    // Half a second after its start: 3 + (4 - 3) * 0.5 = 3.5.
    EXPECT_NEAR(delayed, 3.5f, kTol);
}

TEST_F(TweenTest, ZeroLengthCompletesOnTheNextUpdate) {
    float value = 0, chained = 0;
    int done = 0;
    Value(&value, 5, 0).WhenDone([&] {
        ++done;
        // Made inside an update: waits for the next frame's.
        Value(&chained, 1, 0);
    });
    // Even a zero duration changes nothing inside the creating call; the value is set by the next
    // update.
    EXPECT_EQ(value, 0);
    EXPECT_EQ(done, 0);
    Run(1);
    EXPECT_EQ(value, 5);
    EXPECT_EQ(done, 1);
    // The tween made in the callback did not run in the update that created it. Otherwise a chain
    // of zero-length tweens could finish within one frame.
    EXPECT_EQ(chained, 0);
    Run(1);
    EXPECT_EQ(chained, 1);
}

TEST_F(TweenTest, OneCompletionCallbackAndEveryStepReported) {
    float value = 0;
    std::vector<std::string> calls;
    int steps = 0;
    Value(&value, 1, 0.5f)
        .WhenDone([&] { calls.push_back("first"); })
        .WhenDone([&] { calls.push_back("second"); })
        .EachStep([&] { ++steps; });
    Run(4);
    // A second WhenDone replaces the first instead of adding to it.
    EXPECT_EQ(calls, (std::vector<std::string>{"second"}));
    // The tween lasts two frames; the two frames after its end report no step.
    EXPECT_EQ(steps, 2);
}

TEST_F(TweenTest, StopWithOrWithoutCompleting) {
    for (bool complete : {false, true}) {
        SCOPED_TRACE(complete);
        Restart();
        float value = 0, waiting = 7;
        int done = 0;
        Tween running = Value(&value, 1, 1).WhenDone([&] { ++done; });
        // The delay of 5 seconds outlasts the run, so this tween is stopped before it has started.
        Tween delayed = Value(&waiting, 9, 1).StartAfter(5).WhenDone([&] { ++done; });
        Run(2);
        running.Stop(complete);
        delayed.Stop(complete);
        EXPECT_NEAR(value, complete ? 1.0f : 0.5f, kTol);
        // Completing applies the end value even though the delay had not passed; a plain stop
        // leaves the value untouched.
        EXPECT_EQ(waiting, complete ? 9 : 7);
        // A plain stop drops the completion callback, while completing calls it once for each
        // tween.
        EXPECT_EQ(done, complete ? 2 : 0);
        EXPECT_FALSE(running.IsLive());
        Run(4);
        EXPECT_NEAR(value, complete ? 1.0f : 0.5f, kTol) << "a stopped tween stays stopped";
        EXPECT_EQ(done, complete ? 2 : 0);
        running.Stop(true);
        EXPECT_EQ(done, complete ? 2 : 0) << "stopping again does nothing";
    }
}

TEST_F(TweenTest, StopAllOfATargetOrAnId) {
    Transform* a = NewTransform("a");
    Transform* b = NewTransform("b");
    Tweens::MoveLocal(a, {1, 0, 0}, 1);
    Tweens::Scale(a, {2, 2, 2}, 1).WithId("pulse");
    Tweens::MoveLocal(b, {1, 0, 0}, 1);
    float value = 0;
    // The float has no target object of its own, so binding is what lets the sequence be found
    // through b.
    Tween bound = Tweens::NewSequence().Then(Value(&value, 1, 1)).BindTo(b);

    EXPECT_EQ(Tweens::StopAllWithId("pulse", true), 1);
    // Passing true finishes the tween, so the scale jumps to its end value.
    ExpectVector(a->GetLocalScale(), {2, 2, 2});
    // One is left on this object, because the scale tween has already been stopped by its id.
    EXPECT_EQ(Tweens::StopAllOf(a->GetGameObject()), 1) << "the object finds its transform's tweens";
    EXPECT_EQ(Tweens::StopAllOf(b), 2) << "a sequence is found by what it is bound to";
    EXPECT_FALSE(bound.IsLive());
    EXPECT_EQ(Tweens::StopAllOf(b), 0);
    EXPECT_EQ(Tweens::LiveCount(), 0);
}

TEST_F(TweenTest, DestroyedTargetEndsSilently) {
    Transform* item = NewTransform();
    Transform* head = NewTransform("head");
    float value = 0;
    int callbacks = 0;
    auto count = [&] { ++callbacks; };
    Tween move = Tweens::MoveLocal(item, {1, 0, 0}, 1).WhenDone(count).EachStep(count);
    Tween sequence = Tweens::NewSequence()
                         .Then(Value(&value, 1, 0.5f))
                         .Then(Tweens::Scale(head, {2, 2, 2}, 0.5f))
                         .ThenCall(count)
                         .WhenDone(count);
    Run(1);
    Object::Destroy(item->GetGameObject());
    Object::Destroy(head->GetGameObject());
    Run(1); // gone at the end of this frame
    // Clears what was counted while the targets were alive; from here on no callback may arrive.
    callbacks = 0;
    EXPECT_FALSE(move.IsLive());
    EXPECT_FALSE(sequence.IsLive()) << "a step's target died";
    Run(8);
    EXPECT_EQ(callbacks, 0);
    EXPECT_EQ(Tweens::LiveCount(), 0);
    // Completing a tween whose target is gone must neither write to it nor call back.
    move.Stop(true);
    EXPECT_EQ(callbacks, 0);
}

TEST_F(TweenTest, GameTimeFollowsTheTimeScaleRealTimeDoesNot) {
    float game = 0, real = 0;
    Value(&game, 1, 1);
    Value(&real, 1, 1).RealTime();
    Time::SetTimeScale(0);
    Run(2);
    // With a time scale of 0 the frames still run, but game time stands still.
    EXPECT_EQ(game, 0);
    EXPECT_NEAR(real, 0.5f, kTol);
    Time::SetTimeScale(0.5f);
    Run(2);
    // Two frames of 0.25 s at half speed add 0.25 s of game time, while the other tween gets the
    // full 0.5 s.
    EXPECT_NEAR(game, 0.25f, kTol);
    EXPECT_NEAR(real, 1.0f, kTol);
}

TEST_F(TweenTest, Loops) {
    struct Case {
        const char* name;
        int count;
        LoopMode mode;
        std::vector<float> values; // every 0.5 s
        int completions;
    };
    const Case cases[] = {
        {"from the start twice", 2, LoopMode::FromStart, {0.5f, 1, 0.5f, 1, 1}, 1},
        {"back and forth twice", 2, LoopMode::BackAndForth, {0.5f, 1, 0.5f, 0, 0}, 1},
        {"back and forth forever", -1, LoopMode::BackAndForth, {0.5f, 1, 0.5f, 0, 0.5f, 1, 0.5f}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        float value = 0;
        int done = 0;
        Tween tween = Value(&value, 1, 1).Repeat(c.count, c.mode).WhenDone([&] { ++done; });
        for (float expected : c.values) {
            Run(2);
            EXPECT_NEAR(value, expected, kTol);
        }
        EXPECT_EQ(done, c.completions);
        // Just the row with the negative count is still live after its samples.
        EXPECT_EQ(tween.IsLive(), c.count < 0);
    }
    // A sequence loop starts over from the start values; a back-and-forth loop plays backwards.
    for (LoopMode mode : {LoopMode::FromStart, LoopMode::BackAndForth}) {
        SCOPED_TRACE(static_cast<int>(mode));
        Restart();
        float value = 0;
        Tweens::NewSequence().Wait(0.5f).Then(Value(&value, 1, 0.5f)).Repeat(2, mode);
        Run(4);
        EXPECT_NEAR(value, 1, kTol);
        Run(1);
        // 0.25 s into the second loop, a fresh start is inside the wait with the value back at 0.
        // Played backwards, the sequence stands at 0.75 s, halfway through the float step.
        EXPECT_NEAR(value, mode == LoopMode::FromStart ? 0.0f : 0.5f, kTol);
        Run(3);
        EXPECT_NEAR(value, mode == LoopMode::FromStart ? 1.0f : 0.0f, kTol);
    }
    // Completing an endless loop ends the loop under way: the fourth, played backwards.
    Restart();
    float value = 0;
    int done = 0;
    Tween forever = Value(&value, 1, 1).Repeat(-1, LoopMode::BackAndForth).WhenDone([&] { ++done; });
    // 3.5 s, so the fourth loop is half done.
    Run(14);
    forever.Stop(true);
    EXPECT_NEAR(value, 0, kTol);
    EXPECT_EQ(done, 1);
    // The elapsed time moves on to the end of that loop, not just to the moment of stopping.
    EXPECT_NEAR(forever.ElapsedSeconds(), 4, kTol);
}

// The bolt's move: 1.5 units at 0.75 units per second, measured when it starts.
TEST_F(TweenTest, SpeedBasedMoveMeasuresTheDistanceAtItsStart) {
    Transform* bolt = NewTransform("bolt");
    int done = 0;
    // With AtSpeed the last argument is read as units per second, not as a duration.
    Tween move = Tweens::Move(bolt, {3, 0, 0}, 0.75f).AtSpeed().WhenDone([&] { ++done; });
    bolt->SetPosition({1.5f, 0, 0});
    Run(2);
    // 1.5 units at 0.75 per second take 2 s. Measured at creation, from x = 0, the length would
    // have been 4 s.
    EXPECT_NEAR(move.LoopLength(), 2, kTol);
    Run(4);
    EXPECT_EQ(done, 0);
    Run(2);
    EXPECT_EQ(done, 1);
    ExpectVector(bolt->GetPosition(), {3, 0, 0});
}

TEST_F(TweenTest, PauseResumeAndElapsed) {
    float value = 0;
    Tween tween = Value(&value, 1, 2);
    Run(2);
    tween.Pause();
    EXPECT_TRUE(tween.IsLive());
    EXPECT_FALSE(tween.IsRunning());
    Run(4);
    EXPECT_NEAR(value, 0.25f, kTol);
    // The second spent paused is not counted, so after resuming the tween needs its full remaining
    // time.
    EXPECT_NEAR(tween.ElapsedSeconds(), 0.5f, kTol);
    tween.Resume();
    Run(2);
    EXPECT_NEAR(value, 0.5f, kTol);
    EXPECT_TRUE(tween.IsRunning());
}

TEST_F(TweenTest, SequenceTimeline) {
    float a = 0, b = 0, d = 0;
    std::vector<std::string> notes;
    auto note = [&](const char* text) { return [&notes, text] { notes.push_back(text); }; };
    // Then appends at the end, With starts together with the step before it, and At uses a fixed
    // time. The steps span 0 to 1 and 0 to 0.5, the wait ends at 1.5, the call fires there, and
    // the second move of a runs from 1.5 to 2.5; the step placed at 0.25 does not lengthen the
    // sequence.
    Tween sequence = Tweens::NewSequence()
                         .Then(Value(&a, 1, 1).WhenDone(note("A done")))
                         .With(Value(&b, 1, 0.5f))
                         .Wait(0.5f)
                         .ThenCall(note("call"))
                         .Then(Value(&a, 2, 1)) // starts from where the first step left a
                         .At(0.25f, Value(&d, 1, 0.5f))
                         .WhenDone(note("done"));
    EXPECT_NEAR(sequence.LoopLength(), 2.5f, kTol);
    EXPECT_EQ(Tweens::LiveCount(), 1) << "steps are not counted";

    struct Sample {
        float a, b, d;
        size_t notes;
    };
    // One row for each 0.25 s. The wait covers the fifth and sixth rows, and the sixth ends at 1.5
    // s, where the call adds the second note.
    const Sample samples[] = {
        {0.25f, 0.5f, 0, 0}, {0.5f, 1, 0.5f, 0}, {0.75f, 1, 1, 0}, {1, 1, 1, 1}, {1, 1, 1, 1},
        {1, 1, 1, 2},        {1.25f, 1, 1, 2},   {1.5f, 1, 1, 2},  {1.75f, 1, 1, 2}, {2, 1, 1, 3},
    };
    for (size_t i = 0; i < std::size(samples); ++i) {
        SCOPED_TRACE(i);
        Run(1);
        EXPECT_NEAR(a, samples[i].a, kTol);
        EXPECT_NEAR(b, samples[i].b, kTol);
        EXPECT_NEAR(d, samples[i].d, kTol);
        EXPECT_EQ(notes.size(), samples[i].notes);
    }
    EXPECT_EQ(notes, (std::vector<std::string>{"A done", "call", "done"}));
    EXPECT_FALSE(sequence.IsLive());
}

// The tutorial hand: one loop of two taps lasts 2.95 s and starts over from a transparent hand.
TEST_F(TweenTest, LoopingSequenceReplaysItsInstantSteps) {
    Transform* hand = NewTransform("hand");
    Transform* image = NewTransform("image");
    float handAlpha = 1, tapAlpha = 1;
    // Unlike Value, this keeps the default curve, which the later expectations use through
    // kDefaultEasing.
    auto alpha = [](float* value, float to, float duration) {
        return Tweens::Float([value] { return *value; }, [value](float v) { *value = v; }, to, duration);
    };
    Tween sequence = Tweens::NewSequence()
                         .Then(alpha(&handAlpha, 0, 0))
                         .Then(alpha(&tapAlpha, 0, 0))
                         .Then(Tweens::Move(hand, {5, 5, 0}, 0))
                         .Then(alpha(&handAlpha, 1, 0.3f))
                         .Wait(0.35f);
    for (int tap = 0; tap < 2; ++tap) {
        // The handle refers to the sequence itself, so appending through it extends the same
        // timeline without assigning the result.
        sequence.Then(Tweens::Scale(image, {0.7f, 0.7f, 0.7f}, 0.4f))
            .Then(alpha(&tapAlpha, 1, 0.05f))
            .Then(alpha(&tapAlpha, 0, 0.05f))
            .Then(Tweens::Scale(image, {1, 1, 1}, 0.4f));
    }
    sequence.Then(alpha(&handAlpha, 0, 0.3f)).Wait(0.1f).Wait(0.1f).Repeat(-1);
    // 0.3 + 0.35, two taps of 0.9 each, then 0.3 and two waits of 0.1 make 2.95. The zero-length
    // steps add nothing.
    EXPECT_NEAR(sequence.LoopLength(), 2.95f, kTol);

    Run(21, 0.05f); // 1.05 s: the first press has ended
    EXPECT_NEAR(image->GetLocalScale().x, 0.7f, kTol);
    EXPECT_NEAR(handAlpha, 1, kTol);
    Run(38, 0.05f); // 2.95 s: the loop's end
    EXPECT_NEAR(handAlpha, 0, kTol);
    EXPECT_NEAR(image->GetLocalScale().x, 1, kTol);
    // Moves the hand away so that the next check can pass only if the instant move runs again in
    // the second loop.
    hand->SetPosition({0, 0, 0});
    Run(1, 0.05f); // 0.05 s into the second loop: warped back, fading in again
    ExpectVector(hand->GetPosition(), {5, 5, 0});
    // The fade starts from the 0 set by the instant step at the loop's start and is one sixth
    // through its 0.3 s.
    EXPECT_NEAR(handAlpha, Eased(kDefaultEasing, 0.05f / 0.3f), kTol);

    Run(20, 0.05f); // in the middle of a press
    sequence.Replay(false);
    EXPECT_NEAR(image->GetLocalScale().x, 1, kTol) << "replay puts the start values back";
    Run(1, 0.05f);
    EXPECT_NEAR(sequence.ElapsedSeconds(), 0.05f, kTol);
    EXPECT_NEAR(handAlpha, Eased(kDefaultEasing, 0.05f / 0.3f), kTol);
}

// A bolt's unscrew cut short: its callback is lost and the screw-in starts from the partial pose.
TEST_F(TweenTest, CutShortSequenceHandsOverThePartialPose) {
    Transform* head = NewTransform("head");
    Transform* body = NewTransform("body");
    std::vector<std::string> calls;
    Tween unscrew = Tweens::NewSequence()
                        .Then(Tweens::RotateLocal(head, Quaternion::Euler(0, 0, 90), 0.15f))
                        .Then(Tweens::ScaleAxis(head, Axis::Y, 0.75f, 0.75f).Curve(Easing::InOutSine))
                        .With(Tweens::MoveLocalAxis(body, Axis::Y, 0.5f, 0.75f).Curve(Easing::InOutSine))
                        .With(Tweens::MoveLocalAxis(head, Axis::Y, 0.5f, 0.75f).Curve(Easing::InOutSine))
                        .WhenDone([&] { calls.push_back("unscrewed"); });
    // The turn takes 0.15 s, so the raise has had 0.35 of its 0.75 s. InOutSine gives about 0.45
    // there, which puts the body near 0.22.
    Run(10, 0.05f); // 0.5 s: rotated, partly raised
    float raised = body->GetLocalPosition().y;
    ASSERT_GT(raised, 0.1f);
    ASSERT_LT(raised, 0.5f);

    // Stops without completing: the parts keep their present pose and "unscrewed" is not recorded.
    unscrew.Stop();
    Tween screwIn = Tweens::NewSequence()
                        .Then(Tweens::ScaleAxis(head, Axis::Y, 1, 0.75f))
                        .With(Tweens::MoveLocalAxis(body, Axis::Y, 0, 0.75f))
                        .With(Tweens::MoveLocalAxis(head, Axis::Y, 0, 0.75f))
                        .Then(Tweens::RotateLocal(head, Quaternion::Identity(), 0.15f))
                        .WhenDone([&] { calls.push_back("screwed in"); });
    Run(1, 0.05f);
    float first = body->GetLocalPosition().y;
    EXPECT_LT(first, raised);
    // The first frame is 1/15 of the way, which OutQuad turns into about 0.13, so roughly 0.87 of
    // the height is left. A start from the seated pose would show 0 here.
    EXPECT_GT(first, raised * 0.7f) << "no jump back to the seated pose";
    Run(18, 0.05f); // 0.95 s: past 0.9
    ExpectVector(body->GetLocalPosition(), {0, 0, 0});
    ExpectVector(head->GetLocalScale(), {1, 1, 1});
    EXPECT_NEAR(Quaternion::Angle(head->GetLocalRotation(), Quaternion::Identity()), 0, 0.05f);
    EXPECT_EQ(calls, (std::vector<std::string>{"screwed in"}));
    EXPECT_FALSE(unscrew.IsLive());
    EXPECT_FALSE(screwIn.IsLive());
}

TEST_F(TweenTest, HandlesStaySafeAfterTheEndAndTheApplication) {
    // A default handle refers to no tween, and calls on it do nothing.
    Tween empty;
    empty.Stop(true);
    empty.Replay();
    EXPECT_FALSE(empty.IsLive());

    float value = 0;
    int done = 0;
    Tween tween = Value(&value, 1, 0.25f).WhenDone([&] { ++done; });
    Run(2);
    // The tween has finished, so none of these calls may revive it or fire its callback a second
    // time.
    tween.Replay();
    tween.Resume();
    tween.Stop(true);
    Run(2);
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(tween.IsRunning());

    Tween unfinished = Value(&value, 5, 10).WhenDone([&] { ++done; });
    Run(1);
    // Ends the application while a tween is under way. The handle outlives it and must report the
    // tween as dead without calling back.
    app.reset();
    EXPECT_FALSE(unfinished.IsLive());
    unfinished.Stop(true);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(Tweens::LiveCount(), 0);
}

TEST_F(TweenTest, MisuseIsLoggedNotThrown) {
    float value = 0;
    Tween plain = Value(&value, 1, 1);
    plain.Then(Value(&value, 2, 1));
    EXPECT_TRUE(logs.Contains(LogLevel::Error, "not a sequence"));

    Tween inner = Tweens::NewSequence();
    // The nested sequence is refused, but outer stays usable and takes a step below.
    Tween outer = Tweens::NewSequence().Then(inner);
    EXPECT_TRUE(logs.Contains(LogLevel::Error, "cannot be nested"));

    Tween step = Value(&value, 1, 1);
    outer.Then(step);
    Tweens::NewSequence().Then(step);
    EXPECT_TRUE(logs.Contains(LogLevel::Error, "already in a sequence"));
    // A step is controlled by its sequence, so stopping it alone is ignored with a warning and it
    // stays live.
    step.Stop();
    EXPECT_TRUE(logs.Contains(LogLevel::Warning, "follows its sequence"));
    EXPECT_TRUE(step.IsLive());

    // Starts outer; from then on its timeline is fixed and Wait is refused.
    Run(1);
    outer.Wait(1);
    EXPECT_TRUE(logs.Contains(LogLevel::Error, "has started"));

    // A missing target yields an empty handle, so chained calls on the result remain harmless.
    EXPECT_TRUE(Tweens::MoveLocal(nullptr, {}, 1).IsEmpty());
    EXPECT_TRUE(logs.Contains(LogLevel::Error, "missing"));

    // A throwing setter ends its tween; the others go on.
    float other = 0;
    // The exception is caught during the update and logged, so it does not reach Run.
    Tween throwing = Tweens::Float([] { return 0.0f; }, [](float) { throw std::runtime_error("setter failed"); }, 1, 1);
    Value(&other, 1, 1);
    Run(1);
    EXPECT_TRUE(logs.Contains(LogLevel::Exception, "setter failed"));
    EXPECT_FALSE(throwing.IsLive());
    EXPECT_GT(other, 0);
}

} // namespace
