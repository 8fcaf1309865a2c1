#pragma once

#include "Engine/UI/RectTransform.h"
#include "Engine/UI/Selectable.h"

namespace Engine::UI {

// A value in a range, set from code or by pressing and dragging along it. The fill
// rectangle grows from the start to the value and the handle sits at the value, both
// within their parents' rectangles (the area the pointer is measured against).
class Slider : public Selectable, public IDragHandler {
public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    Direction direction = Direction::LeftToRight;
    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    ListenerEvent<float> onValueChanged;

    float GetMinValue() const { return _minValue; }
    // Changing the range or the rounding clamps the value again (and may notify).
    void SetMinValue(float value);
    float GetMaxValue() const { return _maxValue; }
    void SetMaxValue(float value);
    bool GetWholeNumbers() const { return _wholeNumbers; }
    // Values round to whole numbers, halves to the even neighbour.
    void SetWholeNumbers(bool whole);

    float GetValue() const { return _value; }
    // Clamped to the range; raises onValueChanged when the value changes.
    void SetValue(float value) { Set(value, true); }
    void SetValueWithoutNotify(float value) { Set(value, false); }
    // 0 at the minimum, 1 at the maximum.
    float GetNormalizedValue() const;
    void SetNormalizedValue(float value);

    void OnPointerDown(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;

protected:
    void Start() override { UpdateVisuals(); }

private:
    float ClampValue(float value) const;
    void Set(float value, bool sendCallback);
    void UpdateVisuals();
    void UpdateDrag(const PointerEventData& eventData);

    float _minValue = 0;
    float _maxValue = 1;
    bool _wholeNumbers = false;
    float _value = 0;
};

} // namespace Engine::UI
