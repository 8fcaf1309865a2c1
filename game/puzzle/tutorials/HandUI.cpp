/*
 * Drives a singleton tutorial hand by assembling one tween sequence out of small steps. Each
 * static gesture looks up the hand, does nothing more if there is none, and then calls the
 * building blocks in order: InitSequence first, because the others append to the sequence it
 * creates, and LoopSequence last, because it closes the cycle. The static start and target
 * transforms outlive a single gesture and serve as fallbacks for a later one.
 */
#include "puzzle/tutorials/HandUI.h"

#include "Engine/Application.h"
#include "Engine/GameObject.h"

namespace Gameplay::Tutorials {

namespace {
// The constant exists for its initialiser, which registers the reset as a side effect; the comma
// expression then yields true. The shared transforms are static, so they would otherwise carry
// over a static reset.
const bool kResetRegistered = (Engine::RegisterStaticReset([] {
                                   HandUI::_startPoint = nullptr;
                                   HandUI::_target = nullptr;
                               }),
                               true);
// Fading out the hand on a stop or a pause.
constexpr float kFadeOutTime = 0.25f;
} // namespace

HandUI* HandUI::Current() {
    return Instance();
}

Engine::UI::Canvas* HandUI::CurrentCanvas() {
    HandUI* hand = Current();
    return hand ? hand->_currentCanvas.Get() : nullptr;
}

void HandUI::TapAtTarget(Engine::Transform* target, int tapCount) {
    // Stored before the hand is looked up, so it is remembered even when nothing plays. A null
    // target clears the memory and leaves the current animation as it is.
    _target = target;
    if (target) TapAtTarget(target->GetPosition(), tapCount);
}

void HandUI::TapAtTarget(Engine::Vector3 targetPosition, int tapCount) {
    HandUI* hand = Current();
    if (!hand) return;
    hand->InitSequence();
    hand->WarpHandTo(targetPosition);
    hand->ShowHand();
    hand->PlayTaps(tapCount);
    hand->HideHand();
    hand->LoopSequence(0);
}

void HandUI::MoveToTargetAndTap(Engine::Vector3 startPoint, Engine::Vector3 target, int tapCount) {
    HandUI* hand = Current();
    if (!hand) return;
    hand->InitSequence();
    hand->WarpHandTo(startPoint);
    hand->ShowHand();
    hand->MoveHandTo(target, Engine::Easing::Linear);
    hand->PlayTaps(tapCount);
    hand->HideHand();
    hand->LoopSequence(0);
}

void HandUI::TapAndMoveBetweenTargets(Engine::Transform* startPoint, Engine::Transform* target,
                                      int tapCount) {
    // A null argument clears the stored transform too, so the overload below finds no fallback for
    // it and uses the origin.
    _startPoint = startPoint;
    _target = target;
    std::optional<Engine::Vector3> from, to;
    if (startPoint) from = startPoint->GetPosition();
    if (target) to = target->GetPosition();
    TapAndMoveBetweenTargets(from, to, tapCount);
}

void HandUI::TapAndMoveBetweenTargets(std::optional<Engine::Vector3> startPoint,
                                      std::optional<Engine::Vector3> target, int tapCount) {
    HandUI* hand = Current();
    if (!hand) return;
    // The fallback reads where the remembered transform is at this call, not where it was when it
    // was handed in.
    if (!startPoint && _startPoint != nullptr) startPoint = _startPoint->GetPosition();
    if (!target && _target != nullptr) target = _target->GetPosition();
    hand->InitSequence();
    hand->WarpHandTo(startPoint.value_or(Engine::Vector3{}));
    hand->ShowHand();
    hand->PlayTaps(tapCount);
    hand->MoveHandTo(target.value_or(Engine::Vector3{}), Engine::Easing::Linear);
    hand->PlayTaps(tapCount);
    hand->HideHand();
    // The pause before the next round is longer here by one hand fade: 0.1 + 0.3 = 0.4 seconds
    // with the default values.
    hand->LoopSequence(hand->_handFadeDuration);
}

void HandUI::MoveToTarget(Engine::Vector3 startPoint, Engine::Vector3 target) {
    HandUI* hand = Current();
    if (!hand) return;
    hand->InitSequence();
    hand->WarpHandTo(startPoint);
    hand->ShowHand();
    hand->MoveHandTo(target, Engine::Easing::Linear);
    hand->HideHand();
    hand->LoopSequence(0);
}

void HandUI::Stop() {
    if (HandUI* hand = Current()) hand->StopHand();
}

void HandUI::Restart() {
    if (HandUI* hand = Current()) hand->RestartSequence();
}

void HandUI::Pause() {
    if (HandUI* hand = Current()) hand->PauseSequence();
}

// The group is passed as the tween's target as well, which is how StopAllOf(group) in InitSequence
// finds these fades.
Engine::Tween HandUI::FadeGroup(Engine::UI::CanvasGroup* group, float alpha, float duration) {
    Engine::Ref<Engine::UI::CanvasGroup> held(group);
    return Engine::Tweens::Float([held] { return held != nullptr ? held->alpha : 0.0f; },
                                 [held](float value) {
                                     if (held != nullptr) held->alpha = value;
                                 },
                                 alpha, duration, group);
}

void HandUI::InitSequence() {
    if (auto* image = _tutorialHandImage.Get()) {
        Engine::Tweens::StopAllOf(image->GetTransform());
        // A tap cut off midway would leave the image shrunk, for example at 0.7, and the next
        // gesture would start from that size.
        image->GetTransform()->SetLocalScale({1, 1, 1});
    }
    if (auto* group = _tutorialHandCanvas.Get()) Engine::Tweens::StopAllOf(group);
    if (auto* group = _tutorialTapCanvas.Get()) Engine::Tweens::StopAllOf(group);
    _handSequence = Engine::Tweens::NewSequence();
    _handSequence.BindTo(GetGameObject());
    // The zero-length fades are steps of the sequence, so every repeat also begins with the hand
    // and the tap mark invisible.
    if (auto* group = _tutorialHandCanvas.Get()) _handSequence.Then(FadeGroup(group, 0, 0));
    if (auto* group = _tutorialTapCanvas.Get()) _handSequence.Then(FadeGroup(group, 0, 0));
}

void HandUI::WarpHandTo(Engine::Vector3 position) {
    // Also a zero-length step rather than a direct assignment: after a gesture that moves the
    // hand, each repeat has to bring it back to the start.
    _handSequence.Then(Engine::Tweens::Move(GetTransform(), position, 0));
}

void HandUI::ShowHand() {
    if (auto* group = _tutorialHandCanvas.Get()) _handSequence.Then(FadeGroup(group, 1, _handFadeDuration));
    _handSequence.Wait(_delayBeforeAction);
}

// Press, flash the tap mark, release, one after another: 0.4 + 0.05 + 0.05 + 0.4 = 0.9 seconds
// with the defaults. A missing image or tap group drops just its own steps.
void HandUI::PlaySingleTap() {
    Engine::Transform* image = _tutorialHandImage != nullptr ? _tutorialHandImage->GetTransform() : nullptr;
    const Engine::Vector3 pressed{_handScaleValue, _handScaleValue, _handScaleValue};
    if (image) _handSequence.Then(Engine::Tweens::Scale(image, pressed, _handScaleDuration));
    if (auto* tap = _tutorialTapCanvas.Get()) {
        _handSequence.Then(FadeGroup(tap, 1, _tapFadeDuration));
        _handSequence.Then(FadeGroup(tap, 0, _tapFadeDuration));
    }
    if (image) _handSequence.Then(Engine::Tweens::Scale(image, {1, 1, 1}, _handScaleDuration));
}

void HandUI::PlayTaps(int tapCount) {
    // A count of zero or less adds no steps, so the gesture plays without a tap.
    for (int i = 0; i < tapCount; ++i)
        PlaySingleTap();
}

void HandUI::MoveHandTo(Engine::Vector3 position, Engine::Easing easing) {
    _handSequence.Then(Engine::Tweens::Move(GetTransform(), position, _handMoveDuration).Curve(easing));
    _handSequence.Wait(_delayBetweenAction);
}

void HandUI::HideHand() {
    if (auto* group = _tutorialHandCanvas.Get()) _handSequence.Then(FadeGroup(group, 0, _handFadeDuration));
    _handSequence.Wait(_delayBetweenAction);
}

void HandUI::LoopSequence(float additionDelay) {
    _handSequence.Wait(_delayBetweenRestartSequence + additionDelay);
    // The wait has to be appended before the repeat is set, so that it counts as part of each
    // cycle. A count of -1 repeats without end.
    _handSequence.Repeat(-1, Engine::LoopMode::FromStart);
}

void HandUI::StopHand() {
    _handSequence.Stop();
    // The member goes back to an empty tween, so Sequence() no longer refers to the stopped loop.
    // The fades below run on their own, outside any sequence.
    _handSequence = Engine::Tween();
    if (auto* group = _tutorialHandCanvas.Get()) FadeGroup(group, 0, kFadeOutTime);
    if (auto* group = _tutorialTapCanvas.Get()) FadeGroup(group, 0, kFadeOutTime);
}

void HandUI::PauseSequence() {
    if (auto* group = _tutorialHandCanvas.Get()) FadeGroup(group, 0, kFadeOutTime);
    if (auto* group = _tutorialTapCanvas.Get()) {
        // The callback holds its own copy of the handle, so a gesture that replaces _handSequence
        // during the fade is not the one paused. Pausing waits for the tap mark's fade; without
        // that group it happens at once.
        Engine::Tween sequence = _handSequence;
        FadeGroup(group, 0, kFadeOutTime).WhenDone([sequence]() mutable { sequence.Pause(); });
    } else {
        _handSequence.Pause();
    }
}

void HandUI::RestartSequence() {
    // Replays the steps as they were built. Their positions were fixed at that time, so targets
    // that have moved since are not followed.
    _handSequence.Replay(false);
}

} // namespace Gameplay::Tutorials
