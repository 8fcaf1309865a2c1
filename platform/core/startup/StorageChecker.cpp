/*
 * Measures the free and total space of the file system behind a path and reports failures as
 * warnings. TryGetStorageInfo checks the path, gets byte counts from TryGetBytes and wraps them in
 * a StorageInfo, whose conversions are clamped to what their result types hold.
 * TryGetBytes_DriveInfo is a separate route that asks about the path's root directory. Both byte
 * routes go through StatFs, and outputs are zeroed before any work, so a false result leaves zeros
 * behind.
 */
#include "core/startup/StorageChecker.h"

#include <sys/statvfs.h>

#include <algorithm>
#include <cerrno>
#include <exception>
#include <filesystem>
#include <limits>
#include <stdexcept>
#include <string>
#include <system_error>

#include "Engine/Application.h"
#include "Engine/Debug.h"

namespace TessorinSDK {

namespace {
void Warn(const std::string& message) {
    Engine::Debug::LogWarning("[StorageChecker] " + message);
}

int64_t ClampedProduct(uint64_t a, uint64_t b) {
    constexpr auto kMax = static_cast<uint64_t>(std::numeric_limits<int64_t>::max());
    // Dividing the limit tests for overflow without multiplying first. For a = 2 and b = 2^62,
    // kMax / 2 is 2^62 - 1, so the product saturates at the int64_t maximum. The a != 0 test keeps
    // the division valid.
    if (a != 0 && b > kMax / a) return std::numeric_limits<int64_t>::max();
    return static_cast<int64_t>(a * b);
}

// statvfs of `path`: free is what an unprivileged writer may still use.
bool StatFs(const std::string& path, int64_t& freeBytes, int64_t& totalBytes, int& error) {
    struct statvfs stats {};
    if (::statvfs(path.c_str(), &stats) != 0) {
        // errno must be copied before any other call can overwrite it.
        error = errno;
        return false;
    }
    // POSIX counts f_bavail and f_blocks in units of f_frsize, not f_bsize.
    freeBytes = ClampedProduct(stats.f_bavail, stats.f_frsize);
    totalBytes = ClampedProduct(stats.f_blocks, stats.f_frsize);
    return true;
}
} // namespace

StorageChecker::StorageInfo::StorageInfo(int64_t freeBytes, int64_t totalBytes)
    : FreeBytes(std::max<int64_t>(0, freeBytes)), TotalBytes(std::max<int64_t>(0, totalBytes)) {}

int64_t StorageChecker::StorageInfo::UsedBytes() const {
    // The fields are public, so free can exceed total; total 100 with free 120 gives 0, not -20.
    return std::max<int64_t>(0, TotalBytes - FreeBytes);
}

int32_t StorageChecker::StorageInfo::ToMB(int64_t bytes) {
    // Whole megabytes, rounded down: 1572864 bytes give 1. The clamp comes before the cast, so a
    // huge count becomes the int32_t maximum instead of wrapping.
    return static_cast<int32_t>(
        std::clamp<int64_t>(bytes / BytesPerMB, 0, std::numeric_limits<int32_t>::max()));
}

float StorageChecker::StorageInfo::ToGB(int64_t bytes) {
    return static_cast<float>(bytes) / static_cast<float>(BytesPerGB);
}

bool StorageChecker::TryGetStorageInfo(StorageInfo& info) {
    return TryGetStorageInfo(Engine::Application::PersistentDataPath().string(), info);
}

bool StorageChecker::TryGetStorageInfo(const std::string& path, StorageInfo& info) {
    info = StorageInfo();
    if (path.empty()) {
        Warn("Path is null or empty.");
        return false;
    }
    int64_t freeBytes = 0;
    int64_t totalBytes = 0;
    if (!TryGetBytes(path, freeBytes, totalBytes)) {
        Warn("Failed to get bytes for path: " + path);
        return false;
    }
    // A file system without blocks of its own can answer statvfs with a total of 0, which counts
    // as a failure here.
    if (freeBytes < 0 || totalBytes <= 0) {
        Warn("Invalid values. free=" + std::to_string(freeBytes) + ", total=" + std::to_string(totalBytes) +
             ", path=" + path);
        return false;
    }
    info = StorageInfo(freeBytes, totalBytes);
    return true;
}

bool StorageChecker::TryGetBytes(const std::string& path, int64_t& freeBytes, int64_t& totalBytes) {
    freeBytes = 0;
    totalBytes = 0;
    int64_t freeFound = 0;
    int64_t totalFound = 0;
    int error = 0;
    if (!StatFs(path, freeFound, totalFound, error)) {
        Warn("StatFs failed for '" + path +
             "': " + std::error_code(error, std::generic_category()).message());
        return false;
    }
    freeBytes = freeFound;
    totalBytes = totalFound;
    return true;
}

bool StorageChecker::TryGetBytes_DriveInfo(const std::string& path, int64_t& freeBytes, int64_t& totalBytes) {
    freeBytes = 0;
    totalBytes = 0;
    try {
        if (path.empty()) throw std::invalid_argument("the path is empty");
        // A relative path is made absolute first, since it has no root of its own. On POSIX the
        // root is "/", so the numbers describe the file system mounted there, even when the path
        // lies on another mount.
        const std::string root = std::filesystem::absolute(path).root_path().string();
        int64_t freeFound = 0;
        int64_t totalFound = 0;
        int error = 0;
        if (root.empty() || !StatFs(root, freeFound, totalFound, error)) {
            Warn("Drive not ready for root '" + root + "' (path: '" + path + "').");
            return false;
        }
        freeBytes = freeFound;
        totalBytes = totalFound;
        return true;
    } catch (const std::exception& e) {
        Warn("DriveInfo failed for '" + path + "': " + e.what());
        return false;
    }
}

} // namespace TessorinSDK
