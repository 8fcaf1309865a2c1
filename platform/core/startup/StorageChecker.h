#pragma once

#include <cstdint>
#include <string>

namespace TessorinSDK {

// Free and total bytes of the storage that holds a path. Never throws: every
// failure is a warning and a false result with zero values.
class StorageChecker {
public:
    static constexpr int ErrorValue = -1;
    static constexpr int64_t BytesPerMB = 1048576;
    static constexpr int64_t BytesPerGB = 1073741824;

    struct StorageInfo {
        int64_t FreeBytes = 0;
        int64_t TotalBytes = 0;

        StorageInfo() = default;
        // Negative counts are stored as 0.
        StorageInfo(int64_t freeBytes, int64_t totalBytes);

        int64_t UsedBytes() const;
        int32_t FreeMB() const { return ToMB(FreeBytes); }
        int32_t UsedMB() const { return ToMB(UsedBytes()); }
        int32_t TotalMB() const { return ToMB(TotalBytes); }
        float FreeGB() const { return ToGB(FreeBytes); }
        float UsedGB() const { return ToGB(UsedBytes()); }
        float TotalGB() const { return ToGB(TotalBytes); }

    private:
        static int32_t ToMB(int64_t bytes);
        static float ToGB(int64_t bytes);
    };

    // For the application's persistent data directory.
    static bool TryGetStorageInfo(StorageInfo& info);
    static bool TryGetStorageInfo(const std::string& path, StorageInfo& info);

    // The file-system statistics of the path's file system.
    static bool TryGetBytes(const std::string& path, int64_t& freeBytes, int64_t& totalBytes);
    // The statistics of the drive that holds the path's root directory.
    static bool TryGetBytes_DriveInfo(const std::string& path, int64_t& freeBytes, int64_t& totalBytes);
};

} // namespace TessorinSDK
