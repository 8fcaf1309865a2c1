#pragma once

#include <functional>
#include <string>

#include "Engine/Behaviour.h"
#include "Engine/Routine.h"
#include "Engine/UI/Graphic.h"

namespace TessorinSDK {

// Loads the toasts' icons for the image cache: a GET of the server's http(s) address, at most
// NotificationImageCache::MAX_IMAGE_BYTES and `_timeoutSeconds` long, whose body must decode as a
// PNG no larger than MAX_ICON_SIDE a side. Anything else answers none (the default icon).
class NotificationImageFetcher : public Engine::Behaviour {
public:
    static constexpr int MAX_ICON_SIDE = 1024;
    // A larger icon is kept shrunk to this many pixels a side, so the cache's icons hold at most
    // MAX_IMAGES x 256 KB of pixels.
    static constexpr int MAX_KEPT_SIDE = 256;

    // The whole request, connection included, ends within this.
    float _timeoutSeconds = 5.0f;

    // Makes this component the image cache's fetcher; once destroyed, fetches answer none.
    void Install();
    // Answers once, on the main thread (not inside this call unless the address is refused).
    void Fetch(const std::string& url, std::function<void(Engine::UI::SpriteRef)> done);
    // The sprite of a PNG's bytes (shrunk to MAX_KEPT_SIDE), named after the address; none when
    // they do not decode.
    static Engine::UI::SpriteRef DecodeIcon(const std::string& url, const std::string& bytes);

private:
    static Engine::Routine FetchRoutine(std::string url, float timeoutSeconds,
                                        std::function<void(Engine::UI::SpriteRef)> done);
};

} // namespace TessorinSDK
