/*
 * Keeps one cover alive across scene changes and lets static calls drive it. Show prepares it
 * behind the other canvases, MoveToTop brings it forward, and FadeOut makes it transparent and
 * ends in TurnOff. The static calls do nothing to the cover while no instance exists.
 */
#include "flow/loading/LoadingScreenController.h"

#include "Engine/Application.h"
#include "Engine/Debug.h"
#include "Engine/Tween.h"

namespace Infrastructure {

void LoadingScreenController::EnsureResetRegistered() {
    static const bool registered = (Engine::RegisterStaticReset([] { _instance = nullptr; }), true);
    (void)registered;
}

void LoadingScreenController::Awake() {
    EnsureResetRegistered();
    // A second controller, such as one from a reloaded scene, removes itself and leaves the first
    // in charge.
    if (_instance) {
        Engine::Object::Destroy(GetGameObject());
        return;
    }
    _instance = this;
    Engine::Object::DontDestroyOnLoad(GetGameObject());
    // TurnOff works through _instance, so this must come after the assignment.
    if (startHidden) TurnOff();
}

void LoadingScreenController::OnDestroy() {
    // The check keeps a destroyed duplicate from clearing the surviving instance.
    if (_instance.Get() == this) _instance = nullptr;
}

void LoadingScreenController::TurnOff() {
    LoadingScreenController* self = _instance.Get();
    if (!self) return;
    if (self->animRoot) self->animRoot->SetActive(false);
    if (self->loadingCanvas) self->loadingCanvas->sortingOrder = BehindOrder;
}

void LoadingScreenController::MoveToTop() {
    LoadingScreenController* self = _instance.Get();
    if (self && self->loadingCanvas) self->loadingCanvas->sortingOrder = TopOrder;
}

void LoadingScreenController::FadeOut() {
    Engine::Debug::Log("FadeOut");
    LoadingScreenController* self = _instance.Get();
    if (!self) return;
    Engine::Tweens::StopAllOf(self, true);
    Engine::Ref<Engine::UI::CanvasGroup> group = self->canvasGroup;
    if (!group) {
        TurnOff();
        return;
    }
    // The group may be destroyed during the fade, so both callbacks check it each time.
    Engine::Tweens::Float([group] { return group ? group->alpha : 0.0f; },
                          [group](float alpha) {
                              if (group) group->alpha = alpha;
                          },
                          0.0f, FadeOutSeconds)
        .BindTo(self)
        .WhenDone([] { TurnOff(); });
}

void LoadingScreenController::Show() {
    Engine::Debug::Log("Show");
    LoadingScreenController* self = _instance.Get();
    if (!self) return;
    // A fade left running would keep lowering the alpha set below and then turn the cover off.
    Engine::Tweens::StopAllOf(self, false);
    if (self->animRoot) self->animRoot->SetActive(true);
    if (self->canvasGroup) self->canvasGroup->alpha = 1.0f;
    // Only readied here; MoveToTop must follow for it to cover other canvases.
    if (self->loadingCanvas) self->loadingCanvas->sortingOrder = BehindOrder;
}

} // namespace Infrastructure
