#pragma once

#include <functional>

#include "Engine/UI/CanvasGroup.h"

namespace Gameplay {

// Fades of a whole canvas group that also switch whether it takes the pointer.
class CanvasGroupExtension {
public:
    CanvasGroupExtension() = delete;

    // Fades to 1; at the end the group is interactable and blocks rays. A negative duration
    // or delay is refused (logged, nothing changes).
    static void Show(Engine::UI::CanvasGroup* group, float duration, float delay = 0,
                     std::function<void()> callback = nullptr);
    // Fades to 0; from the start the group neither is interactable nor blocks rays.
    static void Hide(Engine::UI::CanvasGroup* group, float duration, float delay = 0,
                     std::function<void()> callback = nullptr);
};

} // namespace Gameplay
