#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace Engine {

// Text and JSON files of the authored data folder, looked up by a relative path
// with or without its extension ("QDLocalization/langs" finds "QDLocalization/langs.csv").
// Paths that leave the data folder are refused.
class Resources {
public:
    // An empty path restores the built-in data folder.
    static void SetRoot(const std::filesystem::path& root);
    static const std::filesystem::path& Root();

    static std::optional<std::string> LoadText(const std::string& path);
    // Nothing when the file is missing or is not valid JSON (logged).
    static std::optional<nlohmann::json> LoadJson(const std::string& path);
    // The file a path resolves to, if any.
    static std::optional<std::filesystem::path> Resolve(const std::string& path);
};

} // namespace Engine
