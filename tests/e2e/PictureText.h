#pragma once

// Finding a text in a program's screenshot by drawing it with the program's own font.

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "Engine/Renderer.h"

namespace E2e {

// Whether `text`, drawn at `size` pixels, stands somewhere in the picture's rows [top, bottom):
// every pixel its glyphs cover fully passes `inked` and every pixel they leave passes `clear`.
template <class Inked, class Clear>
bool ShowsText(const Engine::Bitmap& picture, const std::string& text, float size, int top, int bottom,
               Inked inked, Clear clear) {
    Engine::TextPaint paint;
    paint.size = size;
    paint.color = Engine::Color::White();
    const Engine::Vector2 box = Engine::Painter::MeasureText(text, paint);
    Engine::Bitmap stamp(static_cast<int>(box.x) + 1, static_cast<int>(box.y) + 1, {0, 0, 0, 255});
    Engine::Painter(stamp).DrawText(text, {0, 0}, paint);
    std::vector<std::pair<int, int>> on, off;
    for (int y = 0; y < stamp.Height(); ++y)
        for (int x = 0; x < stamp.Width(); ++x) {
            const uint8_t v = stamp.GetPixel(x, y).r;
            if (v == 255) on.emplace_back(x, y);
            if (v == 0) off.emplace_back(x, y);
        }
    if (on.empty()) return false;
    top = std::max(top, 0);
    bottom = std::min(bottom, picture.Height());
    for (int y = top; y + stamp.Height() <= bottom; ++y)
        for (int x = 0; x + stamp.Width() <= picture.Width(); ++x) {
            const auto ink = [&](const std::pair<int, int>& p) {
                return inked(picture.GetPixel(x + p.first, y + p.second));
            };
            const auto ground = [&](const std::pair<int, int>& p) {
                return clear(picture.GetPixel(x + p.first, y + p.second));
            };
            if (std::all_of(on.begin(), on.end(), ink) && std::all_of(off.begin(), off.end(), ground))
                return true;
        }
    return false;
}

} // namespace E2e
