#pragma once

#include <functional>

#include "Engine/Math.h"
#include "Engine/Object.h"
#include "Engine/Routine.h"
#include "Engine/Transform.h"
#include "Engine/UI/CanvasGroup.h"

namespace FelsorSDK::TessoMeta {

// Time-based routines of the meta popups. They run on unscaled frame time so that they still move
// while the game is paused. Each frame: while elapsed < duration, add the frame time and apply; then
// apply the end value and stop. A target destroyed meanwhile ends the routine.
struct TessoMetaTween {
    // Bounce-out eased scale from start to end.
    static Engine::Routine Scale(Engine::Ref<Engine::Transform> target, Engine::Vector3 start,
                                 Engine::Vector3 end, float duration);
    static Engine::Routine Scale(Engine::Ref<Engine::Transform> target, float start, float end,
                                 float duration);
    // Linear alpha from start to end, then `onComplete` (may be empty).
    static Engine::Routine Fade(Engine::Ref<Engine::UI::CanvasGroup> group, float start, float end,
                                float duration, std::function<void()> onComplete = {});
    static float EaseOutBounce(float x);
};

// Small conversions of the meta code.
struct TnExtensions {
    // Truncated toward zero.
    static int ToMilliseconds(float seconds);
    static float ToSeconds(int milliseconds);
    // Changes the active state only when it differs; returns the object.
    static Engine::GameObject* AssureEnable(Engine::GameObject* object, bool enable);
};

} // namespace FelsorSDK::TessoMeta
