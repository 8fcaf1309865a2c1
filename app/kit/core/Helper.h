#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "Engine/Camera.h"
#include "Engine/Easing.h"
#include "Engine/Math.h"
#include "Engine/Object.h"
#include "Engine/Random.h"
#include "Engine/Routine.h"
#include "Engine/Transform.h"

namespace Utils {

// Small services shared by the game's scene code.
class Helper {
public:
    Helper() = delete;

    // The scene's main camera, fetched again once the cached one is gone.
    static Engine::Camera* Camera();

    // One shared wait per exact duration, in seconds of game time.
    static std::shared_ptr<const Engine::WaitForSeconds> GetWait(float time);
    static Engine::Routine WaitCoroutine(float duration, std::function<void()> finished);
    // Waits on a background timer (real time); the action then runs on the main thread
    // when called from it, else on the timer's thread.
    static void DelayForSeconds(float delay, std::function<void()> doAfterDelay);

    static bool IsPointerOverUI();

    // The term's translation, else defaultText when given, else the term.
    static std::string TryGetLocalize(const std::string& term,
                                      const std::optional<std::string>& defaultText = std::nullopt);
    static void SetLanguage(const std::string& language);

    // Compact money text: digits below 10,000, then cut (not rounded) to K, M or B.
    static std::string MoneyString(int moneyValue);

    // Fisher-Yates shuffle in place with the engine's random generator.
    template <class T> static std::vector<T>& ShuffleList(std::vector<T>& list) {
        for (int i = static_cast<int>(list.size()); i > 1; --i) {
            int k = Engine::Random::Range(0, i);
            std::swap(list[k], list[i - 1]);
        }
        return list;
    }

    // A random point within radius of the target on the horizontal plane through it.
    static Engine::Vector3 GetRandomPointOnPlane(const Engine::Transform& target, float radius);

    // Pops the scale past its end (x1.45) over half the duration with `ease`, settles
    // back to endScale over the other half, then calls doOnComplete.
    static void PerformCuteScale(Engine::Vector3 startScale, Engine::Vector3 endScale,
                                 Engine::Transform* transformToScale, float duration,
                                 std::function<void()> doOnComplete, Engine::Easing ease);

private:
    // The UI pointer event of the last UI test: only its screen position matters to the kit.
    struct PointerEventData {
        Engine::Vector2 position;
    };

    static inline Engine::Ref<Engine::Camera> _camera;
    static inline std::unordered_map<float, std::shared_ptr<const Engine::WaitForSeconds>> WaitDictionary;
    static inline std::optional<PointerEventData> _eventDataCurrentPos;
    // Hit count of the last UI test.
    static inline std::optional<int> _result;

    static void EnsureResetRegistered();
};

} // namespace Utils
