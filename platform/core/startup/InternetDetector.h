#pragma once

#include <functional>
#include <string>
#include <vector>

#include "Engine/Routine.h"
#include "api/transport/HttpTransport.h"

namespace TessorinSDK {

// Whether the device reaches the internet, in stages: the reachability flag, HTTPS
// probes one after another, then ICMP pings. Nothing is kept between calls. Each stage
// is a routine the caller runs on a component; its answer comes through the callback,
// on the main thread.
class InternetDetector {
public:
    // The time-out of every single probe, in seconds.
    static constexpr float FAILURE_INTERVAL = 2.0f;

    using Result = std::function<void(bool)>;
    // Called instead of the result when a probe could not be made at all.
    using Failure = std::function<void(const std::string& message)>;

    // The endpoints: the device profile's "internet" member ("httpProbeUrls", "icmpHosts")
    // replaces the built-in ones; a test may set them directly (until the next Application).
    static std::vector<std::string> HttpProbeUrls();
    static std::vector<std::string> IcmpHosts();
    static const std::vector<std::string>& DefaultHttpProbeUrls();
    static const std::vector<std::string>& DefaultIcmpHosts();
    static void SetHttpProbeUrls(std::vector<std::string> urls);
    static void SetIcmpHosts(std::vector<std::string> hosts);

    static Engine::Routine IsInternetConnectionAvailable(Result onResult);
    static Engine::Routine CheckHttpProbes(Result onResult);
    static Engine::Routine CheckSingleHttpUrl(std::string url, Result onResult, Failure onFailure = nullptr);
    // HEAD, except the text page of "/cdn-cgi/trace", which is fetched (and discarded).
    static TessorinApi::HttpRequest CreateWebRequest(const std::string& url);
    static Engine::Routine CheckIcmpPing(Result onResult);
    static Engine::Routine PingHost(std::string host, Result onResult, Failure onFailure = nullptr);
};

} // namespace TessorinSDK
