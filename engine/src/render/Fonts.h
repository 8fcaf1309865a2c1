#pragma once

// Text through SDL_ttf and the system's DejaVu fonts; SDL stays inside engine/src.

#include <cstdint>
#include <string_view>
#include <vector>

#include "Engine/Renderer.h"

namespace Engine::detail {

// A line of text as coverage: one byte a pixel, rows from the top.
struct TextCoverage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> alpha;
};

bool FontAvailable();
// Null (nothing to draw) without a font or for an empty text; valid until the next call.
const TextCoverage* RenderTextCoverage(std::string_view text, const TextPaint& style);
Vector2 MeasureTextPixels(std::string_view text, const TextPaint& style);

} // namespace Engine::detail
