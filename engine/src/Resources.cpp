/*
 * Finds and reads data files below one process-wide root folder. Resolve turns a relative name
 * into an existing file, LoadText reads that file whole and LoadJson parses the text, so a failure
 * at a lower level passes up as an empty optional. SetRoot changes the folder for later lookups.
 */
#include "Engine/Resources.h"

#include <fstream>
#include <iterator>
#include <system_error>

#include <nlohmann/json.hpp>

#include "Engine/Debug.h"
#include "Engine/JsonText.h"

#ifndef ENGINE_DEFAULT_RESOURCES_DIR
#define ENGINE_DEFAULT_RESOURCES_DIR "data"
#endif

namespace Engine {

namespace {

// A local static is built on first use, so code that runs during static initialization can already
// ask for the root.
std::filesystem::path& RootPath() {
    static std::filesystem::path root{ENGINE_DEFAULT_RESOURCES_DIR};
    return root;
}

// Tried in order after the path as given.
constexpr const char* Extensions[] = {".txt", ".json", ".csv", ".bytes"};

bool IsFile(const std::filesystem::path& path) {
    // With an error code, a path that cannot be examined counts as no file instead of throwing.
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

} // namespace

void Resources::SetRoot(const std::filesystem::path& root) {
    RootPath() = root.empty() ? std::filesystem::path(ENGINE_DEFAULT_RESOURCES_DIR) : root;
}

const std::filesystem::path& Resources::Root() {
    return RootPath();
}

std::optional<std::filesystem::path> Resources::Resolve(const std::string& path) {
    if (path.empty()) {
        Debug::LogError("Resources: empty path");
        return std::nullopt;
    }
    const std::filesystem::path relative(path);
    if (relative.has_root_path()) {
        Debug::LogError("Resources: path must be relative to the data folder: '" + path + "'");
        return std::nullopt;
    }
    // Any ".." part is refused without working out where the path ends, so "a/../b.txt" is
    // rejected too.
    for (const auto& part : relative) {
        if (part == "..") {
            Debug::LogError("Resources: path leaves the data folder: '" + path + "'");
            return std::nullopt;
        }
    }
    std::filesystem::path full = RootPath() / relative;
    if (IsFile(full)) return full;
    for (const char* extension : Extensions) {
        std::filesystem::path candidate = full;
        // Appends instead of replacing: "map.v2" is tried as "map.v2.txt", not as "map.txt".
        candidate += extension;
        if (IsFile(candidate)) return candidate;
    }
    // A plain miss is not logged here, so a caller can probe for a file; LoadText logs it.
    return std::nullopt;
}

std::optional<std::string> Resources::LoadText(const std::string& path) {
    auto file = Resolve(path);
    if (!file) {
        Debug::LogError("Resources: no file for '" + path + "' in '" + RootPath().string() + "'");
        return std::nullopt;
    }
    try {
        std::ifstream in(*file, std::ios::binary);
        if (!in) {
            Debug::LogError("Resources: cannot read '" + file->string() + "'");
            return std::nullopt;
        }
        std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        if (in.bad()) {
            Debug::LogError("Resources: read error in '" + file->string() + "'");
            return std::nullopt;
        }
        return text;
    } catch (const std::exception& e) {
        Debug::LogError("Resources: cannot read '" + file->string() + "': " + e.what());
        return std::nullopt;
    }
}

std::optional<nlohmann::json> Resources::LoadJson(const std::string& path) {
    auto text = LoadText(path);
    if (!text) return std::nullopt;
    std::string error;
    auto json = ParseJsonText(*text, error);
    if (!json) Debug::LogError("Resources: invalid JSON in '" + path + "': " + error);
    return json;
}

} // namespace Engine
