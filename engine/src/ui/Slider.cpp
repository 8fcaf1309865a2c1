/*
 * Keeps a number between a minimum and a maximum and shows it through the anchors of a fill and a
 * handle rectangle. UpdateDrag turns presses and drags into a position from 0 to 1, which
 * SetNormalizedValue maps onto the limits. Set clamps, stores, redraws and then tells the
 * listeners, in that order, so a listener reads the new value. A change of limits also goes
 * through Set, since the old value may no longer fit.
 */
#include "Engine/UI/Slider.h"

#include <cmath>

namespace Engine::UI {

namespace {
bool Vertical(Slider::Direction d) {
    return d == Slider::Direction::BottomToTop || d == Slider::Direction::TopToBottom;
}
bool Reversed(Slider::Direction d) {
    return d == Slider::Direction::RightToLeft || d == Slider::Direction::TopToBottom;
}
} // namespace

float Slider::ClampValue(float value) const {
    float clamped = Mathf::Clamp(value, _minValue, _maxValue);
    // The default rounding mode sends halves to the even neighbour.
    if (_wholeNumbers) clamped = std::nearbyint(clamped);
    return clamped;
}

void Slider::Set(float value, bool sendCallback) {
    float next = ClampValue(value);
    // Compared after clamping: with a maximum of 10, setting 12 while the value is 10 neither
    // redraws nor calls back.
    if (next == _value) return;
    _value = next;
    UpdateVisuals();
    if (sendCallback) onValueChanged.Invoke(_value);
}

void Slider::SetMinValue(float value) {
    if (value == _minValue) return;
    _minValue = value;
    Set(_value, true);
    // Set returns early when the value still fits, yet its position has moved: 5 in 0 to 10 sits
    // at 0.5, but at 1/6 once the minimum is 4.
    UpdateVisuals();
}

void Slider::SetMaxValue(float value) {
    if (value == _maxValue) return;
    _maxValue = value;
    Set(_value, true);
    UpdateVisuals();
}

void Slider::SetWholeNumbers(bool whole) {
    if (whole == _wholeNumbers) return;
    _wholeNumbers = whole;
    Set(_value, true);
    UpdateVisuals();
}

float Slider::GetNormalizedValue() const {
    // Equal limits would divide by zero.
    if (Mathf::Approximately(_minValue, _maxValue)) return 0;
    return Mathf::Clamp01((_value - _minValue) / (_maxValue - _minValue));
}

void Slider::SetNormalizedValue(float value) {
    SetValue(_minValue + (_maxValue - _minValue) * Mathf::Clamp01(value));
}

void Slider::UpdateVisuals() {
    int axis = Vertical(direction) ? 1 : 0;
    float n = GetNormalizedValue();
    auto set = [axis](Vector2 v, float value) {
        (axis == 0 ? v.x : v.y) = value;
        return v;
    };
    if (RectTransform* fill = fillRect.Get()) {
        if (Reversed(direction)) {
            // At n 0.25 a reversed fill spans 0.75 to 1 and the handle sits at 0.75.
            fill->SetAnchorMin(set(fill->GetAnchorMin(), 1 - n));
            fill->SetAnchorMax(set(fill->GetAnchorMax(), 1));
        } else {
            fill->SetAnchorMin(set(fill->GetAnchorMin(), 0));
            fill->SetAnchorMax(set(fill->GetAnchorMax(), n));
        }
    }
    if (RectTransform* handle = handleRect.Get()) {
        float at = Reversed(direction) ? 1 - n : n;
        handle->SetAnchorMin(set(handle->GetAnchorMin(), at));
        handle->SetAnchorMax(set(handle->GetAnchorMax(), at));
    }
}

void Slider::UpdateDrag(const PointerEventData& eventData) {
    RectTransform* area = nullptr;
    if (RectTransform* handle = handleRect.Get()) area = dynamic_cast<RectTransform*>(handle->GetParent());
    if (!area)
        if (RectTransform* fill = fillRect.Get()) area = dynamic_cast<RectTransform*>(fill->GetParent());
    if (!area) return;
    Vector2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(area, eventData.position,
                                                                  eventData.pressEventCamera, local))
        return;
    Rect r = area->GetRect();
    int axis = Vertical(direction) ? 1 : 0;
    float size = axis == 0 ? r.width : r.height;
    if (size <= 0) return;
    // Measured from the rectangle's own edge: with r.x -100 and width 200, local x 50 gives 0.75,
    // or 0.25 when reversed. A pointer outside the area gives a result beyond 0 or 1, which
    // SetNormalizedValue clamps.
    float n = ((axis == 0 ? local.x - r.x : local.y - r.y)) / size;
    SetNormalizedValue(Reversed(direction) ? 1 - n : n);
}

void Slider::OnPointerDown(PointerEventData& eventData) {
    Selectable::OnPointerDown(eventData);
    if (!IsActive() || !IsInteractable()) return;
    // A slider follows the pointer from the press on, with no drag threshold.
    eventData.useDragThreshold = false;
    UpdateDrag(eventData);
}

void Slider::OnDrag(PointerEventData& eventData) {
    if (!IsActive() || !IsInteractable()) return;
    UpdateDrag(eventData);
}

} // namespace Engine::UI
