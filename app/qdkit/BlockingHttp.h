#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>

namespace QDKit {

// Bounds of the kit's blocking requests and background downloads: a request that never
// connects, or a reply that stops sending, fails instead of holding its thread for ever.
struct HttpSettings {
    float connectTimeoutSeconds = 10.0f;
    // Seconds without a byte received, counted from the start of the request.
    float stallTimeoutSeconds = 30.0f;
    // Redirects followed before the request fails.
    long maxRedirects = 10;

    // Any thread; each new Application starts from the defaults.
    static HttpSettings Current();
    static void Set(const HttpSettings& settings);
};

// A request that did not deliver its body: no connection, a time-out, an error status.
class WebException : public std::runtime_error {
public:
    WebException(const std::string& message, int status) : std::runtime_error(message), _status(status) {}
    // The HTTP status, 0 when none arrived.
    int Status() const { return _status; }

private:
    int _status;
};

namespace Http {

struct GetOptions {
    // Sent as the user-agent header when not empty.
    std::string userAgent;
    // Called as bytes arrive (received, total or -1); false cancels the request.
    std::function<bool(int64_t, int64_t)> progress;
    // Asked while the request runs, a stalled one too; true cancels it.
    std::function<bool()> cancelled;
};

// GET of http or https only, blocking the calling thread; throws WebException.
std::string Get(const std::string& uri, const GetOptions& options = {});
// The body into `path`: written beside it and moved over it only once whole, so a failed
// download leaves what was there. Throws WebException (or std::filesystem::filesystem_error).
void GetToFile(const std::string& uri, const std::filesystem::path& path, const GetOptions& options = {});

} // namespace Http

} // namespace QDKit
