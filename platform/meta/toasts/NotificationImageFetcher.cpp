/*
 * Turns a toast icon's address into a sprite, by way of an HTTP request and a PNG decode. Install
 * registers the component with NotificationImageCache as a function that calls Fetch; Fetch checks
 * the address and starts FetchRoutine, which waits for the transport, and DecodeIcon then decodes
 * and shrinks the body. Failures are logged here and reach the caller as a null sprite. Nothing
 * here writes to the cache: storing the result is up to whoever asked.
 */
#include "meta/toasts/NotificationImageFetcher.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <utility>

#include "Engine/Debug.h"
#include "Engine/Renderer.h"
#include "api/transport/HttpTransport.h"
#include "core/root/TessorinMeta.h"
#include "meta/toasts/NotificationImageCache.h"

namespace TessorinSDK {

namespace {

// Escaped, because these lines carry addresses chosen by the server.
void Warn(const std::string& line) {
    TessorinMeta::Log("NotificationImageFetcher: " + Engine::EscapeForLog(line), "warning");
}

// The nearest pixels of a picture no wider or taller than `side`.
Engine::Bitmap Shrunk(const Engine::Bitmap& image, int side) {
    // Integer scaling by the longer side: 1024x512 with side 256 gives 256x128. The max with 1
    // keeps a thin picture from losing a dimension: 1024x2 would otherwise come out 0 high.
    const int longest = std::max(image.Width(), image.Height());
    if (longest <= side) return image;
    const int width = std::max(1, image.Width() * side / longest);
    const int height = std::max(1, image.Height() * side / longest);
    Engine::Bitmap out(width, height);
    // Multiplying before dividing keeps the fraction, and since x < width the source index stays
    // inside the picture: for 1024 shrunk to 256, x = 255 reads column 1020.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            out.SetPixel(x, y, image.GetPixel(x * image.Width() / width, y * image.Height() / height));
    return out;
}

} // namespace

void NotificationImageFetcher::Install() {
    // The registered function can outlive this component, so it holds a Ref and looks it up at
    // each call instead of keeping a bare pointer.
    Engine::Ref<NotificationImageFetcher> self(this);
    NotificationImageCache::SetFetcher(
        [self](const std::string& url, std::function<void(Engine::UI::SpriteRef)> done) {
            if (auto* fetcher = self.Get())
                fetcher->Fetch(url, std::move(done));
            else if (done)
                done(nullptr);
        });
}

// A refused address is answered before this returns, so `done` must be ready to run inside the
// call.
void NotificationImageFetcher::Fetch(const std::string& url,
                                     std::function<void(Engine::UI::SpriteRef)> done) {
    // The address is the server's: nothing but the web, whatever the caller checked.
    if (!NotificationImageCache::IsFetchableUrl(url)) {
        Warn("Not an http(s) address: " + url);
        if (done) done(nullptr);
        return;
    }
    StartCoroutine(FetchRoutine(url, _timeoutSeconds, std::move(done)));
}

// Static, with its parameters by value: the routine goes on after Fetch has returned, when
// references to the caller's strings or to the component could be gone.
Engine::Routine NotificationImageFetcher::FetchRoutine(std::string url, float timeoutSeconds,
                                                       std::function<void(Engine::UI::SpriteRef)> done) {
    TessorinApi::HttpRequest request;
    // Copied, not moved: the address is needed again after the wait, for the log lines and the
    // sprite's name.
    request.url = url;
    request.timeoutSeconds = timeoutSeconds;
    request.maxReplyBytes = NotificationImageCache::MAX_IMAGE_BYTES;
    // Held by the routine: stopping it aborts and releases the request.
    auto exchange = std::make_shared<TessorinApi::HttpExchange>(
        TessorinApi::HttpTransport::Current().Send(std::move(request)));
    auto finished = std::make_shared<const Engine::WaitUntil>([exchange] { return exchange->IsDone(); });
    co_yield finished;
    // Stays null through both failure branches, which just log, so success and failure meet at the
    // single `done` call below.
    Engine::UI::SpriteRef icon;
    if (exchange->Failed())
        Warn("Icon request failed: " + exchange->Error() + " (" + url + ")");
    else if (!(icon = DecodeIcon(url, exchange->Body())))
        Warn("Icon is not a readable PNG of at most " + std::to_string(MAX_ICON_SIDE) +
             " pixels a side: " + url);
    if (done) done(std::move(icon));
}

Engine::UI::SpriteRef NotificationImageFetcher::DecodeIcon(const std::string& url, const std::string& bytes) {
    // The side limit goes to the decoder itself; the shrinking afterwards handles pictures it
    // accepted that are still above MAX_KEPT_SIDE.
    std::optional<Engine::Bitmap> image = Engine::Bitmap::DecodePng(bytes, MAX_ICON_SIDE);
    if (!image) return nullptr;
    // The whole picture, at its pixel size or shrunk to fit, in its proportions.
    return Engine::UI::Sprite::FromPixels(
        url, std::make_shared<const Engine::Bitmap>(Shrunk(*image, MAX_KEPT_SIDE)));
}

} // namespace TessorinSDK
