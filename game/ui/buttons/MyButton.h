#pragma once

#include <memory>
#include <string>

#include "Engine/Behaviour.h"
#include "Engine/Math.h"
#include "Engine/Object.h"
#include "Engine/Tween.h"
#include "Engine/UI/Button.h"
#include "Engine/UI/EventSystem.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/UIBehaviour.h"

namespace UI::Buttons {

class MyButton;

// Shrinks the button a little while the pointer is on it and grows it back on exit or click.
class MyButtonAnimation {
public:
    explicit MyButtonAnimation(MyButton* button);
    ~MyButtonAnimation();
    MyButtonAnimation(const MyButtonAnimation&) = delete;
    MyButtonAnimation& operator=(const MyButtonAnimation&) = delete;

    float _scaleRatio = 0.95f;
    // Scale units per second.
    float _scaleUpDownDuration = 8.0f;

private:
    void Press();
    void Release();

    MyButton* _myButton;
    Engine::Vector3 _defaultScale;
};

// A tappable control of the game's screens: the engine button's click becomes OnClick with a
// click sound and a light haptic tick; shows and hides with a short scale animation.
class MyButton : public Engine::Behaviour,
                 public Engine::UI::IPointerEnterHandler,
                 public Engine::UI::IPointerExitHandler {
public:
    // Copies start without listeners, as the engine's button events do.
    Engine::UI::ListenerEvent<> OnClick;
    Engine::UI::ListenerEvent<> OnPointerEnterEvent;
    Engine::UI::ListenerEvent<> OnPointerExitEvent;

    // Scene data.
    float _scalerDuration = 0.25f;
    Engine::Ref<Engine::UI::Image> _image;
    Engine::Ref<Engine::UI::Button> _button;
    bool _animateButton = true;
    bool _debugLog = false;
    bool _disabled = false;

    MyButton() = default;
    MyButton(const MyButton& other);

    void OnPointerEnter(Engine::UI::PointerEventData& eventData) override;
    void OnPointerExit(Engine::UI::PointerEventData& eventData) override;
    // The engine's click calls the most derived one.
    virtual void ClickButton();

    void Show(bool immediate = false);
    void Hide(bool immediate = false);
    void SetInteractable(bool flag);

    Engine::UI::Image* Image() const { return _image.Get(); }
    Engine::UI::Button* Button() const { return _button.Get(); }
    bool Interactable() const { return _interactable; }
    Engine::Vector3 DefaultScale() const { return _defaultScale; }

protected:
    void Awake() override;
    void OnDestroy() override;
    void SetManualInteractable(bool manualFlag, bool interactableFlag);

private:
    void Toggle(bool value, bool immediate);

    std::unique_ptr<MyButtonAnimation> _myButtonAnimation;
    bool _interactable = true;
    bool _manualInteractable = false;
    Engine::Tween _sequence;
    Engine::Vector3 _defaultScale{1, 1, 1};
};

} // namespace UI::Buttons
