/*
 * Works out screen positions for the tutorial hand and tells it to tap at one point or move
 * between two. OnStart loads the camera first, because the position methods need it to convert
 * world points. Positions are computed once per start, so a target that moves later is not
 * followed.
 */
#include "puzzle/tutorials/targets/TapTarget.h"

#include "Engine/UI/Canvas.h"
#include "flow/state/CameraProvider.h"
#include "puzzle/tutorials/HandUI.h"

namespace Gameplay::Tutorials::Targets {

float TapTarget::Scale() const {
    Engine::UI::Canvas* canvas = HandUI::CurrentCanvas();
    return canvas ? canvas->GetTransform()->GetLossyScale().x : 1.0f;
}

Engine::Vector3 TapTarget::PositionOf(Engine::Transform* transform, Engine::Vector2 offset) const {
    Engine::Vector3 base;
    if (transform) {
        base = transform->GetPosition();
        if (_type == TapType::World) {
            // Without a camera the world position is used as it is.
            Engine::Camera* camera = _mainCamera.Get();
            if (camera) base = camera->WorldToScreenPoint(base);
        }
    }
    const float scale = Scale();
    // Offsets are given in canvas units and scaled to the hand's canvas: an offset of {10, 20} at
    // scale 2 shifts the point by {20, 40}.
    return base + Engine::Vector3{offset.x * scale, offset.y * scale, 0};
}

Engine::Vector3 TapTarget::OriginPosition() const {
    return PositionOf(_targetTransform.Get(), _targetOffset);
}

Engine::Vector3 TapTarget::DestinationPosition() const {
    return PositionOf(_destinationTransform.Get(), _destinationOffset);
}

void TapTarget::OnStart() {
    TargetBase::OnStart();
    LoadCamera();
    if (_moveBetweenPoints) {
        // With either point missing no hand is shown, but the target still completes.
        if (HasMovePoints()) TryMoveHandUI();
    } else {
        TryShowHandUI();
    }
    Complete();
}

void TapTarget::TryShowHandUI() {
    HandUI::TapAtTarget(OriginPosition(), _tapCount);
}

void TapTarget::TryMoveHandUI() {
    HandUI::TapAndMoveBetweenTargets(std::optional(OriginPosition()), std::optional(DestinationPosition()),
                                     _tapCount);
}

void TapTarget::LoadCamera() {
    _mainCamera = Common::Providers::CameraProvider::MainCamera();
}

void TapTarget::Clean() {
    // Stops the shared hand, whoever set it going.
    HandUI::Stop();
}

} // namespace Gameplay::Tutorials::Targets
