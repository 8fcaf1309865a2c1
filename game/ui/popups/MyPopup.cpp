/*
 * Gives popups their fade, sound and events. Showing switches the object on before the fade and
 * hiding switches it off after the fade, while the events and `_isEnabledAndActive` do not wait
 * for either.
 */
#include "ui/popups/MyPopup.h"

#include "Engine/GameObject.h"
#include "Engine/Tween.h"
#include "puzzle/sound/SoundManager.h"
#include "puzzle/ui/CanvasGroupExtension.h"

namespace UI::Popups {

namespace {
// Holds a Ref, so a fade that ends after the object is destroyed does nothing.
std::function<void()> Deactivation(Engine::GameObject* object) {
    Engine::Ref<Engine::GameObject> ref = object;
    return [ref] {
        if (Engine::GameObject* o = ref.Get()) o->SetActive(false);
    };
}
} // namespace

void MyPopup::Awake() {
    for (auto& button : _closeButtons)
        if (button) button->OnClick += Engine::Action(this, &MyPopup::CloseButtonClicked);
    // A freshly spawned popup is invisible until shown.
    CanvasGroupExtension::Hide(_canvasGroup.Get(), 0, 0, Deactivation(GetGameObject()));
}

void MyPopup::OnDestroy() {
    for (auto& button : _closeButtons)
        if (button) button->OnClick -= Engine::Action(this, &MyPopup::CloseButtonClicked);
}

void MyPopup::CloseButtonClicked() {
    OnCloseButtonClicked.Invoke();
    // Virtual, so the derived popup's own way out runs: a coin offer reports Failure, the calendar
    // slides first.
    Hide();
}

void MyPopup::Show() {
    GetGameObject()->SetActive(true);
    Engine::Ref<MyPopup> self = this;
    CanvasGroupExtension::Show(_canvasGroup.Get(), _enableDuration, 0, [self] {
        if (MyPopup* popup = self.Get()) popup->PlaySound();
    });
    OnShow.Invoke();
    // Set after OnShow, so a listener that reads the flag still sees its earlier value.
    _isEnabledAndActive = true;
}

void MyPopup::ShowImmediate() {
    GetGameObject()->SetActive(true);
    if (Engine::UI::CanvasGroup* group = _canvasGroup.Get()) {
        // A fade still running would go on changing alpha after it is set to 1.
        Engine::Tweens::StopAllOf(group);
        group->alpha = 1;
    }
    OnShow.Invoke();
    _isEnabledAndActive = true;
}

void MyPopup::Hide() {
    CanvasGroupExtension::Hide(_canvasGroup.Get(), _enableDuration, 0, Deactivation(GetGameObject()));
    OnHide.Invoke();
    _isEnabledAndActive = false;
}

void MyPopup::PlaySound() {
    if (_playSoundOnShow) SoundLogic::SoundManager::PlayOneShot(SoundLogic::AudioClipType::ShowPopup);
}

} // namespace UI::Popups
