#include "Engine/Animator.h"

#include "EngineTesting.h"

using namespace Engine;
using EngineTesting::EngineTest;

namespace {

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
    Animator* Make() {
        auto* object = GameObject::Create("Panel");
        auto* animator = object->AddComponent<Animator>();
        animator->AddParameter("active", AnimatorParameterType::Bool);
        animator->AddParameter("hit", AnimatorParameterType::Trigger);
        animator->AddStateBehaviour("Hidden", std::make_shared<StateProbe>("Hidden"));
        animator->AddStateBehaviour("Shown", std::make_shared<StateProbe>("Shown"));
        animator->AddTransition("Hidden", "Shown", {{AnimatorCondition::Mode::If, "active"}});
        animator->AddTransition("Shown", "Hidden", {{AnimatorCondition::Mode::IfNot, "active"}});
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
    log.clear();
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
    Animator* copy = Instantiate(animator);
    EXPECT_EQ(copy->CurrentState(), "");
    EXPECT_TRUE(copy->GetBool("active"));
    app->Step(0.02f);
    // Entered Hidden on its first frame; its bool then moves it on, as the original did.
    app->Step(0.02f);
    EXPECT_EQ(copy->CurrentState(), "Shown");
    EXPECT_EQ(animator->CurrentState(), "Shown");
}

} // namespace
