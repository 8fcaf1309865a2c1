/*
 * Keeps a bounded set of toast images by URL for the whole process, along with the function used
 * to fetch them. A map holds the images and a queue remembers the order in which URLs first
 * arrived; both must list the same URLs, so they are changed together.
 */
#include "meta/toasts/NotificationImageCache.h"

#include <algorithm>
#include <cctype>

#include "Engine/Application.h"

namespace TessorinSDK {

namespace {
NotificationImageCache::Fetcher& FetcherSlot() {
    // Created on first use and shared by SetFetcher, GetFetcher and Reset.
    static NotificationImageCache::Fetcher fetcher;
    // The fetcher is a component of one running application; the next one sets its own.
    static const bool registered = (Engine::RegisterStaticReset([] { fetcher = nullptr; }), true);
    (void)registered;
    return fetcher;
}
} // namespace

std::map<std::string, Engine::UI::SpriteRef> NotificationImageCache::_imageCache;
std::deque<std::string> NotificationImageCache::_imageOrder;

// Leaves image untouched on a miss.
bool NotificationImageCache::TryGetImage(const std::string& url, Engine::UI::SpriteRef& image) {
    auto found = _imageCache.find(url);
    if (found == _imageCache.end()) return false;
    image = found->second;
    return true;
}

void NotificationImageCache::AddImage(const std::string& url, Engine::UI::SpriteRef image) {
    auto& images = _imageCache;
    auto& order = _imageOrder;
    // Only a new URL joins the queue. Adding a known one swaps its image and keeps its place, so
    // eviction goes by first arrival, not by last use.
    if (images.find(url) == images.end()) {
        order.push_back(url);
        while (order.size() > MAX_IMAGES) {
            images.erase(order.front());
            order.pop_front();
        }
    }
    images[url] = std::move(image);
}

size_t NotificationImageCache::Count() {
    return _imageCache.size();
}

bool NotificationImageCache::IsFetchableUrl(const std::string& url) {
    std::string lower = url.substr(0, 8);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    const bool http = lower.rfind("http://", 0) == 0 && url.size() > 7;
    const bool https = lower.rfind("https://", 0) == 0 && url.size() > 8;
    return http || https;
}

void NotificationImageCache::SetFetcher(Fetcher fetcher) {
    FetcherSlot() = std::move(fetcher);
}

// May be an empty function, so check it before calling.
const NotificationImageCache::Fetcher& NotificationImageCache::GetFetcher() {
    return FetcherSlot();
}

void NotificationImageCache::Reset() {
    _imageCache.clear();
    _imageOrder.clear();
    FetcherSlot() = nullptr;
}

} // namespace TessorinSDK
