#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "Engine/Math.h"

namespace Engine {

class SpriteRenderer;

// One pixel, 8 bits a channel, not premultiplied.
struct Color32 {
    uint8_t r = 0, g = 0, b = 0, a = 0;
    static Color32 From(Color c);
    constexpr bool operator==(const Color32&) const = default;
};

// An RGBA picture, rows from the top.
class Bitmap {
public:
    Bitmap() = default;
    Bitmap(int width, int height, Color32 fill = {});

    int Width() const { return _width; }
    int Height() const { return _height; }
    bool Empty() const { return _width == 0 || _height == 0; }
    // Outside the picture: a clear pixel.
    Color32 GetPixel(int x, int y) const;
    void SetPixel(int x, int y, Color32 c);
    // At a screen point of a picture the size of the screen (pixels from the bottom left).
    Color32 GetPixelAtScreen(float x, float y) const;
    const uint8_t* Data() const { return reinterpret_cast<const uint8_t*>(_pixels.data()); }
    uint8_t* Data() { return reinterpret_cast<uint8_t*>(_pixels.data()); }

    // False (logged) when the file cannot be written.
    bool SavePng(const std::filesystem::path& file) const;
    static std::optional<Bitmap> LoadPng(const std::filesystem::path& file);
    // The bytes of a PNG file, as written to one.
    std::string EncodePng() const;
    // A PNG from bytes that came from outside: nothing when they do not decode or the picture is
    // wider or taller than `maxSide` (read from the header, before any pixel is unpacked).
    static std::optional<Bitmap> DecodePng(std::string_view bytes, int maxSide);

private:
    int _width = 0;
    int _height = 0;
    std::vector<Color32> _pixels;
};

// Local units to pixels: px = m00 x + m01 y + m02, py = m10 x + m11 y + m12 (y down).
struct Affine2D {
    float m00 = 1, m01 = 0, m02 = 0;
    float m10 = 0, m11 = 1, m12 = 0;
    Vector2 Apply(Vector2 p) const { return {m00 * p.x + m01 * p.y + m02, m10 * p.x + m11 * p.y + m12}; }
    Affine2D Inverse() const;
    float Determinant() const { return m00 * m11 - m01 * m10; }
    static Affine2D Translation(float x, float y) { return {1, 0, x, 0, 1, y}; }
};

enum class ShapeKind { Rect, RoundedRect, Circle, Ring };

// A shape in local units around `center`. Circle and Ring fill the ellipse of the box.
// `thickness` above 0 strokes a rect or circle inside its edge; a ring always strokes
// (a fifth of its smaller side when none is given).
struct Shape {
    ShapeKind kind = ShapeKind::Rect;
    Vector2 center;
    Vector2 size = Vector2::One();
    float corner = 0; // RoundedRect's radius
    float thickness = 0;
    Color color = Color::White();
};

struct TextPaint {
    float size = 32; // pixels
    Color color = Color::Black();
    bool bold = false;
    bool italic = false;
};

// Draws anti-aliased shapes and text into a Bitmap, through a transform, a clip and an opacity.
class Painter {
public:
    explicit Painter(Bitmap& target);

    Bitmap& Target() { return _target; }
    void SetTransform(const Affine2D& transform) { _transform = transform; }
    const Affine2D& GetTransform() const { return _transform; }
    // Multiplies every colour's alpha; clamped to [0, 1].
    void SetOpacity(float opacity);
    float Opacity() const { return _opacity; }
    // Pixels outside the clip stay as they are. A pushed clip is intersected with the current one.
    void PushClip(Rect pixels);
    void PopClip();
    Rect Clip() const;

    // Areas that Draw leaves as they are: each maps a pixel point to a plane where the cut-out is the
    // unit disc (a sprite mask's ellipse, say). FillTriangles and text ignore them.
    void SetCutouts(std::vector<Affine2D> toUnitDisc) { _cutouts = std::move(toUnitDisc); }
    void ClearCutouts() { _cutouts.clear(); }

    // Fills the clip, ignoring the opacity.
    void Clear(Color color);
    void Draw(const Shape& shape);
    // Triangles in local units, three points each (a fan's triangles, say); pixels whose
    // centres they cover take the colour.
    void FillTriangles(std::span<const Vector2> points, Color color);
    // A picture stretched over a rectangle in local units, upright as drawn (its top row at the
    // rectangle's edge that lands higher on the target), nearest pixel, each pixel times `tint`.
    void DrawBitmap(const Bitmap& picture, Rect local, Color tint);
    // One line of UTF-8 text, untransformed, its line box's top-left corner at `topLeft` (pixels).
    // Returns the pixel width drawn.
    float DrawText(std::string_view text, Vector2 topLeft, const TextPaint& style);
    // The line box of a text: its width and the line's height, in pixels. Zero without a font.
    static Vector2 MeasureText(std::string_view text, const TextPaint& style);
    // The font could be loaded (DejaVu Sans from the system's fonts).
    static bool HasFont();

private:
    void Blend(int x, int y, Color color, float coverage);
    bool InCutout(float x, float y) const;

    Bitmap& _target;
    Affine2D _transform;
    float _opacity = 1;
    std::vector<Rect> _clips;
    std::vector<Affine2D> _cutouts;
};

// How a named sprite is drawn: shapes in units of the sprite's size around its centre
// (`corner` and `thickness` in units of its smaller side), tinted by the sprite's colour
// unless `tinted` is false (then the shape's colour, with the sprite's alpha).
struct SpriteShape {
    Shape shape;
    bool tinted = true;
};

// Draws a frame: what the main camera sees of the SpriteRenderers (by sorting order,
// then creation order), then the UI. Software rendering: a window's frame and an
// offscreen picture of the same size are the same pixels.
class Renderer {
public:
    // Shapes for a sprite; an empty answer draws the sprite's rectangle in its colour.
    using ShapeLookup = std::function<std::span<const SpriteShape>(const SpriteRenderer&)>;
    // Reset by every new Application.
    static void SetShapeLookup(ShapeLookup lookup);
    static void SetBackground(Color color);
    static Color Background();

    // A frame the size of the screen.
    static Bitmap RenderFrame();
    // A frame into `target`, the screen scaled to its size.
    static void RenderFrame(Bitmap& target);
    // The pixel transform of a sprite's local units on a target of this size; false without a main camera.
    static bool SpriteToPixels(const SpriteRenderer& sprite, int width, int height, Affine2D& out);
    // Makes the UI lay text out by the drawn font's glyphs (for the current Application),
    // so what is measured is what is drawn. Nothing without a font.
    static void InstallTextMeasurer();
};

} // namespace Engine
