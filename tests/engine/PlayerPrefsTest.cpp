/*
 * Drives the static PlayerPrefs store from outside and compares what its getters return with what
 * lands in the SQLite file behind it. The fixture gives a test its own temporary folder; a typical
 * test opens a store there, sets values, saves, then reopens so that the next reads must come from
 * disk. Save only hands changes over to a writer, so a test that needs them committed calls Flush
 * or closes the store first. The store belongs to the whole process, which is why teardown closes
 * it and why scenarios with a kill, dropped rights or a file size limit run in a child process. A
 * second SQLite connection serves to inspect the file, lock it or give it a foreign schema.
 */
#include "Engine/PlayerPrefs.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <limits>
#include <string>
#include <thread>
#include <vector>

#include <linux/capability.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "Engine/Clock.h"
#include "Engine/Debug.h"

using Engine::LogCapture;
using Engine::LogLevel;
using Engine::PlayerPrefs;

namespace {

class PlayerPrefsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the X characters in place, so this must be a writable array and not a
        // pointer to a literal.
        char pattern[] = "/tmp/prefs-test-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr) << std::strerror(errno);
        _dir = pattern;
        _file = _dir / "prefs.db";
        // Many tests provoke errors deliberately. With stderr off they stay out of the test
        // output, while LogCapture still receives them.
        Engine::Debug::SetStderrEnabled(false);
    }

    void TearDown() override {
        // Close comes before the folder is removed: the store is static and would otherwise stay
        // open on a deleted file into the next test.
        PlayerPrefs::Close();
        Engine::Debug::SetStderrEnabled(true);
        // The error_code overload reports a failed removal here instead of throwing out of the
        // teardown.
        std::error_code ec;
        std::filesystem::remove_all(_dir, ec);
    }

    // Close discards the values in memory, so whatever a getter returns after this was read from
    // the file. It also drops unsaved changes, which several tests rely on. A failed ASSERT leaves
    // only this helper; the calling test runs on with the failure recorded.
    void Reopen() {
        PlayerPrefs::Close();
        ASSERT_TRUE(PlayerPrefs::Open(_file));
    }

    std::filesystem::path _dir;
    // Tests with several cases point this at a new file per case; Reopen uses whatever it holds at
    // that moment.
    std::filesystem::path _file;
};

// Runs one query on the file directly, bypassing the store; returns the first column of the first row.
std::string QueryFile(const std::filesystem::path& file, const char* sql) {
    sqlite3* db = nullptr;
    // Stays in place when the file does not open, the statement does not compile or no row comes
    // back, so a caller can tell these from a NULL column, which gives an empty string.
    std::string result = "<error>";
    // Without the create flag a missing file is an error; it does not come into being as an empty
    // database.
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) == SQLITE_OK &&
            sqlite3_step(stmt) == SQLITE_ROW) {
            // SQLite converts numbers to text here, so a count arrives as "2". The pointer belongs
            // to the statement, hence the copy into result before finalize.
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
            result = text ? text : "";
        }
        sqlite3_finalize(stmt);
    }
    // Also runs after a failed open, because SQLite normally returns a handle even then and it has
    // to be released.
    sqlite3_close_v2(db);
    return result;
}

// Compares representations, not values: with == a NaN would differ from itself and -0.0f would
// equal 0.0f, so a lost sign or a lost NaN could not be judged.
bool SameBits(float a, float b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

TEST_F(PlayerPrefsTest, EveryTypeRoundTripsExactlyThroughTheFile) {
    ASSERT_TRUE(PlayerPrefs::Open(_file));
    // Values that rounding or a detour through short decimal text would change: fractions without
    // an exact binary form, the largest float, the smallest normal and subnormal magnitudes, and
    // 2^24 - 1. SQLite stores a bound NaN as NULL, so the last entry needs more than a plain REAL
    // column value to come back.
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
    // The explicit length 3 keeps the byte after the embedded zero; built from the bare literal,
    // the string would end after "a".
    PlayerPrefs::SetString("nul", std::string("a\0b", 3));
    ASSERT_TRUE(PlayerPrefs::Save());
    Reopen();

    for (size_t i = 0; i < floats.size(); ++i)
        EXPECT_TRUE(SameBits(PlayerPrefs::GetFloat("f" + std::to_string(i), 99.0f), floats[i])) << floats[i];
    // The default 1 differs from both limits, so a key that got lost cannot pass for a stored one.
    EXPECT_EQ(PlayerPrefs::GetInt("min", 1), INT32_MIN);
    EXPECT_EQ(PlayerPrefs::GetInt("max", 1), INT32_MAX);
    EXPECT_EQ(PlayerPrefs::GetString("unicode"), "Grüße, 世界 🎮");
    EXPECT_TRUE(PlayerPrefs::HasKey("empty"));
    // An empty string is a stored value, not a missing key: the default must not replace it.
    EXPECT_EQ(PlayerPrefs::GetString("empty", "default"), "");
    EXPECT_EQ(PlayerPrefs::GetString("nul"), std::string("a\0b", 3));
    // f0 is 0.1f, which has to be stored as a floating-point number and not as text.
    EXPECT_EQ(QueryFile(_file, "SELECT typeof(real_value) FROM prefs WHERE key = 'f0'"), "real");
}

TEST_F(PlayerPrefsTest, ReadsSeeWritesAtOnceAndCloseDropsUnsavedChanges) {
    ASSERT_TRUE(PlayerPrefs::Open(_file));
    PlayerPrefs::SetInt("saved", 1);
    ASSERT_TRUE(PlayerPrefs::Save());
    // Changes made after the last save live in memory only. The getters see 2 at once, yet the
    // reopened store goes back to the saved 1.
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
    // Text that looks like a number: GetInt must give the default -1 and not parse it to 12.
    PlayerPrefs::SetString("s", "12");
    // The first pass checks the types of values just set, the second those loaded from the file.
    // The save that ends the second pass has no new changes and must still succeed.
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

    // The key disappears from reads at once, but without a save the reopened file still has it.
    // The same steps are then repeated with a save in between.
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
    // Traced against a file holding a and c: the delete-all drops both along with the unsaved a =
    // 10, then d = 4 is added, and c goes 30, deleted, 31. Only the final state per key may be
    // written, so two rows remain: d = 4 and c = 31.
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
        // Puts each string through the key side with its neighbour as the value; the modulo pairs
        // the last one with the first. The next line stores it again under a plain key, which
        // outlives the deletes below.
        PlayerPrefs::SetString(hostile[i], hostile[(i + 1) % hostile.size()]);
        PlayerPrefs::SetString("value" + std::to_string(i), hostile[i]);
    }
    ASSERT_TRUE(PlayerPrefs::Save());
    for (const auto& key : hostile)
        PlayerPrefs::DeleteKey(key);
    // This key was deleted in an earlier save, so its row has to be inserted anew while the other
    // deleted keys stay away.
    PlayerPrefs::SetString(hostile[0], "back");
    ASSERT_TRUE(PlayerPrefs::Save());
    Reopen();

    EXPECT_EQ(PlayerPrefs::GetInt("keep"), 5);
    EXPECT_EQ(PlayerPrefs::GetString(hostile[0]), "back");
    for (size_t i = 1; i < hostile.size(); ++i)
        EXPECT_FALSE(PlayerPrefs::HasKey(hostile[i])) << hostile[i];
    for (size_t i = 0; i < hostile.size(); ++i)
        EXPECT_EQ(PlayerPrefs::GetString("value" + std::to_string(i)), hostile[i]);
    // The seven "value" rows, plus "keep" and the key that was set again: nine rows. Any key or
    // value run as SQL would change the count or lose the table.
    EXPECT_EQ(QueryFile(_file, "SELECT count(*) FROM prefs"), std::to_string(hostile.size() + 2));
}

TEST_F(PlayerPrefsTest, SavedValuesSurviveSigkillAndUnsavedOnesAreGone) {
    // The parent has no store open at this point, so neither a SQLite connection nor a writer
    // thread is carried across the fork.
    pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        // Only async-safe exits from here on: the child must never return into the test runner.
        if (!PlayerPrefs::Open(_file)) _exit(10);
        for (int i = 0; i < 50; ++i)
            PlayerPrefs::SetInt("filler" + std::to_string(i), i);
        PlayerPrefs::SetString("saved", "kept");
        // Saved is committed: the writer has it on disk.
        if (!PlayerPrefs::Save() || !PlayerPrefs::Flush()) _exit(11);
        // Never saved, so these two changes exist only in the child's memory and die with it.
        PlayerPrefs::SetString("saved", "overwritten");
        PlayerPrefs::SetInt("unsaved", 1);
        // SIGKILL cannot be caught: no destructor, exit handler or Close gets to tidy up, and the
        // file stays exactly as the last commit left it.
        raise(SIGKILL);
        _exit(12);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "child exited with " << WEXITSTATUS(status);
    ASSERT_EQ(WTERMSIG(status), SIGKILL);

    // Asked through a separate connection before the store opens the file, so the answer describes
    // what the kill left and not something the store put right.
    EXPECT_EQ(QueryFile(_file, "PRAGMA integrity_check"), "ok");
    LogCapture log;
    ASSERT_TRUE(PlayerPrefs::Open(_file));
    // A file left behind by a killed process is a normal start and must not be reported as an
    // error.
    EXPECT_TRUE(log.Messages(LogLevel::Error).empty());
    EXPECT_EQ(PlayerPrefs::GetString("saved"), "kept");
    EXPECT_EQ(PlayerPrefs::GetInt("filler49", -1), 49);
    EXPECT_FALSE(PlayerPrefs::HasKey("unsaved"));
}

// Runs statements on the file through a second connection, which stays open until Close().
class OtherConnection {
public:
    // Creates the file when it does not exist, which the schema test uses to prepare a database
    // before the store sees it.
    explicit OtherConnection(const std::filesystem::path& file) { sqlite3_open(file.c_str(), &_db); }
    ~OtherConnection() { Close(); }
    // Runs the statements in order up to the first failure and discards the rows they return.
    bool Exec(const char* sql) { return sqlite3_exec(_db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }
    // Clearing the pointer lets the destructor call this again after an explicit Close, since
    // SQLite ignores a null handle.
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
    // The first case keeps the writer from getting the write lock at all. The second lets it start
    // and then refuses key z. RAISE(ABORT) undoes just the failing statement, so the delete-all
    // and key a would stay unless the store rolls back the whole transaction.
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
        // Puts "old" on disk before the other connection blocks the file, so there is a known
        // state to fall back to.
        ASSERT_TRUE(PlayerPrefs::Flush());
        PlayerPrefs::DeleteAll();
        PlayerPrefs::SetInt("a", 2); // written before the rejected key
        PlayerPrefs::SetInt("z", 3);

        OtherConnection other(_file);
        ASSERT_TRUE(other.Exec(c.block));
        {
            LogCapture log;
            // Shows the contract between the two calls: Save succeeds once the changes are handed
            // over, Flush tells whether they were committed, and a failed commit makes the
            // following Save return false. The changes stay pending throughout, so each Flush
            // tries them again.
            EXPECT_TRUE(PlayerPrefs::Save()) << "handed over";
            EXPECT_FALSE(PlayerPrefs::Flush()) << "and not committed";
            EXPECT_FALSE(log.Messages(LogLevel::Error).empty());
            EXPECT_FALSE(PlayerPrefs::Save()) << "the next save reports the failed commit";
            EXPECT_FALSE(PlayerPrefs::Flush()) << "and retries it";
        }
        ASSERT_TRUE(other.Exec(c.unblock));
        other.Close();
        // Neither the delete-all nor key a may show up: a save reaches the file whole or not at
        // all.
        EXPECT_EQ(QueryFile(_file, "SELECT group_concat(key) FROM prefs"), "old")
            << "the save was not atomic";
        EXPECT_EQ(PlayerPrefs::GetInt("z"), 3) << "a failed save keeps the values in memory";

        // The result is left unchecked because a save that follows a failed commit can report that
        // failure; the flush decides whether the retry worked.
        PlayerPrefs::Save();
        ASSERT_TRUE(PlayerPrefs::Flush()) << "the retry commits";
        // A further save after the retried delete-all. Were the delete-all still pending and
        // applied again here, a and z would vanish and only "later" would be left.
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

TEST_F(PlayerPrefsTest, TheWriterCommitsHandOversInOrderOffTheSavingThread) {
    ASSERT_TRUE(PlayerPrefs::Open(_file));
    // Both counters are read before the loop and compared as differences, so commits made earlier
    // in the process do not matter.
    const size_t mine = PlayerPrefs::Commits(std::this_thread::get_id());
    const size_t before = PlayerPrefs::Commits();
    constexpr int kSaves = 200;
    for (int i = 0; i < kSaves; ++i) {
        PlayerPrefs::SetInt("count", i);
        PlayerPrefs::SetString("text" + std::to_string(i % 3), std::to_string(i));
        // Comes after the sets of this round, so it drops count and text1 (100 % 3 is 1) as well.
        // Later rounds write them again.
        if (i == 100) PlayerPrefs::DeleteAll(); // drops what the earlier hand-overs wrote
        // 150 % 3 is 0, so this removes the text0 set just above; round 153 brings it back.
        if (i == 150) PlayerPrefs::DeleteKey("text0");
        ASSERT_TRUE(PlayerPrefs::Save());
    }
    ASSERT_TRUE(PlayerPrefs::Flush());
    EXPECT_EQ(PlayerPrefs::Commits(std::this_thread::get_id()), mine) << "the saving thread never wrote";
    const size_t commits = PlayerPrefs::Commits() - before;
    EXPECT_GE(commits, 1u);
    // Saves that arrive while a commit is running may be merged, so the number of commits can lie
    // anywhere from 1 to 200, but the end result may not depend on it.
    EXPECT_LE(commits, static_cast<size_t>(kSaves)) << "what arrives during a commit joins the next";
    // Expected from the last rounds: 199 % 3 is 1, 198 % 3 is 0 and 197 % 3 is 2, which gives
    // text1, text0 and text2. The subquery sorts by key so that the joined string has a fixed
    // order, and coalesce takes whichever value column is filled.
    EXPECT_EQ(QueryFile(_file, "SELECT group_concat(key || '=' || coalesce(int_value, text_value), ',') FROM "
                               "(SELECT * FROM prefs ORDER BY key)"),
              "count=199,text0=198,text1=199,text2=197");
    PlayerPrefs::SetInt("count", 200);
    ASSERT_TRUE(PlayerPrefs::Save());
    Reopen(); // commits what was handed over
    EXPECT_EQ(PlayerPrefs::GetInt("count"), 200);
}

TEST_F(PlayerPrefsTest, AFlushWaitsForTheWriterAtMostItsTimeout) {
    EXPECT_EQ(PlayerPrefs::FlushTimeout(), std::chrono::milliseconds(5000))
        << "pausing and quitting are bounded";
    ASSERT_TRUE(PlayerPrefs::Open(_file));
    PlayerPrefs::SetInt("a", 1);
    ASSERT_TRUE(PlayerPrefs::Save());
    ASSERT_TRUE(PlayerPrefs::Flush());
    // Another process holds the file: the writer waits for it longer than the flush may.
    OtherConnection other(_file);
    ASSERT_TRUE(other.Exec("BEGIN IMMEDIATE"));
    PlayerPrefs::SetFlushTimeout(std::chrono::milliseconds(20));
    LogCapture log;
    PlayerPrefs::SetInt("a", 2);
    // Succeeds despite the lock, since handing over does not wait for the file. The flush is the
    // call that runs into the 20 ms limit.
    ASSERT_TRUE(PlayerPrefs::Save());
    EXPECT_FALSE(PlayerPrefs::Flush());
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "did not finish within 20 ms"));
    ASSERT_TRUE(other.Exec("COMMIT"));
    other.Close();
    // Raised again before the final flush, which must have time for a real commit.
    PlayerPrefs::SetFlushTimeout(std::chrono::milliseconds(5000));
    PlayerPrefs::Save(); // retries a commit that gave up on the lock
    EXPECT_TRUE(PlayerPrefs::Flush());
    Reopen();
    EXPECT_EQ(PlayerPrefs::GetInt("a"), 2);
    EXPECT_EQ(PlayerPrefs::FlushTimeout(), std::chrono::milliseconds(5000)) << "a new store starts with it";
}

TEST_F(PlayerPrefsTest, AStoreThatCannotBeOpenedKeepsValuesInMemoryAndSaysSoOnce) {
    // A folder stands where the database file should be, so SQLite cannot open it.
    auto file = _dir / "directory";
    std::filesystem::create_directory(file);
    LogCapture log;
    EXPECT_FALSE(PlayerPrefs::Open(file));
    EXPECT_FALSE(log.Messages(LogLevel::Error).empty());
    PlayerPrefs::SetInt("x", 3);
    EXPECT_EQ(PlayerPrefs::GetInt("x"), 3);
    // Drops the error from the failed open, so the count below covers the two saves alone.
    log.Clear();
    EXPECT_FALSE(PlayerPrefs::Save()) << "nothing was written, so the save must not claim success";
    PlayerPrefs::SetInt("x", 4);
    EXPECT_FALSE(PlayerPrefs::Save());
    EXPECT_EQ(log.Messages(LogLevel::Error).size(), 1u) << "one error per run, not one per save";
    EXPECT_TRUE(std::filesystem::is_directory(file)) << "left alone";
}

// Overwrites bytes of the file in place.
void Scribble(const std::filesystem::path& file, std::streamoff at, const std::string& bytes) {
    // Opening for both reading and writing keeps the existing content; with the out flag alone the
    // file would be emptied first.
    std::fstream out(file, std::ios::binary | std::ios::in | std::ios::out);
    out.seekp(at);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string Contents(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    // A file that does not exist yields an empty string, which a later test uses when there is no
    // write-ahead log to compare.
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST_F(PlayerPrefsTest, ADamagedStoreIsSetAsideAndANewOneStarted) {
    // A clock that stands still makes the time stamp in the name of the set-aside file
    // predictable. It is installed for the whole process and taken out again at the end of the
    // test.
    auto clock = std::make_shared<Engine::ManualClock>(); // 2026-01-01 00:00:00 UTC
    Engine::Clock::SetCurrent(clock);
    struct Case {
        const char* name;
        std::function<void(const std::filesystem::path&)> damage;
    };
    // Three depths of damage: the whole file replaced by other bytes, the key index overwritten
    // while the table stays intact, and the bytes from offset 4096 on overwritten.
    const std::vector<Case> cases = {
        {"not a database",
         [](const std::filesystem::path& p) {
             std::ofstream(p, std::ios::binary) << std::string(4096, 'Z') << "not a database";
         }},
        {"damaged index",
         [](const std::filesystem::path& p) {
             // The key index: readable rows, but every later save would fail.
             const std::string page = QueryFile(p, "SELECT rootpage FROM sqlite_master WHERE type='index'");
             ASSERT_NE(page, "<error>");
             // SQLite numbers pages from 1, so with 4096-byte pages a root page of 3 starts at
             // byte 8192 and the writing begins at 8200.
             Scribble(p, (std::stoll(page) - 1) * 4096 + 8, std::string(200, '\xff'));
         }},
        {"damaged table", [](const std::filesystem::path& p) { Scribble(p, 4096, std::string(64, '\x07')); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        _file = _dir / (std::string(c.name) + ".db");
        ASSERT_TRUE(PlayerPrefs::Open(_file));
        for (int i = 0; i < 50; ++i)
            PlayerPrefs::SetString("key" + std::to_string(i), "value");
        ASSERT_TRUE(PlayerPrefs::Save());
        // Closing moves everything into the main file. With a log still beside it, the damaged
        // pages could be covered by newer copies from the log.
        PlayerPrefs::Close();
        ASSERT_FALSE(std::filesystem::exists(_file.string() + "-wal")) << "closing folds the log in";
        c.damage(_file);
        // Taken after the damage, to prove later that the set-aside file is byte for byte the one
        // that was found.
        const std::string damaged = Contents(_file);

        LogCapture log;
        // Damage is not a failed open: the caller gets true and an empty store that works, and the
        // single logged error names where the old file went.
        ASSERT_TRUE(PlayerPrefs::Open(_file)) << "a new store is ready";
        const auto aside = std::filesystem::path(_file.string() + ".damaged-20260101-000000");
        auto errors = log.Messages(LogLevel::Error);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find("is damaged"), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find(aside.string()), std::string::npos) << errors[0];
        EXPECT_EQ(Contents(aside), damaged) << "kept as it was";
        EXPECT_FALSE(PlayerPrefs::HasKey("key1"));

        PlayerPrefs::SetInt("after", 7);
        ASSERT_TRUE(PlayerPrefs::Save());
        Reopen();
        EXPECT_EQ(PlayerPrefs::GetInt("after"), 7);
        PlayerPrefs::Close();
    }
    // A second damage at the same second does not take the first one's place.
    _file = _dir / "not a database.db";
    // Overwrites the healthy store that the first case left here. The clock has not moved, so the
    // plain set-aside name is already taken and the new file gets the suffix -2.
    std::ofstream(_file, std::ios::binary) << "again";
    ASSERT_TRUE(PlayerPrefs::Open(_file));
    EXPECT_EQ(Contents(_file.string() + ".damaged-20260101-000000-2"), "again");
    Engine::Clock::SetCurrent(nullptr);
}

TEST_F(PlayerPrefsTest, AStoreWhoseTableHasAnotherShapeIsSetAsideAndANewOneStarted) {
    auto clock = std::make_shared<Engine::ManualClock>(); // 2026-01-01 00:00:00 UTC
    Engine::Clock::SetCurrent(clock);
    struct Case {
        const char* name;
        const char* schema;
        bool setAside;
    };
    // Each rejected schema would break saving: the first lacks the typed columns, the second has
    // no unique key to replace rows by, the third demands a value for a column the store does not
    // know, and a view takes no inserts. The extra column in the last case may be NULL, so inserts
    // that leave it out still work.
    const Case cases[] = {
        {"other columns", "CREATE TABLE prefs(key TEXT PRIMARY KEY, value TEXT)", true},
        {"no unique key",
         "CREATE TABLE prefs(key TEXT, type INTEGER, int_value INTEGER, real_value REAL, text_value TEXT)",
         true},
        {"a required column more",
         "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, int_value INTEGER, "
         "real_value REAL, text_value TEXT, stamp INTEGER NOT NULL)",
         true},
        {"a view",
         "CREATE VIEW prefs AS SELECT 'k' AS key, 0 AS type, 1 AS int_value, NULL AS real_value, "
         "NULL AS text_value",
         true},
        // Kept: every save still fits it.
        {"an optional column more",
         "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, int_value INTEGER, "
         "real_value REAL, text_value TEXT, note TEXT)",
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        _file = _dir / (std::string(c.name) + ".db");
        {
            // The inner scope closes this connection before the store opens the file.
            OtherConnection other(_file);
            ASSERT_TRUE(other.Exec(c.schema));
        }
        LogCapture log;
        ASSERT_TRUE(PlayerPrefs::Open(_file));
        const auto aside = std::filesystem::path(_file.string() + ".damaged-20260101-000000");
        EXPECT_EQ(std::filesystem::exists(aside), c.setAside);
        auto errors = log.Messages(LogLevel::Error);
        if (c.setAside) {
            ASSERT_EQ(errors.size(), 1u);
            EXPECT_NE(errors[0].find("is damaged"), std::string::npos) << errors[0];
            // sqlite_master keeps the text of the CREATE statement, so equality shows that the
            // original object was moved aside unaltered.
            EXPECT_EQ(QueryFile(aside, "SELECT sql FROM sqlite_master WHERE name = 'prefs'"), c.schema)
                << "kept as it was";
        } else {
            EXPECT_TRUE(errors.empty());
        }
        // Must work in every case, whether the store was replaced or kept.
        PlayerPrefs::SetInt("level", 7);
        EXPECT_TRUE(PlayerPrefs::Save());
        Reopen();
        EXPECT_EQ(PlayerPrefs::GetInt("level"), 7) << "progress is saved from now on";
        PlayerPrefs::Close();
    }
    Engine::Clock::SetCurrent(nullptr);
}

// Root writes through file permissions; without this capability it is held to them like anyone.
void GiveUpPermissionOverride() {
    // Process id 0 means the caller itself. Version 3 of the interface splits the capabilities
    // over two 32-bit words, hence the array of two below.
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[2]{};
    if (syscall(SYS_capget, &header, data) != 0) return;
    for (int cap : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER}) {
        // The index picks the word and the shift the bit: capability 1 is bit 1 of word 0.
        // Clearing the permitted set too means the right cannot be taken back later in this
        // process.
        data[cap / 32].effective &= ~(1u << (cap % 32));
        data[cap / 32].permitted &= ~(1u << (cap % 32));
    }
    syscall(SYS_capset, &header, data);
}

TEST_F(PlayerPrefsTest, AReadOnlyStoreIsReadAndItsSavesFailOncePerRun) {
    // In this style the child starts the test binary afresh and runs this test up to the
    // EXPECT_EXIT, so it does not inherit the parent's threads or open store.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    struct Case {
        const char* name;
        std::filesystem::perms folder;
        std::filesystem::perms file;
    };
    using std::filesystem::perms;
    // Read and execute on a folder allow entering it and reading its files but not creating any,
    // such as a log next to the database. The cases cover the folder and the file each by itself
    // and both together.
    const Case cases[] = {
        {"read-only folder", perms::owner_read | perms::owner_exec, perms::owner_read | perms::owner_write},
        {"read-only file", perms::owner_all, perms::owner_read},
        {"both", perms::owner_read | perms::owner_exec, perms::owner_read},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto folder = _dir / c.name;
        _file = folder / "prefs.db";
        ASSERT_TRUE(PlayerPrefs::Open(_file));
        PlayerPrefs::SetInt("level", 12);
        PlayerPrefs::SetString("name", "kept");
        ASSERT_TRUE(PlayerPrefs::Save());
        PlayerPrefs::Close();
        const std::string before = Contents(_file);
        std::filesystem::permissions(_file, c.file);
        std::filesystem::permissions(folder, c.folder);

        // The rights are given up in the child only, since the parent still has to clean up. Test
        // assertions made in the child would not count in the parent, so the checks collect their
        // texts in a string; the exit code carries the verdict and stderr the details.
        EXPECT_EXIT(
            {
                GiveUpPermissionOverride();
                std::string failures;
                auto check = [&](bool ok, const char* what) {
                    if (!ok) failures += std::string(what) + "; ";
                };
                LogCapture log;
                check(PlayerPrefs::Open(_file), "opened");
                check(PlayerPrefs::GetInt("level") == 12 && PlayerPrefs::GetString("name") == "kept",
                      "saved values loaded");
                check(log.Messages(LogLevel::Error).empty(), "no error at open");
                PlayerPrefs::SetInt("level", 13);
                check(!PlayerPrefs::Save(), "first save fails");
                PlayerPrefs::SetInt("level", 14);
                check(!PlayerPrefs::Save(), "second save fails");
                auto errors = log.Messages(LogLevel::Error);
                check(errors.size() == 1 && errors[0].find("read-only") != std::string::npos,
                      "one error that says read-only");
                check(PlayerPrefs::GetInt("level") == 14, "values kept in memory");
                PlayerPrefs::Close();
                std::fprintf(stderr, "%s", failures.c_str());
                std::exit(failures.empty() ? 0 : 1);
            },
            ::testing::ExitedWithCode(0), "");
        // Restores write access to the folder; without it an ordinary user could not delete its
        // contents in teardown.
        std::filesystem::permissions(folder, perms::owner_all);
        std::filesystem::permissions(_file, perms::owner_read | perms::owner_write);
        EXPECT_EQ(Contents(_file), before) << "the read-only store is untouched";
        EXPECT_FALSE(std::filesystem::exists(_file.string() + "-wal"));
    }
}

TEST_F(PlayerPrefsTest, AStoreOnAFullDiskIsReadAndItsSavesFailOncePerRun) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    struct Case {
        const char* name;
        bool killedAfterSave; // the write-ahead log still holds the last save
    };
    for (const Case& c : {Case{"closed cleanly", false}, Case{"killed after a save", true}}) {
        SCOPED_TRACE(c.name);
        _file = _dir / (std::string(c.name) + ".db");
        // The store is written in a child so that one case can be killed before Close, which is
        // what leaves the log file behind.
        pid_t child = fork();
        ASSERT_NE(child, -1);
        if (child == 0) {
            if (!PlayerPrefs::Open(_file)) _exit(10);
            PlayerPrefs::SetInt("level", 12);
            PlayerPrefs::SetInt("FelsorApp.is_first_launch", 1);
            // Flush makes sure the values are committed before the kill; after Save alone they
            // might still be waiting for the writer.
            if (!PlayerPrefs::Save() || !PlayerPrefs::Flush()) _exit(11);
            if (c.killedAfterSave) raise(SIGKILL);
            PlayerPrefs::Close();
            _exit(0);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        // Confirms the starting point: a clean close leaves no log, a kill does.
        ASSERT_EQ(std::filesystem::exists(_file.string() + "-wal"), c.killedAfterSave);
        const std::string before = Contents(_file), logBefore = Contents(_file.string() + "-wal");

        // A file size limit of 0 makes writes fail while reads go on working. SIGXFSZ has to be
        // ignored, or the first such write would end the process instead of returning an error.
        // Only the soft limit is lowered, so it can be raised again without special rights before
        // the report is written.
        EXPECT_EXIT(
            {
                // No byte can be added to any file: what a full disk does to a write.
                std::signal(SIGXFSZ, SIG_IGN);
                rlimit limit{};
                getrlimit(RLIMIT_FSIZE, &limit);
                const rlimit unlimited = limit;
                limit.rlim_cur = 0;
                setrlimit(RLIMIT_FSIZE, &limit);
                std::string failures;
                auto check = [&](bool ok, const char* what) {
                    // Adds the label of a failed check and carries on, so one run lists all that
                    // went wrong.
                    if (!ok) failures += std::string(what) + "; ";
                };
                LogCapture log;
                check(PlayerPrefs::Open(_file), "opened");
                check(PlayerPrefs::GetInt("level") == 12 && PlayerPrefs::HasKey("FelsorApp.is_first_launch"),
                      "saved values loaded");
                PlayerPrefs::SetInt("level", 13);
                check(!PlayerPrefs::Save(), "first save fails");
                PlayerPrefs::SetInt("level", 14);
                check(!PlayerPrefs::Save(), "second save fails");
                check(PlayerPrefs::GetInt("level") == 14, "values kept in memory");
                PlayerPrefs::Close();
                setrlimit(RLIMIT_FSIZE, &unlimited); // the death test's report is a file too
                check(log.Messages(LogLevel::Error).size() <= 1, "at most one error");
                check(Contents(_file) == before && Contents(_file.string() + "-wal") == logBefore,
                      "the store is untouched");
                check(!log.Contains("latest saves may be missing"), "the log's saves are read");
                if (!failures.empty())
                    for (const auto& entry : log.Entries())
                        failures += "\n  " + entry.message;
                std::fprintf(stderr, "%s", failures.c_str());
                std::exit(failures.empty() ? 0 : 1);
            },
            ::testing::ExitedWithCode(0), "");
        PlayerPrefs::Close();
        ASSERT_TRUE(PlayerPrefs::Open(_file));
        // Neither 13 nor 14 may appear, only the value from the successful save.
        EXPECT_EQ(PlayerPrefs::GetInt("level"), 12) << "the refused saves reached nothing";
        PlayerPrefs::Close();
    }
}

TEST_F(PlayerPrefsTest, OpenCreatesParentFoldersAndReplacesThePreviousStore) {
    // Neither "a" nor "b" exists yet, so Open has to create both folders.
    auto nested = _dir / "a" / "b" / "prefs.db";
    ASSERT_TRUE(PlayerPrefs::Open(_file));
    PlayerPrefs::SetInt("first", 1);
    // Opened without closing the first store. The new one must start without the keys of the old.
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
        // Starts both passes with nothing in memory; otherwise the second could read the volume
        // set by the first.
        PlayerPrefs::Close();
        if (openEmpty) {
            ASSERT_TRUE(PlayerPrefs::Open(""));
        }
        PlayerPrefs::SetFloat("volume", 0.75f);
        EXPECT_EQ(PlayerPrefs::GetFloat("volume"), 0.75f);
        // Here Save reports success because no file was asked for, unlike a store whose file could
        // not be opened.
        EXPECT_TRUE(PlayerPrefs::Save());
        EXPECT_EQ(PlayerPrefs::GetFloat("volume"), 0.75f);
        EXPECT_TRUE(PlayerPrefs::FilePath().empty());
    }
    // Proves that neither pass left a file in the test's folder.
    EXPECT_TRUE(std::filesystem::is_empty(_dir));
}

} // namespace
