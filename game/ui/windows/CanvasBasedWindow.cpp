/*
 * Turns show and hide requests into canvas, alpha and input changes. Enable settles the times and
 * either waits out the show delay or goes straight to Apply, which starts the fade, raises the
 * event and schedules the input change. One coroutine handle serves both the delay and the input
 * wait, so a new request cancels whichever is running. With a delay of 0.2 and a fade-in of 0.3,
 * the event comes at 0.2 s and input opens at about 0.5 s.
 */
#include "ui/windows/CanvasBasedWindow.h"

#include "Engine/GameObject.h"

namespace UI::Windows {

void CanvasBasedWindow::Awake() {
    if (!_canvas) _canvas = GetComponent<Engine::UI::Canvas>();
    if (!_canvasGroup) _canvasGroup = GetComponent<Engine::UI::CanvasGroup>();
    _showDelayWait = std::make_shared<const Engine::WaitForSeconds>(_showDelay);
    _fadeInWait = std::make_shared<const Engine::WaitForSeconds>(_fadeInDuration);
    _fadeOutWait = _fadeOutDuration == _fadeInDuration
                       ? _fadeInWait
                       : std::make_shared<const Engine::WaitForSeconds>(_fadeOutDuration);
}

// Reuses a wait made on wake when the time equals a configured one. The exact float comparison
// works because Enable passes the configured fields on unchanged. Before Awake the waits are null
// and a new one is made.
std::shared_ptr<const Engine::WaitForSeconds> CanvasBasedWindow::WaitFor(float seconds, bool show) const {
    if (show && _showDelayWait && seconds == _showDelay) return _showDelayWait;
    if (!show && _fadeInWait && seconds == _fadeInDuration) return _fadeInWait;
    if (!show && _fadeOutWait && seconds == _fadeOutDuration) return _fadeOutWait;
    return std::make_shared<const Engine::WaitForSeconds>(seconds);
}

void CanvasBasedWindow::StopPending() {
    if (_pending) StopCoroutine(_pending);
    _pending = Engine::Coroutine();
}

void CanvasBasedWindow::Enable(bool value, float delay, float duration) {
    // The canvas comes on at once even for a delayed show, while IsShown() changes only in Apply.
    if (value && _canvas) _canvas->SetEnabled(true);
    if (delay < 0) delay = _showDelay;
    if (duration < 0) duration = value ? _fadeInDuration : _fadeOutDuration;
    StopPending();
    if (value && delay > 0 && GetGameObject()->ActiveInHierarchy()) {
        _pending = StartCoroutine(Delayed(this, WaitFor(delay, true), value, duration));
        return;
    }
    Apply(value, duration);
}

Engine::Routine CanvasBasedWindow::Delayed(CanvasBasedWindow* self,
                                           std::shared_ptr<const Engine::WaitForSeconds> wait, bool value,
                                           float duration) {
    co_yield wait;
    // This coroutine is still running; clearing the handle keeps StopPending inside Apply from
    // stopping it from within.
    self->_pending = Engine::Coroutine();
    self->Apply(value, duration);
}

Engine::Routine CanvasBasedWindow::DelayedInteractivity(CanvasBasedWindow* self,
                                                        std::shared_ptr<const Engine::WaitForSeconds> wait,
                                                        bool value) {
    co_yield wait;
    self->_pending = Engine::Coroutine();
    self->SetInteractive(value);
}

void CanvasBasedWindow::SetInteractive(bool value) {
    if (!_canvasGroup) return;
    _canvasGroup->interactable = value;
    _canvasGroup->blocksRaycasts = value;
}

void CanvasBasedWindow::Apply(bool value, float duration) {
    _isShown = value;
    _fade.Stop();
    Engine::Ref<Engine::UI::CanvasGroup> group = _canvasGroup;
    if (duration > 0 && group) {
        Engine::Ref<CanvasBasedWindow> self = this;
        // Fading from the group's present alpha lets a hide that interrupts a show at 0.4 go on
        // from 0.4 without a jump.
        _fade = Engine::Tweens::Float([group] { return group ? group->alpha : 0.0f; },
                                      [group](float alpha) {
                                          if (group) group->alpha = alpha;
                                      },
                                      value ? 1.0f : 0.0f, duration, this)
                    .WhenDone([self] {
                        CanvasBasedWindow* window = self.Get();
                        // A show that came meanwhile keeps the canvas.
                        if (!window || window->_isShown) return;
                        // The canvas stays on until here, or the fade-out would not be seen.
                        if (window->_canvas) window->_canvas->SetEnabled(false);
                        window->SetInteractive(false);
                    });
    } else {
        if (group) group->alpha = value ? 1.0f : 0.0f;
        if (!value && _canvas) _canvas->SetEnabled(false);
    }
    OnEnabled.Invoke(value);
    StopPending();
    // An inactive object gets its input state at once instead of through a coroutine.
    if (duration > 0 && GetGameObject()->ActiveInHierarchy())
        _pending = StartCoroutine(DelayedInteractivity(this, WaitFor(duration, false), value));
    else
        SetInteractive(value);
}

} // namespace UI::Windows
