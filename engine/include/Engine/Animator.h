#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Engine/Behaviour.h"

namespace Engine {

class Animator;

// Logic attached to an animation state: told when the state is entered and when it is left.
class StateMachineBehaviour {
public:
    virtual ~StateMachineBehaviour() = default;
    virtual void OnStateEnter(Animator& animator) {}
    virtual void OnStateExit(Animator& animator) {}
};

enum class AnimatorParameterType { Bool, Trigger };

// A transition's test: a bool parameter true (If) or false (IfNot), or a trigger that is set.
struct AnimatorCondition {
    enum class Mode { If, IfNot, Trigger };
    Mode mode = Mode::If;
    std::string parameter;
};

// The state model of an animation controller: named states with behaviours, bool and trigger
// parameters, and transitions tested once per frame. Transitions take no time; a trigger stays set
// until a transition uses it or it is reset. A state has a length in seconds of game time; the
// current state's normalized time is the time spent in it over that length, and goes past 1 when the
// state has run its length (callers wait for 1 to know it finished). Nothing is drawn.
class Animator : public Behaviour {
public:
    Animator() = default;
    // A copy has the same states, parameters and behaviours (shared) and enters its default state
    // on its own first frame.
    Animator(const Animator& other)
        : Behaviour(other), _parameters(other._parameters), _states(other._states) {}

    void AddParameter(const std::string& name, AnimatorParameterType type);
    bool HasParameter(const std::string& name, AnimatorParameterType type) const;
    // An unknown name is logged as a warning and changes nothing.
    void SetBool(const std::string& name, bool value);
    bool GetBool(const std::string& name) const;
    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);
    bool IsTriggerSet(const std::string& name) const;

    // The first state added is the default one, entered when the animator starts.
    void AddState(const std::string& name);
    // Adds the state when missing and sets its length (negative lengths count as 0).
    void AddState(const std::string& name, float length);
    bool HasState(const std::string& name) const;
    // 0 for a state that is missing or has no length.
    float StateLength(const std::string& name) const;
    void AddStateBehaviour(const std::string& state, std::shared_ptr<StateMachineBehaviour> behaviour);
    // Conditions must all hold; the first transition of the current state that passes is taken.
    void AddTransition(const std::string& from, const std::string& to,
                       std::vector<AnimatorCondition> conditions);
    // Leaves the current state (its behaviours' exit) and enters `state` now, from its start (also
    // when it is the current one).
    void Play(const std::string& state);
    // Empty before the animator has entered a state.
    const std::string& CurrentState() const;
    // Seconds of game time spent in the current state over its length; a state of no length counts
    // as finished (1) at once. 0 before the animator has entered a state.
    float CurrentNormalizedTime() const;
    // True once the current state has run its whole length (normalized time 1 or more).
    bool IsCurrentStateFinished() const;

protected:
    void Start() override;
    void Update() override;

private:
    struct Parameter {
        std::string name;
        AnimatorParameterType type = AnimatorParameterType::Bool;
        bool value = false;
    };
    struct Transition {
        std::string to;
        std::vector<AnimatorCondition> conditions;
    };
    struct State {
        std::string name;
        float length = 0.0f;
        std::vector<std::shared_ptr<StateMachineBehaviour>> behaviours;
        std::vector<Transition> transitions;
    };
    Parameter* FindParameter(const std::string& name, AnimatorParameterType type);
    const Parameter* FindParameter(const std::string& name, AnimatorParameterType type) const;
    State* FindState(const std::string& name);
    const State* FindState(const std::string& name) const;
    void Enter(int index);

    std::vector<Parameter> _parameters;
    std::vector<State> _states;
    int _current = -1;
    float _stateTime = 0.0f;
};

} // namespace Engine
