#pragma once

#include "Engine/Behaviour.h"
#include "Engine/Math.h"
#include "Engine/Object.h"
#include "Engine/Tween.h"
#include "ui/widgets/ScaleUpDown.h"

namespace UI {

// A badge that pops in to its resting scale and then pulses, and shrinks away when hidden.
class UINotification : public Engine::Behaviour {
public:
    // Scene data.
    float _scaleUpDownDuration = 0.5f;
    bool _notifyOnStart = false;
    Engine::Ref<Utils::ScaleUpDown> _scaler;

    void ShowUp();
    void Hide();
    void HideImmediately();
    // For scene controls.
    void StartNotify() { ShowUp(); }
    void StopNotify() { Hide(); }

protected:
    void Awake() override;

private:
    void SetPulse(bool on);

    Engine::Transform* _transform = nullptr;
    Engine::Vector3 _defaultScale{1, 1, 1};
    Engine::Tween _tween;
};

} // namespace UI
