/*
 * Turns engine clicks and pointer events into the button's own events, and shows or hides the
 * object by scaling it. Awake finds the components, hooks the engine click and records the resting
 * scale that later animations return to. Show and Hide both go through Toggle, which keeps the
 * running animation in _sequence so that a newer call can replace it. Subclasses that override
 * Awake or OnDestroy need to call these versions too, or the click hook is never added or removed.
 */
#include "ui/buttons/MyButton.h"

#include <cstdio>

#include "Engine/Debug.h"
#include "Engine/GameObject.h"
#include "flow/state/MyVibration.h"
#include "puzzle/sound/SoundManager.h"

namespace UI::Buttons {

// Takes the button's current scale as the resting one, so it must be built while the button is at
// rest. Exit and click both lead to Release.
MyButtonAnimation::MyButtonAnimation(MyButton* button) : _myButton(button) {
    _defaultScale = button->GetTransform()->GetLocalScale();
    button->OnPointerEnterEvent += Engine::Action(this, &MyButtonAnimation::Press);
    button->OnPointerExitEvent += Engine::Action(this, &MyButtonAnimation::Release);
    button->OnClick += Engine::Action(this, &MyButtonAnimation::Release);
}

// The button's events still exist at this point: the button owns this object through a member
// declared after them, and members are destroyed in reverse order.
MyButtonAnimation::~MyButtonAnimation() {
    _myButton->OnPointerEnterEvent -= Engine::Action(this, &MyButtonAnimation::Press);
    _myButton->OnPointerExitEvent -= Engine::Action(this, &MyButtonAnimation::Release);
    _myButton->OnClick -= Engine::Action(this, &MyButtonAnimation::Release);
}

void MyButtonAnimation::Press() {
    Engine::Transform* transform = _myButton->GetTransform();
    Engine::Tweens::StopAllOf(transform);
    // Starts from the resting scale even when an earlier press or release was cut short. With a
    // resting scale of 1 and a ratio of 0.95 the button shrinks to 0.95.
    transform->SetLocalScale(_defaultScale);
    Engine::Tweens::Scale(transform, _defaultScale * _scaleRatio, _scaleUpDownDuration)
        .AtSpeed()
        .BindTo(transform);
}

void MyButtonAnimation::Release() {
    Engine::Transform* transform = _myButton->GetTransform();
    Engine::Tweens::StopAllOf(transform);
    Engine::Tweens::Scale(transform, _defaultScale, _scaleUpDownDuration).AtSpeed().BindTo(transform);
}

// The animation belongs to one button: a copy makes its own when it wakes.
MyButton::MyButton(const MyButton& other)
    : Engine::Behaviour(other), _scalerDuration(other._scalerDuration), _image(other._image),
      _button(other._button), _animateButton(other._animateButton), _debugLog(other._debugLog),
      _disabled(other._disabled), _interactable(other._interactable),
      _manualInteractable(other._manualInteractable), _defaultScale(other._defaultScale) {}

void MyButton::Awake() {
    // References set in the scene win; the lookup on the same object fills the empty ones.
    if (!_image) _image = GetComponent<Engine::UI::Image>();
    if (!_button) _button = GetComponent<Engine::UI::Button>();
    if (_disabled) Engine::Debug::Log(GetGameObject()->GetName() + " disabled");
    if (_button) _button->onClick.Add({this, &MyButton::ClickButton});
    // Must be read before a Show or Hide changes the scale, because Toggle uses it as the size to
    // come back to.
    _defaultScale = GetTransform()->GetLocalScale();
    if (_debugLog) {
        char line[128];
        std::snprintf(line, sizeof line, "[MyButton] _defaultScale (%.2f, %.2f, %.2f)", _defaultScale.x,
                      _defaultScale.y, _defaultScale.z);
        Engine::Debug::Log(line);
    }
    if (_animateButton) _myButtonAnimation = std::make_unique<MyButtonAnimation>(this);
}

void MyButton::OnDestroy() {
    if (_button) _button->onClick.Remove({this, &MyButton::ClickButton});
    _sequence.Stop();
}

void MyButton::OnPointerEnter(Engine::UI::PointerEventData&) {
    OnPointerEnterEvent.Invoke();
}

void MyButton::OnPointerExit(Engine::UI::PointerEventData&) {
    OnPointerExitEvent.Invoke();
}

void MyButton::ClickButton() {
    // Checks the button's own flag, so a blocked click raises no event and gives no sound or
    // haptic. Listeners run before the sound and the haptic.
    if (!_interactable) return;
    OnClick.Invoke();
    SoundLogic::SoundManager::PlayOneShot(SoundLogic::AudioClipType::ButtonClick);
    Infrastructure::MyVibration::Haptic(Infrastructure::MyHapticTypes::LightImpact);
}

void MyButton::Show(bool immediate) {
    if (_disabled) Engine::Debug::Log(GetGameObject()->GetName() + " disabled");
    Toggle(true, immediate);
}

void MyButton::Hide(bool immediate) {
    if (_debugLog) Engine::Debug::Log("[MyButton] Hide");
    Toggle(false, immediate);
}

void MyButton::Toggle(bool value, bool immediate) {
    // An unfinished sequence would compete for the scale, and the end of an old hide would switch
    // off a button that has just been shown.
    _sequence.Stop();
    // Changes at once and not at the end of the animation, so a button that is shrinking away no
    // longer takes clicks, unless manual control is on.
    SetInteractable(value);
    Engine::GameObject* object = GetGameObject();
    Engine::Transform* transform = GetTransform();
    // Showing activates the object before it scales, while hiding deactivates it after the scaling
    // is done.
    if (value) object->SetActive(true);
    if (immediate) {
        transform->SetLocalScale(value ? _defaultScale : Engine::Vector3{0, 0, 0});
        if (!value) object->SetActive(false);
        return;
    }
    // Up to 1.25 (absolute), then to the resting scale or to nothing.
    const float step = _scalerDuration;
    _sequence =
        Engine::Tweens::NewSequence()
            .Then(Engine::Tweens::Scale(transform, {1.25f, 1.25f, 1.25f}, step))
            .Then(Engine::Tweens::Scale(transform, value ? _defaultScale : Engine::Vector3{0, 0, 0}, step))
            .BindTo(object);
    if (!value) {
        Engine::Ref<Engine::GameObject> target = object;
        // Checked when the sequence ends, as the object may have been destroyed by then.
        _sequence.WhenDone([target] {
            if (Engine::GameObject* o = target.Get()) o->SetActive(false);
        });
    }
}

void MyButton::SetInteractable(bool flag) {
    // Under manual control this call is ignored, including the one Toggle makes, so showing or
    // hiding leaves the manual state as it is.
    if (_manualInteractable) return;
    _interactable = flag;
    if (_button) _button->SetInteractable(flag);
}

// Writes both flags directly, past the check in SetInteractable. The interactable flag also
// applies when manualFlag is false, which hands control back to SetInteractable.
void MyButton::SetManualInteractable(bool manualFlag, bool interactableFlag) {
    _manualInteractable = manualFlag;
    _interactable = interactableFlag;
    if (_button) _button->SetInteractable(interactableFlag);
}

} // namespace UI::Buttons
