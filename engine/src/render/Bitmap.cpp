/*
 * Holds a rectangle of RGBA pixels and moves it to and from PNG, on disk or in memory. Row 0 is
 * the top of the picture, and stb gets the pixels as four bytes each with no padding between rows.
 * Reads outside the picture give a default pixel, writes there are dropped, and a failed decode
 * gives nullopt.
 */
#include <algorithm>
#include <climits>
#include <cmath>
#include <string>
#include <string_view>

#include "Engine/Debug.h"
#include "Engine/Renderer.h"

// The system's stb headers; kept private to this file.
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#include <stb/stb_image.h>
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

namespace Engine {

static_assert(sizeof(Color32) == 4, "pixels are packed RGBA");

Color32 Color32::From(Color c) {
    // Clamping comes before scaling, so 1.7 becomes 255 instead of wrapping in uint8_t; rounding
    // takes 0.5 (127.5) to 128.
    auto channel = [](float v) {
        return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
    };
    return {channel(c.r), channel(c.g), channel(c.b), channel(c.a)};
}

// A negative side counts as zero. The pixel count is computed from the clamped members, so both
// must be declared before _pixels in the class.
Bitmap::Bitmap(int width, int height, Color32 fill)
    : _width(std::max(0, width)), _height(std::max(0, height)),
      _pixels(static_cast<size_t>(_width) * static_cast<size_t>(_height), fill) {}

Color32 Bitmap::GetPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= _width || y >= _height) return {};
    return _pixels[static_cast<size_t>(y) * static_cast<size_t>(_width) + static_cast<size_t>(x)];
}

void Bitmap::SetPixel(int x, int y, Color32 c) {
    if (x < 0 || y < 0 || x >= _width || y >= _height) return;
    _pixels[static_cast<size_t>(y) * static_cast<size_t>(_width) + static_cast<size_t>(x)] = c;
}

Color32 Bitmap::GetPixelAtScreen(float x, float y) const {
    // Screen y grows upwards, rows grow downwards: with a height of 100, y = 0.5 reads row 99.
    // Flooring sends -0.5 to -1, outside the picture, where a plain cast would give 0 and read an
    // edge pixel.
    return GetPixel(static_cast<int>(std::floor(x)), _height - 1 - static_cast<int>(std::floor(y)));
}

bool Bitmap::SavePng(const std::filesystem::path& file) const {
    if (Empty()) {
        Debug::LogError("Bitmap.SavePng: the picture is empty: " + file.string());
        return false;
    }
    if (!stbi_write_png(file.c_str(), _width, _height, 4, Data(), _width * 4)) {
        Debug::LogError("Bitmap.SavePng: cannot write " + file.string());
        return false;
    }
    return true;
}

std::optional<Bitmap> Bitmap::LoadPng(const std::filesystem::path& file) {
    int width = 0, height = 0, channels = 0;
    // The final 4 makes stb expand the pixels to RGBA; channels still receives the file's own
    // count, so the copy below must not use it.
    stbi_uc* data = stbi_load(file.c_str(), &width, &height, &channels, 4);
    if (!data) return std::nullopt;
    Bitmap image(width, height);
    std::copy(data, data + static_cast<size_t>(width) * static_cast<size_t>(height) * 4, image.Data());
    stbi_image_free(data);
    return image;
}

std::string Bitmap::EncodePng() const {
    std::string bytes;
    if (Empty()) return bytes;
    // Captures nothing, so it converts to the plain function pointer stb expects; the target
    // string travels through context.
    auto append = [](void* context, void* data, int size) {
        static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<size_t>(size));
    };
    // Partial output is dropped on failure, so an empty result means either a failed encode or an
    // empty picture.
    if (!stbi_write_png_to_func(append, &bytes, _width, _height, 4, Data(), _width * 4)) bytes.clear();
    return bytes;
}

std::optional<Bitmap> Bitmap::DecodePng(std::string_view bytes, int maxSide) {
    if (bytes.empty() || bytes.size() > static_cast<size_t>(INT_MAX)) return std::nullopt;
    const auto* raw = reinterpret_cast<const stbi_uc*>(bytes.data());
    const int length = static_cast<int>(bytes.size());
    int width = 0, height = 0, channels = 0;
    // A few bytes can claim a picture of gigabytes: the size is checked before decoding.
    if (!stbi_info_from_memory(raw, length, &width, &height, &channels)) return std::nullopt;
    if (width <= 0 || height <= 0 || width > maxSide || height > maxSide) return std::nullopt;
    stbi_uc* data = stbi_load_from_memory(raw, length, &width, &height, &channels, 4);
    if (!data) return std::nullopt;
    Bitmap image(width, height);
    std::copy(data, data + static_cast<size_t>(width) * static_cast<size_t>(height) * 4, image.Data());
    stbi_image_free(data);
    return image;
}

} // namespace Engine
