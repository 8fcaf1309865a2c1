#pragma once

#include <string>

namespace Externals {

// What the device says about itself: its operating system, language, model, name, identifier and
// graphics device.
// Read from the machine unless a test sets them; every new Application reads the machine again.
class DeviceInfo {
public:
    struct Facts {
        std::string operatingSystem;       // e.g. "Linux 6.1.0-18-amd64"
        std::string operatingSystemFamily; // e.g. "Linux"
        std::string systemLanguage;        // the language's English name, "Unknown" when not known
        std::string deviceModel;           // empty when the machine does not tell
        std::string deviceName;
        std::string deviceUniqueIdentifier; // the machine's id, stable across runs
        std::string graphicsDeviceName;
    };

    static Facts Current();
    static void Set(Facts facts);
};

} // namespace Externals
