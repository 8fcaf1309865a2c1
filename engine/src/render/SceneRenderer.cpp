#include <algorithm>
#include <vector>

#include "Engine/Application.h"
#include "Engine/Camera.h"
#include "Engine/GameObject.h"
#include "Engine/Renderer.h"
#include "Engine/Screen.h"
#include "Engine/SpriteRenderer.h"
#include "Engine/Transform.h"
#include "UiPainter.h"

namespace Engine {

namespace {

constexpr Color kDefaultBackground{0.17f, 0.22f, 0.3f, 1};

struct RendererState {
    Renderer::ShapeLookup lookup;
    Color background = kDefaultBackground;
};

RendererState& State() {
    static RendererState state;
    static bool registered = (RegisterStaticReset([] { state = RendererState{}; }), true);
    (void)registered;
    return state;
}

void DrawSprite(Painter& painter, const SpriteRenderer& sprite, const Affine2D& toPixels) {
    painter.SetTransform(toPixels);
    const Vector2 size = sprite.GetSize();
    const Color tint = sprite.GetColor();
    std::span<const SpriteShape> shapes;
    if (State().lookup) shapes = State().lookup(sprite);
    if (shapes.empty()) {
        painter.Draw({ShapeKind::Rect, {}, size, 0, 0, tint});
        return;
    }
    const float side = std::min(std::fabs(size.x), std::fabs(size.y));
    for (const SpriteShape& entry : shapes) {
        Shape s = entry.shape;
        s.center = {s.center.x * size.x, s.center.y * size.y};
        s.size = {s.size.x * size.x, s.size.y * size.y};
        s.corner *= side;
        s.thickness *= side;
        s.color = entry.tinted
                      ? Color(s.color.r * tint.r, s.color.g * tint.g, s.color.b * tint.b, s.color.a * tint.a)
                      : Color(s.color.r, s.color.g, s.color.b, s.color.a * tint.a);
        painter.Draw(s);
    }
}

} // namespace

void Renderer::SetShapeLookup(ShapeLookup lookup) {
    State().lookup = std::move(lookup);
}
void Renderer::SetBackground(Color color) {
    State().background = color;
}
Color Renderer::Background() {
    return State().background;
}

bool Renderer::SpriteToPixels(const SpriteRenderer& sprite, int width, int height, Affine2D& out) {
    const Camera* camera = Camera::Main();
    if (!camera) return false;
    const Matrix4x4 world = sprite.GetTransform()->LocalToWorldMatrix();
    const float sx = static_cast<float>(width) / static_cast<float>(Screen::Width());
    const float sy = static_cast<float>(height) / static_cast<float>(Screen::Height());
    // Orthographic: the map is affine, so three points fix it.
    auto pixel = [&](float x, float y) {
        const Vector3 screen = camera->WorldToScreenPoint(world.MultiplyPoint({x, y, 0}));
        return Vector2(screen.x * sx, static_cast<float>(height) - screen.y * sy);
    };
    const Vector2 o = pixel(0, 0), ex = pixel(1, 0), ey = pixel(0, 1);
    out = {ex.x - o.x, ey.x - o.x, o.x, ex.y - o.y, ey.y - o.y, o.y};
    return true;
}

Bitmap Renderer::RenderFrame() {
    Bitmap frame(Screen::Width(), Screen::Height());
    RenderFrame(frame);
    return frame;
}

void Renderer::RenderFrame(Bitmap& target) {
    Painter painter(target);
    painter.Clear(State().background);

    std::vector<SpriteRenderer*> sprites;
    for (SpriteRenderer* sprite : GameObject::FindObjectsOfType<SpriteRenderer>())
        if (sprite->IsEnabled()) sprites.push_back(sprite);
    // Creation order breaks ties, so a frame never depends on the scene walk.
    std::stable_sort(sprites.begin(), sprites.end(), [](const SpriteRenderer* a, const SpriteRenderer* b) {
        if (a->GetSortingOrder() != b->GetSortingOrder()) return a->GetSortingOrder() < b->GetSortingOrder();
        return a->GetInstanceID() < b->GetInstanceID();
    });
    for (const SpriteRenderer* sprite : sprites) {
        Affine2D toPixels;
        if (!SpriteToPixels(*sprite, target.Width(), target.Height(), toPixels)) break;
        DrawSprite(painter, *sprite, toPixels);
    }

    painter.SetTransform({});
    detail::PaintUi(painter);
}

} // namespace Engine
