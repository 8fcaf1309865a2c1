#pragma once

#include "Engine/Object.h"
#include "Engine/Routine.h"
#include "Engine/Tween.h"
#include "Engine/UI/CanvasGroup.h"
#include "Engine/UI/EventSystem.h"
#include "Engine/UI/RectTransform.h"
#include "ui/buttons/BoosterButton.h"
#include "ui/buttons/MyButton.h"

namespace UI::Buttons {

// The settings button: folds the settings menu open and shut; its own rectangle grows down
// over the menu while open, so taps there stay with the menu.
class SettingsExpandButton : public MyButton,
                             public Engine::UI::IPointerDownHandler,
                             public Engine::UI::IPointerUpHandler {
public:
    // Scene data.
    Engine::Ref<Engine::UI::RectTransform> _myRect;
    Engine::Ref<Engine::UI::RectTransform> _expandRect;
    Engine::Ref<Engine::UI::CanvasGroup> _expandCanvas;
    Engine::Ref<HideSettingsButton> _settingsButton;
    float _openDuration = 0.3f;

    // A long press only logs; presses add up, releasing does not reset the count.
    static constexpr float kHoldSeconds = 5.0f;

    void ClickButton() override;
    void OnPointerExit(Engine::UI::PointerEventData& eventData) override;
    void OnPointerDown(Engine::UI::PointerEventData& eventData) override;
    void OnPointerUp(Engine::UI::PointerEventData& eventData) override;

    bool IsActivated() const { return _isActivated; }
    float HoldTime() const { return _holdTime; }

protected:
    void Awake() override;
    void OnDestroy() override;
    void Update() override;

private:
    void CloseImmediately();
    void Switch(bool active, bool animated);
    float MenuHeight() const;
    static Engine::Routine CloseOnceSized(SettingsExpandButton* self);

    bool _isActivated = false;
    float _holdTime = 0;
    bool _isPressed = false;
    Engine::Tween _tweenCanvas;
    Engine::Tween _tweenBottom;
};

} // namespace UI::Buttons
