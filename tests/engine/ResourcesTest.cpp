/*
 * Loads files through Resources from a temporary data folder and checks which file a request
 * finds, which requests are refused and what is logged on failure. The root is global, so the
 * fixture points it at a fresh folder before each test and puts the old one back afterwards. Tests
 * write their files first, then ask for them by a path relative to that root.
 */
#include "Engine/Resources.h"

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>
#include <unistd.h>

#include <gtest/gtest.h>

#include "Engine/Debug.h"

using Engine::LogCapture;
using Engine::LogLevel;
using Engine::Resources;

namespace {

class ResourcesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Must be read before SetRoot replaces it. TearDown needs it, and the default root test
        // inspects it.
        _previousRoot = Resources::Root();
        // mkdtemp overwrites the X characters in place, so this has to be a writable array and not
        // a pointer to a literal.
        char pattern[] = "/tmp/resources-test-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr) << std::strerror(errno);
        _dir = pattern;
        // The root sits one level below the temporary folder, so tests can put files outside the
        // root that are still removed at the end.
        _root = _dir / "data";
        std::filesystem::create_directories(_root);
        Resources::SetRoot(_root);
        Engine::Debug::SetStderrEnabled(false);
    }

    void TearDown() override {
        Resources::SetRoot(_previousRoot);
        Engine::Debug::SetStderrEnabled(true);
        // The overload taking an error code does not throw when a file cannot be removed.
        std::error_code ec;
        std::filesystem::remove_all(_dir, ec);
    }

    // Binary mode keeps the bytes as given. The temporary stream closes at the end of its
    // statement, so the file is complete before a test loads it.
    void Write(const std::filesystem::path& relative, const std::string& bytes) {
        auto full = _root / relative;
        std::filesystem::create_directories(full.parent_path());
        std::ofstream(full, std::ios::binary) << bytes;
    }

    std::filesystem::path _previousRoot;
    std::filesystem::path _dir;
    std::filesystem::path _root;
};

TEST_F(ResourcesTest, DefaultRootIsTheDataFolder) {
    EXPECT_EQ(_previousRoot.filename(), "data");
    EXPECT_TRUE(_previousRoot.is_absolute());
}

TEST_F(ResourcesTest, ResolveTriesThePathAsGivenThenEachExtensionInOrder) {
    for (const char* file :
         {"notes.txt", "config.json", "QDLocalization/langs.csv", "blob.bytes", "exact.dat", "both",
          "both.txt", "order.json", "order.csv", "order.txt", "folder.txt"})
        Write(file, "x");
    // A directory does not satisfy the request "folder": the lookup has to go on to folder.txt.
    std::filesystem::create_directories(_root / "folder");

    // "both" exists without an extension, and that exact match wins over both.txt. "order" exists
    // only with extensions, and .txt comes before .json and .csv.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"notes", "notes.txt"},
        {"config", "config.json"},
        {"QDLocalization/langs", "QDLocalization/langs.csv"},
        {"blob", "blob.bytes"},
        {"exact.dat", "exact.dat"},
        {"notes.txt", "notes.txt"},
        {"./notes", "./notes.txt"},
        {"both", "both"},
        {"order", "order.txt"},
        {"folder", "folder.txt"},
    };
    for (const auto& [request, expected] : cases) {
        SCOPED_TRACE(request);
        auto resolved = Resources::Resolve(request);
        ASSERT_TRUE(resolved.has_value());
        EXPECT_EQ(*resolved, _root / expected);
    }
    LogCapture log;
    EXPECT_FALSE(Resources::Resolve("missing").has_value());
    // The trailing slash names the directory itself, and folder.txt must not stand in for it.
    EXPECT_FALSE(Resources::Resolve("folder/").has_value());
}

TEST_F(ResourcesTest, PathsThatLeaveTheDataFolderAreRefusedAndLogged) {
    // Real files outside the root, so a refusal cannot be mistaken for a miss.
    std::ofstream(_dir / "outside.txt") << "secret";
    Write("inner/file.txt", "x");
    const std::string absolute = (_dir / "outside.txt").string();
    // "inner/../inner/file" would end at an existing file inside the root and is refused all the
    // same. The absolute path matters because joining it to the root with the path operator would
    // discard the root.
    for (const std::string& path : {std::string(""), std::string("../outside"), std::string("../outside.txt"),
                                    std::string("inner/../../outside"), std::string("inner/.."),
                                    std::string("inner/../inner/file"), absolute}) {
        SCOPED_TRACE(path);
        // A new capture for each path keeps an error logged for one from satisfying the check of
        // the next.
        LogCapture log;
        EXPECT_FALSE(Resources::Resolve(path).has_value());
        EXPECT_FALSE(Resources::LoadText(path).has_value());
        EXPECT_FALSE(log.Messages(LogLevel::Error).empty());
    }
}

TEST_F(ResourcesTest, LoadTextReturnsTheExactBytes) {
    static const char raw[] = "line1\r\nline2\n\0mid\xff\xfe tail";
    // The length is passed explicitly because the text contains a zero byte, where a plain C
    // string would end. The minus one drops the literal's own terminator.
    const std::string bytes = std::string(raw, sizeof raw - 1) + std::string(100000, 'q');
    Write("bin.bytes", bytes);
    Write("empty.txt", "");
    auto text = Resources::LoadText("bin");
    ASSERT_TRUE(text.has_value());
    EXPECT_EQ(*text, bytes);
    // An optional without a value never equals a string, so this also shows that the load
    // succeeded.
    EXPECT_EQ(Resources::LoadText("empty"), std::string());

    LogCapture log;
    EXPECT_FALSE(Resources::LoadText("nope").has_value());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "nope"));
}

TEST_F(ResourcesTest, LoadJsonParsesOrLogsThePath) {
    Write("levels/one.json", R"({"name": "Ünïcode", "grid": [[1, 2], [3, 4]], "speed": 1.5})");
    Write("levels/broken.json", R"({"name": "unterminated)");
    auto json = Resources::LoadJson("levels/one");
    ASSERT_TRUE(json.has_value());
    EXPECT_EQ((*json)["name"], "Ünïcode");
    EXPECT_EQ((*json)["grid"][1][0], 3);
    EXPECT_EQ((*json)["speed"], 1.5);

    // One file exists but does not parse, the other does not exist. Both must log the path as
    // requested, without an extension.
    for (const char* bad : {"levels/broken", "levels/absent"}) {
        SCOPED_TRACE(bad);
        LogCapture log;
        EXPECT_FALSE(Resources::LoadJson(bad).has_value());
        EXPECT_TRUE(log.Contains(LogLevel::Error, bad));
    }
}

} // namespace
