#pragma once

#include "Engine/Camera.h"
#include "Engine/Math.h"
#include "puzzle/tutorials/targets/TargetBase.h"

namespace Gameplay::Tutorials::Targets {

enum class TapType { UI = 0, World = 1 };

// Lets the hand tap at its target (a UI point, or a world point seen on screen), or tap and
// move on to a destination; completes at once.
class TapTarget : public TargetBase {
public:
    TapType _type = TapType::UI;
    Engine::Vector2 _targetOffset;
    bool _moveBetweenPoints = false;
    Engine::Ref<Engine::Transform> _destinationTransform;
    Engine::Vector2 _destinationOffset;
    int _tapCount = 1;
    bool _showGizmos = false;
    float _gizmoSize = 20.0f;
    Engine::Color _gizmoColor{0, 0, 1, 1};

    void OnStart() override;
    void Clean() override;

    TapType Type() const { return _type; }
    bool HasMovePoints() const { return _targetTransform != nullptr && _destinationTransform != nullptr; }
    // The x of the lossy scale of the hand's canvas (1 without a hand).
    float Scale() const;
    Engine::Vector3 OriginPosition() const;
    Engine::Vector3 DestinationPosition() const;
    void TryShowHandUI();
    void TryMoveHandUI();
    void LoadCamera();

private:
    Engine::Vector3 PositionOf(Engine::Transform* transform, Engine::Vector2 offset) const;
    Engine::Ref<Engine::Camera> _mainCamera;
};

} // namespace Gameplay::Tutorials::Targets
