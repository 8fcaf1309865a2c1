/*
 * Scans the network interfaces for one that is up and is either point-to-point or named like a
 * VPN. The list comes from the source set through SetInterfaceSource, or from SystemInterfaces
 * when that is empty. IsVPNDetected keeps its answer and the interface name for the current frame.
 */
#include "core/startup/VPNDetector.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <stdexcept>

#include <ifaddrs.h>
#include <net/if.h>

#include "Engine/Application.h"
#include "Engine/Debug.h"
#include "Engine/Time.h"

namespace TessorinSDK {

namespace {

VPNDetector::InterfaceSource& Source() {
    static VPNDetector::InterfaceSource source;
    // The initializer runs once, on the first call, so the reset hook is registered a single time.
    static const bool registered = (Engine::RegisterStaticReset([] { source = nullptr; }), true);
    (void)registered;
    return source;
}

std::string Lower(std::string text) {
    // tolower is undefined for negative values, hence the unsigned char parameter.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

} // namespace

std::vector<NetworkInterfaceInfo> VPNDetector::SystemInterfaces() {
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0)
        throw std::runtime_error(std::string("getifaddrs failed: ") + std::strerror(errno));
    std::vector<NetworkInterfaceInfo> interfaces;
    // One entry per address: keep each interface once, where it first appears.
    for (ifaddrs* entry = list; entry; entry = entry->ifa_next) {
        if (!entry->ifa_name) continue;
        const std::string name = entry->ifa_name;
        // An interface with an IPv4 and an IPv6 address is listed at least twice.
        if (std::any_of(interfaces.begin(), interfaces.end(),
                        [&](const NetworkInterfaceInfo& known) { return known.name == name; }))
            continue;
        const unsigned flags = entry->ifa_flags;
        interfaces.push_back(
            {name, (flags & IFF_UP) != 0 && (flags & IFF_RUNNING) != 0, (flags & IFF_POINTOPOINT) != 0});
    }
    // The names were copied into strings above, so the result does not point into the freed list.
    freeifaddrs(list);
    return interfaces;
}

// A detector that has already scanned in this frame keeps its cached answer until the next one.
void VPNDetector::SetInterfaceSource(InterfaceSource source) {
    Source() = std::move(source);
}

bool VPNDetector::IsVPNDetected() {
    const int frame = Engine::Time::FrameCount();
    if (cachedFrame == frame) return cachedVpnFound;
    FoundVpnInterfaceName.clear();
    cachedVpnFound = false;
    // Stored before the scan, so a failed scan also counts as "not found" for the rest of the
    // frame.
    cachedFrame = frame;
    try {
        const auto interfaces = Source() ? Source()() : SystemInterfaces();
        for (const auto& candidate : interfaces) {
            if (!candidate.isUp) continue;
            bool isVpn = candidate.isPointToPoint;
            if (!isVpn) {
                // The fragments are lower case and match anywhere in the name: "Utun3" becomes
                // "utun3" and matches "tun".
                const std::string name = Lower(candidate.name);
                isVpn = std::any_of(
                    interfacesToDetect.begin(), interfacesToDetect.end(),
                    [&](const char* fragment) { return name.find(fragment) != std::string::npos; });
            }
            if (isVpn) {
                FoundVpnInterfaceName = candidate.name;
                cachedVpnFound = true;
                return true;
            }
        }
    } catch (const std::exception& e) {
        Engine::Debug::LogWarning(std::string("[VPNDetector] Failed to enumerate network interfaces: ") +
                                  e.what());
    }
    return false;
}

} // namespace TessorinSDK
