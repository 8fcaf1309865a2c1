#include "ui/widgets/UINotification.h"

#include "Engine/Transform.h"

namespace UI {

void UINotification::Awake() {
    _transform = GetTransform();
    _defaultScale = _transform->GetLocalScale();
    if (_notifyOnStart)
        ShowUp();
    else
        HideImmediately();
}

void UINotification::SetPulse(bool on) {
    if (Utils::ScaleUpDown* scaler = _scaler.Get()) scaler->_isScaling = on;
}

// A show or hide replaces the one running, so a hide before the pop-in ends leaves no pulse behind.
void UINotification::ShowUp() {
    // A badge that has not woken has no resting scale yet (its tab is switched off).
    if (!_transform) return;
    _tween.Stop();
    Engine::Ref<UINotification> self = this;
    _tween = Engine::Tweens::Scale(_transform, _defaultScale, _scaleUpDownDuration)
                 .WhenDone([self] {
                     if (UINotification* badge = self.Get()) badge->SetPulse(true);
                 })
                 .BindTo(_transform);
}

void UINotification::Hide() {
    SetPulse(false);
    if (!_transform) return;
    _tween.Stop();
    _tween =
        Engine::Tweens::Scale(_transform, Engine::Vector3{0, 0, 0}, _scaleUpDownDuration).BindTo(_transform);
}

void UINotification::HideImmediately() {
    SetPulse(false);
    if (!_transform) return;
    _tween.Stop();
    _transform->SetLocalScale(Engine::Vector3{0, 0, 0});
}

} // namespace UI
