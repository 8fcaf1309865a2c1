#pragma once

#include <optional>
#include <string>

#include "Engine/Math.h"
#include "Engine/NavMeshAgent.h"
#include "Engine/Routine.h"
#include "Engine/Tween.h"
#include "puzzle/tutorials/GpsArrow.h"
#include "puzzle/tutorials/targets/TargetBase.h"

namespace Gameplay::Tutorials::Targets {

// An arrow at the parent that points the way to the target (along the navigation mesh, or
// straight), moves out and back along it and fades as the target comes near; completes at once.
class GpsArrowTarget : public TargetBase {
public:
    // Template data.
    bool _useNavMesh = true;
    Engine::Ref<Engine::Transform> _parent;
    Engine::Ref<GpsArrow> _gpsArrowPrefab;
    bool _isHidable = true;
    // Where the fade starts, and over how far it runs.
    Engine::Vector2 _hideDistance{1, 5};
    // The arrow's rest offset, and the farthest it moves out.
    Engine::Vector2 _moveDistance{1, 2};
    float _moveDuration = 1.0f;
    std::string _text;

    void OnStart() override;
    void Clean() override;

    GpsArrow* Arrow() const { return _gpsArrow.Get(); }
    Engine::Vector3 TargetPosition() const { return _targetPosition; }

private:
    static Engine::Routine Pointing(GpsArrowTarget* self);
    void PointOnce();
    void StopPointing();

    std::optional<Engine::NavMeshPath> _path;
    Engine::Coroutine _arrowCor;
    bool _pointing = false;
    Engine::Ref<GpsArrow> _gpsArrow;
    Engine::Tween _moveTween;
    Engine::Vector3 _targetPosition;
};

// Completes when a collider of a layer in the mask enters this object's trigger after the start.
class TriggerTarget : public TargetBase {
public:
    // Template data: layer bits.
    int _mask = 0;

    void OnStart() override;
    bool Started() const { return _started; }

protected:
    void OnTriggerEnter2D(Engine::Collider2D* other) override;

private:
    bool _started = false;
};

} // namespace Gameplay::Tutorials::Targets
