#include "qdkit/BlockingHttp.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <mutex>
#include <random>

#include <curl/curl.h>

#include "Engine/Application.h"

namespace QDKit {

namespace {

struct SettingsSlot {
    std::mutex lock;
    HttpSettings settings;
};

SettingsSlot& Slot() {
    static SettingsSlot slot;
    static const bool registered = (Engine::RegisterStaticReset([] {
                                        std::lock_guard guard(slot.lock);
                                        slot.settings = HttpSettings{};
                                    }),
                                    true);
    (void)registered;
    return slot;
}

using SteadyClock = std::chrono::steady_clock;

struct Transfer {
    const Http::GetOptions* options = nullptr;
    std::function<bool(const char*, size_t)> sink;
    float stallSeconds = 0;
    SteadyClock::time_point lastActivity = SteadyClock::now();
    curl_off_t lastReceived = 0;
    bool stalled = false;
    bool cancelled = false;
    bool sinkFailed = false;
};

size_t OnBody(char* data, size_t size, size_t count, void* user) {
    auto* transfer = static_cast<Transfer*>(user);
    const size_t bytes = size * count;
    if (!transfer->sink(data, bytes)) {
        transfer->sinkFailed = true;
        return 0;
    }
    return bytes;
}

int OnProgress(void* user, curl_off_t total, curl_off_t received, curl_off_t, curl_off_t) {
    auto* transfer = static_cast<Transfer*>(user);
    if (transfer->options->cancelled && transfer->options->cancelled()) {
        transfer->cancelled = true;
        return 1;
    }
    const auto now = SteadyClock::now();
    if (received != transfer->lastReceived) {
        transfer->lastReceived = received;
        transfer->lastActivity = now;
        if (transfer->options->progress && !transfer->options->progress(received, total > 0 ? total : -1)) {
            transfer->cancelled = true;
            return 1;
        }
    }
    if (transfer->stallSeconds > 0 &&
        now - transfer->lastActivity > std::chrono::duration<float>(transfer->stallSeconds)) {
        transfer->stalled = true;
        return 1;
    }
    return 0;
}

std::string FormatSeconds(float seconds) {
    char text[32];
    std::snprintf(text, sizeof(text), "%g", static_cast<double>(seconds));
    return text;
}

void Run(const std::string& uri, const Http::GetOptions& options,
         std::function<bool(const char*, size_t)> sink) {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    const HttpSettings settings = HttpSettings::Current();

    CURL* easy = curl_easy_init();
    if (!easy) throw WebException("The request could not be made", 0);
    Transfer transfer;
    transfer.options = &options;
    transfer.sink = std::move(sink);
    transfer.stallSeconds = settings.stallTimeoutSeconds;
    char errorBuffer[CURL_ERROR_SIZE] = {};

    curl_easy_setopt(easy, CURLOPT_URL, uri.c_str());
    // Outside addresses reach the network only: no file, dictionary or other schemes.
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    const bool secure =
        uri.size() >= 8 && std::equal(uri.begin(), uri.begin() + 8, "https://", [](char a, char b) {
            return std::tolower(static_cast<unsigned char>(a)) == b;
        });
    // A secure request must not be let down to plain HTTP by a redirect.
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, secure ? "https" : "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, settings.maxRedirects);
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(easy, CURLOPT_FAILONERROR, 1L);
    if (settings.connectTimeoutSeconds > 0)
        curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS,
                         std::max(1L, std::lround(settings.connectTimeoutSeconds * 1000.0f)));
    if (!options.userAgent.empty()) curl_easy_setopt(easy, CURLOPT_USERAGENT, options.userAgent.c_str());
    curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, &OnProgress);
    curl_easy_setopt(easy, CURLOPT_XFERINFODATA, &transfer);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &OnBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, errorBuffer);

    const CURLcode code = curl_easy_perform(easy);
    long status = 0;
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
    curl_easy_cleanup(easy);
    if (code == CURLE_OK) return;
    if (transfer.stalled)
        throw WebException("The request timed out: no data for " + FormatSeconds(transfer.stallSeconds) +
                               " s",
                           static_cast<int>(status));
    if (transfer.cancelled) throw WebException("The request was cancelled", static_cast<int>(status));
    if (transfer.sinkFailed) throw WebException("The body could not be stored", static_cast<int>(status));
    if (code == CURLE_HTTP_RETURNED_ERROR)
        throw WebException("The remote server returned an error: (" + std::to_string(status) + ")",
                           static_cast<int>(status));
    throw WebException(errorBuffer[0] ? std::string(errorBuffer) : std::string(curl_easy_strerror(code)),
                       static_cast<int>(status));
}

} // namespace

HttpSettings HttpSettings::Current() {
    auto& slot = Slot();
    std::lock_guard guard(slot.lock);
    return slot.settings;
}

void HttpSettings::Set(const HttpSettings& settings) {
    auto& slot = Slot();
    std::lock_guard guard(slot.lock);
    slot.settings = settings;
}

namespace Http {

std::string Get(const std::string& uri, const GetOptions& options) {
    std::string body;
    Run(uri, options, [&body](const char* data, size_t size) {
        body.append(data, size);
        return true;
    });
    return body;
}

void GetToFile(const std::string& uri, const std::filesystem::path& path, const GetOptions& options) {
    // A name of its own beside the target, so two downloads of one file do not share a part file.
    static std::atomic<unsigned> serial{0};
    std::filesystem::path part = path;
    part += ".part" + std::to_string(std::random_device{}()) + "-" + std::to_string(serial++);
    std::ofstream out(part, std::ios::binary | std::ios::trunc);
    if (!out) throw WebException("The file could not be written: " + part.string(), 0);
    try {
        Run(uri, options, [&out](const char* data, size_t size) {
            out.write(data, static_cast<std::streamsize>(size));
            return static_cast<bool>(out);
        });
        out.close();
        if (!out) throw WebException("The file could not be written: " + part.string(), 0);
        std::filesystem::rename(part, path);
    } catch (...) {
        out.close();
        std::error_code ignored;
        std::filesystem::remove(part, ignored);
        throw;
    }
}

} // namespace Http

} // namespace QDKit
