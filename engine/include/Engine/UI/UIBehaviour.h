#pragma once

#include <cstdint>
#include <string>

#include "Engine/Behaviour.h"
#include "Engine/Event.h"
#include "Engine/GameObject.h"

namespace Engine::UI {

class RectTransform;

namespace detail {
struct CanvasUpdate;
}

// Where content sits inside a rectangle (texts, layout groups).
enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

// Horizontal (0) and vertical (1) fractions of an anchor: 0, 0.5 or 1.
inline float AnchorFractionX(TextAnchor a) {
    return static_cast<float>(static_cast<int>(a) % 3) * 0.5f;
}
inline float AnchorFractionY(TextAnchor a) {
    return static_cast<float>(static_cast<int>(a) / 3) * 0.5f;
}

// Insets of a rectangle in pixels.
struct RectOffset {
    int left = 0, right = 0, top = 0, bottom = 0;
    int Horizontal() const { return left + right; }
    int Vertical() const { return top + bottom; }
};

// An event whose listeners belong to the live component: a copy made by Instantiate
// starts without them (the copies add their own), so a copy never calls into the original.
template <class... A> class ListenerEvent : public Event<A...> {
public:
    ListenerEvent() = default;
    ListenerEvent(const ListenerEvent&) : Event<A...>() {}
    ListenerEvent& operator=(const ListenerEvent&) { return *this; }
};

// Base of the canvas UI's components.
class UIBehaviour : public Behaviour {
public:
    UIBehaviour();
    UIBehaviour(const UIBehaviour& other);
    ~UIBehaviour() override;

    // The object's RectTransform; one replaces the plain Transform when it has none yet.
    RectTransform* GetRectTransform() const;
    // Active in the hierarchy and enabled.
    bool IsActive() const { return IsActiveAndEnabled(); }

protected:
    friend struct detail::CanvasUpdate;
    // The object's rectangle changed size since the last canvas update.
    virtual void OnRectTransformDimensionsChange() {}
    // A hash of what a layout reads from this component besides its rectangle: a change
    // between canvas updates has its canvas laid out again.
    virtual uint64_t LayoutInputs() const { return 0; }
    // Every change of what a layout reads from it goes through setters that mark the layout,
    // so its inputs are never compared at a canvas update.
    virtual bool MarksLayoutChanges() const { return false; }

private:
    void EnabledChanged(bool enabled) final;
    // Whether a layout reads this component, found at its first enable.
    enum class LayoutKind : uint8_t { Unknown, Polled, Marked, None };
    LayoutKind _layoutKind = LayoutKind::Unknown;
    int _layoutSlot = -1;
};

// The object's RectTransform, added (replacing the plain Transform) when missing.
RectTransform* RequireRectTransform(GameObject* object);

// A new active object with a RectTransform, under parent when given (keeping its local values).
GameObject* CreateUIObject(std::string name, Transform* parent = nullptr);

// The object's rectangle stretched over its parent (anchors 0..1, no offsets).
RectTransform* StretchToParent(GameObject* object);
// The object's rectangle of `size`, centred on its parent's centre plus `position`.
RectTransform* PlaceCentered(GameObject* object, Vector2 position, Vector2 size);

} // namespace Engine::UI
