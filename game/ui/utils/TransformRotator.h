#pragma once

#include <map>

#include "Engine/Behaviour.h"
#include "Engine/Math.h"
#include "Engine/Object.h"
#include "Engine/Transform.h"

namespace Game::Scripts::Utils::TransformRotating {

enum class Axis : int { Back = 0, Down = 1, Forward = 2, Left = 3, Right = 4, Up = 5, Zero = 6 };

// Each axis's direction; `Zero` turns nothing.
const std::map<Axis, Engine::Vector3>& EulerByAxis();

// When a turning rotator turns: on each fixed physics step, or each frame.
enum class UpdateType : int { FixedUpdate = 0, Update = 1 };

// Turns its own transform about one axis at a steady speed.
class TransformRotator : public Engine::Behaviour {
public:
    // Scene data.
    float _rotationSpeed = 300.0f; // degrees per second
    Axis _rotationAxis = Axis::Up;
    bool _rotateByStart = false;
    UpdateType _updateType = UpdateType::FixedUpdate;

    void StartRotate() { _isRotating = true; }
    void StopRotate() { _isRotating = false; }
    void EnableRotate(bool enable) { _isRotating = enable; }
    void SetRotationSpeed(float speed) { _rotationSpeed = speed; }
    bool IsRotating() const { return _isRotating; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void FixedUpdate() override;
    void Update() override;

private:
    void Turn(float seconds);

    Engine::Ref<Engine::Transform> _transform;
    bool _isRotating = false;
};

} // namespace Game::Scripts::Utils::TransformRotating
