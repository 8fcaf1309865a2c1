/*
 * Runs a small state machine: named states joined by transitions that fire on bool and trigger
 * parameters. States are stored by index in the order they were added, and the current index is
 * negative until a state is entered. Each update adds the frame's time to the current state, then
 * takes the first transition whose conditions all hold. Playing a state by name and taking a
 * transition both go through the same entry step, which runs the old state's exit handlers, resets
 * the clock and runs the new state's enter handlers.
 */
#include "Engine/Animator.h"

#include <algorithm>

#include "Engine/Debug.h"
#include "Engine/Time.h"

namespace Engine {

// Adding an existing name and type again keeps its current value. A Bool and a Trigger may share a
// name, since lookups match both.
void Animator::AddParameter(const std::string& name, AnimatorParameterType type) {
    if (FindParameter(name, type)) return;
    _parameters.push_back({name, type, false});
}

Animator::Parameter* Animator::FindParameter(const std::string& name, AnimatorParameterType type) {
    for (auto& parameter : _parameters)
        if (parameter.name == name && parameter.type == type) return &parameter;
    return nullptr;
}

const Animator::Parameter* Animator::FindParameter(const std::string& name,
                                                   AnimatorParameterType type) const {
    return const_cast<Animator*>(this)->FindParameter(name, type);
}

bool Animator::HasParameter(const std::string& name, AnimatorParameterType type) const {
    return FindParameter(name, type) != nullptr;
}

void Animator::SetBool(const std::string& name, bool value) {
    if (Parameter* parameter = FindParameter(name, AnimatorParameterType::Bool)) {
        parameter->value = value;
        return;
    }
    Debug::LogWarning("Parameter '" + EscapeForLog(name) + "' does not exist.", this);
}

bool Animator::GetBool(const std::string& name) const {
    const Parameter* parameter = FindParameter(name, AnimatorParameterType::Bool);
    return parameter && parameter->value;
}

void Animator::SetTrigger(const std::string& name) {
    if (Parameter* parameter = FindParameter(name, AnimatorParameterType::Trigger)) {
        parameter->value = true;
        return;
    }
    Debug::LogWarning("Parameter '" + EscapeForLog(name) + "' does not exist.", this);
}

void Animator::ResetTrigger(const std::string& name) {
    if (Parameter* parameter = FindParameter(name, AnimatorParameterType::Trigger)) parameter->value = false;
}

bool Animator::IsTriggerSet(const std::string& name) const {
    const Parameter* parameter = FindParameter(name, AnimatorParameterType::Trigger);
    return parameter && parameter->value;
}

Animator::State* Animator::FindState(const std::string& name) {
    for (auto& state : _states)
        if (state.name == name) return &state;
    return nullptr;
}

const Animator::State* Animator::FindState(const std::string& name) const {
    return const_cast<Animator*>(this)->FindState(name);
}

void Animator::AddState(const std::string& name) {
    if (!FindState(name)) _states.push_back({name, 0.0f, {}, {}});
}

// Also sets the length of a state that already exists, leaving its transitions and behaviours
// alone. Negative lengths become 0.
void Animator::AddState(const std::string& name, float length) {
    AddState(name);
    FindState(name)->length = std::max(length, 0.0f);
}

bool Animator::HasState(const std::string& name) const {
    return FindState(name) != nullptr;
}

float Animator::StateLength(const std::string& name) const {
    const State* state = FindState(name);
    return state ? state->length : 0.0f;
}

void Animator::AddStateBehaviour(const std::string& state, std::shared_ptr<StateMachineBehaviour> behaviour) {
    AddState(state);
    FindState(state)->behaviours.push_back(std::move(behaviour));
}

void Animator::AddTransition(const std::string& from, const std::string& to,
                             std::vector<AnimatorCondition> conditions) {
    AddState(from);
    AddState(to);
    // Looked up only after both adds, because adding a state may move the ones already stored.
    FindState(from)->transitions.push_back({to, std::move(conditions)});
}

const std::string& Animator::CurrentState() const {
    static const std::string none;
    return _current >= 0 ? _states[static_cast<size_t>(_current)].name : none;
}

// Neither wrapped nor capped: 3 seconds into a state of length 2 gives 1.5. A state without a
// length reads 1, so it counts as finished at once.
float Animator::CurrentNormalizedTime() const {
    if (_current < 0) return 0.0f;
    const float length = _states[static_cast<size_t>(_current)].length;
    return length > 0.0f ? _stateTime / length : 1.0f;
}

bool Animator::IsCurrentStateFinished() const {
    return _current >= 0 && CurrentNormalizedTime() >= 1.0f;
}

void Animator::Enter(int index) {
    if (_current >= 0) {
        // A copy: an exit handler may add behaviours or states.
        auto behaviours = _states[static_cast<size_t>(_current)].behaviours;
        for (auto& behaviour : behaviours)
            if (behaviour) behaviour->OnStateExit(*this);
    }
    // Set between the two rounds of handlers: exit handlers still see the old state and its time,
    // enter handlers the new one at time 0. Entering the current state again runs both and
    // restarts it.
    _current = index;
    _stateTime = 0.0f;
    if (_current < 0) return;
    auto behaviours = _states[static_cast<size_t>(_current)].behaviours;
    for (auto& behaviour : behaviours)
        if (behaviour) behaviour->OnStateEnter(*this);
}

void Animator::Play(const std::string& state) {
    for (size_t i = 0; i < _states.size(); ++i) {
        if (_states[i].name == state) {
            Enter(static_cast<int>(i));
            return;
        }
    }
    Debug::LogWarning("Animator has no state '" + EscapeForLog(state) + "'.", this);
}

// The first state added is the default; one already played before this is kept.
void Animator::Start() {
    if (_current < 0 && !_states.empty()) Enter(0);
}

void Animator::Update() {
    // Covers states that were added after Start ran.
    if (_current < 0) {
        if (_states.empty()) return;
        Enter(0);
    }
    _stateTime += Time::DeltaTime();
    const State& state = _states[static_cast<size_t>(_current)];
    for (const Transition& transition : state.transitions) {
        bool pass = true;
        for (const AnimatorCondition& condition : transition.conditions) {
            const bool trigger = condition.mode == AnimatorCondition::Mode::Trigger;
            const Parameter* parameter = FindParameter(
                condition.parameter, trigger ? AnimatorParameterType::Trigger : AnimatorParameterType::Bool);
            const bool value = parameter && parameter->value;
            // A missing parameter reads as false, so it fails every mode but IfNot. A transition
            // with no conditions passes at the first update.
            if (condition.mode == AnimatorCondition::Mode::IfNot ? value : !value) {
                pass = false;
                break;
            }
        }
        if (!pass) continue;
        // Triggers are used up only once the whole transition passes; a failed one leaves them set
        // for later transitions or frames.
        for (const AnimatorCondition& condition : transition.conditions)
            if (condition.mode == AnimatorCondition::Mode::Trigger) ResetTrigger(condition.parameter);
        // Copied because handlers run by Play may add states or transitions, which could
        // invalidate the reference.
        std::string to = transition.to;
        Play(to);
        return;
    }
}

} // namespace Engine
