/*
 * Draws shapes, pictures, triangles and text into a bitmap in software. Shapes, pictures and
 * triangles go through the current transform, while text is placed directly in target pixels. The
 * loops stay inside the current clip and treat a pixel as its centre, at +0.5 on both axes.
 * Cut-outs are tested for shapes and pictures, not for triangles or text. Partly covered or
 * translucent pixels end in Blend, which applies the painter's opacity; Clear and the opaque path
 * of Draw write straight to the bitmap's rows.
 */
#include <algorithm>
#include <cmath>

#include "Engine/Debug.h"
#include "Engine/Renderer.h"
#include "Fonts.h"

namespace Engine {

namespace {

float Length(float x, float y) {
    return std::sqrt(x * x + y * y);
}

// Signed distance (local units, negative inside) of a point relative to the shape's centre.
float BoxDistance(float px, float py, float hx, float hy, float radius) {
    // Folding by fabs leaves one quadrant to solve, and the box is shrunk by radius and grown back
    // to round its corners. With hx 10, hy 5 and radius 0, point (13, 9) gives q (3, 4) and
    // distance 5, while the centre gives -5.
    const float qx = std::fabs(px) - hx + radius;
    const float qy = std::fabs(py) - hy + radius;
    return Length(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) - radius;
}

float EllipseDistance(float px, float py, float rx, float ry) {
    // For equal radii the plain circle distance is exact and avoids the estimate below.
    if (std::fabs(rx - ry) < 1e-6f) return Length(px, py) - rx;
    // A first-order estimate, exact on the axes; plenty for an edge one pixel wide.
    const float k0 = Length(px / rx, py / ry);
    const float k1 = Length(px / (rx * rx), py / (ry * ry));
    // Near the centre k1 goes to zero and the quotient would be 0/0, so the centre's depth is
    // returned directly.
    if (k1 < 1e-9f) return -std::min(rx, ry);
    // With radii 4 and 2, point (5, 0) gives k0 1.25 and k1 0.3125, so 1.25 * 0.25 / 0.3125 = 1,
    // the true distance.
    return k0 * (k0 - 1.0f) / k1;
}

} // namespace

Affine2D Affine2D::Inverse() const {
    const float det = Determinant();
    // A map that flattens the plane has no inverse; the zero map returned here sends every point
    // to the origin. Draw and DrawBitmap return early on such transforms.
    if (std::fabs(det) < 1e-12f) return {0, 0, 0, 0, 0, 0};
    const float inv = 1.0f / det;
    Affine2D r;
    r.m00 = m11 * inv;
    r.m01 = -m01 * inv;
    r.m10 = -m10 * inv;
    r.m11 = m00 * inv;
    // The translation needs the inverted linear part, so it comes last. For a scale of 2 and a
    // shift of 10, m00 becomes 0.5 and m02 becomes -5, which takes 14 back to 2.
    r.m02 = -(r.m00 * m02 + r.m01 * m12);
    r.m12 = -(r.m10 * m02 + r.m11 * m12);
    return r;
}

Painter::Painter(Bitmap& target) : _target(target) {}

void Painter::SetOpacity(float opacity) {
    _opacity = std::clamp(opacity, 0.0f, 1.0f);
}

Rect Painter::Clip() const {
    Rect whole(0, 0, static_cast<float>(_target.Width()), static_cast<float>(_target.Height()));
    // The top entry is already cut by the ones below it, so no walk over the stack is needed.
    return _clips.empty() ? whole : _clips.back();
}

void Painter::PushClip(Rect pixels) {
    const Rect current = Clip();
    const float x0 = std::max(current.XMin(), pixels.XMin());
    const float y0 = std::max(current.YMin(), pixels.YMin());
    const float x1 = std::min(current.XMax(), pixels.XMax());
    const float y1 = std::min(current.YMax(), pixels.YMax());
    // Since the first push is cut by the whole target, a non-empty clip lies within the bitmap,
    // and the drawing loops rely on that for their indices. Without overlap the size becomes zero,
    // not negative: 0..10 cut by 20..30 gives 20..20. The empty clip is pushed too, so that pushes
    // and pops stay paired.
    _clips.push_back(Rect::MinMax(x0, y0, std::max(x0, x1), std::max(y0, y1)));
}

void Painter::PopClip() {
    if (!_clips.empty()) _clips.pop_back();
}

void Painter::Clear(Color color) {
    const Rect clip = Clip();
    const Color32 c = Color32::From(color);
    // ceil(edge - 0.5) is the first pixel whose centre is at or past the edge. A clip from 2.5 to
    // 4.5 covers pixels 2 and 3, and a neighbour starting at 4.5 begins with pixel 4, so the two
    // share none.
    const int x0 = std::max(0, static_cast<int>(std::ceil(clip.XMin() - 0.5f)));
    const int x1 = std::min(_target.Width(), static_cast<int>(std::ceil(clip.XMax() - 0.5f)));
    const int y0 = std::max(0, static_cast<int>(std::ceil(clip.YMin() - 0.5f)));
    const int y1 = std::min(_target.Height(), static_cast<int>(std::ceil(clip.YMax() - 0.5f)));
    // std::fill needs an ordered range; the row loop handles an empty height by itself.
    if (x1 <= x0) return;
    auto* pixels = reinterpret_cast<Color32*>(_target.Data());
    for (int y = y0; y < y1; ++y) {
        Color32* row = pixels + static_cast<ptrdiff_t>(y) * _target.Width();
        std::fill(row + x0, row + x1, c);
    }
}

// Source-over blending with straight, not premultiplied, alpha. The caller keeps x and y inside
// the target.
void Painter::Blend(int x, int y, Color color, float coverage) {
    const float a = color.a * _opacity * coverage;
    if (a <= 0) return;
    const Color32 dst = _target.GetPixel(x, y);
    if (a >= 1.0f) {
        _target.SetPixel(x, y, Color32::From({color.r, color.g, color.b, 1}));
        return;
    }
    const float da = dst.a / 255.0f;
    // outA is above zero because a is, so mix can divide by it. White at a = 0.5 over opaque black
    // gives outA 1 and grey 0.5; over a fully transparent pixel the source colour comes through
    // undarkened.
    const float outA = a + da * (1 - a);
    auto mix = [&](float src, uint8_t d) { return (src * a + d / 255.0f * da * (1 - a)) / outA; };
    _target.SetPixel(x, y,
                     Color32::From({mix(color.r, dst.r), mix(color.g, dst.g), mix(color.b, dst.b), outA}));
}

bool Painter::InCutout(float x, float y) const {
    for (const Affine2D& toDisc : _cutouts) {
        // Each map takes the mask's ellipse to the unit disc, so one squared length decides. The
        // answer is yes or no, hence a cut-out has no soft edge.
        const Vector2 p = toDisc.Apply({x, y});
        if (p.x * p.x + p.y * p.y < 1.0f) return true;
    }
    return false;
}

void Painter::Draw(const Shape& shape) {
    // Negative sizes from mirrored sprites draw like positive ones.
    const float hx = std::fabs(shape.size.x) * 0.5f, hy = std::fabs(shape.size.y) * 0.5f;
    if (hx <= 0 || hy <= 0 || shape.color.a <= 0 || _opacity <= 0) return;
    // The root of the determinant is the mean number of pixels per local unit: stretches of 4 and
    // 1 give 2. The fabs admits mirrored transforms.
    const float scale = std::sqrt(std::fabs(_transform.Determinant()));
    if (scale < 1e-6f) return;

    float thickness = shape.thickness;
    // A ring without a thickness gets 0.4 of its smaller half size, so half sizes of 10 and 20
    // give 4. For the other kinds zero means filled.
    if (shape.kind == ShapeKind::Ring && thickness <= 0) thickness = std::min(hx, hy) * 0.4f;
    thickness = std::min(thickness, std::min(hx, hy) * 2);
    const float radius =
        shape.kind == ShapeKind::RoundedRect ? std::clamp(shape.corner, 0.0f, std::min(hx, hy)) : 0;
    const bool ellipse = shape.kind == ShapeKind::Circle || shape.kind == ShapeKind::Ring;

    // The box's corners on the target, widened by a pixel for the soft edge, cut by the clip.
    float minX = 1e30f, minY = 1e30f, maxX = -1e30f, maxY = -1e30f;
    // Bit 0 of i picks the side in x and bit 1 the side in y, which yields the four corners; a
    // rotated box needs all of them for its bounds.
    for (int i = 0; i < 4; ++i) {
        const Vector2 p =
            _transform.Apply({shape.center.x + (i & 1 ? hx : -hx), shape.center.y + (i & 2 ? hy : -hy)});
        minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
    }
    const Rect clip = Clip();
    const int x0 =
        std::max(static_cast<int>(std::floor(minX - 1)), static_cast<int>(std::ceil(clip.XMin() - 0.5f)));
    const int x1 =
        std::min(static_cast<int>(std::ceil(maxX + 1)), static_cast<int>(std::ceil(clip.XMax() - 0.5f)));
    const int y0 =
        std::max(static_cast<int>(std::floor(minY - 1)), static_cast<int>(std::ceil(clip.YMin() - 0.5f)));
    const int y1 =
        std::min(static_cast<int>(std::ceil(maxY + 1)), static_cast<int>(std::ceil(clip.YMax() - 0.5f)));

    const Affine2D inverse = _transform.Inverse();
    const Color32 solid = Color32::From({shape.color.r, shape.color.g, shape.color.b, 1});
    // When nothing of the old pixel can show through, fully covered pixels skip Blend and its read
    // of the target.
    const bool opaque = shape.color.a * _opacity >= 1.0f;
    auto* pixels = reinterpret_cast<Color32*>(_target.Data());
    for (int y = y0; y < y1; ++y) {
        // Steps along the row in local units instead of a full transform per pixel.
        Vector2 local = inverse.Apply({x0 + 0.5f, y + 0.5f});
        Color32* row = pixels + static_cast<ptrdiff_t>(y) * _target.Width();
        // One pixel to the right adds the inverse's first column. The step sits in the loop header
        // so that the continues below still advance local.
        for (int x = x0; x < x1; ++x, local.x += inverse.m00, local.y += inverse.m10) {
            if (!_cutouts.empty() && InCutout(x + 0.5f, y + 0.5f)) continue;
            const float px = local.x - shape.center.x, py = local.y - shape.center.y;
            float d = ellipse ? EllipseDistance(px, py, hx, hy) : BoxDistance(px, py, hx, hy, radius);
            // Turns the filled shape into a band that lies inside its outline. With thickness 4, d
            // = 0 and d = -4 both become 0, the middle at -2 stays -2, and -5 becomes 1, outside.
            if (thickness > 0) d = std::fabs(d + thickness * 0.5f) - thickness * 0.5f;
            // d * scale is the distance in pixels: half a pixel inside counts as full, the outline
            // itself as 0.5, half a pixel outside as nothing.
            const float coverage = 0.5f - d * scale;
            if (coverage <= 0) continue;
            if (coverage >= 1 && opaque)
                row[x] = solid;
            else
                Blend(x, y, shape.color, std::min(coverage, 1.0f));
        }
    }
}

void Painter::DrawBitmap(const Bitmap& picture, Rect local, Color tint) {
    if (picture.Empty() || local.width <= 0 || local.height <= 0 || tint.a <= 0 || _opacity <= 0) return;
    if (std::fabs(_transform.Determinant()) < 1e-12f) return;
    float minX = 1e30f, minY = 1e30f, maxX = -1e30f, maxY = -1e30f;
    for (int i = 0; i < 4; ++i) {
        const Vector2 p =
            _transform.Apply({i & 1 ? local.XMax() : local.XMin(), i & 2 ? local.YMax() : local.YMin()});
        minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
    }
    const Rect clip = Clip();
    const int x0 =
        std::max(static_cast<int>(std::floor(minX)), static_cast<int>(std::ceil(clip.XMin() - 0.5f)));
    const int x1 =
        std::min(static_cast<int>(std::ceil(maxX)), static_cast<int>(std::ceil(clip.XMax() - 0.5f)));
    const int y0 =
        std::max(static_cast<int>(std::floor(minY)), static_cast<int>(std::ceil(clip.YMin() - 0.5f)));
    const int y1 =
        std::min(static_cast<int>(std::ceil(maxY)), static_cast<int>(std::ceil(clip.YMax() - 0.5f)));
    const Affine2D inverse = _transform.Inverse();
    // Local y runs up when the transform mirrors it (the UI's), down when it does not.
    const bool yUp = _transform.Determinant() < 0;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            if (!_cutouts.empty() && InCutout(x + 0.5f, y + 0.5f)) continue;
            const Vector2 p = inverse.Apply({x + 0.5f, y + 0.5f});
            const float u = (p.x - local.x) / local.width, v = (p.y - local.y) / local.height;
            // The loops cover the bounding box, so a rotated picture leaves pixels there that
            // belong to no texel. The half-open test lets pictures side by side share no pixel
            // centre.
            if (u < 0 || u >= 1 || v < 0 || v >= 1) continue;
            const int column = std::min(picture.Width() - 1, static_cast<int>(u * picture.Width()));
            // The clamp matters when flipped: v = 0 gives 1 * Height, one past the last row.
            const int row =
                std::min(picture.Height() - 1, static_cast<int>((yUp ? 1 - v : v) * picture.Height()));
            const Color32 texel = picture.GetPixel(column, row);
            // The nearest texel is taken without filtering, and full coverage leaves the picture's
            // border hard.
            Blend(x, y,
                  {texel.r / 255.0f * tint.r, texel.g / 255.0f * tint.g, texel.b / 255.0f * tint.b,
                   texel.a / 255.0f * tint.a},
                  1.0f);
        }
    }
}

void Painter::FillTriangles(std::span<const Vector2> points, Color color) {
    if (color.a <= 0 || _opacity <= 0) return;
    const Rect clip = Clip();
    // One or two points left over after the last full triple are ignored.
    for (size_t t = 0; t + 2 < points.size(); t += 3) {
        const Vector2 a = _transform.Apply(points[t]), b = _transform.Apply(points[t + 1]),
                      c = _transform.Apply(points[t + 2]);
        // Twice the signed area; its sign tells the winding after the transform, and a value near
        // zero means there is nothing to fill.
        const float area = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
        if (std::fabs(area) < 1e-6f) continue;
        const int x0 = std::max(static_cast<int>(std::floor(std::min({a.x, b.x, c.x}))),
                                static_cast<int>(std::ceil(clip.XMin() - 0.5f)));
        const int x1 = std::min(static_cast<int>(std::ceil(std::max({a.x, b.x, c.x}))),
                                static_cast<int>(std::ceil(clip.XMax() - 0.5f)));
        const int y0 = std::max(static_cast<int>(std::floor(std::min({a.y, b.y, c.y}))),
                                static_cast<int>(std::ceil(clip.YMin() - 0.5f)));
        const int y1 = std::min(static_cast<int>(std::ceil(std::max({a.y, b.y, c.y}))),
                                static_cast<int>(std::ceil(clip.YMax() - 0.5f)));
        // Cross product that is zero on the line through p and q and changes sign across it.
        auto edge = [](Vector2 p, Vector2 q, float x, float y) {
            return (q.x - p.x) * (y - p.y) - (q.y - p.y) * (x - p.x);
        };
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                const float px = x + 0.5f, py = y + 0.5f;
                float e0 = edge(a, b, px, py), e1 = edge(b, c, px, py), e2 = edge(c, a, px, py);
                // Flipping the signs makes both windings count as inside. In a fan the shared edge
                // is c to a of one triangle and a to b of the next: the strict e2 drops a centre
                // lying on it, and e0 >= 0 picks it up.
                if (area < 0) e0 = -e0, e1 = -e1, e2 = -e2;
                // Half-open edges, so triangles of a fan that share an edge blend a pixel once.
                if (e0 >= 0 && e1 >= 0 && e2 > 0) Blend(x, y, color, 1);
            }
    }
}

float Painter::DrawText(std::string_view text, Vector2 topLeft, const TextPaint& style) {
    // The coverage is valid until the next render call, so it is used up here and not kept.
    const detail::TextCoverage* line = detail::RenderTextCoverage(text, style);
    if (!line) return 0;
    const Rect clip = Clip();
    const int left = static_cast<int>(std::lround(topLeft.x));
    const int top = static_cast<int>(std::lround(topLeft.y));
    for (int y = 0; y < line->height; ++y) {
        const int ty = top + y;
        if (ty + 0.5f < clip.YMin() || ty + 0.5f >= clip.YMax()) continue;
        for (int x = 0; x < line->width; ++x) {
            const int tx = left + x;
            if (tx + 0.5f < clip.XMin() || tx + 0.5f >= clip.XMax()) continue;
            const uint8_t a = line->alpha[static_cast<size_t>(y) * static_cast<size_t>(line->width) +
                                          static_cast<size_t>(x)];
            if (a) Blend(tx, ty, style.color, a / 255.0f);
        }
    }
    // The full width is returned even when the clip hides part of the line.
    return static_cast<float>(line->width);
}

Vector2 Painter::MeasureText(std::string_view text, const TextPaint& style) {
    return detail::MeasureTextPixels(text, style);
}

bool Painter::HasFont() {
    return detail::FontAvailable();
}

} // namespace Engine
