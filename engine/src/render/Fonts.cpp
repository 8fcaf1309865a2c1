/*
 * Turns text into coverage masks and measures it, using SDL_ttf and the DejaVu faces. The free
 * functions at the end share one process-wide cache, which starts the library on first use, opens
 * a face per size and style, and keeps rendered lines. When no font can be opened, rendering gives
 * null and measuring gives a zero size.
 */
#include "Fonts.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <tuple>

#include "Engine/Debug.h"

#ifndef ENGINE_FONT_DIR
#define ENGINE_FONT_DIR "/usr/share/fonts/truetype/dejavu"
#endif

namespace Engine::detail {

namespace {

// Fonts and rendered lines live for the process: loading a face costs more than a frame.
class FontCache {
public:
    ~FontCache() {
        // Fonts must be closed before TTF_Quit. Failed opens are stored as null, hence the check.
        for (auto& [key, font] : _fonts)
            if (font) TTF_CloseFont(font);
        if (_initialised) TTF_Quit();
    }

    TTF_Font* Get(const TextPaint& style) {
        if (!Init()) return nullptr;
        // The size is rounded, then limited: 13.6 opens at 14, and 0.2 rounds to 0 and is raised
        // to 1.
        const int size = std::clamp(static_cast<int>(std::lround(style.size)), 1, 512);
        const auto key = std::make_tuple(size, style.bold, style.italic);
        if (auto it = _fonts.find(key); it != _fonts.end()) return it->second;
        const std::filesystem::path dir = ENGINE_FONT_DIR;
        const char* file = style.bold ? (style.italic ? "DejaVuSans-BoldOblique.ttf" : "DejaVuSans-Bold.ttf")
                                      : (style.italic ? "DejaVuSans-Oblique.ttf" : "DejaVuSans.ttf");
        TTF_Font* font = TTF_OpenFont((dir / file).c_str(), size);
        // A missing variant falls back to the regular face, styled by the library.
        if (!font && (style.bold || style.italic)) {
            font = TTF_OpenFont((dir / "DejaVuSans.ttf").c_str(), size);
            if (font)
                TTF_SetFontStyle(font,
                                 (style.bold ? TTF_STYLE_BOLD : 0) | (style.italic ? TTF_STYLE_ITALIC : 0));
        }
        if (!font && !_warned) {
            _warned = true;
            Debug::LogWarning(std::string("Text: no font in ") + ENGINE_FONT_DIR + "; text is not drawn");
        }
        // A null is stored as well, so a face that failed to open is not looked for on disk again
        // at every call.
        _fonts[key] = font;
        return font;
    }

    // Returns the cached mask or renders a new one; null means no font or a failed render, which
    // is not remembered. The pointer refers into _lines and lasts until a later insert empties the
    // full map, so use it before asking for more lines.
    const TextCoverage* Line(std::string_view text, const TextPaint& style) {
        auto key = std::make_tuple(std::string(text), static_cast<int>(std::lround(style.size)), style.bold,
                                   style.italic);
        if (auto it = _lines.find(key); it != _lines.end()) return &it->second;
        TTF_Font* font = Get(style);
        if (!font) return nullptr;
        // SDL_ttf needs a terminating zero, which a string_view does not promise.
        const std::string copy(text);
        SDL_Surface* rendered = TTF_RenderUTF8_Blended(font, copy.c_str(), SDL_Color{255, 255, 255, 255});
        if (!rendered) return nullptr;
        // RGBA32 fixes the byte order in memory on every platform, which is what lets the loop
        // below find alpha at offset 3 of each pixel.
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(rendered);
        if (!rgba) return nullptr;
        TextCoverage line;
        line.width = rgba->w;
        line.height = rgba->h;
        line.alpha.resize(static_cast<size_t>(line.width) * static_cast<size_t>(line.height));
        SDL_LockSurface(rgba);
        for (int y = 0; y < line.height; ++y) {
            // Rows are stepped by pitch, as a surface may pad them beyond width * 4; the mask
            // itself is packed at one byte per pixel.
            const auto* row =
                static_cast<const uint8_t*>(rgba->pixels) + static_cast<ptrdiff_t>(y) * rgba->pitch;
            for (int x = 0; x < line.width; ++x)
                line.alpha[static_cast<size_t>(y) * static_cast<size_t>(line.width) +
                           static_cast<size_t>(x)] = row[x * 4 + 3];
        }
        SDL_UnlockSurface(rgba);
        SDL_FreeSurface(rgba);
        // Texts change (timers, counters): keep the cache from growing without end.
        if (_lines.size() >= 512) _lines.clear();
        // The insert follows the clearing above, so the entry handed out is not the one just
        // wiped.
        return &_lines.emplace(std::move(key), std::move(line)).first->second;
    }

private:
    bool Init() {
        if (_initialised) return true;
        // A failed start is final for the process: later calls return at once and the warning is
        // logged a single time.
        if (_failed) return false;
        if (TTF_Init() != 0) {
            _failed = true;
            Debug::LogWarning(std::string("Text: SDL_ttf did not start: ") + TTF_GetError());
            return false;
        }
        _initialised = true;
        return true;
    }

    bool _initialised = false;
    bool _failed = false;
    bool _warned = false;
    std::map<std::tuple<int, bool, bool>, TTF_Font*> _fonts;
    std::map<std::tuple<std::string, int, bool, bool>, TextCoverage> _lines;
};

FontCache& Cache() {
    // Built on first use, so the library is not touched by programs that draw no text, and
    // destroyed at normal exit.
    static FontCache cache;
    return cache;
}

} // namespace

bool FontAvailable() {
    return Cache().Get(TextPaint{}) != nullptr;
}

const TextCoverage* RenderTextCoverage(std::string_view text, const TextPaint& style) {
    if (text.empty()) return nullptr;
    return Cache().Line(text, style);
}

Vector2 MeasureTextPixels(std::string_view text, const TextPaint& style) {
    TTF_Font* font = Cache().Get(style);
    if (!font) return {};
    int width = 0, height = 0;
    if (!text.empty()) {
        const std::string copy(text);
        TTF_SizeUTF8(font, copy.c_str(), &width, &height);
    }
    // The height comes from the font and not from the text, so an empty string still measures one
    // line high with width 0.
    return {static_cast<float>(width), static_cast<float>(TTF_FontHeight(font))};
}

} // namespace Engine::detail
