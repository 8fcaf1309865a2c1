#pragma once

// What a canvas update needs to know to lay out only what changed. Private to engine/.

#include <cstdint>
#include <cstring>

namespace Engine {
class Transform;
}

namespace Engine::UI::detail {

// The root canvas above `transform` lays out again at its next update.
void MarkLayoutDirty(const Transform* transform);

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
