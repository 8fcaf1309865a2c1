#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace QDKit {

class ConditionWaitActionQueue;

// Connectivity and blocking downloads. The requests block their thread until the whole body
// has arrived, bounded by HttpSettings, and throw WebException when they fail.
class QDNetworking {
public:
    static constexpr const char* USER_AGENT =
        "Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36 (KHTML, like Gecko) "
        "Chrome/114.0.0.0 Safari/537.36";
    static constexpr float WAIT_DELAY = 5.0f;

    QDNetworking() = delete;

    // A network is there; not that a server answers.
    static bool isInternetConnectionAvailable();
    // Runs `a` at once when a network is there, else at the first check (every WAIT_DELAY
    // seconds of game time) that finds one; every caller shares one queue, served in calling order.
    static void WaitInternetConnection(std::function<void()> a);

    static std::string GetWWW(const std::string& uri);
    // On a thread of its own; `callback` runs there with the body. A failure is logged and
    // ends the thread without a call.
    static void GetWWWAsync(const std::string& uri, std::function<void(std::string)> callback);
    // The file afterwards holds exactly the body; a failed download leaves it as it was.
    static void SaveLinkToFile(const std::string& uri, const std::string& path);
    // UTF-8 unless a byte-order mark says UTF-16.
    static std::string DownloadString(const std::string& uri);
    static std::vector<uint8_t> DownloadBytes(const std::string& uri);

private:
    static ConditionWaitActionQueue& WaitQueue();
};

// The same, under the name game code knows.
class NetworkManager {
public:
    NetworkManager() = delete;
    static bool isInternetConnectionAvailable() { return QDNetworking::isInternetConnectionAvailable(); }
    static void WaitInternetConnection(std::function<void()> a) {
        QDNetworking::WaitInternetConnection(std::move(a));
    }
};

} // namespace QDKit
