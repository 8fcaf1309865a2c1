/*
 * Flattens the UI tree into one list of images and text runs per canvas, ready for a painter.
 * Canvases are brought up to date first and then visited in sorted order, with WalkCanvas
 * supplying the group state and clip of each graphic. Hidden or clipped-away graphics, and those
 * that are neither image nor text, add no item, but their canvas still gets its entry.
 */
#include "Engine/UI/DrawList.h"

#include <algorithm>

#include "Engine/UI/Canvas.h"
#include "Engine/UI/Text.h"
#include "UITree.h"

namespace Engine::UI {

namespace {

Color Multiply(Color a, Color b, float alpha) {
    // The extra alpha touches only the alpha channel: 0.8 * 0.5 * 0.5 gives 0.2.
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a * alpha};
}

bool Overlaps(const Rect& a, const Rect& b) {
    // Rectangles that only share an edge count as overlapping, so the test below keeps borderline
    // items.
    return a.XMin() <= b.XMax() && b.XMin() <= a.XMax() && a.YMin() <= b.YMax() && b.YMin() <= a.YMax();
}

} // namespace

std::vector<CanvasDraw> CollectDrawList() {
    Canvas::ForceUpdateCanvases();
    detail::CanvasUpdate::NoteDrawn();
    std::vector<CanvasDraw> out;
    std::vector<Canvas*> canvases;
    detail::SortedCanvases(canvases);
    for (Canvas* canvas : canvases) {
        CanvasDraw draw;
        draw.canvas = canvas;
        draw.sortingOrder = canvas->GetSortingOrder();
        detail::WalkCanvas(canvas, [&](const detail::VisitedGraphic& v) {
            if (v.hidden) return;
            const Graphic* g = v.graphic;
            RectTransform* rect = g->GetRectTransform();
            DrawItem item;
            item.graphic = g;
            item.object = g->GetGameObject();
            item.localToWorld = rect->LocalToWorldMatrix();
            item.localRect = rect->GetRect();
            item.worldCorners = rect->GetWorldCorners();
            Color renderer = g->GetCanvasRendererColor();
            item.color = Multiply(g->GetColor(), renderer, v.group.alpha);
            item.clip = v.clip->clip;
            item.holes = v.clip->holes;
            // Only items with a clip are tested; one without a clip is kept even when it lies off
            // the screen.
            if (item.clip && !Overlaps(*item.clip, RectTransformUtility::ScreenRect(rect))) return;
            if (auto* image = dynamic_cast<const Image*>(g)) {
                item.kind = DrawItem::Kind::Image;
                if (auto sprite = image->GetActiveSprite()) {
                    item.sprite = sprite->name;
                    item.spriteSize = sprite->size;
                    item.spriteBorder = sprite->border;
                    item.spritePixels = sprite->pixels;
                }
                item.imageType = image->type;
                item.preserveAspect = image->preserveAspect;
                if (image->type == Image::Type::Filled) {
                    item.fillPolygon = image->GetFillPolygon();
                    // An empty polygon must end here, because the painter takes it to mean no fill
                    // shape and would draw the whole image.
                    if (item.fillPolygon.empty()) return;
                }
            } else if (auto* text = dynamic_cast<const Text*>(g)) {
                item.kind = DrawItem::Kind::Text;
                item.font = text->GetFont();
                TextBlock block = text->GetBlock();
                for (const auto& line : block.lines) {
                    Vector2 origin = text->LineOrigin(block, line);
                    for (const auto& run : line.runs) {
                        DrawTextRun r;
                        r.text = run.text;
                        r.sprite = run.sprite;
                        r.fontSize = run.style.fontSize;
                        r.bold = run.style.bold;
                        r.italic = run.style.italic;
                        r.color = Multiply(run.style.color, renderer, v.group.alpha);
                        // Run offsets count from the line's origin: an origin x of 10 and a run x
                        // of 25 give 35.
                        r.position = {origin.x + run.x, origin.y + run.style.voffset};
                        r.width = run.width;
                        // The line's height, not the run's, so runs of different sizes are centred
                        // on the same line.
                        r.height = line.height;
                        item.runs.push_back(std::move(r));
                    }
                }
            } else {
                return;
            }
            draw.items.push_back(std::move(item));
        });
        out.push_back(std::move(draw));
    }
    return out;
}

} // namespace Engine::UI
