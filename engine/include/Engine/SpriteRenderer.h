#pragma once

#include <string>

#include "Engine/Behaviour.h"
#include "Engine/Material.h"
#include "Engine/Math.h"

namespace Engine {

namespace detail {
class VisibilityCheck;
}

// An axis-aligned box in world space.
struct Bounds {
    Vector3 center;
    Vector3 size;
    Vector3 Min() const { return center - size * 0.5f; }
    Vector3 Max() const { return center + size * 0.5f; }
};

// A rectangle of `size` local units centred on its object, drawn in `sortingOrder`.
// Once per frame (at FrameHook::Render) it is tested against the main camera's
// view; every behaviour on its object hears OnBecameVisible / OnBecameInvisible
// when that changes. It starts invisible; a disabled renderer is invisible.
class SpriteRenderer : public Behaviour {
public:
    Vector2 GetSize() const { return _size; }
    void SetSize(Vector2 size);
    Color GetColor() const { return _color; }
    void SetColor(Color color) { _color = color; }
    int GetSortingOrder() const { return _sortingOrder; }
    void SetSortingOrder(int order) { _sortingOrder = order; }
    // Names the picture; the renderer's shape table turns names into drawn shapes.
    const std::string& GetSpriteName() const { return _spriteName; }
    void SetSpriteName(std::string name) { _spriteName = std::move(name); }

    // This renderer's own material; a copy of the renderer gets a copy of it.
    Material& GetMaterial() { return _material; }
    const Material& GetMaterial() const { return _material; }

    // The world-space box around the transformed rectangle.
    Bounds GetBounds() const;
    // As of the last check.
    bool IsVisible() const { return _visible; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class detail::VisibilityCheck;
    Vector2 _size = Vector2::One();
    Color _color = Color::White();
    int _sortingOrder = 0;
    std::string _spriteName;
    Material _material;
    bool _visible = false;
};

} // namespace Engine
