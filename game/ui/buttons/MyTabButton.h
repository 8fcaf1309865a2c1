/*
 * Declares a button that reports its own clicks and leaves the choice of the selected tab to the
 * caller of EnableSelection.
 */
#pragma once

#include "Engine/Easing.h"
#include "Engine/Math.h"
#include "Engine/Object.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/RectTransform.h"
#include "ui/buttons/MyButton.h"

namespace UI::Buttons {

// A tab of the menu's tab bar: its body slides up while selected.
class MyTabButton : public MyButton {
public:
    // Passes the clicked tab along, so one listener can serve several tabs.
    Engine::UI::ListenerEvent<MyTabButton*> OnTabClick;

    // Scene data.
    Engine::Ref<Engine::UI::Image> _selection;
    Engine::Ref<Engine::UI::RectTransform> _selectionBody;
    // While false, the _selection image is left as the scene set it.
    bool _switchSelection = false;
    // How far below its resting place the body waits while unselected.
    float _hideAnchoredPositionY = 50.0f;
    float _showUpDuration = 0.2f;
    float _hideDownDuration = 0.1f;
    Engine::Easing _showEase = Engine::Easing::OutBack;
    Engine::Easing _hideEase = Engine::Easing::InBack;

    void EnableSelection(bool flag);
    bool IsSelected() const { return _isSelected; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void RaiseTabClick() { OnTabClick.Invoke(this); }

    // Starts false to match the lowered body that Awake sets up, so EnableSelection(false) does
    // nothing on a fresh tab.
    bool _isSelected = false;
    Engine::Vector2 _defaultBodyAnchoredPosition;
};

} // namespace UI::Buttons
