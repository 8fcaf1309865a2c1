#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "Engine/Behaviour.h"
#include "Engine/Math.h"
#include "Engine/Routine.h"

namespace TessorinSDK {

// The SDK's keyed tweens: starting a tween under a key replaces the one running under it.
// Each value is handed to onUpdate; the first arrives inside the starting call.
class AnimationTween : public Engine::Behaviour {
public:
    enum class EaseType : int32_t {
        Linear = 0,
        EaseIn = 1,
        EaseOut = 2,
        EaseInOut = 3,
        Bounce = 4,
        Elastic = 5
    };

    AnimationTween() = default;
    // A copy runs none of the original's tweens.
    AnimationTween(const AnimationTween& other) : Behaviour(other) {}

    void AnimateFloat(const std::string& key, float startValue, float endValue, float duration,
                      std::function<void(float)> onUpdate, std::function<void()> onComplete = nullptr,
                      EaseType easeType = EaseType::Linear, bool useUnscaledTime = false);
    void AnimateVector3(const std::string& key, Engine::Vector3 startValue, Engine::Vector3 endValue,
                        float duration, std::function<void(Engine::Vector3)> onUpdate,
                        std::function<void()> onComplete = nullptr, EaseType easeType = EaseType::Linear,
                        bool useUnscaledTime = false);
    void AnimateColor(const std::string& key, Engine::Color startValue, Engine::Color endValue,
                      float duration, std::function<void(Engine::Color)> onUpdate,
                      std::function<void()> onComplete = nullptr, EaseType easeType = EaseType::Linear,
                      bool useUnscaledTime = false);

    // Silently: neither a final value nor the completion is delivered.
    void StopTween(const std::string& key);
    void StopAllTweens();
    bool IsTweening(const std::string& key) const;

    static float ApplyEasing(float t, EaseType easeType);
    static float BounceOut(float t);
    static float ElasticOut(float t);

    // Shared by a tween's routine and its registration, so the routine can tell whether
    // the key still belongs to it when it ends.
    struct TweenState {};
    struct ActiveTween {
        Engine::Coroutine handle;
        std::shared_ptr<TweenState> state;
    };

private:
    template <class T>
    void Animate(const std::string& key, T startValue, T endValue, float duration,
                 std::function<void(T)> onUpdate, std::function<void()> onComplete, EaseType easeType,
                 bool useUnscaledTime);
    template <class T>
    static Engine::Routine
    TweenRoutine(Engine::Ref<AnimationTween> owner, std::string key, std::shared_ptr<TweenState> state,
                 T startValue, T endValue, float duration, std::function<void(T)> onUpdate,
                 std::function<void()> onComplete, EaseType easeType, bool useUnscaledTime);
    void Finished(const std::string& key, const std::shared_ptr<TweenState>& state);

    std::map<std::string, ActiveTween> _activeTweens;
};

} // namespace TessorinSDK
