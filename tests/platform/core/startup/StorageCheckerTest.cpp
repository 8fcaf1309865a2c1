#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/startup/StorageChecker.h"
#include "engine/EngineTesting.h"

namespace {

using TessorinSDK::StorageChecker;
using Info = StorageChecker::StorageInfo;

TEST(StorageInfoTest, DerivesUnitsFromClampedByteCounts) {
    struct Case {
        int64_t freeBytes, totalBytes;
        int64_t storedFree, storedTotal, used;
        int32_t freeMB, usedMB, totalMB;
        float freeGB;
    };
    constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
    const Case cases[] = {
        {5'000'000'000, 10'000'000'000, 5'000'000'000, 10'000'000'000, 5'000'000'000, 4768, 4768, 9536,
         4.6566f},
        {-5, -1, 0, 0, 0, 0, 0, 0, 0.0f},
        {2'000'000, 1'000'000, 2'000'000, 1'000'000, 0, 1, 0, 0, 0.0018626f},
        {kMax, kMax, kMax, kMax, 0, std::numeric_limits<int32_t>::max(), 0,
         std::numeric_limits<int32_t>::max(), 8.59e9f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.freeBytes) + " of " + std::to_string(c.totalBytes));
        const Info info(c.freeBytes, c.totalBytes);
        EXPECT_EQ(info.FreeBytes, c.storedFree);
        EXPECT_EQ(info.TotalBytes, c.storedTotal);
        EXPECT_EQ(info.UsedBytes(), c.used);
        EXPECT_EQ(info.FreeMB(), c.freeMB);
        EXPECT_EQ(info.UsedMB(), c.usedMB);
        EXPECT_EQ(info.TotalMB(), c.totalMB);
        EXPECT_NEAR(info.FreeGB(), c.freeGB, c.freeGB * 1e-3f);
    }
}

class StorageCheckerTest : public EngineTesting::EngineTest {
protected:
    // Starts non-zero so a failure's zeroing shows.
    Info info{1, 2};
};

TEST_F(StorageCheckerTest, ReadsAnExistingDirectory) {
    const auto dir = std::filesystem::temp_directory_path().string();
    ASSERT_TRUE(StorageChecker::TryGetStorageInfo(dir, info));
    EXPECT_GT(info.TotalBytes, 0);
    EXPECT_LE(info.FreeBytes, info.TotalBytes);
    EXPECT_TRUE(logs.Entries().empty());

    int64_t freeBytes = -1, totalBytes = -1;
    ASSERT_TRUE(StorageChecker::TryGetBytes(dir, freeBytes, totalBytes));
    EXPECT_EQ(totalBytes, info.TotalBytes);
    ASSERT_TRUE(StorageChecker::TryGetBytes_DriveInfo("relative/and/missing", freeBytes, totalBytes));
    EXPECT_GT(totalBytes, 0);
}

TEST_F(StorageCheckerTest, FailuresWarnAndLeaveZeroInfo) {
    struct Case {
        std::string path;
        std::vector<std::string> warnings;
    };
    const Case cases[] = {
        {"", {"[StorageChecker] Path is null or empty."}},
        {"/no/such/place",
         {"[StorageChecker] StatFs failed for '/no/such/place': No such file or directory",
          "[StorageChecker] Failed to get bytes for path: /no/such/place"}},
        // procfs reports no blocks at all.
        {"/proc", {"[StorageChecker] Invalid values. free=0, total=0, path=/proc"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        logs.Clear();
        info = Info(1, 2);
        EXPECT_FALSE(StorageChecker::TryGetStorageInfo(c.path, info));
        EXPECT_EQ(info.FreeBytes, 0);
        EXPECT_EQ(info.TotalBytes, 0);
        EXPECT_EQ(logs.Messages(Engine::LogLevel::Warning), c.warnings);
    }

    int64_t freeBytes = 1, totalBytes = 1;
    logs.Clear();
    EXPECT_FALSE(StorageChecker::TryGetBytes_DriveInfo("", freeBytes, totalBytes));
    EXPECT_EQ(freeBytes, 0);
    EXPECT_EQ(totalBytes, 0);
    EXPECT_THAT(logs.Messages(Engine::LogLevel::Warning),
                ::testing::ElementsAre(::testing::StartsWith("[StorageChecker] DriveInfo failed for '': ")));
}

TEST_F(StorageCheckerTest, DefaultsToThePersistentDataDirectory) {
    EXPECT_FALSE(StorageChecker::TryGetStorageInfo(info)) << "no data directory was given";
    EXPECT_TRUE(logs.Contains(Engine::LogLevel::Warning, "[StorageChecker] Path is null or empty."));

    Engine::ApplicationOptions options;
    options.dataDir =
        std::filesystem::path(::testing::TempDir()) / ("storage_checker_data_" + std::to_string(::getpid()));
    std::filesystem::create_directories(options.dataDir);
    Restart(options);
    ASSERT_TRUE(StorageChecker::TryGetStorageInfo(info));
    EXPECT_GT(info.TotalMB(), 0);
}

} // namespace
