#include "qdkit/AppInstallChecker.h"

#include <exception>
#include <mutex>

#include "Engine/Application.h"
#include "Engine/Debug.h"
#include "Externals/AndroidRuntime.h"
#include "Externals/AppInfo.h"
#include "Externals/SystemUrl.h"

namespace QDKit {

namespace {

struct HostSlot {
    std::mutex lock;
    std::string host = AppInstallChecker::kDefaultStoreHost;
};

HostSlot& Host() {
    static HostSlot slot;
    static const bool registered = (Engine::RegisterStaticReset([] {
                                        std::lock_guard guard(slot.lock);
                                        slot.host = AppInstallChecker::kDefaultStoreHost;
                                    }),
                                    true);
    (void)registered;
    return slot;
}

// A package id is letters, digits, "." and "_"; anything else is escaped so it cannot change the address.
std::string EscapeQueryValue(const std::string& value) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : value) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' ||
            c == '_' || c == '-' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 0xF];
        }
    }
    return out;
}

std::optional<Externals::AndroidIntent> LaunchIntent(const std::string& package) {
    try {
        return Externals::AndroidRuntime::Current().GetLaunchIntentForPackage(package);
    } catch (const std::exception& e) {
        Engine::Debug::LogError("[AppInstallChecker] Package lookup failed: " +
                                Engine::EscapeForLog(e.what()));
        return std::nullopt;
    }
}

bool Start(const Externals::AndroidIntent& intent) {
    std::string error;
    try {
        if (Externals::AndroidRuntime::Current().StartActivity(intent, error)) return true;
    } catch (const std::exception& e) {
        error = e.what();
    }
    Engine::Debug::LogError("[AppInstallChecker] Start failed: " + Engine::EscapeForLog(error));
    return false;
}

} // namespace

std::string AppInstallChecker::StoreHost() {
    auto& slot = Host();
    std::lock_guard guard(slot.lock);
    return slot.host;
}

void AppInstallChecker::SetStoreHost(std::string host) {
    auto& slot = Host();
    std::lock_guard guard(slot.lock);
    slot.host = std::move(host);
}

std::string AppInstallChecker::StorePageUrl(const std::string& bundleId) {
    std::string host = StoreHost();
    while (!host.empty() && host.back() == '/')
        host.pop_back();
    return host + "/store/apps/details?id=" + EscapeQueryValue(bundleId);
}

bool AppInstallChecker::CheckAppInstallation(const std::string& bundleId) {
    return LaunchIntent(bundleId).has_value();
}

bool AppInstallChecker::Launch(const std::string& bundleId, bool isOpenMarket) {
    if (auto intent = LaunchIntent(bundleId); intent && Start(*intent)) return true;
    if (isOpenMarket) OpenStore(bundleId);
    return false;
}

void AppInstallChecker::OpenStore(const std::string& bundleId) {
    Externals::SystemUrl::Open(StorePageUrl(bundleId.empty() ? Externals::AppInfo::Identifier() : bundleId));
}

void AndroidAppStarter::StartApplication(const std::string& packageName) {
    if (auto intent = LaunchIntent(packageName)) {
        Start(*intent);
        return;
    }
    AppInstallChecker::OpenStore(packageName);
}

} // namespace QDKit
