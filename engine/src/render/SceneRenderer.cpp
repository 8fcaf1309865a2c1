/*
 * Renders a frame of the scene into a bitmap. RenderFrame clears to the background, collects
 * sprites, playing particle systems and masks in one walk, sorts the drawables and paints them
 * from back to front, then lays the UI on top. Positions reach pixels through affine maps sampled
 * from the main camera, and masks become pixel-to-disc maps that Painter tests as cut-outs. The
 * shape lookup and the background are shared by all frames until a static reset restores their
 * defaults.
 */
#include <algorithm>
#include <vector>

#include "Engine/Application.h"
#include "Engine/Camera.h"
#include "Engine/GameObject.h"
#include "Engine/ParticleSystem.h"
#include "Engine/Renderer.h"
#include "Engine/Screen.h"
#include "Engine/SpriteMask.h"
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
    // The comma expression runs the registration once, on the first call, and gives the static its
    // value.
    static bool registered = (RegisterStaticReset([] { state = RendererState{}; }), true);
    (void)registered;
    return state;
}

void DrawSprite(Painter& painter, const SpriteRenderer& sprite, const Affine2D& toPixels) {
    painter.SetTransform(toPixels);
    const Vector2 size = sprite.GetSize();
    Color tint = sprite.GetColor();
    // Material opacity goes into the tint's alpha, so it fades both the plain rectangle and the
    // looked-up shapes.
    tint.a *= sprite.GetMaterial().Opacity();
    std::span<const SpriteShape> shapes;
    if (State().lookup) shapes = State().lookup(sprite);
    // Without a lookup, or when it knows no shapes for the sprite, a plain tinted rectangle stands
    // in.
    if (shapes.empty()) {
        painter.Draw({ShapeKind::Rect, {}, size, 0, 0, tint});
        return;
    }
    // Shapes are given as fractions of the sprite. Centres and sizes stretch per axis, but corner
    // and thickness are single lengths and follow the shorter side: in a 4 by 2 sprite a corner of
    // 0.1 becomes 0.2.
    const float side = std::min(std::fabs(size.x), std::fabs(size.y));
    for (const SpriteShape& entry : shapes) {
        Shape s = entry.shape;
        s.center = {s.center.x * size.x, s.center.y * size.y};
        s.size = {s.size.x * size.x, s.size.y * size.y};
        s.corner *= side;
        s.thickness *= side;
        // An untinted shape keeps its own colours but still takes the tint's alpha, so it fades
        // with the sprite.
        s.color = entry.tinted
                      ? Color(s.color.r * tint.r, s.color.g * tint.g, s.color.b * tint.b, s.color.a * tint.a)
                      : Color(s.color.r, s.color.g, s.color.b, s.color.a * tint.a);
        painter.Draw(s);
    }
}

// Apply b, then a.
Affine2D Compose(const Affine2D& a, const Affine2D& b) {
    return {a.m00 * b.m00 + a.m01 * b.m10,         a.m00 * b.m01 + a.m01 * b.m11,
            a.m00 * b.m02 + a.m01 * b.m12 + a.m02, a.m10 * b.m00 + a.m11 * b.m10,
            a.m10 * b.m01 + a.m11 * b.m11,         a.m10 * b.m02 + a.m11 * b.m12 + a.m12};
}

// Local units of a world matrix to pixels of a target of this size.
bool MatrixToPixels(const Matrix4x4& world, int width, int height, Affine2D& out) {
    const Camera* camera = Camera::Main();
    // Without a main camera there is no map; out is left as it was and the caller must check the
    // result.
    if (!camera) return false;
    // The target may differ from the screen in size: 400 pixels for a screen 800 wide gives 0.5.
    const float sx = static_cast<float>(width) / static_cast<float>(Screen::Width());
    const float sy = static_cast<float>(height) / static_cast<float>(Screen::Height());
    // Orthographic: the map is affine, so three points fix it.
    auto pixel = [&](float x, float y) {
        const Vector3 screen = camera->WorldToScreenPoint(world.MultiplyPoint({x, y, 0}));
        // Screen y runs up and bitmap rows run down, hence the flip.
        return Vector2(screen.x * sx, static_cast<float>(height) - screen.y * sy);
    };
    const Vector2 o = pixel(0, 0), ex = pixel(1, 0), ey = pixel(0, 1);
    // The steps from the origin to (1, 0) and (0, 1) are the columns of the linear part, and the
    // origin's own pixel is the translation.
    out = {ex.x - o.x, ey.x - o.x, o.x, ex.y - o.y, ey.y - o.y, o.y};
    return true;
}

// A mask and its pixel-to-unit-disc map on this frame's target.
struct MaskCut {
    const SpriteMask* mask;
    Affine2D toUnitDisc;
};

std::vector<MaskCut> MaskCuts(const std::vector<SpriteMask*>& masks, int width, int height) {
    std::vector<MaskCut> out;
    for (const SpriteMask* mask : masks) {
        const Vector2 size = mask->GetSize();
        Affine2D toPixels;
        // An empty mask cuts nothing, and its size would be a divisor below.
        if (size.x == 0 || size.y == 0) continue;
        if (!MatrixToPixels(mask->GetTransform()->LocalToWorldMatrix(), width, height, toPixels)) continue;
        // Half the size maps to 1. For a mask 4 by 2, the local points (2, 0) and (0, 1) both land
        // on the disc's rim.
        const Affine2D toUnit{2.0f / size.x, 0, 0, 0, 2.0f / size.y, 0};
        out.push_back({mask, Compose(toUnit, toPixels.Inverse())});
    }
    return out;
}

std::vector<Affine2D> CutoutsFor(int order, const std::vector<MaskCut>& cuts) {
    std::vector<Affine2D> out;
    for (const MaskCut& cut : cuts)
        if (cut.mask->ActsOn(order)) out.push_back(cut.toUnitDisc);
    return out;
}

void DrawParticles(Painter& painter, const ParticleSystem& system, const Affine2D& worldToPixels) {
    // Particle positions are used as world coordinates, so one map serves the whole system; size
    // is the diameter.
    painter.SetTransform(worldToPixels);
    for (const ParticleSystem::Particle& p : system.LiveParticles())
        painter.Draw({ShapeKind::Circle, {p.position.x, p.position.y}, {p.size, p.size}, 0, 0, p.color});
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
    return MatrixToPixels(sprite.GetTransform()->LocalToWorldMatrix(), width, height, out);
}

Bitmap Renderer::RenderFrame() {
    Bitmap frame(Screen::Width(), Screen::Height());
    RenderFrame(frame);
    return frame;
}

void Renderer::RenderFrame(Bitmap& target) {
    Painter painter(target);
    painter.Clear(State().background);

    // Sprites and particle systems in one drawing order; creation order breaks ties, so a frame never
    // depends on the scene walk.
    struct Item {
        // Exactly one of the two pointers is set, and that tells the kind when drawing.
        int order;
        int64_t id;
        const SpriteRenderer* sprite;
        const ParticleSystem* particles;
    };
    std::vector<Item> items;
    std::vector<SpriteMask*> masks;
    // One walk over the scene for all three kinds.
    GameObject::VisitSceneObjects(false, false, [&](GameObject& object) {
        for (SpriteRenderer* sprite : object.GetComponents<SpriteRenderer>())
            if (sprite->IsEnabled())
                items.push_back({sprite->GetSortingOrder(), sprite->GetInstanceID(), sprite, nullptr});
        for (ParticleSystem* system : object.GetComponents<ParticleSystem>())
            if (system->IsEnabled() && system->IsPlaying())
                items.push_back({system->sortingOrder, system->GetInstanceID(), nullptr, system});
        for (SpriteMask* mask : object.GetComponents<SpriteMask>())
            if (mask->IsEnabled()) masks.push_back(mask);
        return true;
    });
    std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
        if (a.order != b.order) return a.order < b.order;
        return a.id < b.id;
    });

    const std::vector<MaskCut> cuts = MaskCuts(masks, target.Width(), target.Height());
    Affine2D worldToPixels;
    // With no camera the items are dropped, but the background and the UI still make a frame.
    if (!MatrixToPixels(Matrix4x4{}, target.Width(), target.Height(), worldToPixels)) items.clear();
    for (const Item& item : items) {
        if (item.particles) {
            // Masks cut sprites only; the last sprite's cut-outs must not reach the particles.
            painter.ClearCutouts();
            DrawParticles(painter, *item.particles, worldToPixels);
            continue;
        }
        Affine2D toPixels;
        // This fails only for want of a main camera, which would hold for the remaining items too.
        if (!SpriteToPixels(*item.sprite, target.Width(), target.Height(), toPixels)) break;
        // With masks about, each sprite replaces the set even by an empty one, so the cut-outs of
        // the sprite before do not linger.
        if (!cuts.empty()) painter.SetCutouts(CutoutsFor(item.order, cuts));
        DrawSprite(painter, *item.sprite, toPixels);
    }
    painter.ClearCutouts();

    // The last item's map and cut-outs must not carry over into the UI.
    painter.SetTransform({});
    detail::PaintUi(painter);
}

} // namespace Engine
