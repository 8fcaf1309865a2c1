#pragma once

#include <string>

namespace Externals {

// What the store build stamps on the application: its version, its package identifier and the
// company it is published under.
// Every new Application starts from the defaults.
class AppInfo {
public:
    static constexpr const char* kDefaultVersion = "1.0.0";
    static constexpr const char* kDefaultIdentifier = "com.tessorin.boltsandplanks";
    static constexpr const char* kDefaultCompanyName = "Felsor Games";

    static std::string Version();
    static std::string Identifier();
    static void SetVersion(std::string version);
    static void SetIdentifier(std::string identifier);
    static std::string CompanyName();
    static void SetCompanyName(std::string companyName);
};

} // namespace Externals
