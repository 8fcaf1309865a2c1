/*
 * Turns pointer presses into button clicks and keeps the button's look in step with its state. A
 * press starts the repeat or long-press coroutine, or waits for the release, and all three paths
 * end in Click(), which invokes the button's own onClick. Changes of state go through
 * SetInteractableState, SetDisabled or SetLoading to CheckInteractableState, which raises the
 * event and redraws only on a real change. Both coroutines watch IsPressed, which the pointer
 * handlers set and clear.
 */
#include "core/ui/UIButtonExtension.h"

#include <algorithm>
#include <memory>

#include "Engine/Debug.h"
#include "Engine/GameObject.h"
#include "Engine/Time.h"
#include "Engine/UI/RectTransform.h"
#include "core/ui/UIButtonManager.h"

namespace TessorinSDK {

void UIButtonExtension::Awake() {
    if (button == nullptr) button = GetGameObject()->GetComponent<Engine::UI::Button>();
    // The clash is only reported; both flags keep their values.
    if (IsLongPress && IsContinuous)
        Engine::Debug::LogError("LongPress and Continuous cannot be true at the same time.", this);
    if (Engine::UI::Button* b = button.Get()) _transition = b->transition;
    // Besides hiding the indicator, this makes the button interactable, because SetLoading works
    // through SetDisabled.
    SetLoading(false);
}

void UIButtonExtension::Start() {
    if (!_imageStateInfos.empty())
        if (Engine::UI::Button* b = button.Get()) b->transition = Engine::UI::Selectable::Transition::None;
    ApplyStateVisuals();
}

void UIButtonExtension::OnEnable() {
    // The registry hooks its listener to `button`, so that reference has to be filled in by now;
    // Awake does so when it was left empty.
    if (_buttonManager) _buttonManager->AddSmartButton(this);
    CheckInteractableState();
}

void UIButtonExtension::OnDisable() {
    if (_buttonManager) _buttonManager->RemoveSmartButton(this);
}

bool UIButtonExtension::Interactable() const {
    const Engine::UI::Button* b = button.Get();
    return b && b->GetInteractable();
}

void UIButtonExtension::SetInteractableState(bool isInteractable) {
    if (Engine::UI::Button* b = button.Get()) b->SetInteractable(isInteractable);
    CheckInteractableState();
}

void UIButtonExtension::CheckInteractableState() {
    const bool interactable = Interactable();
    // Callers may check as often as they like: listeners hear only changes from the last known
    // state.
    if (interactable == _lastInteractableState) return;
    _lastInteractableState = interactable;
    OnInteractableStateChanged.Invoke(interactable);
    ApplyStateVisuals();
}

void UIButtonExtension::SetDisabled(bool disabled) {
    Engine::UI::Button* b = button.Get();
    // The extension's colours replace the button's tint while disabled.
    if (b && (!_imageColorInfos.empty() || !_textColorInfos.empty()))
        b->transition = disabled ? Engine::UI::Selectable::Transition::None : _transition;
    if (b) b->SetInteractable(!disabled);
    CheckInteractableState();
    // Enabling a button also ends its loading state. SetLoading clears IsLoading before it calls
    // back here, so the nested call stops at this test.
    if (!disabled && IsLoading) SetLoading(false);
}

void UIButtonExtension::SetLoading(bool loading) {
    // Has to be written before SetDisabled, which reads it to decide whether to call SetLoading
    // again.
    IsLoading = loading;
    SetDisabled(loading);
    if (Engine::GameObject* indicator = _loadingIndicator.Get()) indicator->SetActive(loading);
}

void UIButtonExtension::ApplyStateVisuals() {
    const bool interactable = Interactable();
    for (auto& info : _imageColorInfos)
        if (Engine::UI::Image* image = info.image.Get())
            image->SetColor(interactable ? info.colorNormal : info.colorDisabled);
    for (auto& info : _textColorInfos)
        if (Engine::UI::Text* text = info.textField.Get())
            text->SetColor(interactable ? info.colorNormal : info.colorDisabled);
    for (auto& info : _imageStateInfos) {
        Engine::UI::Image* image = info.image.Get();
        if (!image) continue;
        Engine::UI::RectTransform* rect = image->GetRectTransform();
        // The rest position is recorded the first time an image is drawn, and later offsets start
        // from it. Adding the offset to the current position instead would make the image drift
        // with each press.
        auto rest = _originalImagePositions.find(image);
        if (rest == _originalImagePositions.end())
            rest = _originalImagePositions.emplace(image, rect->GetAnchoredPosition()).first;
        // Disabled wins over pressed, and pressed over normal. A state without its own sprite
        // falls through to the next branch, so a disabled button lacking spriteDisabled shows the
        // normal sprite when it is not pressed.
        if (!interactable && info.spriteDisabled) {
            image->SetSprite(info.spriteDisabled);
            rect->SetAnchoredPosition(rest->second);
        } else if (IsPressed && info.spritePressed) {
            image->SetSprite(info.spritePressed);
            rect->SetAnchoredPosition({rest->second.x, rest->second.y + info.yOffsetPressed});
        } else if (info.spriteNormal) {
            image->SetSprite(info.spriteNormal);
            rect->SetAnchoredPosition(rest->second);
        }
    }
}

void UIButtonExtension::Click() {
    if (Engine::UI::Button* b = button.Get()) b->onClick.Invoke();
}

void UIButtonExtension::StopRoutines() {
    if (_repeatRoutine) StopCoroutine(_repeatRoutine);
    if (_longPressRoutine) StopCoroutine(_longPressRoutine);
    _repeatRoutine = {};
    _longPressRoutine = {};
}

void UIButtonExtension::OnPointerDown(Engine::UI::PointerEventData& eventData) {
    if (!Interactable()) return;
    // Clicks are raised by this class through Click(), so the event's ordinary click is turned off
    // here and again on release.
    eventData.eligibleForClick = false;
    IsPressed = true;
    ApplyStateVisuals();
    if (IsContinuous) _repeatRoutine = StartCoroutine(RepeatRoutine(Engine::Ref<UIButtonExtension>(this)));
    if (IsLongPress) {
        _pressingTime = 0.0f;
        _longPressRoutine = StartCoroutine(LongPressRoutine(Engine::Ref<UIButtonExtension>(this)));
    }
}

void UIButtonExtension::OnPointerUp(Engine::UI::PointerEventData& eventData) {
    IsPressed = false;
    ApplyStateVisuals();
    StopRoutines();
    eventData.eligibleForClick = false;
    // A long press has already clicked by itself if it was held long enough, so the release only
    // sets the progress back to 0.
    if (IsLongPress) {
        if (OnPressing) OnPressing(0.0f);
        return;
    }
    if (IsContinuous) return;
    Engine::UI::Button* b = button.Get();
    if (!b) return;
    const bool inside = Engine::UI::RectTransformUtility::RectangleContainsScreenPoint(
        b->GetRectTransform(), eventData.position, eventData.pressEventCamera);
    // Only a plain button clicks on release; sliding off it before letting go cancels the click.
    if (inside && Interactable()) Click();
}

// Clicks at shrinking intervals while held, after _initialDelay. The interval runs from
// _maxInterval to _minInterval along the square of the eased time, so it speeds up slowly at
// first. With the defaults the waits are 0.5 s, then 0.3875 s (0.5 of the ease time, squared 0.25,
// times 0.45 off), then about 0.146 s, then 0.05 s from there on.
Engine::Routine UIButtonExtension::RepeatRoutine(Engine::Ref<UIButtonExtension> self) {
    auto first = std::make_shared<const Engine::WaitForSeconds>(self->_initialDelay);
    co_yield first;
    float accumulated = 0.0f;
    // The component may be destroyed during a wait, so the reference is tested again before each
    // use.
    while (self != nullptr && self->IsPressed) {
        UIButtonExtension* button = self.Get();
        const float eased = std::clamp(accumulated / button->_easeTime, 0.0f, 1.0f);
        const float q = eased * eased;
        const float interval = button->_maxInterval + (button->_minInterval - button->_maxInterval) * q;
        if (button->Interactable()) button->Click();
        auto wait = std::make_shared<const Engine::WaitForSeconds>(interval);
        co_yield wait;
        accumulated += interval;
    }
}

// Adds up frame time and reports the progress each frame. With _longPressTime at 1, holding for
// 0.25 s reports 0.25; at 1 it clicks once and ends, so holding on gives no second click. A button
// that is not interactable at that moment ends the same way without a click.
Engine::Routine UIButtonExtension::LongPressRoutine(Engine::Ref<UIButtonExtension> self) {
    while (self != nullptr && self->IsPressed) {
        UIButtonExtension* button = self.Get();
        button->_pressingTime += Engine::Time::DeltaTime();
        const float progress = std::clamp(button->_pressingTime / button->_longPressTime, 0.0f, 1.0f);
        if (button->OnPressing) button->OnPressing(progress);
        if (progress >= 1.0f) {
            if (button->Interactable()) button->Click();
            co_return;
        }
        co_yield nullptr;
    }
}

} // namespace TessorinSDK
