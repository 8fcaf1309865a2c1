#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "Engine/Math.h"
#include "Engine/UI/Graphic.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/RichText.h"

namespace Engine::UI {

class Canvas;

// One run of a text, placed: position is the top-left of its box in the element's local
// space (x right, y up; the voffset already applied), height its line's height.
struct DrawTextRun {
    std::string text;
    // An inline sprite's index when >= 0 (then text is empty).
    int sprite = -1;
    float fontSize = 14;
    bool bold = false;
    bool italic = false;
    // Final: the run's colour times the renderer colour, with the canvas groups' alpha.
    Color color;
    Vector2 position;
    float width = 0;
    float height = 0;
};

// One graphic to draw, back to front within its canvas.
struct DrawItem {
    enum class Kind { Image, Text };
    Kind kind = Kind::Image;
    const Graphic* graphic = nullptr;
    const GameObject* object = nullptr;
    // The element's local space (its rectangle's origin is the pivot) to screen pixels.
    Matrix4x4 localToWorld;
    Rect localRect;
    // Screen pixels: bottom left, top left, top right, bottom right.
    std::array<Vector3, 4> worldCorners;
    // Final: colour times renderer colour, alpha times the canvas groups' alpha.
    Color color;

    // Images: the active sprite (empty name: a plain colour), its size and border.
    std::string sprite;
    Vector2 spriteSize;
    SpriteBorder spriteBorder;
    // The sprite's own picture, when it has one.
    std::shared_ptr<const Bitmap> spritePixels;
    Image::Type imageType = Image::Type::Simple;
    bool preserveAspect = false;
    // Filled images: the filled part (see Image::GetFillPolygon).
    std::vector<Vector2> fillPolygon;

    // Texts.
    std::string font;
    std::vector<DrawTextRun> runs;

    // Masks: draw only inside clip (screen pixels) when set, and outside every hole.
    std::optional<Rect> clip;
    std::vector<Rect> holes;
};

// One canvas that sorts on its own.
struct CanvasDraw {
    const Canvas* canvas = nullptr;
    int sortingOrder = 0;
    std::vector<DrawItem> items;
};

// What is on screen, back to front: canvases in drawing order, each with its graphics in
// hierarchy order. Brings the canvases up to date first (Canvas::ForceUpdateCanvases).
// Leaves out inactive objects, disabled graphics and canvases, graphics wholly clipped
// away, filled images with nothing filled, and mask graphics that are not shown.
std::vector<CanvasDraw> CollectDrawList();

} // namespace Engine::UI
