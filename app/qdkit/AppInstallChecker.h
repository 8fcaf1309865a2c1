#pragma once

#include <string>

namespace QDKit {

// Launching another installed app, or its store page, through the Android runtime. Main thread.
class AppInstallChecker {
public:
    // Where the store's details pages live: a setting, each new Application starts from it.
    static constexpr const char* kDefaultStoreHost = "https://store.example.com";

    AppInstallChecker() = delete;

    // The package manager has a launch intent for it; false when it has none or the call fails.
    static bool CheckAppInstallation(const std::string& bundleId);
    // True only when the installed app was started; otherwise, with `isOpenMarket`, opens its store page.
    static bool Launch(const std::string& bundleId, bool isOpenMarket);
    // The store page of `bundleId`, or of this game's own package when it is empty.
    static void OpenStore(const std::string& bundleId);

    // The store page's address: host + "/store/apps/details?id=" + the escaped package id.
    static std::string StorePageUrl(const std::string& bundleId);
    static std::string StoreHost();
    static void SetStoreHost(std::string host);
};

class AndroidAppStarter {
public:
    AndroidAppStarter() = delete;
    // Starts the package's launch intent, or opens its store page when it has none.
    static void StartApplication(const std::string& packageName);
};

} // namespace QDKit
