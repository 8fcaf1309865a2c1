#include "qdkit/QDNetworking.h"

#include <exception>
#include <memory>
#include <thread>

#include "Engine/Application.h"
#include "Engine/Debug.h"
#include "Externals/Reachability.h"
#include "qdkit/BlockingHttp.h"
#include "qdkit/ConditionWaitActionQueue.h"

namespace QDKit {

namespace {

std::unique_ptr<ConditionWaitActionQueue>& WaitQueueSlot() {
    static std::unique_ptr<ConditionWaitActionQueue> waitQueue;
    static const bool registered = (Engine::RegisterStaticReset([] { waitQueue.reset(); }), true);
    (void)registered;
    return waitQueue;
}

void AppendUtf8(std::string& out, uint32_t code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

std::string FromUtf16(const std::string& bytes, bool bigEndian) {
    std::string out;
    auto unit = [&](size_t i) -> uint32_t {
        const auto a = static_cast<uint8_t>(bytes[i]), b = static_cast<uint8_t>(bytes[i + 1]);
        return bigEndian ? (a << 8 | b) : (b << 8 | a);
    };
    for (size_t i = 2; i + 1 < bytes.size(); i += 2) {
        uint32_t code = unit(i);
        if (code >= 0xD800 && code < 0xDC00 && i + 3 < bytes.size()) {
            const uint32_t low = unit(i + 2);
            if (low >= 0xDC00 && low < 0xE000) {
                code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
                i += 2;
            } else {
                code = 0xFFFD;
            }
        } else if (code >= 0xD800 && code < 0xE000) {
            code = 0xFFFD;
        }
        AppendUtf8(out, code);
    }
    return out;
}

std::string WithoutUtf8Mark(std::string text) {
    if (text.rfind("\xEF\xBB\xBF", 0) == 0) text.erase(0, 3);
    return text;
}

} // namespace

bool QDNetworking::isInternetConnectionAvailable() {
    return Externals::Reachability::IsReachable();
}

ConditionWaitActionQueue& QDNetworking::WaitQueue() {
    auto& slot = WaitQueueSlot();
    if (!slot) {
        slot = std::make_unique<ConditionWaitActionQueue>([] { return isInternetConnectionAvailable(); },
                                                          WAIT_DELAY);
        slot->CheckConditionEverytime();
    }
    return *slot;
}

void QDNetworking::WaitInternetConnection(std::function<void()> a) {
    WaitQueue().InvokeOnReady(std::move(a));
}

std::string QDNetworking::GetWWW(const std::string& uri) {
    Http::GetOptions options;
    options.userAgent = USER_AGENT;
    return WithoutUtf8Mark(Http::Get(uri, options));
}

void QDNetworking::GetWWWAsync(const std::string& uri, std::function<void(std::string)> callback) {
    std::thread([uri, callback = std::move(callback)] {
        // Nothing may escape a thread: an uncaught failure would end the whole program.
        try {
            std::string text = GetWWW(uri);
            if (callback) callback(std::move(text));
        } catch (const std::exception& e) {
            Engine::Debug::LogWarning("[QDNetworking] GetWWWAsync failed: " + Engine::EscapeForLog(e.what()));
        } catch (...) {
            Engine::Debug::LogWarning("[QDNetworking] GetWWWAsync failed");
        }
    }).detach();
}

void QDNetworking::SaveLinkToFile(const std::string& uri, const std::string& path) {
    Http::GetOptions options;
    options.userAgent = USER_AGENT;
    Http::GetToFile(uri, path, options);
}

std::string QDNetworking::DownloadString(const std::string& uri) {
    std::string body = Http::Get(uri);
    if (body.rfind("\xFF\xFE", 0) == 0) return FromUtf16(body, false);
    if (body.rfind("\xFE\xFF", 0) == 0) return FromUtf16(body, true);
    return WithoutUtf8Mark(std::move(body));
}

std::vector<uint8_t> QDNetworking::DownloadBytes(const std::string& uri) {
    const std::string body = Http::Get(uri);
    return std::vector<uint8_t>(body.begin(), body.end());
}

} // namespace QDKit
