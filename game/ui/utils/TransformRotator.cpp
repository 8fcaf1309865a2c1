/*
 * Turns a transform a little on each tick while a flag is set. Both update callbacks test the
 * flag, but the update type lets just one of them call Turn, with its own time step. Disabling
 * clears the flag, so an object enabled again resumes by itself only if set to rotate by start.
 */
#include "ui/utils/TransformRotator.h"

#include "Engine/Time.h"

namespace Game::Scripts::Utils::TransformRotating {

const std::map<Axis, Engine::Vector3>& EulerByAxis() {
    static const std::map<Axis, Engine::Vector3> table = {
        {Axis::Back, {0, 0, -1}}, {Axis::Down, {0, -1, 0}}, {Axis::Forward, {0, 0, 1}},
        {Axis::Left, {-1, 0, 0}}, {Axis::Right, {1, 0, 0}}, {Axis::Up, {0, 1, 0}},
        {Axis::Zero, {0, 0, 0}},
    };
    return table;
}

void TransformRotator::Awake() {
    _transform = GetTransform();
}

void TransformRotator::OnEnable() {
    if (_rotateByStart) StartRotate();
}

void TransformRotator::OnDisable() {
    StopRotate();
}

void TransformRotator::FixedUpdate() {
    if (_isRotating && _updateType == UpdateType::FixedUpdate) Turn(Engine::Time::FixedDeltaTime());
}

void TransformRotator::Update() {
    if (_isRotating && _updateType == UpdateType::Update) Turn(Engine::Time::DeltaTime());
}

// About the axis in the transform's own frame, as the axis's Euler angles scaled by the turn.
void TransformRotator::Turn(float seconds) {
    Engine::Transform* transform = _transform.Get();
    if (!transform) return;
    const auto axis = EulerByAxis().find(_rotationAxis);
    // A scene value outside the enum has no entry and turns nothing.
    if (axis == EulerByAxis().end()) return;
    // At the default 300 degrees per second about Up, a step of 0.02 s gives (0, 6, 0).
    const Engine::Vector3 angles = axis->second * (_rotationSpeed * seconds);
    transform->SetLocalRotation(transform->GetLocalRotation() * Engine::Quaternion::Euler(angles));
}

} // namespace Game::Scripts::Utils::TransformRotating
