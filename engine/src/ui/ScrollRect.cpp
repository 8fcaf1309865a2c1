/*
 * Scrolls a content rectangle inside a view and, unless movement is unrestricted, pulls it back
 * when it leaves a gap at an edge. Bounds() brings both rectangles into the view's local space,
 * and CalculateOffset() derives from them the shift that closes the gap. A drag adds that shift to
 * the pointer's travel, while LateUpdate() applies it to Clamped content that was displaced in
 * some other way. Moving the content raises onValueChanged with the new normalized position.
 */
#include "Engine/UI/ScrollRect.h"

#include <cmath>

namespace Engine::UI {

namespace {
float At(const Vector2& v, int axis) {
    return axis == 0 ? v.x : v.y;
}
float& At(Vector2& v, int axis) {
    return axis == 0 ? v.x : v.y;
}
// Gaps up to this size are ignored, so rounding does not set off corrections.
constexpr float kSlack = 0.001f;
} // namespace

RectTransform* ScrollRect::ViewRect() const {
    if (RectTransform* v = viewport.Get()) return v;
    return GetRectTransform();
}

void ScrollRect::Bounds(Rect& view, Rect& bounds) const {
    RectTransform* viewRect = ViewRect();
    view = viewRect->GetRect();
    RectTransform* c = content.Get();
    if (!c) {
        bounds = view;
        return;
    }
    // Goes through world space so that scale and rotation of the content are included; the result
    // is the upright box around it.
    auto corners = c->GetWorldCorners();
    Matrix4x4 toView = viewRect->WorldToLocalMatrix();
    Vector3 first = toView.MultiplyPoint(corners[0]);
    float x0 = first.x, x1 = first.x, y0 = first.y, y1 = first.y;
    for (const auto& corner : corners) {
        Vector3 p = toView.MultiplyPoint(corner);
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    // Content smaller than the view counts as view-sized, grown around its pivot.
    Vector2 size{x1 - x0, y1 - y0};
    Vector2 center{(x0 + x1) * 0.5f, (y0 + y1) * 0.5f};
    Vector2 pivot = c->GetPivot();
    for (int axis = 0; axis < 2; ++axis) {
        float excess = At(view.Size(), axis) - At(size, axis);
        if (excess > 0) {
            // With a view of 100, content of 60 and pivot 1, the excess is 40 and the centre moves
            // down by 20: the upper edge stays where it was and the growth goes below.
            At(center, axis) -= excess * (At(pivot, axis) - 0.5f);
            At(size, axis) = At(view.Size(), axis);
        }
    }
    bounds = {center.x - size.x * 0.5f, center.y - size.y * 0.5f, size.x, size.y};
}

// The delta is a move not made yet, so a position can be tested before it is taken.
Vector2 ScrollRect::CalculateOffset(Vector2 delta) const {
    Vector2 offset;
    if (movementType == MovementType::Unrestricted || !content) return offset;
    Rect view, bounds;
    Bounds(view, bounds);
    Vector2 min = bounds.Min() + delta, max = bounds.Max() + delta;
    if (horizontal) {
        // A view starting at 0 and content starting at 15 give -15, which closes the gap. Bounds()
        // makes the content at least as large as the view, so there cannot be a gap on both sides
        // and the order of the tests does not matter.
        float minOffset = view.XMin() - min.x, maxOffset = view.XMax() - max.x;
        if (minOffset < -kSlack)
            offset.x = minOffset;
        else if (maxOffset > kSlack)
            offset.x = maxOffset;
    }
    if (vertical) {
        float maxOffset = view.YMax() - max.y, minOffset = view.YMin() - min.y;
        if (maxOffset > kSlack)
            offset.y = maxOffset;
        else if (minOffset < -kSlack)
            offset.y = minOffset;
    }
    return offset;
}

void ScrollRect::SetContentAnchoredPosition(Vector2 position) {
    RectTransform* c = content.Get();
    if (!c) return;
    Vector2 current = c->GetAnchoredPosition();
    // An axis that does not scroll keeps its present value. If nothing is left to change, no event
    // is raised.
    if (!horizontal) position.x = current.x;
    if (!vertical) position.y = current.y;
    if (position == current) return;
    c->SetAnchoredPosition(position);
    onValueChanged.Invoke(GetNormalizedPosition());
}

float ScrollRect::GetNormalizedPosition(int axis) const {
    Rect view, bounds;
    Bounds(view, bounds);
    float contentSize = At(bounds.Size(), axis), viewSize = At(view.Size(), axis);
    float viewMin = At(view.Min(), axis), contentMin = At(bounds.Min(), axis);
    // With nothing to scroll the division below would be by zero or by a negative size, so the
    // answer is one of the two ends.
    if (contentSize <= viewSize || Mathf::Approximately(contentSize, viewSize))
        return viewMin > contentMin ? 1.0f : 0.0f;
    // A view of 100 over content of 300 that starts 50 before it gives 50 / 200 = 0.25.
    return (viewMin - contentMin) / (contentSize - viewSize);
}

void ScrollRect::SetNormalizedPosition(float value, int axis) {
    RectTransform* c = content.Get();
    if (!c) return;
    Rect view, bounds;
    Bounds(view, bounds);
    float hidden = At(bounds.Size(), axis) - At(view.Size(), axis);
    // The reverse of the getter: 0.25 with 200 hidden puts the content's start 50 before the
    // view's. The value is not clamped.
    float contentMin = At(view.Min(), axis) - value * hidden;
    Vector2 position = c->GetAnchoredPosition();
    float target = At(position, axis) + contentMin - At(bounds.Min(), axis);
    if (std::fabs(At(position, axis) - target) <= 0.01f) return;
    At(position, axis) = target;
    c->SetAnchoredPosition(position);
    onValueChanged.Invoke(GetNormalizedPosition());
}

// The axes are set one after the other, so listeners may be called twice.
void ScrollRect::SetNormalizedPosition(Vector2 position) {
    SetNormalizedPosition(position.x, 0);
    SetNormalizedPosition(position.y, 1);
}

void ScrollRect::OnBeginDrag(PointerEventData& eventData) {
    if (!IsActive() || !content) return;
    // The start is kept in view space, and the drag begins only if the point could be converted.
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(
            ViewRect(), eventData.position, eventData.pressEventCamera, _pointerStartLocal))
        return;
    _contentStartPosition = content->GetAnchoredPosition();
    _dragging = true;
}

void ScrollRect::OnDrag(PointerEventData& eventData) {
    if (!_dragging || !IsActive() || !content) return;
    Vector2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(ViewRect(), eventData.position,
                                                                  eventData.pressEventCamera, local))
        return;
    // Measured from the start of the drag, not from the last event, so errors do not add up and
    // pulling beyond the edge does not shift the content against the pointer for good.
    Vector2 position = _contentStartPosition + (local - _pointerStartLocal);
    // CalculateOffset() expects a move relative to where the content is now, hence the difference.
    position += CalculateOffset(position - content->GetAnchoredPosition());
    SetContentAnchoredPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData&) {
    _dragging = false;
}

void ScrollRect::LateUpdate() {
    RectTransform* c = content.Get();
    if (!c || movementType != MovementType::Clamped) return;
    Vector2 offset = CalculateOffset({});
    if (offset.x != 0 || offset.y != 0) SetContentAnchoredPosition(c->GetAnchoredPosition() + offset);
}

} // namespace Engine::UI
