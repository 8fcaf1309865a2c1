#pragma once

#include <optional>
#include <string>

namespace Externals {

// What the device says about itself: its operating system, language, model and name.
// Read from the machine (the API level from the device profile) unless a test sets them; every new
// Application reads the machine again.
class DeviceInfo {
public:
    struct Facts {
        std::string operatingSystem;       // e.g. "Linux 6.1.0-18-amd64"
        std::string operatingSystemFamily; // e.g. "Linux"
        std::string systemLanguage;        // the language's English name, "Unknown" when not known
        std::string deviceModel;           // empty when the machine does not tell
        std::string deviceName;
        // The Android API level the device reports (the device profile's "device" "apiLevel"); nothing
        // on a host that is not one. When set, operatingSystem reads as Android's does.
        std::optional<int> apiLevel;
    };

    static Facts Current();
    static void Set(Facts facts);
};

} // namespace Externals
