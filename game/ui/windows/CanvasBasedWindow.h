#pragma once

#include <memory>

#include "Engine/Behaviour.h"
#include "Engine/Event.h"
#include "Engine/Object.h"
#include "Engine/Routine.h"
#include "Engine/Tween.h"
#include "Engine/UI/Canvas.h"
#include "Engine/UI/CanvasGroup.h"

namespace UI::Windows {

// A full-screen window on its own canvas: shown and hidden with an optional delay and fade.
class CanvasBasedWindow : public Engine::Behaviour {
public:
    // Raised with the requested state each time a show or hide takes effect.
    Engine::Event<bool> OnEnabled;

    // Scene data.
    float _showDelay = 0.0f;
    float _fadeInDuration = 0.0f;
    float _fadeOutDuration = 0.0f;
    Engine::Ref<Engine::UI::Canvas> _canvas;
    Engine::Ref<Engine::UI::CanvasGroup> _canvasGroup;

    bool IsShown() const { return _isShown; }

    // A negative delay or duration stands for the configured one; a hide is never delayed.
    virtual void Enable(bool value, float delay = -1.0f, float duration = -1.0f);

protected:
    void Awake() override;

private:
    void Apply(bool value, float duration);
    void StopPending();
    std::shared_ptr<const Engine::WaitForSeconds> WaitFor(float seconds, bool show) const;
    static Engine::Routine Delayed(CanvasBasedWindow* self,
                                   std::shared_ptr<const Engine::WaitForSeconds> wait, bool value,
                                   float duration);
    static Engine::Routine DelayedInteractivity(CanvasBasedWindow* self,
                                                std::shared_ptr<const Engine::WaitForSeconds> wait,
                                                bool value);
    void SetInteractive(bool value);

    bool _isShown = false;
    // Made once on wake; the fade-out wait is the fade-in one when both times are equal.
    std::shared_ptr<const Engine::WaitForSeconds> _showDelayWait;
    std::shared_ptr<const Engine::WaitForSeconds> _fadeInWait;
    std::shared_ptr<const Engine::WaitForSeconds> _fadeOutWait;
    Engine::Coroutine _pending;
    Engine::Tween _fade;
};

} // namespace UI::Windows
