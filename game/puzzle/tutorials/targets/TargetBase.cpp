#include "puzzle/tutorials/targets/TargetBase.h"

namespace Gameplay::Tutorials::Targets {

namespace {
constexpr const char* kRiseCompleteEvent = "RiseCompleteEvent";
}

void TargetBase::Awake() {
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
    _isCompleted = true;
    OnCompleted.Invoke(this);
}

} // namespace Gameplay::Tutorials::Targets
