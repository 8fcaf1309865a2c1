#include "Engine/PlayerPrefs.h"

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "Engine/Debug.h"

using Engine::LogCapture;
using Engine::LogLevel;
using Engine::PlayerPrefs;

namespace {

class PlayerPrefsTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/prefs-test-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr) << std::strerror(errno);
        _dir = pattern;
        _file = _dir / "prefs.db";
        Engine::Debug::SetStderrEnabled(false);
    }

    void TearDown() override {
        PlayerPrefs::Close();
        Engine::Debug::SetStderrEnabled(true);
        std::error_code ec;
        std::filesystem::remove_all(_dir, ec);
    }

    void Reopen() {
        PlayerPrefs::Close();
        ASSERT_TRUE(PlayerPrefs::Open(_file));
    }

    std::filesystem::path _dir;
    std::filesystem::path _file;
};

// Runs one query on the file directly, bypassing the store; returns the first column of the first row.
std::string QueryFile(const std::filesystem::path& file, const char* sql) {
    sqlite3* db = nullptr;
    std::string result = "<error>";
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) == SQLITE_OK &&
            sqlite3_step(stmt) == SQLITE_ROW) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
            result = text ? text : "";
        }
        sqlite3_finalize(stmt);
    }
    sqlite3_close_v2(db);
    return result;
}

bool SameBits(float a, float b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

TEST_F(PlayerPrefsTest, EveryTypeRoundTripsExactlyThroughTheFile) {
    ASSERT_TRUE(PlayerPrefs::Open(_file));
    const std::vector<float> floats = {0.1f,
                                       -0.0f,
                                       1.0f / 3.0f,
                                       3.4028235e38f,
                                       -1.17549435e-38f,
                                       1.4e-45f,
                                       16777215.0f,
                                       std::numeric_limits<float>::infinity(),
                                       std::numeric_limits<float>::quiet_NaN()};
    for (size_t i = 0; i < floats.size(); ++i)
        PlayerPrefs::SetFloat("f" + std::to_string(i), floats[i]);
    PlayerPrefs::SetInt("min", INT32_MIN);
    PlayerPrefs::SetInt("max", INT32_MAX);
    PlayerPrefs::SetString("unicode", "Grüße, 世界 🎮");
    PlayerPrefs::SetString("empty", "");
    PlayerPrefs::SetString("nul", std::string("a\0b", 3));
    ASSERT_TRUE(PlayerPrefs::Save());
    Reopen();

    for (size_t i = 0; i < floats.size(); ++i)
        EXPECT_TRUE(SameBits(PlayerPrefs::GetFloat("f" + std::to_string(i), 99.0f), floats[i])) << floats[i];
    EXPECT_EQ(PlayerPrefs::GetInt("min", 1), INT32_MIN);
    EXPECT_EQ(PlayerPrefs::GetInt("max", 1), INT32_MAX);
    EXPECT_EQ(PlayerPrefs::GetString("unicode"), "Grüße, 世界 🎮");
    EXPECT_TRUE(PlayerPrefs::HasKey("empty"));
    EXPECT_EQ(PlayerPrefs::GetString("empty", "default"), "");
    EXPECT_EQ(PlayerPrefs::GetString("nul"), std::string("a\0b", 3));
    EXPECT_EQ(QueryFile(_file, "SELECT typeof(real_value) FROM prefs WHERE key = 'f0'"), "real");
}

TEST_F(PlayerPrefsTest, ReadsSeeWritesAtOnceAndCloseDropsUnsavedChanges) {
    ASSERT_TRUE(PlayerPrefs::Open(_file));
    PlayerPrefs::SetInt("saved", 1);
    ASSERT_TRUE(PlayerPrefs::Save());
    PlayerPrefs::SetInt("saved", 2);
    PlayerPrefs::SetString("unsaved", "x");
    EXPECT_EQ(PlayerPrefs::GetInt("saved"), 2);
    EXPECT_EQ(PlayerPrefs::GetString("unsaved"), "x");
    Reopen();
    EXPECT_EQ(PlayerPrefs::GetInt("saved"), 1);
    EXPECT_FALSE(PlayerPrefs::HasKey("unsaved"));
}

TEST_F(PlayerPrefsTest, GetOfAnotherTypeReturnsTheDefault) {
    ASSERT_TRUE(PlayerPrefs::Open(_file));
    PlayerPrefs::SetInt("i", 7);
    PlayerPrefs::SetFloat("f", 2.5f);
    PlayerPrefs::SetString("s", "12");
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass == 0 ? "in memory" : "after reopen");
        EXPECT_EQ(PlayerPrefs::GetFloat("i", -1.5f), -1.5f);
        EXPECT_EQ(PlayerPrefs::GetString("i", "d"), "d");
        EXPECT_EQ(PlayerPrefs::GetInt("f", -1), -1);
        EXPECT_EQ(PlayerPrefs::GetString("f", "d"), "d");
        EXPECT_EQ(PlayerPrefs::GetInt("s", -1), -1);
        EXPECT_EQ(PlayerPrefs::GetFloat("s", -1.5f), -1.5f);
        EXPECT_EQ(PlayerPrefs::GetInt("missing", 42), 42);
        ASSERT_TRUE(PlayerPrefs::Save());
        Reopen();
    }
    // A set of another type replaces the value and its type.
    PlayerPrefs::SetString("i", "now text");
    ASSERT_TRUE(PlayerPrefs::Save());
    Reopen();
    EXPECT_EQ(PlayerPrefs::GetInt("i", -1), -1);
    EXPECT_EQ(PlayerPrefs::GetString("i"), "now text");
}

TEST_F(PlayerPrefsTest, DeleteKeyAndDeleteAllPersistOnlyAfterSave) {
    ASSERT_TRUE(PlayerPrefs::Open(_file));
    PlayerPrefs::SetInt("a", 1);
    PlayerPrefs::SetInt("b", 2);
    PlayerPrefs::SetInt("c", 3);
    ASSERT_TRUE(PlayerPrefs::Save());

    PlayerPrefs::DeleteKey("b");
    EXPECT_FALSE(PlayerPrefs::HasKey("b"));
    Reopen();
    EXPECT_TRUE(PlayerPrefs::HasKey("b")) << "an unsaved delete must not reach the file";

    PlayerPrefs::DeleteKey("b");
    ASSERT_TRUE(PlayerPrefs::Save());
    Reopen();
    EXPECT_TRUE(PlayerPrefs::HasKey("a"));
    EXPECT_FALSE(PlayerPrefs::HasKey("b"));
    EXPECT_EQ(PlayerPrefs::GetInt("c"), 3);

    PlayerPrefs::DeleteAll();
    EXPECT_FALSE(PlayerPrefs::HasKey("a"));
    Reopen();
    EXPECT_TRUE(PlayerPrefs::HasKey("a")) << "an unsaved delete-all must not reach the file";

    // Keys set after a delete-all survive it; keys deleted then set again come back.
    PlayerPrefs::SetInt("a", 10);
    PlayerPrefs::DeleteAll();
    PlayerPrefs::SetInt("d", 4);
    PlayerPrefs::SetInt("c", 30);
    PlayerPrefs::DeleteKey("c");
    PlayerPrefs::SetInt("c", 31);
    ASSERT_TRUE(PlayerPrefs::Save());
    Reopen();
    EXPECT_FALSE(PlayerPrefs::HasKey("a"));
    EXPECT_EQ(PlayerPrefs::GetInt("d"), 4);
    EXPECT_EQ(PlayerPrefs::GetInt("c"), 31);
    EXPECT_EQ(QueryFile(_file, "SELECT count(*) FROM prefs"), "2");
}

TEST_F(PlayerPrefsTest, KeysAndValuesWithQuotesAndSqlRoundTrip) {
    const std::vector<std::string> hostile = {
        "x'); DROP TABLE prefs;--",
        "\"double\" and 'single'",
        "O'Brien",
        "?1 ?2 :name @p $v",
        "%s%n",
        "--",
        "'; DELETE FROM prefs WHERE '1'='1",
    };
    ASSERT_TRUE(PlayerPrefs::Open(_file));
    PlayerPrefs::SetInt("keep", 5);
    for (size_t i = 0; i < hostile.size(); ++i) {
        PlayerPrefs::SetString(hostile[i], hostile[(i + 1) % hostile.size()]);
        PlayerPrefs::SetString("value" + std::to_string(i), hostile[i]);
    }
    ASSERT_TRUE(PlayerPrefs::Save());
    for (const auto& key : hostile)
        PlayerPrefs::DeleteKey(key);
    PlayerPrefs::SetString(hostile[0], "back");
    ASSERT_TRUE(PlayerPrefs::Save());
    Reopen();

    EXPECT_EQ(PlayerPrefs::GetInt("keep"), 5);
    EXPECT_EQ(PlayerPrefs::GetString(hostile[0]), "back");
    for (size_t i = 1; i < hostile.size(); ++i)
        EXPECT_FALSE(PlayerPrefs::HasKey(hostile[i])) << hostile[i];
    for (size_t i = 0; i < hostile.size(); ++i)
        EXPECT_EQ(PlayerPrefs::GetString("value" + std::to_string(i)), hostile[i]);
    EXPECT_EQ(QueryFile(_file, "SELECT count(*) FROM prefs"), std::to_string(hostile.size() + 2));
}

TEST_F(PlayerPrefsTest, SavedValuesSurviveSigkillAndUnsavedOnesAreGone) {
    pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        // Only async-safe exits from here on: the child must never return into the test runner.
        if (!PlayerPrefs::Open(_file)) _exit(10);
        for (int i = 0; i < 50; ++i)
            PlayerPrefs::SetInt("filler" + std::to_string(i), i);
        PlayerPrefs::SetString("saved", "kept");
        if (!PlayerPrefs::Save()) _exit(11);
        PlayerPrefs::SetString("saved", "overwritten");
        PlayerPrefs::SetInt("unsaved", 1);
        raise(SIGKILL);
        _exit(12);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "child exited with " << WEXITSTATUS(status);
    ASSERT_EQ(WTERMSIG(status), SIGKILL);

    EXPECT_EQ(QueryFile(_file, "PRAGMA integrity_check"), "ok");
    LogCapture log;
    ASSERT_TRUE(PlayerPrefs::Open(_file));
    EXPECT_TRUE(log.Messages(LogLevel::Error).empty());
    EXPECT_EQ(PlayerPrefs::GetString("saved"), "kept");
    EXPECT_EQ(PlayerPrefs::GetInt("filler49", -1), 49);
    EXPECT_FALSE(PlayerPrefs::HasKey("unsaved"));
}

// Runs statements on the file through a second connection, which stays open until Close().
class OtherConnection {
public:
    explicit OtherConnection(const std::filesystem::path& file) { sqlite3_open(file.c_str(), &_db); }
    ~OtherConnection() { Close(); }
    bool Exec(const char* sql) { return sqlite3_exec(_db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }
    void Close() {
        sqlite3_close_v2(_db);
        _db = nullptr;
    }

private:
    sqlite3* _db = nullptr;
};

TEST_F(PlayerPrefsTest, FailedSaveWritesNothingAndRetriesLater) {
    struct Case {
        const char* name;
        const char* block;
        const char* unblock;
    };
    const std::vector<Case> cases = {
        {"file locked by another writer", "BEGIN IMMEDIATE", "COMMIT"},
        {"write rejected part-way",
         "CREATE TRIGGER reject BEFORE INSERT ON prefs WHEN NEW.key = 'z' BEGIN SELECT RAISE(ABORT, 'no'); "
         "END",
         "DROP TRIGGER reject"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        _file = _dir / (std::string(c.name) + ".db");
        ASSERT_TRUE(PlayerPrefs::Open(_file));
        PlayerPrefs::SetInt("old", 1);
        ASSERT_TRUE(PlayerPrefs::Save());
        PlayerPrefs::DeleteAll();
        PlayerPrefs::SetInt("a", 2); // written before the rejected key
        PlayerPrefs::SetInt("z", 3);

        OtherConnection other(_file);
        ASSERT_TRUE(other.Exec(c.block));
        {
            LogCapture log;
            EXPECT_FALSE(PlayerPrefs::Save());
            EXPECT_FALSE(log.Messages(LogLevel::Error).empty());
        }
        ASSERT_TRUE(other.Exec(c.unblock));
        other.Close();
        EXPECT_EQ(QueryFile(_file, "SELECT group_concat(key) FROM prefs"), "old")
            << "the save was not atomic";
        EXPECT_EQ(PlayerPrefs::GetInt("z"), 3) << "a failed save keeps the values in memory";

        ASSERT_TRUE(PlayerPrefs::Save());
        PlayerPrefs::SetInt("later", 4);
        ASSERT_TRUE(PlayerPrefs::Save());
        Reopen();
        EXPECT_FALSE(PlayerPrefs::HasKey("old"));
        EXPECT_EQ(PlayerPrefs::GetInt("a"), 2);
        EXPECT_EQ(PlayerPrefs::GetInt("z"), 3);
        EXPECT_EQ(PlayerPrefs::GetInt("later"), 4)
            << "a delete-all must apply only to the save it belongs to";
        PlayerPrefs::Close();
    }
}

TEST_F(PlayerPrefsTest, UnreadableFilesLogAndFallBackToMemory) {
    struct Case {
        const char* name;
        std::function<void(const std::filesystem::path&)> make;
    };
    const std::vector<Case> cases = {
        {"garbage file",
         [](const std::filesystem::path& p) {
             std::ofstream(p, std::ios::binary) << std::string(4096, 'Z') << "not a database";
         }},
        {"directory", [](const std::filesystem::path& p) { std::filesystem::create_directory(p); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto file = _dir / c.name;
        c.make(file);
        const auto before = std::filesystem::is_regular_file(file) ? std::filesystem::file_size(file) : 0;
        LogCapture log;
        EXPECT_FALSE(PlayerPrefs::Open(file));
        EXPECT_FALSE(log.Messages(LogLevel::Error).empty());
        EXPECT_FALSE(PlayerPrefs::HasKey("x"));
        PlayerPrefs::SetInt("x", 3);
        EXPECT_EQ(PlayerPrefs::GetInt("x"), 3);
        EXPECT_FALSE(PlayerPrefs::Save()) << "nothing was written, so the save must not claim success";
        if (before) {
            EXPECT_EQ(std::filesystem::file_size(file), before) << "the unreadable file is left alone";
        }
        PlayerPrefs::Close();
    }
}

TEST_F(PlayerPrefsTest, OpenCreatesParentFoldersAndReplacesThePreviousStore) {
    auto nested = _dir / "a" / "b" / "prefs.db";
    ASSERT_TRUE(PlayerPrefs::Open(_file));
    PlayerPrefs::SetInt("first", 1);
    ASSERT_TRUE(PlayerPrefs::Open(nested));
    EXPECT_EQ(PlayerPrefs::FilePath(), nested);
    EXPECT_FALSE(PlayerPrefs::HasKey("first"));
    PlayerPrefs::SetInt("second", 2);
    ASSERT_TRUE(PlayerPrefs::Save());
    EXPECT_TRUE(std::filesystem::exists(nested));
    ASSERT_TRUE(PlayerPrefs::Open(_file));
    EXPECT_FALSE(PlayerPrefs::HasKey("first")) << "opening another store drops unsaved values";
}

TEST_F(PlayerPrefsTest, WorksInMemoryWithoutAFile) {
    for (bool openEmpty : {false, true}) {
        SCOPED_TRACE(openEmpty ? "opened with an empty path" : "never opened");
        PlayerPrefs::Close();
        if (openEmpty) {
            ASSERT_TRUE(PlayerPrefs::Open(""));
        }
        PlayerPrefs::SetFloat("volume", 0.75f);
        EXPECT_EQ(PlayerPrefs::GetFloat("volume"), 0.75f);
        EXPECT_TRUE(PlayerPrefs::Save());
        EXPECT_EQ(PlayerPrefs::GetFloat("volume"), 0.75f);
        EXPECT_TRUE(PlayerPrefs::FilePath().empty());
    }
    EXPECT_TRUE(std::filesystem::is_empty(_dir));
}

} // namespace
