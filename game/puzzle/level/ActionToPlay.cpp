/*
 * Shows an overlay that raises OnComplete on the player's tap, then fades it out and deactivates
 * it when HideView is called. Init chooses the tap source: the button when control is blocked,
 * otherwise any press seen in Update. Both paths require _active, which ShowView sets and HideView
 * clears.
 */
#include "puzzle/level/ActionToPlay.h"

#include "Engine/GameObject.h"
#include "Engine/Input.h"
#include "flow/state/MyVibration.h"

namespace UI {

ActionToPlay::ActionToPlay() {
    OnComplete.Add([] {});
}

void ActionToPlay::Awake() {
    if (_button) _button->onClick.Add({this, &ActionToPlay::OnButtonClick});
}

void ActionToPlay::OnDestroy() {
    if (_button) _button->onClick.Remove({this, &ActionToPlay::OnButtonClick});
}

void ActionToPlay::Init(bool blockedControl, float hideTime) {
    _blockedControl = blockedControl;
    _hideTime = hideTime;
    // Without blocked control, the button and image step aside and Update reads the press
    // directly.
    if (_button) _button->SetInteractable(blockedControl);
    if (_image) _image->raycastTarget = blockedControl;
}

void ActionToPlay::ShowView() {
    GetGameObject()->SetActive(true);
    // A fade still running from the last hide would deactivate the overlay just shown.
    _fade.Stop();
    if (_canvasGroup) {
        _canvasGroup->alpha = 1.0f;
        _canvasGroup->interactable = true;
        _canvasGroup->blocksRaycasts = true;
    }
    _active = true;
}

void ActionToPlay::HideView() {
    // Cleared before the fade, so taps during the fade-out do not raise OnComplete again.
    _active = false;
    _fade.Stop();
    Engine::Ref<Engine::GameObject> object = GetGameObject();
    if (!_canvasGroup) {
        object->SetActive(false);
        return;
    }
    Engine::Ref<Engine::UI::CanvasGroup> group = _canvasGroup;
    group->interactable = false;
    group->blocksRaycasts = false;
    // The lambdas hold references to the group and object rather than this, and check them,
    // because either may be destroyed before the fade ends.
    _fade = Engine::Tweens::Float([group] { return group ? group->alpha : 0.0f; },
                                  [group](float value) {
                                      if (group) group->alpha = value;
                                  },
                                  0.0f, _hideTime, group.Get())
                .WhenDone([object] {
                    if (object) object->SetActive(false);
                });
}

void ActionToPlay::OnButtonClick() {
    if (!_active) return;
    OnComplete.Invoke();
    Infrastructure::MyVibration::Haptic(Infrastructure::MyHapticTypes::LightImpact);
}

void ActionToPlay::Update() {
    if (_active && !_blockedControl && Engine::Input::GetMouseButtonDown(0)) OnComplete.Invoke();
}

} // namespace UI
