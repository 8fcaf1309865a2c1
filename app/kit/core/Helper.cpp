/*
 * Gives scene code cached engine objects, delayed calls, a pointer-over-UI test, localized text,
 * short money text and a scale animation. The camera, the waits and the last UI test sit in static
 * members, so the methods that fill them first make sure one reset hook is registered, which
 * empties them and drops the language listeners. Translations and UI hits come through
 * LocalizationSource and UIRaycaster, and both paths have a plain answer while those are not
 * filled in.
 */
#include "kit/core/Helper.h"

#include <chrono>
#include <exception>
#include <thread>

#include "Engine/Application.h"
#include "Engine/Debug.h"
#include "Engine/MainThread.h"
#include "Engine/Tween.h"
#include "kit/core/LocalizationSource.h"
#include "kit/core/UIRaycaster.h"

namespace Utils {

namespace {

// An exception that leaves a thread's function ends the whole process, so whatever the action
// throws on the timer's thread is caught and logged here.
void RunGuarded(const std::function<void()>& action) {
    try {
        action();
    } catch (const std::exception& e) {
        Engine::Debug::LogException(e);
    } catch (...) {
        Engine::Debug::LogException(std::current_exception());
    }
}

} // namespace

void Helper::EnsureResetRegistered() {
    // The initializer of a static local runs once, even when first calls overlap; the comma
    // expression only gives the registration a value to store.
    static const bool registered = (Engine::RegisterStaticReset([] {
                                        _camera = nullptr;
                                        WaitDictionary.clear();
                                        _eventDataCurrentPos.reset();
                                        _result.reset();
                                        LocalizationSource::OnLanguageChanged.Clear();
                                    }),
                                    true);
    (void)registered;
}

Engine::Camera* Helper::Camera() {
    EnsureResetRegistered();
    if (!_camera) _camera = Engine::Camera::Main();
    return _camera.Get();
}

std::shared_ptr<const Engine::WaitForSeconds> Helper::GetWait(float time) {
    EnsureResetRegistered();
    // Durations match by exact float value, so two computed times that differ in the last bit get
    // separate entries, which stay until the reset.
    auto it = WaitDictionary.find(time);
    if (it != WaitDictionary.end()) return it->second;
    std::shared_ptr<const Engine::WaitForSeconds> wait = std::make_shared<Engine::WaitForSeconds>(time);
    WaitDictionary.emplace(time, wait);
    return wait;
}

Engine::Routine Helper::WaitCoroutine(float duration, std::function<void()> finished) {
    // The callback is a by-value parameter, so the coroutine keeps its own copy across the wait.
    co_yield GetWait(duration);
    if (finished) finished();
}

void Helper::DelayForSeconds(float delay, std::function<void()> doAfterDelay) {
    // The fraction of a millisecond is cut: 0.0015 s waits 1 ms. Zero or a negative delay does not
    // sleep at all.
    const auto milliseconds = static_cast<long long>(delay * 1000.0f);
    // Read before the thread starts, because inside the lambda the question would be asked on the
    // timer's thread.
    const bool fromMainThread = Engine::IsMainThread();
    // Detached: nothing owns the timer, and the action reaches the game only through the main thread's queue.
    std::thread([milliseconds, fromMainThread, action = std::move(doAfterDelay)]() mutable {
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
        if (!action) return;
        if (fromMainThread)
            Engine::MainThread::Post(std::move(action));
        else
            RunGuarded(action);
    }).detach();
}

bool Helper::IsPointerOverUI() {
    EnsureResetRegistered();
    // With no raycast hook the answer is false and the values of the previous test stay as they
    // were.
    if (!UIRaycaster::RaycastAll) return false;
    const Engine::Vector2 position =
        UIRaycaster::PointerPosition ? UIRaycaster::PointerPosition() : Engine::Vector2::Zero();
    _eventDataCurrentPos = PointerEventData{position};
    _result = UIRaycaster::RaycastAll(position.x, position.y);
    return *_result > 0;
}

std::string Helper::TryGetLocalize(const std::string& term, const std::optional<std::string>& defaultText) {
    if (auto& source = LocalizationSource::Current) {
        // Only an absent translation falls through to the default; one that is present but empty
        // is returned as it is.
        if (auto translation = source->TryGetTranslation(term)) return *translation;
    }
    return defaultText ? *defaultText : term;
}

void Helper::SetLanguage(const std::string& language) {
    EnsureResetRegistered();
    auto& source = LocalizationSource::Current;
    // Without a source, or with a language it does not have, the current language stays and no
    // event is raised.
    if (!source || !source->HasLanguage(language)) return;
    // The switch comes before the event, so listeners that look up terms again already get the new
    // language.
    source->SetCurrentLanguage(language);
    LocalizationSource::OnLanguageChanged.Invoke();
}

std::string Helper::MoneyString(int moneyValue) {
    if (moneyValue < 0) return "0";
    std::string digits = std::to_string(moneyValue);
    if (moneyValue < 10000) return digits;
    const size_t n = digits.size();
    // Five or six digits lose their last three: 12999 gives "12K". Seven to nine lose six: 1999999
    // gives "1M".
    if (n <= 6) return digits.substr(0, n - 3) + "K";
    if (n <= 9) return digits.substr(0, n - 6) + "M";
    // A 32-bit int has at most ten digits, so one leading digit is enough: 2147483647 gives "2B".
    return digits.substr(0, 1) + "B";
}

Engine::Vector3 Helper::GetRandomPointOnPlane(const Engine::Transform& target, float radius) {
    float u = 0, v = 0;
    Engine::Random::InsideUnitCircle(u, v);
    const Engine::Vector3 center = target.GetPosition();
    // The circle's second coordinate goes to z and the height is kept: radius 2 with (0.5, -0.5)
    // around (1, 3, 1) gives (2, 3, 0).
    return {center.x + u * radius, center.y, center.z + v * radius};
}

void Helper::PerformCuteScale(Engine::Vector3 startScale, Engine::Vector3 endScale,
                              Engine::Transform* transformToScale, float duration,
                              std::function<void()> doOnComplete, Engine::Easing ease) {
    if (Engine::IsMissing(transformToScale)) return;
    transformToScale->SetLocalScale(startScale);
    // An end scale of almost zero would leave nothing to overshoot, so the start scale is enlarged
    // instead: from 1 to 0 the object grows to 1.45 and then shrinks away, while an end of 2 goes
    // through 2.9.
    Engine::Vector3 overshoot = (endScale.SqrMagnitude() < 1e-10f ? startScale : endScale) * 1.45f;
    Engine::Ref<Engine::Transform> target(transformToScale);
    Engine::Tweens::Scale(transformToScale, overshoot, duration * 0.5f)
        .Curve(ease)
        .WhenDone([target, endScale, duration, done = std::move(doOnComplete)] {
            // The transform can be destroyed during the first half; the second half and
            // doOnComplete are then both skipped.
            if (target == nullptr) return;
            Engine::Tweens::Scale(target.Get(), endScale, duration * 0.5f).WhenDone([done] {
                if (done) done();
            });
        });
}

} // namespace Utils
