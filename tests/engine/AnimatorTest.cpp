/*
 * Steps an Animator through single frames of chosen length and checks its state, parameters and
 * normalized time after each. Most tests use the graph that Make builds, where Hidden and Shown
 * follow a bool and a trigger leads from Shown to Hit. Probes on Hidden and Shown write their
 * calls to the fixture's log, so the order of exits and enters can be compared as a list. Start
 * alone enters no state; the first Step does, so tests step once before they rely on Hidden.
 */
#include "Engine/Animator.h"
#include "Engine/Time.h"

#include "EngineTesting.h"

using namespace Engine;
using EngineTesting::EngineTest;

namespace {

// Notes its label on entering and leaving a state. The exit note also carries the name of the
// animator's object, which shows that the callback was handed the right animator.
class StateProbe : public StateMachineBehaviour {
public:
    explicit StateProbe(std::string label) : _label(std::move(label)) {}
    void OnStateEnter(Animator&) override { EngineTesting::Note(_label + ".enter"); }
    void OnStateExit(Animator& animator) override {
        EngineTesting::Note(_label + ".exit(" + animator.GetGameObject()->GetName() + ")");
    }

private:
    std::string _label;
};

class AnimatorTest : public EngineTest {
protected:
    // Builds the graph on an object named "Panel", the name the exit notes are checked for. The
    // tests call it before app->Start().
    Animator* Make() {
        auto* object = GameObject::Create("Panel");
        auto* animator = object->AddComponent<Animator>();
        animator->AddParameter("active", AnimatorParameterType::Bool);
        animator->AddParameter("hit", AnimatorParameterType::Trigger);
        animator->AddStateBehaviour("Hidden", std::make_shared<StateProbe>("Hidden"));
        animator->AddStateBehaviour("Shown", std::make_shared<StateProbe>("Shown"));
        animator->AddTransition("Hidden", "Shown", {{AnimatorCondition::Mode::If, "active"}});
        animator->AddTransition("Shown", "Hidden", {{AnimatorCondition::Mode::IfNot, "active"}});
        // Hit has no probe and no way out, so entering it adds nothing to the log and the animator
        // stays there.
        animator->AddTransition("Shown", "Hit", {{AnimatorCondition::Mode::Trigger, "hit"}});
        return animator;
    }
};

TEST_F(AnimatorTest, BoolParameterMovesBetweenStatesAndExitsAreTold) {
    Animator* animator = Make();
    app->Start();
    EXPECT_EQ(animator->CurrentState(), "");
    app->Step(0.02f);
    EXPECT_EQ(animator->CurrentState(), "Hidden");
    animator->SetBool("active", true);
    EXPECT_TRUE(animator->GetBool("active"));
    app->Step(0.02f);
    EXPECT_EQ(animator->CurrentState(), "Shown");
    animator->SetBool("active", false);
    app->Step(0.02f);
    EXPECT_EQ(animator->CurrentState(), "Hidden");
    // The first entry has no exit before it; after that the old state's exit comes before the new
    // state's enter.
    EXPECT_EQ(log, (std::vector<std::string>{"Hidden.enter", "Hidden.exit(Panel)", "Shown.enter",
                                             "Shown.exit(Panel)", "Hidden.enter"}));
}

TEST_F(AnimatorTest, TriggerStaysSetUntilATransitionUsesIt) {
    Animator* animator = Make();
    app->Start();
    animator->SetTrigger("hit");
    app->Step(0.02f);
    app->Step(0.02f);
    // Hidden has no transition on the trigger: it waits.
    EXPECT_TRUE(animator->IsTriggerSet("hit"));
    // The trigger is already waiting, yet the next step only reaches Shown: one transition is
    // taken per step, so Hit needs a second one.
    animator->SetBool("active", true);
    app->Step(0.02f);
    EXPECT_EQ(animator->CurrentState(), "Shown");
    app->Step(0.02f);
    EXPECT_EQ(animator->CurrentState(), "Hit");
    EXPECT_FALSE(animator->IsTriggerSet("hit"));

    animator->SetTrigger("hit");
    animator->ResetTrigger("hit");
    EXPECT_FALSE(animator->IsTriggerSet("hit"));
}

TEST_F(AnimatorTest, UnknownParameterIsAWarningAndChangesNothing) {
    Animator* animator = Make();
    animator->SetBool("missing", true);
    // A name of the wrong type is treated like an unknown one: the same warning, and the bool
    // keeps its value.
    animator->SetTrigger("active"); // a bool, not a trigger
    EXPECT_FALSE(animator->GetBool("missing"));
    EXPECT_FALSE(animator->GetBool("active"));
    EXPECT_TRUE(logs.Contains(LogLevel::Warning, "Parameter 'missing' does not exist."));
    EXPECT_TRUE(logs.Contains(LogLevel::Warning, "Parameter 'active' does not exist."));
}

TEST_F(AnimatorTest, PlayLeavesTheCurrentStateAtOnce) {
    Animator* animator = Make();
    app->Start();
    app->Step(0.02f);
    // Drops the Hidden.enter of the first step, leaving just what Play causes.
    log.clear();
    // No step follows and "active" is still false, so Play switches inside the call and ignores
    // the transition's condition.
    animator->Play("Shown");
    EXPECT_EQ(animator->CurrentState(), "Shown");
    EXPECT_EQ(log, (std::vector<std::string>{"Hidden.exit(Panel)", "Shown.enter"}));
}

TEST_F(AnimatorTest, ACopyStartsFromTheDefaultStateWithTheSameModel) {
    Animator* animator = Make();
    app->Start();
    app->Step(0.02f);
    animator->SetBool("active", true);
    app->Step(0.02f);
    ASSERT_EQ(animator->CurrentState(), "Shown");
    // The parameter values go with the copy, but the current state does not: it is empty until the
    // copy's own first step.
    Animator* copy = Instantiate(animator);
    EXPECT_EQ(copy->CurrentState(), "");
    EXPECT_TRUE(copy->GetBool("active"));
    app->Step(0.02f);
    // Entered Hidden on its first frame; its bool then moves it on, as the original did.
    app->Step(0.02f);
    EXPECT_EQ(copy->CurrentState(), "Shown");
    EXPECT_EQ(animator->CurrentState(), "Shown");
}

TEST_F(AnimatorTest, StatesPlayedByNameRunTheirLengthInGameTime) {
    Animator* animator = Make();
    animator->AddState("Show", 0.5f);
    animator->AddState("Pulse", 1.0f);
    animator->AddState("Explode", -2.0f); // no length
    // Gives Hidden, so far without a length, 0.25 s.
    animator->AddState("Hidden", 0.25f);  // an existing state keeps its behaviours
    EXPECT_FLOAT_EQ(animator->StateLength("Show"), 0.5f);
    EXPECT_FLOAT_EQ(animator->StateLength("Explode"), 0.0f);
    EXPECT_FLOAT_EQ(animator->StateLength("Missing"), 0.0f);
    EXPECT_TRUE(animator->HasState("Pulse"));
    EXPECT_FALSE(animator->HasState("Missing"));
    // Before any state is entered the time reads 0 and nothing counts as finished.
    EXPECT_FLOAT_EQ(animator->CurrentNormalizedTime(), 0.0f);
    EXPECT_FALSE(animator->IsCurrentStateFinished());
    app->Start();
    app->Step(0.1f);
    ASSERT_EQ(animator->CurrentState(), "Hidden");
    // The step that enters the very first state counts towards it: 0.1 s of 0.25 s is 0.4.
    EXPECT_NEAR(animator->CurrentNormalizedTime(), 0.4f, 1e-4f);

    struct Case {
        const char* state;
        int steps; // of 0.1 s each after Play
        float normalized;
        bool finished;
    };
    // Normalized time is elapsed time over length and runs on past 1: seven steps in Show are 0.7
    // / 0.5 = 1.4. A state without length reads 1 and finished at once, and stays at 1.
    const Case cases[] = {
        {"Show", 0, 0.0f, false},   {"Show", 2, 0.4f, false},   {"Show", 5, 1.0f, true},
        {"Show", 7, 1.4f, true},    {"Pulse", 3, 0.3f, false},  {"Pulse", 10, 1.0f, true},
        {"Explode", 0, 1.0f, true}, {"Explode", 3, 1.0f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.state) + " after " + std::to_string(c.steps));
        // Several rows play the state that is already current, so each row relies on Play starting
        // again from 0.
        animator->Play(c.state);
        for (int i = 0; i < c.steps; ++i)
            app->Step(0.1f);
        EXPECT_EQ(animator->CurrentState(), c.state);
        EXPECT_NEAR(animator->CurrentNormalizedTime(), c.normalized, 1e-4f);
        EXPECT_EQ(animator->IsCurrentStateFinished(), c.finished);
    }
}

TEST_F(AnimatorTest, PlayRestartsTheStateAndPausedGameTimeHoldsIt) {
    Animator* animator = Make();
    animator->AddState("Open", 1.0f);
    app->Start();
    app->Step(0.1f);
    animator->Play("Open");
    app->Step(0.25f);
    app->Step(0.25f);
    EXPECT_NEAR(animator->CurrentNormalizedTime(), 0.5f, 1e-4f);
    // Playing the current state again starts it over.
    animator->Play("Open");
    EXPECT_FLOAT_EQ(animator->CurrentNormalizedTime(), 0.0f);
    app->Step(0.25f);
    EXPECT_NEAR(animator->CurrentNormalizedTime(), 0.25f, 1e-4f);
    Time::SetTimeScale(0.0f);
    // At scale 0 even a half-second step adds nothing, so the state holds at 0.25.
    app->Step(0.5f);
    EXPECT_NEAR(animator->CurrentNormalizedTime(), 0.25f, 1e-4f);
    Time::SetTimeScale(1.0f);
    // An unknown state leaves the current one running.
    animator->Play("Close");
    EXPECT_EQ(animator->CurrentState(), "Open");
    EXPECT_NEAR(animator->CurrentNormalizedTime(), 0.25f, 1e-4f);
}

TEST_F(AnimatorTest, ATransitionStartsTheNextStateFromItsStart) {
    Animator* animator = Make();
    // Both states exist from Make; these calls give them lengths, so that their normalized time
    // can be measured.
    animator->AddState("Hidden", 1.0f);
    animator->AddState("Shown", 2.0f);
    app->Start();
    app->Step(0.25f);
    ASSERT_NEAR(animator->CurrentNormalizedTime(), 0.25f, 1e-4f);
    animator->SetBool("active", true);
    app->Step(0.25f);
    ASSERT_EQ(animator->CurrentState(), "Shown");
    // Entered this frame: the frame's time was Hidden's.
    EXPECT_FLOAT_EQ(animator->CurrentNormalizedTime(), 0.0f);
    app->Step(0.25f);
    app->Step(0.25f);
    // Two steps after the entering one make 0.5 s, a quarter of Shown's 2 s.
    EXPECT_NEAR(animator->CurrentNormalizedTime(), 0.25f, 1e-4f);

    // A copy has the lengths and starts its default state from 0.
    Animator* copy = Instantiate(animator);
    EXPECT_FLOAT_EQ(copy->StateLength("Shown"), 2.0f);
    // The original stands at 0.25 in Shown here, so a 0 shows that its elapsed time was not
    // carried over.
    EXPECT_FLOAT_EQ(copy->CurrentNormalizedTime(), 0.0f);
}

} // namespace
