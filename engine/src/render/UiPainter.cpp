/*
 * Paints the collected UI onto a Painter's target, turning screen pixels with y up into target
 * pixels with y down. PaintUi takes canvases and items in list order, so later ones cover earlier
 * ones. For each item UiDrawer cuts the clip into its visible rectangles and draws the whole image
 * or text once under each of them. The text measurer used by layout lives here too and fills the
 * same paint settings as the drawing code.
 */
#include "UiPainter.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "Engine/Application.h"
#include "Engine/Renderer.h"
#include "Engine/Screen.h"
#include "Engine/UI/DrawList.h"
#include "Engine/UI/Text.h"
#include "Fonts.h"

namespace Engine {

namespace {

// The measurer leaves scale at 1 and so gets sizes in the element's own units; DrawText applies
// the element's scale when it draws.
TextPaint PaintFor(const UI::TextStyle& style, float scale = 1) {
    TextPaint paint;
    paint.size = style.fontSize * scale;
    paint.bold = style.bold;
    paint.italic = style.italic;
    paint.color = style.color;
    return paint;
}

// Measures with the font that draws, so layout and picture agree.
class GlyphMeasurer : public UI::ITextMeasurer {
public:
    float Width(std::string_view text, const UI::TextStyle& style) const override {
        return detail::MeasureTextPixels(text, PaintFor(style)).x;
    }
    // The height is read from an empty string, so it depends on the style alone and not on the
    // letters in the line.
    float LineHeight(const UI::TextStyle& style) const override {
        return detail::MeasureTextPixels({}, PaintFor(style)).y;
    }
    float SpriteWidth(const UI::TextStyle& style) const override { return style.fontSize; }
};

// The clip less every hole, as rectangles that do not overlap (screen pixels).
std::vector<Rect> VisibleParts(Rect clip, const std::vector<Rect>& holes) {
    // Starts with the whole clip and cuts each hole out of every piece left so far. A clip of
    // 0..100 both ways with a hole of 40..60 gives two 100x40 strips and two 40x20 sides. With no
    // holes the clip comes back whole; a hole that covers it leaves an empty list, and the item is
    // not drawn.
    std::vector<Rect> parts{clip};
    for (const Rect& hole : holes) {
        std::vector<Rect> next;
        for (const Rect& r : parts) {
            const float x0 = std::max(r.XMin(), hole.XMin()), x1 = std::min(r.XMax(), hole.XMax());
            const float y0 = std::max(r.YMin(), hole.YMin()), y1 = std::min(r.YMax(), hole.YMax());
            // A hole that only touches an edge cuts nothing, so the piece is kept as it is.
            if (x0 >= x1 || y0 >= y1) {
                next.push_back(r);
                continue;
            }
            // The strips below and above take the full width and the sides only the height of the
            // cut. Overlapping pieces would blend a translucent item twice.
            if (r.YMin() < y0) next.push_back(Rect::MinMax(r.XMin(), r.YMin(), r.XMax(), y0));
            if (y1 < r.YMax()) next.push_back(Rect::MinMax(r.XMin(), y1, r.XMax(), r.YMax()));
            if (r.XMin() < x0) next.push_back(Rect::MinMax(r.XMin(), y0, x0, y1));
            if (x1 < r.XMax()) next.push_back(Rect::MinMax(x1, y0, r.XMax(), y1));
        }
        parts = std::move(next);
    }
    return parts;
}

class UiDrawer {
public:
    explicit UiDrawer(Painter& painter)
        : _painter(painter), _height(static_cast<float>(painter.Target().Height())),
          _sx(static_cast<float>(painter.Target().Width()) / static_cast<float>(Screen::Width())),
          _sy(_height / static_cast<float>(Screen::Height())) {}

    void Draw(const UI::DrawItem& item) {
        const Rect whole(0, 0, static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height()));
        // An item without a clip is bounded by the screen.
        const Rect clip = item.clip.value_or(whole);
        for (const Rect& part : VisibleParts(clip, item.holes)) {
            _painter.PushClip(ToPixels(part));
            if (item.kind == UI::DrawItem::Kind::Image)
                DrawImage(item);
            else
                DrawText(item);
            _painter.PopClip();
        }
    }

private:
    // Screen pixels (y up) to target pixels (y down).
    Vector2 Pixel(Vector3 screen) const { return {screen.x * _sx, _height - screen.y * _sy}; }
    // Flipping y swaps the two edges: at scale 1 on a target 100 high, screen y 10..30 becomes
    // 70..90.
    Rect ToPixels(Rect screen) const {
        return Rect::MinMax(screen.XMin() * _sx, _height - screen.YMax() * _sy, screen.XMax() * _sx,
                            _height - screen.YMin() * _sy);
    }
    // Maps the local origin and the two unit points, then takes differences: the x and y axes
    // become the first two columns and the origin the third. This holds for matrices without
    // perspective.
    Affine2D LocalToPixels(const Matrix4x4& m) const {
        const Vector2 o = Pixel(m.MultiplyPoint({0, 0, 0})), ex = Pixel(m.MultiplyPoint({1, 0, 0})),
                      ey = Pixel(m.MultiplyPoint({0, 1, 0}));
        return {ex.x - o.x, ey.x - o.x, o.x, ex.y - o.y, ey.y - o.y, o.y};
    }

    void DrawImage(const UI::DrawItem& item) {
        _painter.SetTransform(LocalToPixels(item.localToWorld));
        Rect r = item.localRect;
        if (!item.fillPolygon.empty() && item.imageType == UI::Image::Type::Filled) {
            // A fan from its first point, as fractions of the rectangle.
            std::vector<Vector2> triangles;
            auto at = [&](Vector2 f) { return Vector2{r.x + f.x * r.width, r.y + f.y * r.height}; };
            // Four points give triangles 0-1-2 and 0-2-3; fewer than three give none. The fan fits
            // only a shape whose every point can be seen from the first one, such as a convex one.
            for (size_t i = 1; i + 1 < item.fillPolygon.size(); ++i) {
                triangles.push_back(at(item.fillPolygon[0]));
                triangles.push_back(at(item.fillPolygon[i]));
                triangles.push_back(at(item.fillPolygon[i + 1]));
            }
            _painter.FillTriangles(triangles, item.color);
            _painter.SetTransform({});
            return;
        }
        // The checks for positive sizes keep both divisions below away from zero. A square sprite
        // in a 200x100 rectangle has aspect 1 against 2, so it shrinks to 100x100, centred across.
        if (item.preserveAspect && item.spriteSize.x > 0 && item.spriteSize.y > 0 && r.width > 0 &&
            r.height > 0) {
            const float aspect = item.spriteSize.x / item.spriteSize.y;
            const Vector2 c = r.Center();
            if (r.width / r.height > aspect)
                r = Rect(c.x - r.height * aspect * 0.5f, r.y, r.height * aspect, r.height);
            else
                r = Rect(r.x, c.y - r.width / aspect * 0.5f, r.width, r.width / aspect);
        }
        if (item.spritePixels) {
            _painter.DrawBitmap(*item.spritePixels, r, item.color);
            _painter.SetTransform({});
            return;
        }
        // No textures: a sliced sprite (a panel, a button) reads as a rounded box, anything else as its
        // colour.
        Shape shape{ShapeKind::Rect, r.Center(), r.Size(), 0, 0, item.color};
        const auto& b = item.spriteBorder;
        const float border = std::max({b.left, b.right, b.top, b.bottom});
        if (item.imageType == UI::Image::Type::Sliced && border > 0) {
            shape.kind = ShapeKind::RoundedRect;
            // Half of the widest border is used: a border of 12 gives a corner of 6.
            shape.corner = border * 0.5f;
        }
        _painter.Draw(shape);
        _painter.SetTransform({});
    }

    // Positions here are already target pixels, so DrawImage resets the transform on each of its
    // three ways out.
    void DrawText(const UI::DrawItem& item) {
        const Matrix4x4& m = item.localToWorld;
        // Text stays upright; its size follows the element's scale.
        const Vector3 unit = m.MultiplyVector({0, 1, 0});
        // The length of the mapped up vector ignores rotation. With an element scale of 2 and _sy
        // of 1.5, a font size of 20 is drawn at 60.
        const float scale = std::sqrt(unit.x * unit.x + unit.y * unit.y) * _sy;
        for (const UI::DrawTextRun& run : item.runs) {
            const Vector2 topLeft = Pixel(m.MultiplyPoint({run.position.x, run.position.y, 0}));
            TextPaint paint;
            paint.size = run.fontSize * scale;
            paint.bold = run.bold;
            paint.italic = run.italic;
            paint.color = run.color;
            const float lineHeight = run.height * scale;
            if (run.sprite >= 0) {
                // An inline icon: a round token in the run's colour.
                const float side = std::min(run.width * scale, lineHeight) * 0.8f;
                _painter.Draw({ShapeKind::Circle,
                               {topLeft.x + run.width * scale * 0.5f, topLeft.y + lineHeight * 0.5f},
                               {side, side},
                               0,
                               0,
                               run.color});
                continue;
            }
            // Centres the font's own height in the line: 24 in a line of 30 moves the text down by
            // 3.
            const float fontHeight = Painter::MeasureText({}, paint).y;
            _painter.DrawText(run.text, {topLeft.x, topLeft.y + (lineHeight - fontHeight) * 0.5f}, paint);
        }
    }

    Painter& _painter;
    // _height must stay declared before _sy, whose initializer reads it, because members are
    // initialized in declaration order.
    float _height, _sx, _sy;
};

} // namespace

void Renderer::InstallTextMeasurer() {
    // Without a font the measurer already in place is kept.
    if (!detail::FontAvailable()) return;
    UI::Text::SetMeasurer(std::make_shared<GlyphMeasurer>());
}

namespace detail {

void PaintUi(Painter& painter) {
    UiDrawer drawer(painter);
    for (const UI::CanvasDraw& canvas : UI::CollectDrawList())
        for (const UI::DrawItem& item : canvas.items)
            drawer.Draw(item);
    painter.SetTransform({});
}

} // namespace detail

} // namespace Engine
