#pragma once

#include <string>

namespace Externals {

// What the store build stamps on the application: its name, version, package identifier and the
// company it is published under.
// Every new Application starts from the defaults.
class AppInfo {
public:
    static constexpr const char* kDefaultVersion = "1.0.0";
    static constexpr const char* kDefaultIdentifier = "com.tessorin.boltsandplanks";
    static constexpr const char* kDefaultCompanyName = "Felsor Games";
    static constexpr const char* kDefaultProductName = "Bolts and Planks";

    static std::string Version();
    static std::string Identifier();
    static void SetVersion(std::string version);
    static void SetIdentifier(std::string identifier);
    static std::string CompanyName();
    static void SetCompanyName(std::string companyName);
    static std::string ProductName();
    static void SetProductName(std::string productName);
};

} // namespace Externals
