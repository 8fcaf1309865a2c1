/*
 * Plays the logo's entrance and then its endless idle movements. OnEnable either starts the
 * entrance, whose end starts the loops, or starts the loops directly. Each part builds its own
 * looping tween around the pose its target has at that moment. Entrance and loops carry one tag
 * per instance, which OnDisable uses to stop them all.
 */
#include "ui/logo/NewLogoAnimation.h"

#include "Engine/GameObject.h"

namespace {

using Engine::Quaternion;
using Engine::Tween;
using Engine::Tweens;
using Engine::Vector3;

// Turns around z and keeps the starting x and y angles. A turn of 0 gives the starting pose, which
// closes a cycle.
Quaternion TurnedBy(Vector3 startAngles, float degrees) {
    return Quaternion::Euler(startAngles + Vector3(0, 0, degrees));
}

// Each cycle first waits `delay`; the whole loop is tied to the owner's life.
Tween Looping(Tween cycle, const Engine::GameObject* owner) {
    // The delay is part of the repeated cycle, so the pause comes back in each round.
    cycle.Repeat(-1).BindTo(owner);
    return cycle;
}

} // namespace

Tween PinnedMovingPart::Animate(const Engine::GameObject* owner) const {
    Engine::Transform* target = _target.Get();
    if (!target) return {};
    // Read once when the loop is built and used for both ends, so rounds do not drift away from
    // the starting angle.
    const Vector3 start = target->GetLocalEulerAngles();
    return Looping(Tweens::NewSequence()
                       .Wait(_delay)
                       .Then(Tweens::RotateLocal(target, TurnedBy(start, _angle), _duration).Curve(_ease))
                       .Then(Tweens::RotateLocal(target, TurnedBy(start, 0), _duration).Curve(_ease)),
                   owner);
}

Tween UpDownMovingPart::Animate(const Engine::GameObject* owner) const {
    Engine::Transform* target = _target.Get();
    if (!target) return {};
    // Local position, so the movement follows when the parent is moved.
    const Vector3 start = target->GetLocalPosition();
    return Looping(Tweens::NewSequence()
                       .Wait(_delay)
                       .Then(Tweens::MoveLocal(target, start + _offset, _duration).Curve(_ease))
                       .Then(Tweens::MoveLocal(target, start, _duration).Curve(_ease)),
                   owner);
}

Tween RotatingPart::Animate(const Engine::GameObject* owner) const {
    Engine::Transform* target = _target.Get();
    if (!target) return {};
    const Vector3 start = target->GetLocalEulerAngles();
    // A full turn needs intermediate stops, since its start and end are the same rotation. With a
    // duration of 3 seconds each third takes 1 second.
    const float step = _duration / 3;
    // Each step takes the shorter way: -120 degrees, three times.
    return Looping(Tweens::NewSequence()
                       .Wait(_delay)
                       .Then(Tweens::RotateLocal(target, TurnedBy(start, 240), step))
                       .Then(Tweens::RotateLocal(target, TurnedBy(start, 120), step))
                       .Then(Tweens::RotateLocal(target, TurnedBy(start, 0), step)),
                   owner);
}

std::string NewLogoAnimation::TweenTag() const {
    // The instance ID keeps two logos apart, so disabling one leaves the other's tweens running.
    return "NewLogoAnimation#" + std::to_string(GetInstanceID());
}

void NewLogoAnimation::OnEnable() {
    if (_hasAppearAnimation)
        PlayAppear();
    else
        StartLoops();
}

void NewLogoAnimation::OnDisable() {
    // Covers the entrance as well as the loops. The loops are not kept in a member, so the tag is
    // the way to reach them.
    Tweens::StopAllWithId(TweenTag());
    _appearSequence = {};
}

void NewLogoAnimation::PlayAppear() {
    _appearSequence = Tweens::NewSequence();
    _appearSequence.WithId(TweenTag()).BindTo(GetGameObject());
    // Both parts start from their offsets at once and move back to where they rest now.
    if (Engine::Transform* logo = _mainLogo.Get()) {
        // The resting place must be read before the logo is displaced. A rest at y 2 with an
        // offset of 5 starts at 7 and moves back to 2.
        const Vector3 rest = logo->GetPosition();
        logo->SetPosition(rest + _mainLogoStartOffset);
        _appearSequence.Then(Tweens::Move(logo, rest, _mainLogoAppearTime)
                                 .Curve(_mainLogoAppearCurve)
                                 .StartAfter(_mainLogoAppearDelay));
    }
    if (Engine::Transform* parts = _otherParts.Get()) {
        const Vector3 rest = parts->GetPosition();
        parts->SetPosition(rest + _otherPartsStartOffset);
        // Alongside the main logo's move, each after its own delay.
        _appearSequence.With(Tweens::Move(parts, rest, _otherPartsAppearTime)
                                 .Curve(_otherPartsAppearCurve)
                                 .StartAfter(_otherPartsAppearDelay));
    }
    _appearSequence.WhenDone([this] {
        // The finished handle is cleared before the loops start. They wait for the entrance
        // because they take their starting poses from the targets as they stand.
        _appearSequence = {};
        StartLoops();
    });
}

void NewLogoAnimation::StartLoops() {
    // One tag for all the loops, the same one the entrance uses.
    const std::string tag = TweenTag();
    for (const auto& part : _pinnedMovingParts)
        part.Animate(GetGameObject()).WithId(tag);
    for (const auto& part : _upDownMovingParts)
        part.Animate(GetGameObject()).WithId(tag);
    for (const auto& part : _rotatingParts)
        part.Animate(GetGameObject()).WithId(tag);
}
