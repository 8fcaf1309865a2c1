#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

namespace TessorinSDK {

// One network interface as the system lists it.
struct NetworkInterfaceInfo {
    std::string name;
    // Operationally up: administratively up and running.
    bool isUp = false;
    bool isPointToPoint = false;
};

// Whether a VPN-like interface is up on the device, and which. Repeated calls within
// one frame answer from the first scan.
class VPNDetector {
public:
    using InterfaceSource = std::function<std::vector<NetworkInterfaceInfo>()>;

    std::string FoundVpnInterfaceName;
    bool cachedVpnFound = false;
    int cachedFrame = -1;
    static constexpr std::array<const char*, 10> interfacesToDetect = {
        "tap", "tun", "ppp", "ipsec", "pptp", "utun", "wg", "wireguard", "zt", "tailscale"};

    bool IsVPNDetected();

    // The device's interfaces (getifaddrs), in the system's order; throws std::runtime_error on failure.
    static std::vector<NetworkInterfaceInfo> SystemInterfaces();
    // Replaces the system's list (tests); empty restores it. A new Application restores it too.
    static void SetInterfaceSource(InterfaceSource source);
};

} // namespace TessorinSDK
