#pragma once

#include <functional>

#include "Engine/Behaviour.h"
#include "Engine/Routine.h"
#include "Engine/UI/CanvasGroup.h"

namespace FelsorSDK::TessoMeta {

// Fades a popup's panel in and out.
class PopupAnimator : public Engine::Behaviour {
public:
    Engine::Ref<Engine::UI::CanvasGroup> _panel;
    float animTime = 0.25f;

    // Nothing while the panel is shown (the earlier callback stays). Otherwise `callback` runs after
    // the next hide that is not forced.
    void Show(std::function<void()> callback = {});
    // Forced: hidden at once, no callback.
    void Hide(bool forced = false);

private:
    void StopTween();
    void FinishHide();

    Engine::Coroutine _tween;
    std::function<void()> callbackOnComplete = [] {};
};

} // namespace FelsorSDK::TessoMeta
