/*
 * Fades a panel's alpha up on show and down on hide, with at most one running fade kept in _tween
 * and one pending callback. Show stores the callback before its fade; an unforced Hide fades back
 * and ends in FinishHide, which runs the callback and then deactivates the panel.
 */
#include "kit/meta/PopupAnimator.h"

#include "Engine/GameObject.h"
#include "kit/meta/TessoMetaTween.h"

namespace FelsorSDK::TessoMeta {

void PopupAnimator::StopTween() {
    if (_tween) StopCoroutine(_tween);
    _tween = {};
}

void PopupAnimator::Show(std::function<void()> callback) {
    Engine::UI::CanvasGroup* panel = _panel.Get();
    if (panel && panel->GetGameObject()->ActiveInHierarchy()) return;
    callbackOnComplete = std::move(callback);
    StopTween();
    GetGameObject()->SetActive(true);
    if (!panel) return;
    panel->alpha = 0.0f;
    if (GetGameObject()->ActiveInHierarchy())
        _tween = StartCoroutine(TessoMetaTween::Fade(_panel, 0.0f, 1.0f, animTime));
}

void PopupAnimator::FinishHide() {
    // Emptied before the call, so a callback that hides the popup again is not run a second time.
    auto callback = std::move(callbackOnComplete);
    callbackOnComplete = {};
    if (callback) callback();
    if (Engine::UI::CanvasGroup* panel = _panel.Get()) panel->GetGameObject()->SetActive(false);
}

void PopupAnimator::Hide(bool forced) {
    StopTween();
    Engine::UI::CanvasGroup* panel = _panel.Get();
    if (forced) {
        if (panel) {
            panel->alpha = 0.0f;
            panel->GetGameObject()->SetActive(false);
        }
        // The stored callback is not run here; it stays until a later Show replaces it.
        return;
    }
    // A routine cannot run on an inactive object: finish at once so the callback is not lost.
    if (!panel || !GetGameObject()->ActiveInHierarchy()) {
        if (panel) panel->alpha = 0.0f;
        FinishHide();
        return;
    }
    _tween = StartCoroutine(TessoMetaTween::Fade(_panel, 1.0f, 0.0f, animTime, [this] { FinishHide(); }));
}

} // namespace FelsorSDK::TessoMeta
