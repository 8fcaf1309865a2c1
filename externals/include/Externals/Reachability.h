#pragma once

namespace Externals {

// The device's network reachability flag (airplane mode, no network at all).
// Reachable unless the device profile's "internet" member says {"reachable": false}
// or a test sets it; every new Application starts from the profile again.
class Reachability {
public:
    static bool IsReachable();
    // Overrides the profile until Reset.
    static void SetReachable(bool reachable);
    static void Reset();
};

} // namespace Externals
