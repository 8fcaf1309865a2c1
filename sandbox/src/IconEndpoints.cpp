/*
 * Serves a small set of PNG addresses under kIconPrefix: a good coin, a picture that is too large,
 * bytes that are not a picture, and a reply marked to stall. The two real pictures are drawn and
 * encoded on first request, then kept in static strings.
 */
#include <cstdint>
#include <string>

#include "Engine/Renderer.h"
#include "Sandbox/Endpoints.h"

namespace Sandbox {

namespace {

// A gold coin on a clear ground.
const std::string& CoinPng() {
    static const std::string bytes = [] {
        Engine::Bitmap image(kIconSide, kIconSide);
        Engine::Painter painter(image);
        const float side = static_cast<float>(kIconSide);
        painter.Draw({Engine::ShapeKind::Circle,
                      {side / 2, side / 2},
                      {side - 4, side - 4},
                      0,
                      0,
                      {0.95f, 0.75f, 0.15f, 1}});
        painter.Draw({Engine::ShapeKind::Ring,
                      {side / 2, side / 2},
                      {side - 14, side - 14},
                      0,
                      3,
                      {0.75f, 0.5f, 0.05f, 1}});
        return image.EncodePng();
    }();
    return bytes;
}

// Noise does not compress, so a picture of this many pixels makes a PNG past the icon bound.
const std::string& OversizePng() {
    static const std::string bytes = [] {
        Engine::Bitmap image(420, 420);
        // The xorshift steps need a non-zero start, since zero would stay zero. The fixed seed
        // gives the same 705,600 bytes on each run.
        uint32_t state = 0x9e3779b9u;
        uint8_t* pixel = image.Data();
        for (size_t i = 0; i < size_t{420} * 420 * 4; ++i) {
            state ^= state << 13;
            state ^= state >> 17;
            state ^= state << 5;
            pixel[i] = static_cast<uint8_t>(state);
        }
        return image.EncodePng();
    }();
    return bytes;
}

Reply Png(const std::string& bytes) {
    Reply reply;
    reply.contentType = "image/png";
    reply.body = bytes;
    return reply;
}

} // namespace

void AddIconEndpoints(Router& router) {
    const std::string prefix = kIconPrefix;
    router.Add(
        "GET", prefix + "coin.png", [](const Request&) { return Png(CoinPng()); }, false);
    router.Add(
        "GET", prefix + "oversize.png", [](const Request&) { return Png(OversizePng()); }, false);
    // Starts like a PNG signature and is labelled image/png, so it has to be the decoding that
    // fails.
    router.Add(
        "GET", prefix + "junk.png", [](const Request&) { return Png("\x89PNG but nothing of a picture"); },
        false);
    router.Add(
        "GET", prefix + "stall.png",
        [](const Request&) {
            // Only the stall flag is set; the body and content type keep their defaults.
            Reply reply;
            reply.stall = true;
            return reply;
        },
        false);
}

} // namespace Sandbox
