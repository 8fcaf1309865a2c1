/*
 * Carries out small component operations, most of them a single engine call on the component's own
 * object or on a referenced target. The components do not depend on each other. The entry
 * selector, the loading bar and the screen view add logic of their own: a fallback choice, a
 * running time and a remembered visibility.
 */
#include "kit/core/KitActions.h"

#include <algorithm>

#include "Engine/Debug.h"
#include "Engine/Scene.h"
#include "Engine/Time.h"
#include "Externals/SystemUrl.h"

namespace FelsorSDK::Actions {

void LoadSceneByName::Do(const std::string& sceneName) {
    Engine::SceneManager::LoadScene(sceneName, Engine::LoadSceneMode::Single);
}

void ActionOpenURL::Do() {
    Externals::SystemUrl::Open(url);
}

// A missing animator raises the engine's missing-reference failure, which the callback that
// called this logs.
void ActionSetAnimatorBoolParam::SetValue(bool value) {
    animator->SetBool(variableName, value);
}

void ActionSetAnimatorTrigger::SetTrigger(const std::string& name) {
    animator->SetTrigger(name);
}

} // namespace FelsorSDK::Actions

namespace FelsorSDK::Extensions {

void SceneObjectExtensions::SetInactive(bool inActive) {
    // The argument is inverted: true switches the object off.
    GetGameObject()->SetActive(!inActive);
}

void SceneObjectExtensions::SwitchActive() {
    Engine::GameObject* object = GetGameObject();
    object->SetActive(!object->ActiveSelf());
}

} // namespace FelsorSDK::Extensions

namespace FelsorSDK::Experiments {

void TestableEntrySelector::Init(const std::string& style) {
    // Returning here also keeps the front() call of the fallback valid.
    if (entries.empty()) {
        Engine::Debug::LogWarning("[TestableEntrySelector][Init] Entries list is empty");
        return;
    }
    bool matched = false;
    for (const TestableEntry& entry : entries) {
        const bool match = entry.styleName == style;
        matched |= match;
        // Entries that share the style are all shown: styles A, B, A with "A" leave the first and
        // third on. An entry without a live target still counts as a match.
        if (Engine::GameObject* target = entry.Target()) target->SetActive(match);
    }
    // The loop has switched every live target off by now, so the first entry is turned back on.
    if (!matched) {
        if (Engine::GameObject* target = entries.front().Target()) target->SetActive(true);
    }
}

} // namespace FelsorSDK::Experiments

namespace FelsorSDK::Preloader {

void FakeLoadingBar::FixedUpdate() {
    // Stops the events once the full time is reached. With elapsedTime at 0, a maximum of 0 also
    // returns here, before the division.
    if (elapsedTime >= maxExpectedLoadingTime) return;
    elapsedTime += Engine::Time::FixedDeltaTime();
    // The last step can overshoot, as 10.01 of 10 would, so the reported value is capped at 1.
    onProgressUpdate(std::min(elapsedTime / maxExpectedLoadingTime, 1.0f));
}

} // namespace FelsorSDK::Preloader

namespace FelsorSDK::Analytics {

void DeactivateOnExit::OnStateExit(Engine::Animator& animator) {
    animator.GetGameObject()->SetActive(false);
}

} // namespace FelsorSDK::Analytics

namespace FelsorSDK::Utils {

void ActionPlayParticles::Do() {
    Engine::ParticleSystem* system = vfx.Get();
    if (!system) return;
    system->Clear();
    system->Play();
}

} // namespace FelsorSDK::Utils

namespace FelsorSDK::UI {

void ScreenView::Toggle(bool visible) {
    // Repeated calls do nothing, so the hooks run only on a real change. The flag starts false, so
    // a first Toggle(false) does not touch the animator either.
    if (visible == _isVisible) return;
    _isVisible = visible;
    animator->SetBool(animatorActiveParameterName, visible);
    if (visible)
        OnShow();
    else
        OnHide();
}

} // namespace FelsorSDK::UI
