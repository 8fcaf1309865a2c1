/*
 * Runs keyed tweens of floats, vectors and colours as coroutines. The typed Animate methods share
 * one template, which stops the key's current tween, starts TweenRoutine and records the handle in
 * _activeTweens if it is still running. The routine turns elapsed time into an eased fraction,
 * passes the interpolated value to onUpdate and yields; at the end it delivers the end value, then
 * the completion, and has Finished drop the entry.
 */
#include "core/ui/AnimationTween.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "Engine/Time.h"

namespace TessorinSDK {

namespace {

float Lerp(float a, float b, float e) {
    return a + (b - a) * e;
}
Engine::Vector3 Lerp(Engine::Vector3 a, Engine::Vector3 b, float e) {
    return {Lerp(a.x, b.x, e), Lerp(a.y, b.y, e), Lerp(a.z, b.z, e)};
}
Engine::Color Lerp(Engine::Color a, Engine::Color b, float e) {
    return {Lerp(a.r, b.r, e), Lerp(a.g, b.g, e), Lerp(a.b, b.b, e), Lerp(a.a, b.a, e)};
}

} // namespace

// Four parabolic arcs that each reach 1 where they meet the next. k is 2.75 squared, so the first
// arc hits 1 at t = 1 / 2.75; the later ones are shifted to their own centre and raised. For t =
// 0.5 the second arc gives 7.5625 * 0.04545^2 + 0.75, about 0.7656.
float AnimationTween::BounceOut(float t) {
    constexpr float k = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1.0f / d) return k * t * t;
    if (t < 2.0f / d) {
        t -= 1.5f / d;
        return k * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return k * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return k * t * t + 0.984375f;
}

// A sine wave of period 0.3 that decays around 1. It overshoots early: t = 0.15 gives about 1.354.
// The ends are returned directly because the formula yields about 1.0005 at t = 1.
float AnimationTween::ElasticOut(float t) {
    if (t == 0.0f) return 0.0f;
    if (t == 1.0f) return 1.0f;
    constexpr float p = 0.3f;
    return std::pow(2.0f, -10.0f * t) * std::sin((t - p / 4.0f) * (2.0f * std::numbers::pi_v<float>) / p) +
           1.0f;
}

float AnimationTween::ApplyEasing(float t, EaseType easeType) {
    switch (easeType) {
    case EaseType::EaseIn:
        return t * t;
    case EaseType::EaseOut:
        return 1.0f - (1.0f - t) * (1.0f - t);
    case EaseType::EaseInOut:
        // Both halves give 0.5 at the midpoint, so the curve has no jump there.
        return t < 0.5f ? 2.0f * t * t : 1.0f - 2.0f * (1.0f - t) * (1.0f - t);
    case EaseType::Bounce:
        // The bounce is mirrored, so it happens at the start of the tween: t = 0.5 gives 1 -
        // 0.7656, about 0.234.
        return 1.0f - BounceOut(1.0f - t);
    case EaseType::Elastic:
        if (t == 0.0f) return 0.0f;
        if (t == 1.0f) return 1.0f;
        return ElasticOut(t);
    case EaseType::Linear:
    default:
        return t;
    }
}

// The parameters are taken by value because the coroutine outlives the call that starts it;
// references to the caller's arguments would dangle after the first yield.
template <class T>
Engine::Routine AnimationTween::TweenRoutine(Engine::Ref<AnimationTween> owner, std::string key,
                                             std::shared_ptr<TweenState> state, T startValue, T endValue,
                                             float duration, std::function<void(T)> onUpdate,
                                             std::function<void()> onComplete, EaseType easeType,
                                             bool useUnscaledTime) {
    float elapsed = 0.0f;
    // With a duration of zero or less the loop is skipped, so the end value and the completion
    // arrive at once. Inside the loop the duration is above zero, so the division is valid.
    while (elapsed < duration) {
        // Time is added before the first update, so that update is already one frame in and not
        // necessarily startValue. With a duration of 1 and frames of 0.4, the linear fractions are
        // 0.4, 0.8 and 1.
        elapsed += useUnscaledTime ? Engine::Time::UnscaledDeltaTime() : Engine::Time::DeltaTime();
        if (onUpdate) {
            // t passes 1 on a last step that the frame time does not divide; the clamp keeps the value
            // inside.
            float e = std::clamp(ApplyEasing(elapsed / duration, easeType), 0.0f, 1.0f);
            // The clamp above also cuts the overshoot of Elastic, which therefore stays at
            // endValue during those stretches.
            onUpdate(Lerp(startValue, endValue, e));
        }
        co_yield nullptr;
    }
    // Needed for an exact landing: past t = 1 some curves fall back, such as EaseOut, which gives
    // 0.99 at t = 1.1.
    if (onUpdate) onUpdate(endValue);
    if (onComplete) onComplete();
    // The callbacks may have destroyed the component, so the owner is looked up again here.
    if (AnimationTween* live = owner.Get()) live->Finished(key, state);
}

template <class T>
void AnimationTween::Animate(const std::string& key, T startValue, T endValue, float duration,
                             std::function<void(T)> onUpdate, std::function<void()> onComplete,
                             EaseType easeType, bool useUnscaledTime) {
    // Removing the old tween first keeps two routines from feeding values under one key.
    StopTween(key);
    auto state = std::make_shared<TweenState>();
    Engine::Coroutine handle = StartCoroutine(
        TweenRoutine<T>(Engine::Ref<AnimationTween>(this), key, state, startValue, endValue, duration,
                        std::move(onUpdate), std::move(onComplete), easeType, useUnscaledTime));
    // A tween that ended inside the call (no duration) is not registered; neither is one
    // whose key a completion callback already took for a new tween.
    if (handle && handle.IsRunning()) _activeTweens[key] = ActiveTween{handle, state};
}

void AnimationTween::AnimateFloat(const std::string& key, float startValue, float endValue, float duration,
                                  std::function<void(float)> onUpdate, std::function<void()> onComplete,
                                  EaseType easeType, bool useUnscaledTime) {
    Animate<float>(key, startValue, endValue, duration, std::move(onUpdate), std::move(onComplete), easeType,
                   useUnscaledTime);
}

void AnimationTween::AnimateVector3(const std::string& key, Engine::Vector3 startValue,
                                    Engine::Vector3 endValue, float duration,
                                    std::function<void(Engine::Vector3)> onUpdate,
                                    std::function<void()> onComplete, EaseType easeType,
                                    bool useUnscaledTime) {
    Animate<Engine::Vector3>(key, startValue, endValue, duration, std::move(onUpdate), std::move(onComplete),
                             easeType, useUnscaledTime);
}

void AnimationTween::AnimateColor(const std::string& key, Engine::Color startValue, Engine::Color endValue,
                                  float duration, std::function<void(Engine::Color)> onUpdate,
                                  std::function<void()> onComplete, EaseType easeType, bool useUnscaledTime) {
    Animate<Engine::Color>(key, startValue, endValue, duration, std::move(onUpdate), std::move(onComplete),
                           easeType, useUnscaledTime);
}

void AnimationTween::Finished(const std::string& key, const std::shared_ptr<TweenState>& state) {
    // A completion callback may have started a new tween under the same key: that one stays.
    auto it = _activeTweens.find(key);
    // TweenState has no content; the address of the shared object is what identifies a tween.
    if (it != _activeTweens.end() && it->second.state == state) _activeTweens.erase(it);
}

void AnimationTween::StopTween(const std::string& key) {
    auto it = _activeTweens.find(key);
    if (it == _activeTweens.end()) return;
    // The handle is copied because erasing the entry invalidates the iterator it is read through.
    Engine::Coroutine handle = it->second.handle;
    _activeTweens.erase(it);
    StopCoroutine(handle);
}

void AnimationTween::StopAllTweens() {
    // Handles are gathered first, so no coroutine is stopped while the map is being iterated.
    std::vector<Engine::Coroutine> handles;
    for (const auto& [key, tween] : _activeTweens)
        handles.push_back(tween.handle);
    for (const auto& handle : handles)
        StopCoroutine(handle);
    _activeTweens.clear();
}

bool AnimationTween::IsTweening(const std::string& key) const {
    auto it = _activeTweens.find(key);
    return it != _activeTweens.end() && it->second.handle.IsRunning();
}

} // namespace TessorinSDK
