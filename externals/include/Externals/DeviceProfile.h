#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace Externals {

// The device profile: one JSON object file whose members configure the stand-ins
// (each reads its own member, e.g. "remoteConfig"). Every new Application starts without one.
class DeviceProfile {
public:
    // Reads the file; false, keeping no profile, when it cannot be read, is not a JSON object, or a
    // member a stand-in reads is of another type than it reads (*error names the member).
    static bool Load(const std::filesystem::path& file, std::string* error = nullptr);
    static void Clear();
    static bool IsLoaded();
    static std::filesystem::path Path();
    // The member `name`; nothing without a profile or without that member.
    static std::optional<nlohmann::json> Section(const std::string& name);
};

} // namespace Externals
