/*
 * Gives tutorial targets their common start and completion. Complete only queues RiseCompleteEvent
 * by name, so an override of OnStart can call it and finish its own work before listeners hear of
 * it.
 */
#include "puzzle/tutorials/targets/TargetBase.h"

namespace Gameplay::Tutorials::Targets {

namespace {
constexpr const char* kRiseCompleteEvent = "RiseCompleteEvent";
}

TargetBase::TargetBase() {
    DefineMethod(kRiseCompleteEvent, [this] { RiseCompleteEvent(); });
}

// Copies name the call on themselves, not on the template they came from.
TargetBase::TargetBase(const TargetBase& other)
    : Engine::Behaviour(other), _getTarget(other._getTarget), _getTargetEvent(other._getTargetEvent),
      _targetTransform(other._targetTransform), _cleanAfterComplete(other._cleanAfterComplete) {
    // OnCompleted and _isCompleted are not copied: a copy starts uncompleted, without the
    // template's listeners.
    DefineMethod(kRiseCompleteEvent, [this] { RiseCompleteEvent(); });
}

void TargetBase::OnStart() {
    _isCompleted = false;
    if (_getTarget) _getTargetEvent.Invoke(this);
}

void TargetBase::Complete() {
    Invoke(kRiseCompleteEvent, 0);
}

void TargetBase::RiseCompleteEvent() {
    // Set first, so listeners already read IsCompleted as true.
    _isCompleted = true;
    OnCompleted.Invoke(this);
}

} // namespace Gameplay::Tutorials::Targets
