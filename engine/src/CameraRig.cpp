/*
 * Moves a camera to the active virtual camera of highest priority, blending when the choice
 * changes. CameraBrain::LateUpdate picks the winner, asks for its StatePosition, which adds any
 * enabled noise, and writes the result to its own transform.
 */
#include "Engine/CameraRig.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "Engine/GameObject.h"
#include "Engine/Time.h"

namespace Engine {

Vector3 CameraNoise::Offset() const {
    if (amplitudeGain == 0.0f) return {};
    // Two incommensurate sines per axis: irregular, yet bounded by the gain.
    constexpr double tau = 2.0 * std::numbers::pi;
    const double p = _phase * tau;
    // The weights add up to 1, which keeps each axis within -1 and 1.
    const double x = 0.6 * std::sin(p) + 0.4 * std::sin(2.31 * p + 1.7);
    const double y = 0.6 * std::sin(1.13 * p + 0.9) + 0.4 * std::sin(2.87 * p + 0.3);
    const double length = std::sqrt(x * x + y * y);
    // Both axes together could still reach a length of about 1.41, so longer offsets are shortened
    // to 1 before the gain is applied.
    const double scale = length > 1.0 ? 1.0 / length : 1.0;
    return {static_cast<float>(x * scale * amplitudeGain), static_cast<float>(y * scale * amplitudeGain), 0};
}

void CameraNoise::Update() {
    // Adding up the phase step by step lets frequencyGain change without a jump in the offset.
    _phase += static_cast<double>(Time::DeltaTime()) * frequencyGain;
}

Vector3 VirtualCamera::StatePosition() const {
    Vector3 position = GetTransform()->GetPosition();
    if (follow) {
        const Vector3 target = follow->GetPosition();
        // Only x and y follow the target; z stays the virtual camera's own.
        position.x = target.x;
        position.y = target.y;
    }
    if (auto* noise = GetComponent<CameraNoise>(); noise && noise->IsEnabled()) position += noise->Offset();
    return position;
}

void CameraBrain::LateUpdate() {
    VirtualCamera* best = nullptr;
    for (auto* camera : GameObject::FindObjectsOfType<VirtualCamera>())
        if (camera->IsActiveAndEnabled() && (best == nullptr || camera->priority > best->priority))
            best = camera;
    if (best == nullptr) return;
    auto* transform = GetTransform();
    if (_active.Get() != best) {
        // Must be read before _active is overwritten. With no earlier camera the blend length is 0
        // and the view snaps into place.
        const bool first = !_active;
        _active = best;
        // Starting from the present position lets a switch in the middle of a blend carry on
        // smoothly.
        _blendFrom = transform->GetPosition();
        _blendLength = first ? 0.0f : std::max(0.0f, defaultBlendTime);
        _blendLeft = _blendLength;
    }
    const Vector3 target = best->StatePosition();
    if (_blendLeft > 0.0f) {
        _blendLeft = std::max(0.0f, _blendLeft - Time::DeltaTime());
        // With a length of 2 and 1.5 left, t is 0.25. The length cannot be zero here, since
        // _blendLeft started from it and was above zero.
        const float t = 1.0f - _blendLeft / _blendLength;
        transform->SetPosition(Vector3::Lerp(_blendFrom, target, t));
    } else {
        transform->SetPosition(target);
    }
}

} // namespace Engine
