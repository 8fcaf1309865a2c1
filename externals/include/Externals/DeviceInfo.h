#pragma once

#include <string>

namespace Externals {

// What the device says about itself: its operating system, language, model and name.
// Read from the machine unless a test sets them; every new Application reads the machine again.
class DeviceInfo {
public:
    struct Facts {
        std::string operatingSystem;       // e.g. "Linux 6.1.0-18-amd64"
        std::string operatingSystemFamily; // e.g. "Linux"
        std::string systemLanguage;        // the language's English name, "Unknown" when not known
        std::string deviceModel;           // empty when the machine does not tell
        std::string deviceName;
        // The two-letter region of the locale ("US" of "en_US.UTF-8"); empty when it names none.
        std::string regionCode;
    };

    static Facts Current();
    static void Set(Facts facts);
};

} // namespace Externals
