#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <map>
#include <string>

#include "Engine/UI/Graphic.h"

namespace TessorinSDK {

// Toast icons by address, for the process. The addresses come from the server, so the map is
// bounded: past MAX_IMAGES the oldest entry goes.
class NotificationImageCache {
public:
    static constexpr size_t MAX_IMAGES = 32;
    // Bytes of one icon; a larger answer gives the default icon.
    static constexpr size_t MAX_IMAGE_BYTES = 512 * 1024;

    // Fetches an icon and answers once on the main thread, with none on any failure. It must
    // honour MAX_IMAGE_BYTES; the queue bounds how long it waits. None set: every fetch fails.
    using Fetcher =
        std::function<void(const std::string& url, std::function<void(Engine::UI::SpriteRef)> done)>;

    static bool TryGetImage(const std::string& url, Engine::UI::SpriteRef& image);
    static void AddImage(const std::string& url, Engine::UI::SpriteRef image);
    static size_t Count();
    // Only http and https addresses are fetched.
    static bool IsFetchableUrl(const std::string& url);
    static void SetFetcher(Fetcher fetcher);
    static const Fetcher& GetFetcher();
    static void Reset();

private:
    static std::map<std::string, Engine::UI::SpriteRef> _imageCache;
    // Addresses in insertion order, for the bound.
    static std::deque<std::string> _imageOrder;
};

} // namespace TessorinSDK
