#pragma once

#include <functional>

#include "Engine/UI/CanvasGroup.h"

namespace UI {

// Fades of a canvas group, shared by the popups, the tutorials and other screens.
class CanvasGroupExtension {
public:
    CanvasGroupExtension() = delete;

    static void Set(Engine::UI::CanvasGroup* canvasGroup, float alpha, bool interactable,
                    bool blocksRaycasts);
    // To alpha 1 over duration after delay; taps are taken once the fade has ended.
    // A negative duration or delay is refused with an error and changes nothing.
    static void Show(Engine::UI::CanvasGroup* canvasGroup, float duration, float delay,
                     std::function<void()> callback = nullptr);
    // To alpha 0; taps stop as the fade starts.
    static void Hide(Engine::UI::CanvasGroup* canvasGroup, float duration, float delay,
                     std::function<void()> callback = nullptr);
    // Alpha 1 within a relative millionth.
    static bool IsActive(const Engine::UI::CanvasGroup* canvasGroup);
};

} // namespace UI
