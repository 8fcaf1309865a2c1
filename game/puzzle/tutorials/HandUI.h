#pragma once

#include <optional>

#include "Engine/Easing.h"
#include "Engine/Math.h"
#include "Engine/Object.h"
#include "Engine/Transform.h"
#include "Engine/Tween.h"
#include "Engine/UI/Canvas.h"
#include "Engine/UI/CanvasGroup.h"
#include "Engine/UI/Image.h"
#include "kit/core/Singleton.h"

namespace Gameplay::Tutorials {

// The tutorials' pointing hand: one looping animation at a time, built from small steps.
// Positions are points on its canvas (screen pixels for an overlay canvas).
class HandUI : public Utils::Singleton<HandUI> {
public:
    // Template data.
    Engine::Ref<Engine::UI::Image> _tutorialHandImage;
    Engine::Ref<Engine::UI::CanvasGroup> _tutorialHandCanvas;
    Engine::Ref<Engine::UI::CanvasGroup> _tutorialTapCanvas;
    Engine::Ref<Engine::UI::Canvas> _currentCanvas;
    float _delayBeforeAction = 0.35f;
    float _handScaleDuration = 0.4f;
    float _tapFadeDuration = 0.05f;
    float _handScaleValue = 0.7f;
    float _handFadeDuration = 0.3f;
    float _delayBetweenAction = 0.1f;
    float _delayBetweenRestartSequence = 0.1f;
    float _handMoveDuration = 0.7f;

    static Engine::UI::Canvas* CurrentCanvas();
    // Taps where the transform is now; a later move of it is not followed.
    static void TapAtTarget(Engine::Transform* target, int tapCount);
    static void TapAtTarget(Engine::Vector3 targetPosition, int tapCount);
    static void MoveToTargetAndTap(Engine::Vector3 startPoint, Engine::Vector3 target, int tapCount);
    static void TapAndMoveBetweenTargets(Engine::Transform* startPoint, Engine::Transform* target,
                                         int tapCount);
    // An absent position falls back to the last start or target transform handed in.
    static void TapAndMoveBetweenTargets(std::optional<Engine::Vector3> startPoint,
                                         std::optional<Engine::Vector3> target, int tapCount);
    static void MoveToTarget(Engine::Vector3 startPoint, Engine::Vector3 target);
    static void Stop();
    static void Restart();
    static void Pause();

    // Building blocks, appended to the current sequence.
    void InitSequence();
    void WarpHandTo(Engine::Vector3 position);
    void ShowHand();
    void MoveHandTo(Engine::Vector3 position, Engine::Easing easing);
    void PlayTaps(int tapCount);
    void PlaySingleTap();
    void HideHand();
    void LoopSequence(float additionDelay);
    void StopHand();
    void PauseSequence();
    void RestartSequence();

    // For tests: the running loop.
    const Engine::Tween& Sequence() const { return _handSequence; }

    static inline Engine::Ref<Engine::Transform> _startPoint;
    static inline Engine::Ref<Engine::Transform> _target;

private:
    static HandUI* Current();
    Engine::Tween FadeGroup(Engine::UI::CanvasGroup* group, float alpha, float duration);

    Engine::Tween _handSequence;
};

} // namespace Gameplay::Tutorials
