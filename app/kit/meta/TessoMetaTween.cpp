/*
 * Supplies the frame-stepped scale and fade routines, the bounce curve that shapes the scale, and
 * a few small helpers. Both routines fetch their target anew on each step and yield once per
 * frame, so the end value lands one step after the time has run out.
 */
#include "kit/meta/TessoMetaTween.h"

#include <algorithm>

#include "Engine/GameObject.h"
#include "Engine/Time.h"

namespace FelsorSDK::TessoMeta {

namespace {

float Clamp01(float value) {
    return std::clamp(value, 0.0f, 1.0f);
}

Engine::Vector3 Lerp(Engine::Vector3 a, Engine::Vector3 b, float t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
}

} // namespace

Engine::Routine TessoMetaTween::Scale(Engine::Ref<Engine::Transform> target, Engine::Vector3 start,
                                      Engine::Vector3 end, float duration) {
    float elapsed = 0.0f;
    while (true) {
        Engine::Transform* transform = target.Get();
        if (!transform) co_return;
        // Negated so that a zero, negative or NaN duration also ends on the first step, with the
        // end value applied.
        if (!(elapsed < duration)) {
            transform->SetLocalScale(end);
            co_return;
        }
        elapsed += Engine::Time::UnscaledDeltaTime();
        const float t = duration > 0.0f ? Clamp01(elapsed / duration) : 1.0f;
        transform->SetLocalScale(Lerp(start, end, Clamp01(EaseOutBounce(t))));
        co_yield nullptr;
    }
}

Engine::Routine TessoMetaTween::Scale(Engine::Ref<Engine::Transform> target, float start, float end,
                                      float duration) {
    return Scale(std::move(target), Engine::Vector3(start, start, start), Engine::Vector3(end, end, end),
                 duration);
}

Engine::Routine TessoMetaTween::Fade(Engine::Ref<Engine::UI::CanvasGroup> group, float start, float end,
                                     float duration, std::function<void()> onComplete) {
    float elapsed = 0.0f;
    while (true) {
        Engine::UI::CanvasGroup* canvasGroup = group.Get();
        if (!canvasGroup) co_return;
        // With a duration of 0.25 and frames of 0.1, elapsed goes 0.1, 0.2, 0.3; the fourth step
        // comes here and completes.
        if (!(elapsed < duration)) {
            canvasGroup->alpha = end;
            if (onComplete) onComplete();
            co_return;
        }
        elapsed += Engine::Time::UnscaledDeltaTime();
        // No zero test is needed: elapsed starts at 0, so getting past the check above means
        // duration is positive.
        canvasGroup->alpha = start + (end - start) * Clamp01(elapsed / duration);
        co_yield nullptr;
    }
}

// Four parabola arcs that meet at 1, each later one shallower. For x = 0.5 the second arc applies:
// 0.5 - 1.5 / 2.75 is about -0.0455, and its square times 7.5625 plus 0.75 gives about 0.766.
float TessoMetaTween::EaseOutBounce(float x) {
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    if (x < 1.0f / d) return n * x * x;
    if (x < 2.0f / d) {
        x -= 1.5f / d;
        return n * x * x + 0.75f;
    }
    if (x < 2.5f / d) {
        x -= 2.25f / d;
        return n * x * x + 0.9375f;
    }
    x -= 2.625f / d;
    return n * x * x + 0.984375f;
}

int TnExtensions::ToMilliseconds(float seconds) {
    return static_cast<int>(seconds * 1000.0f);
}

float TnExtensions::ToSeconds(int milliseconds) {
    return static_cast<float>(milliseconds) * 0.001f;
}

Engine::GameObject* TnExtensions::AssureEnable(Engine::GameObject* object, bool enable) {
    if (object && object->ActiveSelf() != enable) object->SetActive(enable);
    return object;
}

} // namespace FelsorSDK::TessoMeta
