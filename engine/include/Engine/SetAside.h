#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace Engine {

// Moves a damaged or refused file out of the way, keeping it for inspection: it is renamed
// beside itself to "<name>.<why>-<UTC time as YYYYMMDD-HHMMSS>" (with "-2", "-3"... when that
// name is taken). Returns the new path, or nothing with error set when the rename failed.
std::optional<std::filesystem::path> SetFileAside(const std::filesystem::path& file, std::string_view why,
                                                  std::string& error);

} // namespace Engine
