/*
 * Pins down the order in which callbacks, hooks and coroutines run within a frame, and when new,
 * disabled or destroyed behaviours join or leave it. Probes, hooks and coroutines write notes to
 * one shared log, which the tests compare as a whole sequence. The large table runs its scripts
 * one after another on a restarted engine, while the smaller tests cover fixed steps, timed
 * invocations and the skipping of empty callbacks.
 */
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/EngineTesting.h"

using namespace Engine;
using EngineTesting::Note;
using EngineTesting::Probe;

namespace {

// Waits before it notes, so starting it logs nothing by itself, and it runs until its owner stops
// it. The parameters are taken by value because the coroutine outlives the call, and references to
// temporaries would dangle after the first suspension. A null wait resumes on the next frame.
Routine NoteEach(std::string entry, std::shared_ptr<const YieldInstruction> wait) {
    for (;;) {
        co_yield wait;
        Note(entry);
    }
}

// Takes its parameters by value for the same reason as NoteEach, but finishes after a single note.
Routine NoteOnce(std::string entry, std::shared_ptr<const YieldInstruction> wait) {
    co_yield wait;
    Note(entry);
}

class LifecycleTest : public EngineTesting::EngineTest {
protected:
    // One frame, marked in the log so each row reads frame by frame.
    void Frame(float seconds = 0.001f) {
        // The marker is written before the step advances the frame count, hence the + 1. The
        // default length of 0.001 s is too short to reach a fixed step in these scripts, which
        // keeps FixedUpdate out of most rows.
        Note("frame " + std::to_string(Time::FrameCount() + 1));
        app->Step(seconds);
    }
};

// One row of the table: run drives the engine, and expected is the complete log it must leave,
// frame markers included.
struct Script {
    const char* what;
    std::function<void()> run;
    std::vector<std::string> expected;
};

// Flattens the parts in order, so a repeated group such as fixedStep can be listed several times
// in one expectation.
std::vector<std::string> Join(std::initializer_list<std::vector<std::string>> parts) {
    std::vector<std::string> out;
    for (const auto& part : parts)
        out.insert(out.end(), part.begin(), part.end());
    return out;
}

TEST_F(LifecycleTest, CallbacksFollowTheFrameOrder) {
    // The notes of one fixed step: the behaviour's own callback, the two physics hooks, then
    // routines waiting for the fixed update.
    const std::vector<std::string> fixedStep = {"p.FixedUpdate", "physics", "callbacks", "routine.fixed"};
    const std::vector<Script> scripts = {
        {"one behaviour through three frames of 0.05 s",
         [&] {
             for (auto [hook, name] :
                  std::vector<std::pair<FrameHook, std::string>>{{FrameHook::FrameStart, "frameStart"},
                                                                 {FrameHook::PhysicsStep, "physics"},
                                                                 {FrameHook::PhysicsCallbacks, "callbacks"},
                                                                 {FrameHook::AfterLateUpdate, "tweens"},
                                                                 {FrameHook::FrameEnd, "frameEnd"}})
                 app->AddHook(hook, [name] { Note(name); });
             // A fixed step is 0.02 s, and time left over carries on. The first 0.05 s gives two
             // steps with 0.01 s left, the second makes 0.06 s and gives three, and the third
             // gives two again.
             Probe* p = nullptr;
             MakeProbe("p", &p);
             // Start runs ahead of the fixed steps of frame 1, so the fixed routine already
             // resumes in the first of them. The null-wait routine has to wait for frame 2, while
             // the end-of-frame one finishes in frame 1.
             p->onStart = [](Probe& self) {
                 self.StartCoroutine(NoteEach("routine.fixed", std::make_shared<WaitForFixedUpdate>()));
                 self.StartCoroutine(NoteOnce("routine.nextFrame", nullptr));
                 self.StartCoroutine(NoteOnce("routine.endOfFrame", std::make_shared<WaitForEndOfFrame>()));
                 self.DefineMethod("Ping", [] { Note("invoke.Ping"); });
                 // The delay equals one frame length, so the call falls due in frame 2, after
                 // Update and the null-wait routine.
                 self.Invoke("Ping", 0.05f);
             };
             p->onUpdate = [](Probe& self) {
                 // Destroy is requested in the middle of frame 2, yet LateUpdate still runs.
                 // OnDisable and OnDestroy come after the frameEnd hook, and frame 3 shows the
                 // hooks alone.
                 if (Time::FrameCount() == 2) Object::Destroy(self.GetGameObject());
             };
             Frame(0.05f);
             Frame(0.05f);
             Frame(0.05f);
         },
         Join({{"p.Awake", "p.OnEnable"},
               {"frame 1", "frameStart", "p.Start"},
               fixedStep,
               fixedStep,
               {"p.Update", "p.LateUpdate", "tweens", "routine.endOfFrame", "frameEnd"},
               {"frame 2", "frameStart"},
               fixedStep,
               fixedStep,
               fixedStep,
               {"p.Update", "routine.nextFrame", "invoke.Ping", "p.LateUpdate", "tweens", "frameEnd"},
               {"p.OnDisable", "p.OnDestroy"},
               {"frame 3", "frameStart", "physics", "callbacks", "physics", "callbacks", "tweens",
                "frameEnd"}})},

        {"a scene build wakes and enables every member before any starts",
         [&] {
             SceneManager::SetBuildList({{"Main", [&](Scene) {
                                              MakeProbe("a");
                                              MakeProbe("b");
                                          }}});
             // The scene is built inside Start, so both probes have woken before the marker of
             // frame 1 is written.
             app->Start();
             Frame();
         },
         {"a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable", "frame 1", "a.Start", "b.Start", "a.Update",
          "b.Update", "a.LateUpdate", "b.LateUpdate"}},

        {"Instantiate wakes and enables the copied hierarchy before any of it starts",
         [&] {
             // Building the template leaves no notes; the ones expected come from the copy, where
             // the parent wakes and is enabled before its child.
             Templates::Register("Pair", [&](GameObject* root) {
                 AddProbe(root, "p");
                 auto* child = GameObject::Create("c");
                 AddProbe(child, "c");
                 child->GetTransform()->SetParent(root->GetTransform());
             });
             Templates::Instantiate("Pair");
             Frame();
         },
         {"p.Awake", "p.OnEnable", "c.Awake", "c.OnEnable", "frame 1", "p.Start", "c.Start", "p.Update",
          "c.Update", "p.LateUpdate", "c.LateUpdate"}},

        {"a behaviour added during Update wakes at once and starts on the next frame",
         [&] {
             Probe* p = nullptr;
             MakeProbe("p", &p);
             // The frame check keeps p from making another q in frame 2. In frame 1, q gets
             // neither Update nor LateUpdate, because it has not started yet.
             p->onUpdate = [&](Probe&) {
                 if (Time::FrameCount() == 1) MakeProbe("q");
             };
             Frame();
             Frame();
         },
         {"p.Awake", "p.OnEnable", "frame 1", "p.Start", "p.Update", "q.Awake", "q.OnEnable", "p.LateUpdate",
          "frame 2", "q.Start", "p.Update", "q.Update", "p.LateUpdate", "q.LateUpdate"}},

        {"a behaviour disabled before its first frame starts only once enabled",
         [&] {
             Probe* p = nullptr;
             MakeProbe("p", &p);
             // Awake and OnEnable have already run at this point, but Start is still pending.
             // Enabling the probe after frame 1 logs OnEnable at once and leaves Start to the next
             // step.
             p->SetEnabled(false);
             Frame();
             p->SetEnabled(true);
             Frame();
         },
         {"p.Awake", "p.OnEnable", "p.OnDisable", "frame 1", "p.OnEnable", "frame 2", "p.Start", "p.Update",
          "p.LateUpdate"}},

        {"a behaviour on an inactive object wakes when the object is activated",
         [&] {
             auto* object = GameObject::Create("p");
             // The object is switched off before the probe is added; otherwise the probe would
             // wake at once. Frame 1 therefore logs nothing but its marker.
             object->SetActive(false);
             AddProbe(object, "p");
             Frame();
             object->SetActive(true);
             Frame();
         },
         {"frame 1", "p.Awake", "p.OnEnable", "frame 2", "p.Start", "p.Update", "p.LateUpdate"}},

        {"SetActive(false) disables and stops the routines",
         [&] {
             Probe* p = nullptr;
             MakeProbe("p", &p);
             // The routine starts in frame 1 and waits one frame, so its first note appears in
             // frame 2, between Update and LateUpdate.
             p->onStart = [](Probe& self) { self.StartCoroutine(NoteEach("routine", nullptr)); };
             Frame();
             Frame();
             p->GetGameObject()->SetActive(false);
             Frame();
             // Activation brings OnEnable back but neither Start nor the routine: frame 4 has no
             // "routine" entry.
             p->GetGameObject()->SetActive(true);
             Frame();
         },
         {"p.Awake", "p.OnEnable", "frame 1", "p.Start", "p.Update", "p.LateUpdate", "frame 2", "p.Update",
          "routine", "p.LateUpdate", "p.OnDisable", "frame 3", "p.OnEnable", "frame 4", "p.Update",
          "p.LateUpdate"}},

        {"SetEnabled(false) disables but the routines keep running",
         [&] {
             Probe* p = nullptr;
             MakeProbe("p", &p);
             p->onStart = [](Probe& self) { self.StartCoroutine(NoteEach("routine", nullptr)); };
             Frame();
             Frame();
             // Disabling the behaviour leaves its object active, so frame 3 still logs the routine
             // although Update and LateUpdate are skipped.
             p->SetEnabled(false);
             Frame();
             p->SetEnabled(true);
             Frame();
         },
         {"p.Awake", "p.OnEnable", "frame 1", "p.Start", "p.Update", "p.LateUpdate", "frame 2", "p.Update",
          "routine", "p.LateUpdate", "p.OnDisable", "frame 3", "routine", "p.OnEnable", "frame 4", "p.Update",
          "routine", "p.LateUpdate"}},

        {"pause, focus and quit reach the active behaviours; quit then disables and destroys",
         [&] {
             auto* parent = MakeProbe("p");
             auto* child = MakeProbe("c");
             child->GetTransform()->SetParent(parent->GetTransform());
             // The inactive q hears nothing of pause, focus or quit. It still gets OnDestroy at
             // the end, with no second OnDisable because it was disabled already.
             MakeProbe("q")->SetActive(false);
             Frame();
             app->SetPaused(true);
             app->SetPaused(false);
             app->SetFocus(false);
             // Quit does its work inside the call; no further frame is stepped before the log is
             // compared.
             app->Quit();
         },
         Join({{"p.Awake", "p.OnEnable", "c.Awake", "c.OnEnable", "q.Awake", "q.OnEnable", "q.OnDisable"},
               {"frame 1", "p.Start", "c.Start", "p.Update", "c.Update", "p.LateUpdate", "c.LateUpdate"},
               {"p.OnApplicationPause(true)", "c.OnApplicationPause(true)"},
               {"p.OnApplicationPause(false)", "c.OnApplicationPause(false)"},
               {"p.OnApplicationFocus(false)", "c.OnApplicationFocus(false)"},
               {"p.OnApplicationQuit", "c.OnApplicationQuit"},
               {"p.OnDisable", "c.OnDisable", "p.OnDestroy", "c.OnDestroy", "q.OnDestroy"}})},
    };

    for (const auto& script : scripts) {
        // The expected rows start from an empty log and frame 1, so notes, objects and hooks of
        // the previous script must not carry over.
        Restart();
        script.run();
        EXPECT_EQ(log, script.expected) << script.what;
    }
}

TEST_F(LifecycleTest, FixedStepsFollowGameTimeInWholeSteps) {
    int steps = 0;
    app->AddHook(FrameHook::PhysicsStep, [&] { ++steps; });
    std::vector<int> perFrame;
    // With steps of 0.02 s the remainder alternates between 0.01 and 0 over the first four frames,
    // giving 2, 3, 2, 3. The two short frames then add up to one step: 0 first, 1 after.
    for (float seconds : {0.05f, 0.05f, 0.05f, 0.05f, 0.01f, 0.01f}) {
        steps = 0;
        app->Step(seconds);
        perFrame.push_back(steps);
    }
    EXPECT_EQ(perFrame, (std::vector<int>{2, 3, 2, 3, 0, 1}));
}

TEST_F(LifecycleTest, StartRunsBeforeTheFirstFixedUpdateOfABehaviourMadeInAFixedStep) {
    Probe* p = nullptr;
    MakeProbe("p", &p);
    // The lookup by name makes sure q is created once, in the first of the two fixed steps.
    p->onFixedUpdate = [&](Probe&) {
        if (GameObject::Find("q") == nullptr) MakeProbe("q");
    };
    // 0.04 s holds two fixed steps. Unlike a behaviour made in Update, q starts within the same
    // frame, before the second step, and so takes part in that step's FixedUpdate.
    app->Step(0.04f);
    const std::vector<std::string> expected = {"p.Awake",       "p.OnEnable", "p.Start",  "p.FixedUpdate",
                                               "q.Awake",       "q.OnEnable", "q.Start",  "p.FixedUpdate",
                                               "q.FixedUpdate", "p.Update",   "q.Update", "p.LateUpdate",
                                               "q.LateUpdate"};
    EXPECT_EQ(log, expected);
}

TEST_F(LifecycleTest, InvokeByNameUsesGameTime) {
    Probe* p = nullptr;
    MakeProbe("p", &p);
    int once = 0, repeated = 0;
    p->DefineMethod("Once", [&] { ++once; });
    p->DefineMethod("Repeat", [&] { ++repeated; });
    p->Invoke("Once", 0.25f);
    p->InvokeRepeating("Repeat", 0.1f, 0.1f);
    EXPECT_TRUE(p->IsInvoking("Once"));

    // Game time is now 0.2 s: Repeat has fired at 0.1 and 0.2, while Once is due at 0.25.
    app->RunFrames(2, 0.1f);
    EXPECT_EQ(once, 0);
    EXPECT_EQ(repeated, 2);

    // At scale 0 frames still pass but game time stands still at 0.2 s, so neither call comes
    // closer.
    Time::SetTimeScale(0);
    app->RunFrames(5, 0.1f);
    EXPECT_EQ(once, 0);
    EXPECT_EQ(repeated, 2);

    Time::SetTimeScale(1);
    // Game time reaches 0.3 s, which passes the due time of Once and brings the third Repeat.
    app->Step(0.1f);
    EXPECT_EQ(once, 1);
    EXPECT_FALSE(p->IsInvoking("Once"));
    EXPECT_EQ(repeated, 3);

    p->CancelInvoke("Repeat");
    // Without a name this asks about anything still pending; Once has fired and Repeat is
    // cancelled.
    EXPECT_FALSE(p->IsInvoking());
    app->RunFrames(3, 0.1f);
    EXPECT_EQ(repeated, 3);

    // An undefined name does not throw; it ends in a warning that carries the name.
    p->Invoke("Missing", 0);
    app->Step(0.1f);
    EXPECT_TRUE(logs.Contains(LogLevel::Warning, "Missing"));
}

} // namespace

namespace {
// Overrides none of the per-frame callbacks.
class Quiet : public Behaviour {};
} // namespace

// Behaviours whose per-frame callbacks are the empty defaults are skipped after the first frame;
// that note must stay with its own behaviour when the list closes up around destroyed ones.
TEST_F(LifecycleTest, PerFrameCallbacksReachOverridesAfterOthersAreDestroyed) {
    // The quiet ones are created ahead of p, so their removal shifts p within the list. They are
    // destroyed in the second frame, once the first has shown which callbacks are empty.
    std::vector<GameObject*> quiet;
    for (int i = 0; i < 3; ++i) {
        quiet.push_back(GameObject::Create("quiet"));
        quiet.back()->AddComponent<Quiet>();
    }
    Probe* p = nullptr;
    MakeProbe("p", &p);
    Frame();
    for (GameObject* o : quiet)
        Object::Destroy(o);
    Frame();
    // Drops the notes of the first two frames, so the expectation begins with frame 3.
    log.clear();
    Frame();
    GameObject* later = GameObject::Create("later");
    // Another quiet behaviour goes in just before q, so a note attached to the wrong entry would
    // cost q its callbacks.
    later->AddComponent<Quiet>();
    Probe* q = nullptr;
    MakeProbe("q", &q);
    Frame();
    EXPECT_EQ(log, (std::vector<std::string>{"frame 3", "p.Update", "p.LateUpdate", "q.Awake", "q.OnEnable",
                                             "frame 4", "q.Start", "p.Update", "q.Update", "p.LateUpdate",
                                             "q.LateUpdate"}));
}
