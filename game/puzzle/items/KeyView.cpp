/*
 * Animates the key to its padlock as one tween sequence: scale up, move, scale back. With the
 * default durations that is 0.15 + 0.5 + 0.15 = 0.8 seconds, after which the sprites are hidden
 * and the caller is told.
 */
#include "puzzle/items/KeyView.h"

namespace Gameplay {

using Engine::Tween;
using Engine::Tweens;

KeyView::KeyView(const KeyView& other)
    : Engine::Behaviour(other), _scaleUpDuration(other._scaleUpDuration), _scaleUpValue(other._scaleUpValue),
      _moveDuration(other._moveDuration), _moveEase(other._moveEase), _keyRenderer(other._keyRenderer),
      _lockRenderer(other._lockRenderer) {}

void KeyView::Awake() {
    // The last step of the flight returns to this scale.
    _defaultScale = GetTransform()->GetLocalScale();
}

void KeyView::MoveTo(Engine::Transform* socket, std::function<void()> callback) {
    // A call ignored here never runs its callback.
    if (_isMoving || !socket) return;
    _isMoving = true;
    Engine::Transform* self = GetTransform();
    Engine::Vector3 target = socket->GetPosition();
    // The key keeps its own depth.
    target.z = self->GetPosition().z;
    Tween sequence = Tweens::NewSequence();
    sequence.Then(Tweens::Scale(self, Engine::Vector3::One() * _scaleUpValue, _scaleUpDuration));
    sequence.Then(Tweens::Move(self, target, _moveDuration).Curve(_moveEase));
    sequence.Then(Tweens::Scale(self, _defaultScale, _scaleUpDuration));
    sequence.BindTo(this);
    sequence.WhenDone([this, callback = std::move(callback)] {
        _isMoving = false;
        DisableSprites();
        // The callback runs before OnKeyFlew, so the caller's work is done when arrival listeners
        // react.
        if (callback) callback();
        OnKeyFlew.Invoke();
    });
    _moveSequence = sequence;
}

void KeyView::DisableSprites() {
    if (auto* key = _keyRenderer.Get()) key->SetEnabled(false);
    if (auto* padlock = _lockRenderer.Get()) padlock->SetEnabled(false);
}

} // namespace Gameplay
