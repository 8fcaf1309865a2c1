#pragma once

#include <string>
#include <vector>

#include "Engine/Behaviour.h"
#include "Engine/Easing.h"
#include "Engine/Math.h"
#include "Engine/Object.h"
#include "Engine/Transform.h"
#include "Engine/Tween.h"

namespace Engine {
class GameObject;
}

// A part that tips by `_angle` degrees about the forward axis and back, again and again.
struct PinnedMovingPart {
    Engine::Ref<Engine::Transform> _target;
    float _angle = 15.0f;
    float _delay = 0.0f;
    float _duration = 0.5f;
    Engine::Easing _ease = Engine::Easing::Linear;

    // The endless loop, from the angles the target has now; it dies with `owner`. Empty without
    // a target.
    Engine::Tween Animate(const Engine::GameObject* owner) const;
};

// A part that moves by `_offset` and back, again and again.
struct UpDownMovingPart {
    Engine::Ref<Engine::Transform> _target;
    Engine::Vector3 _offset;
    float _delay = 0.0f;
    float _duration = 0.5f;
    Engine::Easing _ease = Engine::Easing::Linear;

    Engine::Tween Animate(const Engine::GameObject* owner) const;
};

// A part that makes a full turn in three steps of -120 degrees, each a third of `_duration`.
struct RotatingPart {
    Engine::Ref<Engine::Transform> _target;
    float _delay = 0.0f;
    float _duration = 0.5f;

    Engine::Tween Animate(const Engine::GameObject* owner) const;
};

// The game's logo: the main logo and the other parts slide in from their offsets, then the
// parts' loops run until the component is disabled.
class NewLogoAnimation : public Engine::Behaviour {
public:
    // Scene data.
    bool _hasAppearAnimation = false;
    Engine::Ref<Engine::Transform> _mainLogo;
    float _mainLogoAppearDelay = 0.0f;
    float _mainLogoAppearTime = 0.5f;
    Engine::Easing _mainLogoAppearCurve = Engine::Easing::Linear;
    Engine::Vector3 _mainLogoStartOffset;
    Engine::Ref<Engine::Transform> _otherParts;
    float _otherPartsAppearDelay = 0.0f;
    float _otherPartsAppearTime = 0.5f;
    Engine::Easing _otherPartsAppearCurve = Engine::Easing::Linear;
    Engine::Vector3 _otherPartsStartOffset;
    std::vector<PinnedMovingPart> _pinnedMovingParts;
    std::vector<UpDownMovingPart> _upDownMovingParts;
    std::vector<RotatingPart> _rotatingParts;

    // The slide-in while it runs.
    const Engine::Tween& AppearSequence() const { return _appearSequence; }
    // What this component's slide-in and loops are tagged with.
    std::string TweenTag() const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void PlayAppear();
    void StartLoops();

    Engine::Tween _appearSequence;
};
