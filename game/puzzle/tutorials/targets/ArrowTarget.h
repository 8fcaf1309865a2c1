/*
 * Declares a target whose completion does not wait for its arrow, which appears after a delay and
 * stays until Clean or the next start.
 */
#pragma once

#include "Engine/GameObject.h"
#include "Engine/Math.h"
#include "Engine/Routine.h"
#include "Engine/Tween.h"
#include "puzzle/tutorials/targets/TargetBase.h"

namespace Gameplay::Tutorials::Targets {

// A bobbing arrow over the target, shown after a delay; completes at once.
class ArrowTarget : public TargetBase {
public:
    // True hangs the arrow on the target so that it moves along; otherwise it stays a child of
    // this object.
    bool _setParent = false;
    Engine::Ref<Engine::GameObject> _arrowPrefab;
    Engine::Vector3 _globalRotation{0, 90, 0};
    float _showDelay = 0.5f;
    float _startHeight = 2.0f;
    float _moveHeight = 1.0f;
    float _moveDuration = 1.0f;

    void OnStart() override;
    void Clean() override;
    void SetDelay(float delay) { _showDelay = delay; }

    Engine::GameObject* Arrow() const { return _arrow.Get(); }

protected:
    void Update() override;

private:
    static Engine::Routine Spawn(ArrowTarget* self);

    Engine::Ref<Engine::GameObject> _arrow;
    Engine::Tween _arrowTween;
    Engine::Coroutine _spawnCor;
    // True only while Spawn waits out its delay, which is when Clean has a coroutine to stop.
    bool _spawning = false;
};

} // namespace Gameplay::Tutorials::Targets
