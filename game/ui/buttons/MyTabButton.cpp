/*
 * Lowers the tab's body on waking and slides it up or down when the selection changes. A click
 * just raises OnTabClick with this tab; the tab does not select itself but waits for a call to
 * EnableSelection.
 */
#include "ui/buttons/MyTabButton.h"

#include "Engine/Tween.h"

namespace UI::Buttons {

void MyTabButton::Awake() {
    MyButton::Awake();
    if (Engine::UI::RectTransform* body = _selectionBody.Get()) {
        // Read before the body is lowered, since it is the base for both positions: a y of 20 with
        // an offset of 50 starts the tab at -30.
        _defaultBodyAnchoredPosition = body->GetAnchoredPosition();
        body->SetAnchoredPosition(_defaultBodyAnchoredPosition - Engine::Vector2{0, _hideAnchoredPositionY});
    }
    if (_switchSelection && _selection) _selection->SetEnabled(false);
    OnClick += Engine::Action(this, &MyTabButton::RaiseTabClick);
}

void MyTabButton::OnDestroy() {
    MyButton::OnDestroy();
    OnClick -= Engine::Action(this, &MyTabButton::RaiseTabClick);
}

void MyTabButton::EnableSelection(bool flag) {
    // A repeated call with the same flag would start the slide again.
    if (flag == _isSelected) return;
    _isSelected = flag;
    if (_switchSelection && _selection) _selection->SetEnabled(flag);
    Engine::UI::RectTransform* body = _selectionBody.Get();
    if (!body) return;
    const float y =
        flag ? _defaultBodyAnchoredPosition.y : _defaultBodyAnchoredPosition.y - _hideAnchoredPositionY;
    Engine::Tweens::MoveLocalAxis(body, Engine::Axis::Y, y, flag ? _showUpDuration : _hideDownDuration)
        .Curve(flag ? _showEase : _hideEase)
        .BindTo(body);
}

} // namespace UI::Buttons
