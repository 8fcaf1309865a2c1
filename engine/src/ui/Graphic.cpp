/*
 * Links drawable elements to their canvas, hit testing and layout, and turns an image's fill
 * settings into geometry. Changing either sprite marks the layout dirty and then notifies
 * listeners. Fill settings don't touch layout: GetFillPolygon reads them on demand and returns
 * points in a unit square with its origin at the bottom left. For radial fills RadialFan builds
 * the outline, asking Exit where each end of the sweep meets the square's edge.
 */
#include "Engine/UI/Graphic.h"

#include <algorithm>
#include <cmath>

#include "Engine/Debug.h"
#include "Engine/Renderer.h"
#include "Engine/UI/Canvas.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/RectTransform.h"
#include "LayoutDirty.h"

namespace Engine::UI {

std::shared_ptr<const Sprite> Sprite::FromPixels(std::string name, std::shared_ptr<const Bitmap> pixels) {
    // Read the size before pixels is moved from below; null pixels give a zero size.
    const Vector2 size =
        pixels ? Vector2{static_cast<float>(pixels->Width()), static_cast<float>(pixels->Height())}
               : Vector2{};
    return std::make_shared<const Sprite>(Sprite{std::move(name), size, {}, std::move(pixels)});
}

// A Graphic field left off this list starts at its default in the copy, so a new field that must
// survive copying has to be added here.
Graphic::Graphic(const Graphic& other)
    : UIBehaviour(other), IColorTarget(other), raycastTarget(other.raycastTarget), _color(other._color),
      _rendererColor(other._rendererColor) {}

// Walks up from this object and returns the nearest enabled canvas. If none is enabled it falls
// back to the nearest disabled one, and to null when there is no canvas at all.
Canvas* Graphic::GetCanvas() const {
    Canvas* any = nullptr;
    for (Transform* t = GetTransform(); t; t = t->GetParent())
        if (auto* c = t->GetGameObject()->GetComponent<Canvas>()) {
            if (c->IsEnabled()) return c;
            if (!any) any = c;
        }
    return any;
}

bool Graphic::Raycast(Vector2 screenPoint) const {
    return RectTransformUtility::RectangleContainsScreenPoint(GetRectTransform(), screenPoint);
}

void Graphic::SetLayoutDirty() {
    // A listener's std::exception is logged and stops here, so the setter that called this still
    // returns normally.
    try {
        _dirtyLayout.Invoke();
    } catch (const std::exception& e) {
        Debug::LogException(e, this);
    }
}

// ---------------------------------------------------------------- image

void Image::SetSprite(SpriteRef sprite) {
    if (sprite == _sprite) return;
    _sprite = std::move(sprite);
    // An image without a game object has no layout to mark, but its listeners are still told.
    if (GetGameObject()) detail::MarkLayoutDirty(GetTransform());
    SetLayoutDirty();
}

void Image::SetOverrideSprite(SpriteRef sprite) {
    if (sprite == _overrideSprite) return;
    _overrideSprite = std::move(sprite);
    if (GetGameObject()) detail::MarkLayoutDirty(GetTransform());
    SetLayoutDirty();
}

uint64_t Image::LayoutInputs() const {
    return detail::LayoutHash()
        .Add(reinterpret_cast<uint64_t>(_sprite.get()))
        .Add(reinterpret_cast<uint64_t>(_overrideSprite.get()))
        .Value();
}

void Image::SetFillAmount(float amount) {
    _fillAmount = Mathf::Clamp01(amount);
}

float Image::PreferredWidth() const {
    auto sprite = GetActiveSprite();
    return sprite ? sprite->size.x : 0;
}

float Image::PreferredHeight() const {
    auto sprite = GetActiveSprite();
    return sprite ? sprite->size.y : 0;
}

void Image::SetNativeSize() {
    auto sprite = GetActiveSprite();
    if (!sprite) return;
    RectTransform* rect = GetRectTransform();
    rect->SetAnchorMax(rect->GetAnchorMin());
    rect->SetSizeDelta(sprite->size);
}

namespace {

// Where a ray from c (inside the unit square or on its edge) at angle degrees leaves it.
Vector2 Exit(Vector2 c, float degrees) {
    float rad = degrees * Mathf::Deg2Rad;
    float dx = std::cos(rad), dy = std::sin(rad);
    // In float, the cosine of 90 degrees is a tiny negative number, not zero. Without this
    // threshold a ray going up from (0, 0) would get tx = 0 and stop where it began instead of
    // reaching (0, 1).
    constexpr float tiny = 1e-6f;
    float tx = dx > tiny ? (1 - c.x) / dx : dx < -tiny ? -c.x / dx : INFINITY;
    float ty = dy > tiny ? (1 - c.y) / dy : dy < -tiny ? -c.y / dy : INFINITY;
    float t = std::min(tx, ty);
    Vector2 p{c.x + dx * t, c.y + dy * t};
    return {Mathf::Clamp01(p.x), Mathf::Clamp01(p.y)};
}

// A fan from c sweeping `sweep` degrees (negative: clockwise) from `start`.
std::vector<Vector2> RadialFan(Vector2 c, float start, float sweep) {
    std::vector<Vector2> fan{c, Exit(c, start)};
    const Vector2 corners[4] = {{1, 1}, {0, 1}, {0, 0}, {1, 0}};
    std::vector<std::pair<float, Vector2>> passed;
    for (auto corner : corners) {
        // The centre has no direction from itself, so it can't be placed along the sweep.
        if (corner == c) continue;
        float angle = std::atan2(corner.y - c.y, corner.x - c.x) * Mathf::Rad2Deg;
        // How far along the sweep the corner lies.
        float along = sweep < 0 ? start - angle : angle - start;
        // Bring the distance into 0 to 360. From (1, 1) with start 180, corner (0, 0) lies at
        // -135, giving -315 and then 45.
        along = std::fmod(along, 360.0f);
        if (along < 0) along += 360.0f;
        // Corners at either end of the sweep are left out because Exit already supplies those
        // points.
        if (along > 1e-3f && along < std::fabs(sweep) - 1e-3f) passed.emplace_back(along, corner);
    }
    std::sort(passed.begin(), passed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [along, corner] : passed)
        fan.push_back(corner);
    fan.push_back(Exit(c, start + sweep));
    return fan;
}

} // namespace

std::vector<Vector2> Image::GetFillPolygon() const {
    if (type != Type::Filled) return {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    float a = _fillAmount;
    if (a <= 0) return {};
    int origin = fillOrigin;
    switch (fillMethod) {
    case FillMethod::Horizontal:
        if (origin == 1) return {{1 - a, 0}, {1, 0}, {1, 1}, {1 - a, 1}};
        return {{0, 0}, {a, 0}, {a, 1}, {0, 1}};
    case FillMethod::Vertical:
        if (origin == 1) return {{0, 1 - a}, {1, 1 - a}, {1, 1}, {0, 1}};
        return {{0, 0}, {1, 0}, {1, a}, {0, a}};
    case FillMethod::Radial90: {
        // Corner and the quarter it sweeps: bottom left, top left, top right, bottom right.
        const Vector2 centres[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
        const float low[4] = {0, -90, 180, 90};
        int o = std::clamp(origin, 0, 3);
        // Clockwise starts at the quarter's far side and sweeps back over the same quarter. Origin
        // 0 at half fill runs from 90 to 45 degrees, giving the triangle (0, 0), (0, 1), (1, 1).
        float start = fillClockwise ? low[o] + 90 : low[o];
        return RadialFan(centres[o], start, (fillClockwise ? -90.0f : 90.0f) * a);
    }
    case FillMethod::Radial180: {
        // Edge and the half it sweeps: bottom, left, top, right.
        const Vector2 centres[4] = {{0.5f, 0}, {0, 0.5f}, {0.5f, 1}, {1, 0.5f}};
        const float low[4] = {0, -90, -180, 90};
        int o = std::clamp(origin, 0, 3);
        float start = fillClockwise ? low[o] + 180 : low[o];
        return RadialFan(centres[o], start, (fillClockwise ? -180.0f : 180.0f) * a);
    }
    case FillMethod::Radial360: {
        // Starts at the bottom, right, top or left edge's middle.
        const float starts[4] = {-90, 0, 90, 180};
        float start = starts[std::clamp(origin, 0, 3)];
        return RadialFan({0.5f, 0.5f}, start, (fillClockwise ? -360.0f : 360.0f) * a);
    }
    }
    return {};
}

} // namespace Engine::UI
