/*
 * Keeps the foreground spinning by chaining tweens: each finished turn from 0 to 360 degrees
 * starts the next through StartRotationLoop, until OnDisable clears _isActive, stops the tween and
 * sets the rotation back to zero.
 */
#include "core/ui/LoadingView.h"

#include "Engine/UI/RectTransform.h"

namespace TessorinSDK {

void LoadingView::OnEnable() {
    _isActive = true;
    StartRotationLoop();
}

void LoadingView::OnDisable() {
    _isActive = false;
    if (auto* tween = _animationTween.Get()) tween->StopTween(RotationKey);
    if (auto* foreground = _loadingForeground.Get())
        foreground->SetLocalRotation(Engine::Quaternion::Euler(0, 0, 0));
}

void LoadingView::StartRotationLoop() {
    AnimationTween* tween = _animationTween.Get();
    // A turn without length would restart inside its own completion for ever.
    if (!tween || _rotationDuration <= 0) return;
    // The tween holds these callbacks and may outlive the view, so they capture a Ref and check it
    // on each call.
    Engine::Ref<LoadingView> self(this);
    tween->AnimateFloat(
        RotationKey, 0.0f, 360.0f, _rotationDuration,
        [self](float angle) {
            LoadingView* live = self.Get();
            if (!live) return;
            if (auto* foreground = live->_loadingForeground.Get())
                foreground->SetLocalRotation(Engine::Quaternion::Euler(0, 0, angle));
        },
        [self] {
            LoadingView* live = self.Get();
            if (live && live->_isActive) live->StartRotationLoop();
        },
        _easeType, false);
}

} // namespace TessorinSDK
