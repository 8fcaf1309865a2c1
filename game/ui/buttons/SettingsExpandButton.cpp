/*
 * Opens and closes the settings menu by sliding it and by stretching this button's own rectangle
 * with it. A click flips _isActivated and animates through Switch; a click on the other settings
 * button, or the first known menu height, goes through CloseImmediately and takes no time. Switch
 * keeps one tween for the menu and one for the rectangle, and replaces both on each call. Apart
 * from this, the pointer handlers and Update measure how long the button is held.
 */
#include "ui/buttons/SettingsExpandButton.h"

#include <memory>

#include "Engine/Debug.h"
#include "Engine/Time.h"

namespace UI::Buttons {

void SettingsExpandButton::Awake() {
    MyButton::Awake();
    if (_settingsButton)
        _settingsButton->OnClick += Engine::Action(this, &SettingsExpandButton::CloseImmediately);
    StartCoroutine(CloseOnceSized(this));
}

void SettingsExpandButton::OnDestroy() {
    MyButton::OnDestroy();
    if (_settingsButton)
        _settingsButton->OnClick -= Engine::Action(this, &SettingsExpandButton::CloseImmediately);
    _tweenCanvas.Stop();
    _tweenBottom.Stop();
}

// Layout sizes the menu on a later frame; it is snapped shut once its height is known.
Engine::Routine SettingsExpandButton::CloseOnceSized(SettingsExpandButton* self) {
    // A height of 0 means the layout has not run yet. Closing then would move the menu by 0 and
    // leave it in its open position.
    auto wait = std::make_shared<const Engine::WaitWhile>([self] { return self->MenuHeight() == 0; });
    co_yield wait;
    self->CloseImmediately();
}

float SettingsExpandButton::MenuHeight() const {
    return _expandRect ? _expandRect->GetRect().height : 0.0f;
}

void SettingsExpandButton::ClickButton() {
    // The base click comes first, so listeners, sound and haptic precede the start of the slide.
    MyButton::ClickButton();
    _isActivated = !_isActivated;
    Switch(_isActivated, true);
}

void SettingsExpandButton::CloseImmediately() {
    // The flag is reset along with the menu, so the next click opens it again.
    _isActivated = false;
    Switch(false, false);
}

void SettingsExpandButton::Switch(bool active, bool animated) {
    const float duration = animated ? _openDuration : 0.0f;
    // Serves as the menu's closed position and as the stretch of the rectangle when open. For a
    // height of 300 the menu moves to y 300 when closed and 0 when open.
    const float height = MenuHeight();
    _tweenCanvas.Stop();
    if (Engine::UI::CanvasGroup* menu = _expandCanvas.Get()) {
        Engine::Ref<Engine::UI::CanvasGroup> ref = menu;
        _tweenCanvas = Engine::Tweens::MoveLocalAxis(menu->GetTransform(), Engine::Axis::Y,
                                                     active ? 0.0f : height, duration)
                           .Curve(Engine::Easing::OutQuint)
                           .BindTo(menu)
                           .WhenDone([ref, active] {
                               // Input on the menu is switched when the slide ends, so until then
                               // the menu keeps its former setting.
                               if (!ref) return;
                               ref->interactable = active;
                               ref->blocksRaycasts = active;
                           });
    }
    _tweenBottom.Stop();
    if (Engine::UI::RectTransform* rect = _myRect.Get()) {
        Engine::Ref<Engine::UI::RectTransform> ref = rect;
        // Holds how far the bottom edge reaches down, the negative of offsetMin.y: a height of 300
        // ends at -300. It starts from the current edge, so a reversal halfway goes on without a
        // jump. It is shared because the getter and setter both use it after this function has
        // returned.
        auto value = std::make_shared<float>(-rect->GetOffsetMin().y);
        _tweenBottom = Engine::Tweens::Float([value] { return *value; },
                                             [value, ref](float v) {
                                                 *value = v;
                                                 if (ref) ref->SetOffsetMin({0, -v});
                                             },
                                             active ? height : 0.0f, duration, rect)
                           .Curve(Engine::Easing::OutQuint);
    }
}

void SettingsExpandButton::OnPointerExit(Engine::UI::PointerEventData&) {
    // Leaving ends the press but not the press animation, which waits for the next click.
    _isPressed = false;
}

void SettingsExpandButton::OnPointerDown(Engine::UI::PointerEventData&) {
    _isPressed = true;
}

void SettingsExpandButton::OnPointerUp(Engine::UI::PointerEventData&) {
    _isPressed = false;
}

void SettingsExpandButton::Update() {
    if (!_isPressed) return;
    // Time is added up over separate presses: after one of 3 seconds, the next logs about 2
    // seconds in.
    _holdTime += Engine::Time::DeltaTime();
    if (_holdTime < kHoldSeconds) return;
    Engine::Debug::Log("ShowMediationDebugger");
    // Ends the press as well as the count, so holding on does not log again; that takes a new
    // press.
    _isPressed = false;
    _holdTime = 0;
}

} // namespace UI::Buttons
