/*
 * Runs coroutines on a Behaviour and checks the frame on which each wait lets them go on, and how
 * starting, stopping, nesting and exceptions behave. Small routines either store the frame number
 * on which they resumed or write entries to the fixture's log. StartCoroutine runs a routine up to
 * its first yield, and app->Step then advances it frame by frame. Routine is the resumable object,
 * while Coroutine is the handle to one that was started.
 */
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/EngineTesting.h"

using namespace Engine;
using EngineTesting::Note;

namespace {

using Frame = std::shared_ptr<int>;

// Parameters are taken by value because the coroutine outlives the call: its frame keeps its own
// copies, where a reference could dangle after the first suspension. The shared int stays 0 until
// the wait is over.
Routine ResumeAfter(std::shared_ptr<const YieldInstruction> wait, Frame resumed) {
    co_yield wait;
    *resumed = Time::FrameCount();
}

// Yields a routine that has not been started, so the waiting routine brings it to life.
// ResumeAfterRunning instead waits on the handle of one that already runs.
Routine ResumeAfterNested(Routine nested, Frame resumed) {
    co_yield nested;
    *resumed = Time::FrameCount();
}

Routine ResumeAfterRunning(Coroutine running, Frame resumed) {
    co_yield running;
    *resumed = Time::FrameCount();
}

Routine WaitThenEnd(std::shared_ptr<const YieldInstruction> wait) {
    co_yield wait;
}

// The co_return is what makes this a coroutine. It finishes without ever yielding.
Routine EndAtOnce() {
    co_return;
}

// The counter lives in the coroutine frame, so the number in each note tells whether the routine
// went on or began anew. It never ends by itself.
Routine Count(std::string name) {
    for (int i = 0;; ++i) {
        Note(name + std::to_string(i));
        co_yield nullptr;
    }
}

Routine NoteAndEnd(std::string entry) {
    Note(entry);
    co_return;
}

// The first step succeeds inside StartCoroutine, so the exception arises while a later frame is
// being stepped.
Routine ThrowOnSecondStep() {
    Note("before");
    co_yield nullptr;
    throw std::runtime_error("routine failed");
}

// Owns routines without logging callbacks of its own.
class Owner : public Behaviour {};

class RoutineTest : public EngineTesting::EngineTest {
protected:
    // Belongs to the current application, so it has to be made again after Restart.
    Behaviour* probe = nullptr;
    void SetUp() override { probe = MakeOwner("owner"); }
    static Behaviour* MakeOwner(const std::string& name) {
        return GameObject::Create(name)->AddComponent<Owner>();
    }
};

// The declared return type turns each kind of wait into the same pointer to const, which the
// routines above take.
template <class W, class... A> std::shared_ptr<const YieldInstruction> Make(A&&... args) {
    return std::make_shared<const W>(std::forward<A>(args)...);
}

struct WaitCase {
    const char* what;
    float timeScale;
    std::vector<float> frames;
    // A factory and not a finished routine, because the routine needs the owner and the result
    // slot that are made for its own case.
    std::function<Routine(Behaviour&, Frame)> start;
    int resumesOn; // frame number; 0 when it does not resume within the frames
};

// The lambda holds a share of the wait object, which keeps it alive until the case runs.
std::function<Routine(Behaviour&, Frame)> Waiting(std::shared_ptr<const YieldInstruction> wait) {
    return [wait](Behaviour&, Frame resumed) { return ResumeAfter(wait, resumed); };
}

TEST_F(RoutineTest, EachWaitResumesOnItsFrame) {
    const std::vector<float> tenths(6, 0.1f);
    // These frames add up to 0.05, 0.35, 0.4, 0.9 and 1.0 seconds, so a 0.3 second wait ends on
    // frame 2.
    const std::vector<float> uneven = {0.05f, 0.3f, 0.05f, 0.5f, 0.1f};
    auto frameCountAtLeast4 = [] { return Time::FrameCount() >= 4; };
    auto frameCountBelow4 = [] { return Time::FrameCount() < 4; };
    auto nested = [](std::shared_ptr<const YieldInstruction> wait) {
        return [wait](Behaviour&, Frame resumed) { return ResumeAfterNested(WaitThenEnd(wait), resumed); };
    };
    // With frames of 0.1 s, a 0.25 s wait is still short at 0.2 and ends on frame 3. At scale 0.5
    // each frame adds 0.05 s of game time, so it takes 5 frames. At scale 0 game time stands
    // still: waits in game seconds or for a fixed update never end, while frame counts, conditions
    // and real time go on. In the uneven 0.8 s rows, real time reaches 0.9 on frame 4, but the
    // capped game time falls short until frame 5.
    const std::vector<WaitCase> cases = {
        {"nothing", 1, tenths, Waiting(nullptr), 1},
        {"frames(3)", 1, tenths, Waiting(Make<WaitForFrames>(3)), 3},
        {"frames(0) counts as one", 1, tenths, Waiting(Make<WaitForFrames>(0)), 1},
        {"seconds(0.25)", 1, tenths, Waiting(Make<WaitForSeconds>(0.25f)), 3},
        {"realtime(0.25)", 1, tenths, Waiting(Make<WaitForSecondsRealtime>(0.25f)), 3},
        {"until", 1, tenths, Waiting(Make<WaitUntil>(frameCountAtLeast4)), 4},
        {"until, already true", 1, tenths, Waiting(Make<WaitUntil>([] { return true; })), 1},
        {"while", 1, tenths, Waiting(Make<WaitWhile>(frameCountBelow4)), 4},
        {"fixed update", 1, tenths, Waiting(Make<WaitForFixedUpdate>()), 1},
        {"end of frame", 1, tenths, Waiting(Make<WaitForEndOfFrame>()), 1},
        {"nested routine waiting 2 frames", 1, tenths, nested(Make<WaitForFrames>(2)), 2},
        {"nested routine ending at once", 1, tenths,
         [](Behaviour&, Frame resumed) { return ResumeAfterNested(EndAtOnce(), resumed); }, 1},
        {"running coroutine waiting 2 frames", 1, tenths,
         [](Behaviour& p, Frame resumed) {
             // The child is started first, on the same owner, and the outer routine waits on its
             // handle.
             return ResumeAfterRunning(p.StartCoroutine(WaitThenEnd(Make<WaitForFrames>(2))), resumed);
         },
         2},

        {"nothing, scale 0", 0, tenths, Waiting(nullptr), 1},
        {"frames(3), scale 0", 0, tenths, Waiting(Make<WaitForFrames>(3)), 3},
        {"seconds(0.25), scale 0", 0, tenths, Waiting(Make<WaitForSeconds>(0.25f)), 0},
        {"realtime(0.25), scale 0", 0, tenths, Waiting(Make<WaitForSecondsRealtime>(0.25f)), 3},
        {"until, scale 0", 0, tenths, Waiting(Make<WaitUntil>(frameCountAtLeast4)), 4},
        {"while, scale 0", 0, tenths, Waiting(Make<WaitWhile>(frameCountBelow4)), 4},
        {"fixed update, scale 0", 0, tenths, Waiting(Make<WaitForFixedUpdate>()), 0},
        {"end of frame, scale 0", 0, tenths, Waiting(Make<WaitForEndOfFrame>()), 1},
        {"nested routine waiting seconds, scale 0", 0, tenths, nested(Make<WaitForSeconds>(0.1f)), 0},
        {"nested routine waiting realtime, scale 0", 0, tenths, nested(Make<WaitForSecondsRealtime>(0.15f)),
         2},

        {"seconds(0.25), scale 0.5", 0.5f, tenths, Waiting(Make<WaitForSeconds>(0.25f)), 5},
        {"realtime(0.25), scale 0.5", 0.5f, tenths, Waiting(Make<WaitForSecondsRealtime>(0.25f)), 3},

        {"seconds(0.3), uneven frames", 1, uneven, Waiting(Make<WaitForSeconds>(0.3f)), 2},
        // The 0.5 s frame counts as the maximum delta of game time, but in full as real time.
        {"seconds(0.8), uneven frames", 1, uneven, Waiting(Make<WaitForSeconds>(0.8f)), 5},
        {"realtime(0.8), uneven frames", 1, uneven, Waiting(Make<WaitForSecondsRealtime>(0.8f)), 4},
        {"frames(2), uneven frames", 1, uneven, Waiting(Make<WaitForFrames>(2)), 2},
        {"fixed update, frames shorter than a step",
         1,
         {0.01f, 0.01f, 0.05f},
         Waiting(Make<WaitForFixedUpdate>()),
         2},
    };

    for (const auto& c : cases) {
        // The expected numbers count from a new application, so each case needs its own. The time
        // scale is set again below for the same reason.
        Restart();
        probe = MakeOwner("owner");
        app->Start();
        Time::SetTimeScale(c.timeScale);
        auto resumed = std::make_shared<int>(0);
        probe->StartCoroutine(c.start(*probe, resumed));
        for (float seconds : c.frames) {
            app->Step(seconds);
            // The slot is written once, so further frames could not change it. Cases that expect 0
            // run through all their frames.
            if (*resumed) break;
        }
        EXPECT_EQ(*resumed, c.resumesOn) << c.what;
    }
}

TEST_F(RoutineTest, FirstStepRunsInsideStartCoroutine) {
    auto running = probe->StartCoroutine(Count("n"));
    // "n0" is there before any frame was stepped, so the first step ran within the call.
    EXPECT_EQ(log, std::vector<std::string>{"n0"});
    EXPECT_TRUE(running.IsRunning());
    app->Step(0.01f);
    EXPECT_EQ(log, (std::vector<std::string>{"n0", "n1"}));
}

// The Routine object keeps its suspended state after a stop. The two frames in between add
// nothing, and the next start continues with "n2" instead of "n0".
TEST_F(RoutineTest, StoppedRoutineObjectRestartsWhereItStopped) {
    Routine counter = Count("n");
    probe->StartCoroutine(counter);
    app->Step(0.01f);
    probe->StopCoroutine(counter);
    app->RunFrames(2, 0.01f);
    EXPECT_EQ(log, (std::vector<std::string>{"n0", "n1"}));

    probe->StartCoroutine(counter);
    EXPECT_EQ(log.back(), "n2");
    app->Step(0.01f);
    EXPECT_EQ(log.back(), "n3");
}

TEST_F(RoutineTest, FinishedRoutineRestartedEndsAtOnce) {
    Routine once = NoteAndEnd("ran");
    EXPECT_FALSE(probe->StartCoroutine(once).IsRunning());
    // The object is already at its end, so the second start neither runs the body again nor leaves
    // anything running.
    EXPECT_FALSE(probe->StartCoroutine(once).IsRunning());
    app->Step(0.01f);
    EXPECT_EQ(log, std::vector<std::string>{"ran"});
}

TEST_F(RoutineTest, StopCoroutineByHandleAndStopAll) {
    Behaviour* other = MakeOwner("other");
    auto a = probe->StartCoroutine(Count("a"));
    auto b = probe->StartCoroutine(Count("b"));
    auto c = other->StartCoroutine(Count("c"));
    probe->StopCoroutine(a);
    EXPECT_FALSE(a.IsRunning());
    EXPECT_TRUE(b.IsRunning());
    // A handle belongs to its owner: another behaviour cannot stop it.
    other->StopCoroutine(b);
    app->Step(0.01f);
    // "a" stops after its first note, while "b" reaches "b1" because the call through the other
    // behaviour had no effect.
    EXPECT_EQ(log, (std::vector<std::string>{"a0", "b0", "c0", "b1", "c1"}));

    probe->StopAllCoroutines();
    EXPECT_FALSE(b.IsRunning());
    // StopAllCoroutines reaches only the routines of the behaviour it is called on.
    EXPECT_TRUE(c.IsRunning());
    log.clear();
    app->Step(0.01f);
    EXPECT_EQ(log, std::vector<std::string>{"c2"});
}

// The wait object is const and shared, so each deadline must be kept per waiting routine. The
// first starts at 0 and is due at 0.5 s, on frame 2. The second starts at 0.25 s and is due at
// 0.75 s, on frame 3.
TEST_F(RoutineTest, SharedWaitObjectKeepsEachRoutinesOwnDeadline) {
    auto halfSecond = std::make_shared<const WaitForSeconds>(0.5f);
    auto first = std::make_shared<int>(0), second = std::make_shared<int>(0);
    probe->StartCoroutine(ResumeAfter(halfSecond, first));
    app->Step(0.25f);
    probe->StartCoroutine(ResumeAfter(halfSecond, second));
    app->RunFrames(4, 0.25f);
    EXPECT_EQ(*first, 2);
    EXPECT_EQ(*second, 3);
}

// The child ends on frame 3. One waiter joins before frame 1, another leaves after frame 1 and a
// third joins after frame 2. Both that remain must resume on frame 3 itself, and the one that left
// must never resume.
TEST_F(RoutineTest, EveryWaiterOnARoutineResumesWhenItEnds) {
    Behaviour* other = MakeOwner("other");
    auto child = probe->StartCoroutine(WaitThenEnd(Make<WaitForFrames>(3)));
    auto first = std::make_shared<int>(0), stopped = std::make_shared<int>(0),
         late = std::make_shared<int>(0);
    other->StartCoroutine(ResumeAfterRunning(child, first));
    auto leaving = other->StartCoroutine(ResumeAfterRunning(child, stopped));
    app->Step(0.01f);
    // A waiter that leaves must not take the others' place.
    other->StopCoroutine(leaving);
    app->Step(0.01f);
    other->StartCoroutine(ResumeAfterRunning(child, late));
    app->RunFrames(3, 0.01f);
    EXPECT_EQ(*first, 3);
    EXPECT_EQ(*late, 3);
    EXPECT_EQ(*stopped, 0);

    // A routine waiting on a nested one that is stopped stops with it.
    Routine nested = WaitThenEnd(Make<WaitForFrames>(5));
    auto parentResumed = std::make_shared<int>(0);
    auto parent = probe->StartCoroutine(ResumeAfterNested(nested, parentResumed));
    app->Step(0.01f);
    probe->StopCoroutine(nested);
    EXPECT_FALSE(parent.IsRunning());
    // Six more frames go past the five the nested routine would have waited, so a parent that was
    // still alive would have resumed by now.
    app->RunFrames(6, 0.01f);
    EXPECT_EQ(*parentResumed, 0);
}

TEST_F(RoutineTest, RoutineCannotStartOnAnInactiveObject) {
    // An inactive owner refuses the start: the handle tests false, not even the first step runs,
    // and an error is logged.
    probe->GetGameObject()->SetActive(false);
    auto running = probe->StartCoroutine(Count("n"));
    EXPECT_FALSE(running);
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(logs.Contains(LogLevel::Error, "inactive"));
}

// The exception must not escape from RunFrames or hold up other routines. Frame 1 throws in the
// first routine and still notes "n1" in the second, and frame 2 notes "n2". The fixture's log
// holds the routines' own notes, while logs holds the engine's messages.
TEST_F(RoutineTest, ExceptionEndsTheRoutineAndIsLogged) {
    auto failing = probe->StartCoroutine(ThrowOnSecondStep());
    auto counting = probe->StartCoroutine(Count("n"));
    app->RunFrames(2, 0.01f);
    EXPECT_FALSE(failing.IsRunning());
    EXPECT_TRUE(counting.IsRunning());
    EXPECT_TRUE(logs.Contains(LogLevel::Exception, "routine failed"));
    EXPECT_EQ(log, (std::vector<std::string>{"before", "n0", "n1", "n2"}));
}

} // namespace
