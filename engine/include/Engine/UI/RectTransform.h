#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "Engine/Math.h"
#include "Engine/Transform.h"

namespace Engine {
class Camera;
}

namespace Engine::UI {

namespace detail {
struct CanvasUpdate;
}

// A Transform with a rectangle placed against its parent's rectangle.
//
// The anchors (fractions of the parent's rectangle) give the anchor area; the size is
// the anchor area's size plus the size delta; the pivot (fraction of the own rectangle)
// is placed at the anchored position from the anchor area's reference point. The
// anchored position is what stays when the parent resizes or changes; writing the local
// position (SetLocalPosition, SetPosition, tweens) moves the anchored position with it.
// A parent that is not a RectTransform counts as a rectangle of size zero at its origin.
class RectTransform : public Transform {
public:
    enum class Axis { Horizontal = 0, Vertical = 1 };
    enum class Edge { Left, Right, Top, Bottom };

    RectTransform() : Transform(RectTag{}) {}
    RectTransform(const RectTransform& other) = default;
    ~RectTransform() override;

    Vector2 GetAnchorMin() const { return _anchorMin; }
    void SetAnchorMin(Vector2 anchor);
    Vector2 GetAnchorMax() const { return _anchorMax; }
    void SetAnchorMax(Vector2 anchor);
    Vector2 GetPivot() const { return _pivot; }
    // Keeps the anchored position, so the rectangle moves around the pivot.
    void SetPivot(Vector2 pivot);
    Vector2 GetAnchoredPosition() const { return _anchoredPosition; }
    void SetAnchoredPosition(Vector2 position);
    Vector2 GetSizeDelta() const { return _sizeDelta; }
    void SetSizeDelta(Vector2 size);
    // The lower-left and upper-right corners' offsets from their anchors.
    Vector2 GetOffsetMin() const;
    void SetOffsetMin(Vector2 offset);
    Vector2 GetOffsetMax() const;
    void SetOffsetMax(Vector2 offset);

    // The rectangle in local space: its origin is the pivot.
    Rect GetRect() const;
    // Local and world corners: bottom left, top left, top right, bottom right.
    std::array<Vector3, 4> GetLocalCorners() const;
    std::array<Vector3, 4> GetWorldCorners() const;

    // Sets the size along an axis, keeping the anchors.
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    // Anchors the rectangle to one edge of its parent, inset from it, with the given size.
    void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);

    // The parent's rectangle (zero size when the parent is not a RectTransform).
    Rect GetParentRect() const;

protected:
    void OnParentChanged() override;
    void OnLocalPositionChanged() override;

private:
    friend struct detail::CanvasUpdate;
    // The point in the parent's local space that the anchored position is measured from.
    Vector2 AnchorReference() const;
    // Writes the local position from the anchored position, then places the children.
    void Place();
    // Has the canvas above lay out again when the values a layout reads changed.
    void NoteLayoutChange();

    Vector2 _anchorMin{0.5f, 0.5f};
    Vector2 _anchorMax{0.5f, 0.5f};
    Vector2 _pivot{0.5f, 0.5f};
    Vector2 _anchoredPosition;
    Vector2 _sizeDelta{100.0f, 100.0f};
    bool _placing = false;
    // The rectangle the children were last placed against.
    std::optional<Rect> _placedRect;
    // Size last reported to OnRectTransformDimensionsChange.
    std::optional<Vector2> _reportedSize;
    // Anchors, pivot, anchored position and size delta when a change was last noted.
    std::optional<std::array<float, 10>> _noted;
    // A change waiting for the next canvas update; a copy starts with none.
    struct PendingLayout {
        // RectChange bits.
        uint8_t change = 0;
        // Listed as a root of the update's partial layout.
        bool root = false;
        PendingLayout() = default;
        PendingLayout(const PendingLayout&) {}
        PendingLayout& operator=(const PendingLayout&) { return *this; }
    };
    PendingLayout _pending;
};

// Screen and rectangle conversions. Screen points are pixels from the bottom left; a
// null camera means a screen-space overlay canvas, where world units are pixels.
class RectTransformUtility {
public:
    static bool RectangleContainsScreenPoint(const RectTransform* rect, Vector2 screenPoint,
                                             const Camera* camera = nullptr);
    // False when there is no rectangle.
    static bool ScreenPointToLocalPointInRectangle(const RectTransform* rect, Vector2 screenPoint,
                                                   const Camera* camera, Vector2& localPoint);
    static Vector2 WorldToScreenPoint(const Camera* camera, Vector3 world);
    // The axis-aligned screen rectangle around the rectangle's world corners.
    static Rect ScreenRect(const RectTransform* rect, const Camera* camera = nullptr);
};

} // namespace Engine::UI
