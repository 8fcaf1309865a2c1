#pragma once

#include <optional>
#include <functional>
#include <string>

namespace Externals {

// What the device says about itself: its operating system, language, model, name, identifier and
// graphics device. Read from the machine (the API level from the device profile) unless a test sets
// them; every new Application reads the machine again.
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
        std::optional<int> apiLevel{};
        // The two-letter region of the locale ("US" of "en_US.UTF-8"); empty when it names none.
        std::string regionCode{};
        std::string deviceUniqueIdentifier{}; // the machine's id, stable across runs
        std::string graphicsDeviceName{};
    };

    static Facts Current();
    static void Set(Facts facts);

    // The system language from the environment as the C library picks the messages language:
    // LC_ALL, LC_MESSAGES, LANG (the first set); "C" or "POSIX" (or none) is no language, and
    // otherwise the colon list LANGUAGE, when set, comes first.
    static std::string LanguageFromEnvironment(const std::function<const char*(const char*)>& getenv);
    // The English name of a locale's language ("de_DE.UTF-8" is "German"), "Unknown" when not known.
    static std::string LanguageOfLocale(const std::string& name);
};

} // namespace Externals
