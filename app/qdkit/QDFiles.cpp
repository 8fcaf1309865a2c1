#include "qdkit/QDFiles.h"

#include <algorithm>
#include <chrono>
#include <system_error>
#include <thread>
#include <vector>

namespace QDKit {

namespace fs = std::filesystem;

namespace {

// A real directory: a link to one is not.
bool IsRealDirectory(const fs::path& path) {
    std::error_code error;
    return fs::symlink_status(path, error).type() == fs::file_type::directory;
}

std::vector<fs::directory_entry> Entries(const fs::path& directory) {
    std::vector<fs::directory_entry> entries;
    std::error_code error;
    for (fs::directory_iterator it(directory, error), end; !error && it != end; it.increment(error))
        entries.push_back(*it);
    std::sort(entries.begin(), entries.end(),
              [](const auto& a, const auto& b) { return a.path().filename() < b.path().filename(); });
    return entries;
}

} // namespace

void QDFiles::HandleRecursively(const DirectoryInfo& di,
                                const std::function<void(const FileInfo&)>& fileHandler,
                                const std::function<void(const DirectoryInfo&)>& directoryHandler) {
    if (!IsRealDirectory(di.path)) return;
    const auto entries = Entries(di.path);
    for (const auto& entry : entries) {
        if (!IsRealDirectory(entry.path()) && fileHandler) fileHandler(FileInfo{entry.path()});
    }
    for (const auto& entry : entries) {
        if (!IsRealDirectory(entry.path())) continue;
        HandleRecursively(DirectoryInfo{entry.path()}, fileHandler, directoryHandler);
        if (directoryHandler) directoryHandler(DirectoryInfo{entry.path()});
    }
}

void QDFiles::PrepareDirectories(const std::string& path, bool isFile) {
    if (isFile)
        PrepareDirectories(FileInfo{path});
    else
        PrepareDirectories(DirectoryInfo{path});
}

void QDFiles::PrepareDirectories(const FileInfo& fi) {
    PrepareDirectories(DirectoryInfo{fs::absolute(fi.path).parent_path()});
}

void QDFiles::PrepareDirectories(const DirectoryInfo& di) {
    const fs::path full = fs::absolute(di.path);
    std::error_code error;
    if (fs::is_directory(full, error)) return;
    const fs::path parent = full.parent_path();
    if (!parent.empty() && parent != full && !fs::exists(parent, error))
        PrepareDirectories(DirectoryInfo{parent});
    fs::create_directory(full, error);
}

void QDFiles::DeleteDirectoryRecursively(const std::string& dirPath) {
    std::error_code error;
    const auto status = fs::symlink_status(dirPath, error);
    if (status.type() == fs::file_type::symlink) {
        // A link to a directory elsewhere: the link goes, what it points at stays.
        if (fs::is_directory(dirPath, error)) fs::remove(dirPath, error);
    } else if (status.type() == fs::file_type::directory) {
        for (const auto& entry : Entries(dirPath)) {
            if (IsRealDirectory(entry.path()))
                DeleteDirectoryRecursively(entry.path().string());
            else
                fs::remove(entry.path(), error);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        // remove_all does not follow links either.
        fs::remove_all(dirPath, error);
    } else {
        return;
    }
    const std::string meta = dirPath + ".meta";
    const auto metaStatus = fs::symlink_status(meta, error);
    if (metaStatus.type() != fs::file_type::not_found && metaStatus.type() != fs::file_type::directory)
        fs::remove(meta, error);
}

std::string QDFiles::GetWithoutExtension(const std::string& path) {
    const auto slash = path.find_last_of("/\\");
    const auto dot = path.find_last_of('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash) || dot + 1 == path.size())
        return path;
    return path.substr(0, dot);
}

} // namespace QDKit
