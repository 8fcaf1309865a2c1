#pragma once

#include <filesystem>
#include <functional>
#include <string>

namespace QDKit {

// Directory preparation and recursive handling. Symbolic links are never followed: a link is
// handled, and deleted, as an entry of its own, whatever it points at.
class QDFiles {
public:
    using Path = std::filesystem::path;
    struct FileInfo {
        Path path;
    };
    struct DirectoryInfo {
        Path path;
    };

    QDFiles() = delete;

    // The files directly in `di`, then each subdirectory (its contents first, then the
    // subdirectory itself); `di` is not passed. Entries in name order; links count as files.
    static void HandleRecursively(const DirectoryInfo& di,
                                  const std::function<void(const FileInfo&)>& fileHandler,
                                  const std::function<void(const DirectoryInfo&)>& directoryHandler);
    // Makes sure the directory exists: `path`'s parent when `isFile`, else `path` itself.
    static void PrepareDirectories(const std::string& path, bool isFile);
    static void PrepareDirectories(const FileInfo& fi);
    static void PrepareDirectories(const DirectoryInfo& di);
    // The directory and everything in it, then `dirPath` + ".meta"; a missing directory does nothing.
    static void DeleteDirectoryRecursively(const std::string& dirPath);
    // "a/b.txt" gives "a/b"; a path whose last part has no extension is returned unchanged.
    static std::string GetWithoutExtension(const std::string& path);
};

} // namespace QDKit
