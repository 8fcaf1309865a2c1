#pragma once

#include "Engine/Behaviour.h"
#include "Engine/Object.h"
#include "core/ui/AnimationTween.h"

namespace Engine::UI {
class RectTransform;
}

namespace TessorinSDK {

// A spinner: turns its foreground one full turn after another while enabled.
class LoadingView : public Engine::Behaviour {
public:
    static constexpr const char* RotationKey = "LoadingRotation";

    Engine::Ref<AnimationTween> _animationTween;
    Engine::Ref<Engine::UI::RectTransform> _loadingForeground;
    float _rotationDuration = 1.0f;
    AnimationTween::EaseType _easeType = AnimationTween::EaseType::Linear;
    bool _isActive = false;

    void StartRotationLoop();

protected:
    void OnEnable() override;
    void OnDisable() override;
};

} // namespace TessorinSDK
