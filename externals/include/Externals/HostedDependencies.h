#pragma once

#include <functional>
#include <string>

namespace Externals {

// The hosted services' dependency check (and repair). It answers "Available" on a later
// frame, on the main thread, unless the device profile's "hostedServices" member gives
// {"dependencyStatus": "..."} or a test scripts another status.
class HostedDependencies {
public:
    static constexpr const char* kAvailable = "Available";

    static void CheckAndFix(std::function<void(const std::string& status)> onDone);

    static void SetStatus(std::string status);
    // While held, answers wait; releasing sends them.
    static void Hold(bool hold);
    static int CheckCount();
    static void Reset();
};

} // namespace Externals
