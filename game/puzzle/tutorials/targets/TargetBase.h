#pragma once

#include <functional>

#include "Engine/Behaviour.h"
#include "Engine/Event.h"
#include "Engine/Object.h"
#include "Engine/Transform.h"

namespace Gameplay::Tutorials::Targets {

// One thing the player is to notice or do; scene logic starts it and hears its completion.
class TargetBase : public Engine::Behaviour {
public:
    Engine::Event<TargetBase*> OnCompleted;

    // Template data.
    bool _getTarget = false;
    // Raised at start when _getTarget is set, so that a scene listener can call SetTarget.
    Engine::Event<TargetBase*> _getTargetEvent;
    Engine::Ref<Engine::Transform> _targetTransform;
    bool _cleanAfterComplete = true;

    // The completion call is named from the start: a target that never woke still completes.
    TargetBase();
    TargetBase(const TargetBase& other);

    virtual void OnStart();
    // Completion is reported on the next pass of invoked calls, never inside this call.
    virtual void Complete();
    virtual void Clean() {}

    void RiseCompleteEvent();
    void SetTarget(Engine::Transform* target) { _targetTransform = target; }
    Engine::Transform* TargetTransform() const { return _targetTransform.Get(); }
    bool IsNeedTarget() const { return !_getTarget && _targetTransform == nullptr; }
    bool CleanAfterComplete() const { return _cleanAfterComplete; }
    bool IsCompleted() const { return _isCompleted; }

private:
    bool _isCompleted = false;
};

} // namespace Gameplay::Tutorials::Targets
