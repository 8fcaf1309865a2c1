#pragma once

#include "Engine/UI/EventSystem.h"
#include "Engine/UI/RectTransform.h"

namespace Engine::UI {

// Scrolls a content rectangle inside a viewport by dragging. Normalized positions run
// from 0 (content's left or bottom edge at the viewport's) to 1 (right or top edge).
class ScrollRect : public UIBehaviour, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
public:
    enum class MovementType {
        Unrestricted,
        // The content never leaves the viewport's edges.
        Clamped,
    };

    Ref<RectTransform> content;
    // Its own rectangle when empty.
    Ref<RectTransform> viewport;
    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Clamped;
    // Raised with the normalized position whenever the content moves.
    ListenerEvent<Vector2> onValueChanged;

    Vector2 GetNormalizedPosition() const {
        return {GetHorizontalNormalizedPosition(), GetVerticalNormalizedPosition()};
    }
    void SetNormalizedPosition(Vector2 position);
    float GetHorizontalNormalizedPosition() const { return GetNormalizedPosition(0); }
    void SetHorizontalNormalizedPosition(float value) { SetNormalizedPosition(value, 0); }
    float GetVerticalNormalizedPosition() const { return GetNormalizedPosition(1); }
    void SetVerticalNormalizedPosition(float value) { SetNormalizedPosition(value, 1); }
    bool IsDragging() const { return _dragging; }

    void OnBeginDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnEndDrag(PointerEventData& eventData) override;

protected:
    // Keeps clamped content inside after the content or the viewport resized.
    void LateUpdate() override;

private:
    RectTransform* ViewRect() const;
    // Content and view bounds in the view's local space.
    void Bounds(Rect& view, Rect& contentBounds) const;
    Vector2 CalculateOffset(Vector2 delta) const;
    void SetContentAnchoredPosition(Vector2 position);
    float GetNormalizedPosition(int axis) const;
    void SetNormalizedPosition(float value, int axis);

    bool _dragging = false;
    Vector2 _pointerStartLocal;
    Vector2 _contentStartPosition;
};

} // namespace Engine::UI
