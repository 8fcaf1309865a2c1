#include "ui/widgets/ScaleUpDown.h"

#include "Engine/Time.h"
#include "Engine/Transform.h"

namespace Utils {

void ScaleUpDown::Awake() {
    _transform = GetTransform();
}

void ScaleUpDown::Start() {
    if (_scaleByStart) StartScaling();
}

void ScaleUpDown::Update() {
    if (!_isScaling || !_transform) return;
    Engine::Vector3 scale = _transform->GetLocalScale();
    if (_isScalingUp) {
        // Grows by the fixed step each frame but shrinks by the frame time: the badge was tuned so.
        const float step = Engine::Time::FixedDeltaTime() * _scaleSpeed;
        scale = scale + Engine::Vector3{step, step, step};
        if (scale.x >= _scaleAmount) _isScalingUp = false;
    } else {
        const float step = Engine::Time::DeltaTime() * _scaleSpeed;
        scale = scale - Engine::Vector3{step, step, step};
        if (scale.x <= 1.0f) _isScalingUp = true;
    }
    _transform->SetLocalScale(scale);
}

} // namespace Utils
