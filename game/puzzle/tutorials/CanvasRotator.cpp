/*
 * Each frame compares the target's yaw with the camera's and, when the answer flips, spins the
 * label half a turn with a brief shrink and regrow.
 */
#include "puzzle/tutorials/CanvasRotator.h"

#include "Engine/Camera.h"
#include "Engine/Easing.h"
#include "Engine/Tween.h"

namespace Gameplay::Tutorials {

// True when the target is strictly within 90 degrees of the camera yaw, across the 0/360 seam too.
// Target 10 and camera 350 give b = 260 and a = 370, inside 260 to 440.
bool CanvasRotator::IsUp(float targetYaw, float cameraYaw) {
    float a = targetYaw;
    float b = cameraYaw - 90;
    if (b < 0) b += 360;
    if (a < b) a += 360;
    return b < a && a < b + 180;
}

void CanvasRotator::Awake() {
    _mainCamera = Engine::Camera::Main();
    Engine::Camera* camera = _mainCamera.Get();
    _cameraTransform = camera ? camera->GetTransform() : nullptr;
}

void CanvasRotator::Update() {
    Engine::Transform* label = _myTransform.Get();
    Engine::Transform* target = _target.Get();
    Engine::Transform* camera = _cameraTransform.Get();
    if (!label || !target || !camera) return;
    const bool up = IsUp(target->GetRotation().EulerAngles().y, camera->GetRotation().EulerAngles().y);
    // Tweens start on a change, not every frame, so a running turn is left to finish.
    if (up == _isUp) return;
    _isUp = up;
    Engine::Tweens::StopAllOf(label);
    const Engine::Quaternion to = Engine::Quaternion::Euler(0, 0, up ? 0.0f : 180.0f);
    Engine::Tweens::RotateLocal(label, to, _rotateTime).Curve(Engine::Easing::InOutCubic);
    const float half = _rotateTime / 2;
    auto shrink = Engine::Tweens::Scale(label, {0.5f, 0.5f, 0.5f}, half);
    auto grow = Engine::Tweens::Scale(label, {1, 1, 1}, half).Curve(Engine::Easing::OutBack);
    Engine::Tweens::NewSequence().Then(shrink).Then(grow).BindTo(label);
}

void CanvasRotator::OnDisable() {
    if (auto* label = _myTransform.Get()) Engine::Tweens::StopAllOf(label);
}

} // namespace Gameplay::Tutorials
