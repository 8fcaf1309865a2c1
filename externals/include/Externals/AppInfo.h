#pragma once

#include <string>

namespace Externals {

// What the store build stamps on the application: its version and its package identifier.
// Every new Application starts from the defaults.
class AppInfo {
public:
    static constexpr const char* kDefaultVersion = "1.0.0";
    static constexpr const char* kDefaultIdentifier = "com.tessorin.boltsandplanks";

    static std::string Version();
    static std::string Identifier();
    static void SetVersion(std::string version);
    static void SetIdentifier(std::string identifier);
};

} // namespace Externals
