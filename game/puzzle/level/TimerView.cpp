/*
 * Switches the timer between its normal, alert and frozen looks, going back to the scale and
 * colour recorded in Awake.
 */
#include "puzzle/level/TimerView.h"

#include "Engine/Tween.h"

namespace UI {

// Has to run before a look is applied, or the altered values would be kept as defaults.
void TimerView::Awake() {
    if (_scaleTransform) _defaultScale = _scaleTransform->GetLocalScale();
    if (_timerText) _defaultColor = _timerText->GetColor();
}

void TimerView::StartAlert() {
    // Ends a running pulse first, so repeated calls don't stack tweens and the new one starts from
    // the default scale.
    StopAlert();
    if (_scaleTransform) {
        const Engine::Vector3 top = {_scaleRatio, _scaleRatio, _scaleRatio};
        Engine::Tweens::Scale(_scaleTransform.Get(), top, _scaleDuration)
            .Repeat(-1, Engine::LoopMode::BackAndForth);
    }
    if (_timerText) _timerText->SetColor(_timerAlertColor);
}

void TimerView::StopAlert() {
    if (_scaleTransform) {
        Engine::Tweens::StopAllOf(_scaleTransform.Get());
        _scaleTransform->SetLocalScale(_defaultScale);
    }
    if (_timerText) _timerText->SetColor(_defaultColor);
}

void TimerView::EnableFreeze(bool flag) {
    if (_timerText) _timerText->SetColor(flag ? _freezeTimerColor : _defaultColor);
    if (_timerIcon) {
        _timerIcon->SetOverrideSprite(flag ? _freezeIcon : nullptr);
        _timerIcon->SetNativeSize();
    }
}

} // namespace UI
