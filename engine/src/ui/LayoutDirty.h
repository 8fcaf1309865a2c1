#pragma once

// What a canvas update needs to know to lay out only what changed. Private to engine/.

#include <cstdint>
#include <cstring>

namespace Engine {
class Transform;
namespace UI {
class RectTransform;
}
} // namespace Engine

namespace Engine::UI::detail {

// The root canvas above `transform` lays out again at its next update.
void MarkLayoutDirty(const Transform* transform);

// What changed of a rectangle's own values.
enum RectChange : uint8_t {
    // The anchored position only: no size under it changes, only a group above places it.
    kRectMoved = 1,
    // Anchors, pivot or size: its subtree and the groups above that size by their children.
    kRectResized = 2,
};
// Lays out at the next canvas update what the change reaches, not the whole canvas.
void MarkRectChanged(RectTransform* rect, uint8_t change);
// A rectangle with a change pending is going away.
void ForgetRect(RectTransform* rect);

// A rectangle moved, resized or went stale with an ancestor: what was found under the pointer
// may no longer hold. The version grows with each such change.
void NoteRectMoved();
uint64_t RectPlacementVersion();

// A running hash of the values a layout reads from a component.
class LayoutHash {
public:
    LayoutHash& Add(uint64_t v) {
        _h = (_h ^ v) * 1099511628211ull;
        return *this;
    }
    LayoutHash& Add(float v) {
        uint32_t bits;
        std::memcpy(&bits, &v, sizeof bits);
        return Add(static_cast<uint64_t>(bits));
    }
    LayoutHash& Add(int v) { return Add(static_cast<uint64_t>(static_cast<uint32_t>(v))); }
    LayoutHash& Add(bool v) { return Add(static_cast<uint64_t>(v)); }
    uint64_t Value() const { return _h; }

private:
    uint64_t _h = 1469598103934665603ull;
};

} // namespace Engine::UI::detail
