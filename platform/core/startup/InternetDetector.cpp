/*
 * Finds out whether the device is online by trying stages in turn and stopping at the first
 * success. IsInternetConnectionAvailable reads the reachability flag, then runs CheckHttpProbes
 * and, only if that fails, CheckIcmpPing. Both walk their endpoints one at a time through a
 * single-probe routine, which reports either a result or a failure message; a false result and a
 * failure both move the walk to the next endpoint. Endpoints come from an override, the device
 * profile or the built-in list, in that order.
 */
#include "core/startup/InternetDetector.h"

#include <memory>
#include <optional>

#include "Engine/Application.h"
#include "Engine/Debug.h"
#include "Engine/Time.h"
#include "Externals/DeviceProfile.h"
#include "Externals/Ping.h"
#include "Externals/Reachability.h"

namespace TessorinSDK {

namespace {

// Unset and empty differ: an override set to an empty list still wins, and its stage then answers
// false without a probe.
struct Endpoints {
    std::optional<std::vector<std::string>> httpProbeUrls;
    std::optional<std::vector<std::string>> icmpHosts;
};

// The reset hook is registered with the first call and clears both overrides together.
Endpoints& Overrides() {
    static Endpoints endpoints;
    static const bool registered = (Engine::RegisterStaticReset([] { endpoints = Endpoints{}; }), true);
    (void)registered;
    return endpoints;
}

// A list of texts from the profile's "internet" member, or nothing when absent or malformed.
std::optional<std::vector<std::string>> ProfileList(const char* member) {
    auto internet = Externals::DeviceProfile::Section("internet");
    if (!internet || !internet->is_object()) return std::nullopt;
    auto it = internet->find(member);
    if (it == internet->end()) return std::nullopt;
    if (!it->is_array()) {
        Engine::Debug::LogWarning(std::string("[InternetDetector] device profile: internet.") + member +
                                  " is not a list; using the built-in endpoints");
        return std::nullopt;
    }
    std::vector<std::string> items;
    // One entry that is not text rejects the whole list: ["a", 5] gives nothing rather than "a"
    // alone.
    for (const auto& item : *it) {
        if (!item.is_string()) {
            Engine::Debug::LogWarning(std::string("[InternetDetector] device profile: internet.") + member +
                                      " holds a non-text entry; using the built-in endpoints");
            return std::nullopt;
        }
        items.push_back(item.get<std::string>());
    }
    // An empty array comes back as an empty list, not as nullopt, so it replaces the built-in
    // endpoints.
    return items;
}

} // namespace

const std::vector<std::string>& InternetDetector::DefaultHttpProbeUrls() {
    static const std::vector<std::string> urls = {
        "https://www.gstatic.com/generate_204",
        "https://cp.cloudflare.com/generate_204",
        "https://1.1.1.1/cdn-cgi/trace",
        "https://www.google.com",
    };
    return urls;
}

const std::vector<std::string>& InternetDetector::DefaultIcmpHosts() {
    static const std::vector<std::string> hosts = {"1.1.1.1", "8.8.8.8"};
    return hosts;
}

// Resolved anew on each call, so a changed override counts from the next check on.
std::vector<std::string> InternetDetector::HttpProbeUrls() {
    if (Overrides().httpProbeUrls) return *Overrides().httpProbeUrls;
    if (auto fromProfile = ProfileList("httpProbeUrls")) return *fromProfile;
    return DefaultHttpProbeUrls();
}

std::vector<std::string> InternetDetector::IcmpHosts() {
    if (Overrides().icmpHosts) return *Overrides().icmpHosts;
    if (auto fromProfile = ProfileList("icmpHosts")) return *fromProfile;
    return DefaultIcmpHosts();
}

void InternetDetector::SetHttpProbeUrls(std::vector<std::string> urls) {
    Overrides().httpProbeUrls = std::move(urls);
}

void InternetDetector::SetIcmpHosts(std::vector<std::string> hosts) {
    Overrides().icmpHosts = std::move(hosts);
}

Engine::Routine InternetDetector::IsInternetConnectionAvailable(Result onResult) {
    // A lowered flag settles the answer without any traffic. A raised one only speaks for a
    // network, so the probes must still confirm it.
    if (!Externals::Reachability::IsReachable()) {
        if (onResult) onResult(false);
        co_return;
    }
    auto online = std::make_shared<bool>(false);
    auto http = CheckHttpProbes([online](bool result) { *online = result; });
    co_yield http;
    // Pings are the fallback for networks where HTTP gets no answer. With the built-in lists and
    // every probe running to its 2 second limit, four URLs and two hosts take about 12 seconds
    // before the answer is false.
    if (!*online) {
        auto ping = CheckIcmpPing([online](bool result) { *online = result; });
        co_yield ping;
    }
    if (onResult) onResult(*online);
}

Engine::Routine InternetDetector::CheckHttpProbes(Result onResult) {
    // The loop keeps its own copy of the list in the coroutine frame, so changing the overrides
    // during a probe does not disturb it.
    for (const std::string& url : HttpProbeUrls()) {
        auto ok = std::make_shared<bool>(false);
        auto failure = std::make_shared<std::optional<std::string>>();
        auto probe = CheckSingleHttpUrl(
            url, [ok](bool result) { *ok = result; },
            [failure](const std::string& message) { *failure = message; });
        co_yield probe;
        if (*failure) {
            Engine::Debug::LogWarning(
                Engine::EscapeForLog("[InternetDetector] HTTP FAILED: " + url + " - " + **failure));
            continue;
        }
        if (*ok) {
            if (onResult) onResult(true);
            co_return;
        }
    }
    // Also the answer for an empty list.
    if (onResult) onResult(false);
}

TessorinApi::HttpRequest InternetDetector::CreateWebRequest(const std::string& url) {
    TessorinApi::HttpRequest request;
    request.url = url;
    request.method = url.find("/cdn-cgi/trace") != std::string::npos ? "GET" : "HEAD";
    return request;
}

// url is taken by value because the coroutine frame needs its own copy across the yields.
Engine::Routine InternetDetector::CheckSingleHttpUrl(std::string url, Result onResult, Failure onFailure) {
    // Declared outside the try because the polling loop needs it afterwards. An exception while
    // building or sending the request goes to onFailure, and onResult is then not called.
    TessorinApi::HttpExchange exchange;
    try {
        TessorinApi::HttpRequest request = CreateWebRequest(url);
        request.timeoutSeconds = FAILURE_INTERVAL;
        exchange = TessorinApi::HttpTransport::Current().Send(std::move(request));
    } catch (const std::exception& e) {
        if (onFailure) onFailure(e.what());
        co_return;
    }
    // The transport moves the transfer on before each frame's update; the time-out bounds the wait.
    while (!exchange.IsDone())
        co_yield nullptr;
    // Status and outcome are read now because the handle is replaced before the callback runs.
    const long status = exchange.StatusCode();
    // A redirect such as 302 counts, since a server did answer. A 404 counts only if the transport
    // itself reports success.
    const bool ok = exchange.Outcome() == TessorinApi::HttpOutcome::Success || status == 204 ||
                    (status >= 200 && status <= 399);
    // Dropping the handle releases the transfer.
    exchange = TessorinApi::HttpExchange();
    if (onResult) onResult(ok);
}

// The same walk as CheckHttpProbes, over hosts: the first reply ends it with true, and an
// exhausted or empty list gives false.
Engine::Routine InternetDetector::CheckIcmpPing(Result onResult) {
    for (const std::string& host : IcmpHosts()) {
        auto ok = std::make_shared<bool>(false);
        auto failure = std::make_shared<std::optional<std::string>>();
        auto ping = PingHost(
            host, [ok](bool result) { *ok = result; },
            [failure](const std::string& message) { *failure = message; });
        co_yield ping;
        if (*failure) {
            Engine::Debug::LogWarning(
                Engine::EscapeForLog("[InternetDetector] PING FAILED: " + host + " - " + **failure));
            continue;
        }
        if (*ok) {
            if (onResult) onResult(true);
            co_return;
        }
    }
    if (onResult) onResult(false);
}

Engine::Routine InternetDetector::PingHost(std::string host, Result onResult, Failure onFailure) {
    // The optional lets the ping be constructed inside the try and still live through the polling
    // loop.
    std::optional<Externals::Ping> ping;
    try {
        ping.emplace(host);
    } catch (const std::exception& e) {
        if (onFailure) onFailure(e.what());
        co_return;
    }
    float elapsed = 0.0f;
    // Unscaled time keeps the limit working while the game is paused. At 0.5 seconds a frame the
    // loop gives up after four yields, when elapsed reaches 2.0.
    while (!ping->IsDone() && elapsed < FAILURE_INTERVAL) {
        elapsed += Engine::Time::UnscaledDeltaTime();
        co_yield nullptr;
    }
    // The loop also ends on the time limit, so IsDone is tested again. A finished ping with a
    // negative time counts as failed, while 0 ms is a success.
    if (ping->IsDone() && ping->Time() >= 0) {
        Engine::Debug::Log("[InternetDetector] PING OK: " + Engine::EscapeForLog(host) + " (" +
                           std::to_string(ping->Time()) + " ms)");
        if (onResult) onResult(true);
        co_return;
    }
    Engine::Debug::LogWarning("[InternetDetector] PING FAILED: " + Engine::EscapeForLog(host));
    if (onResult) onResult(false);
}

} // namespace TessorinSDK
