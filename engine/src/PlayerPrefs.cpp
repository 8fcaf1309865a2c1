#include "Engine/PlayerPrefs.h"

#include <bit>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string_view>
#include <system_error>
#include <thread>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

#include <sqlite3.h>

#include "Engine/Debug.h"
#include "Engine/SetAside.h"

namespace Engine {

namespace {

using Value = std::variant<int, float, std::string>;

// Stored in the type column; the variant index would silently change if the variant did.
enum StoredType : int { TypeInt = 0, TypeFloat = 1, TypeString = 2 };

// Short enough not to stall a frame for long when another process holds the file.
constexpr int BusyTimeoutMs = 200;

// Quitting and pausing wait this long for the writer at most.
constexpr std::chrono::milliseconds kDefaultFlushTimeout{5000};

using Changes = std::map<std::string, std::optional<Value>>;

// What one hand-over writes: a key without a value is a delete; a delete-all goes first.
struct Batch {
    bool clearAll = false;
    Changes changes;

    bool Empty() const { return !clearAll && changes.empty(); }
    // Lays a later batch over this one, so one commit writes what both would have.
    void Merge(Batch&& later) {
        if (later.clearAll) {
            *this = std::move(later);
            return;
        }
        for (auto& [key, value] : later.changes)
            changes.insert_or_assign(key, std::move(value));
    }
};

// The thread that commits hand-overs in order; what arrives during a commit is merged into the next.
// A failed batch is kept ahead of later ones and retried at the next hand-over.
struct Writer {
    std::mutex mutex;
    std::condition_variable changed;
    std::thread thread;
    Batch pending;
    // Entries of committed batches, handed back so the saves of a running game (a value or two
    // each second) reuse them instead of asking the frame thread's heap each time.
    std::vector<Changes::node_type> spare;
    bool wake = false; // a hand-over waits for the writer
    bool busy = false; // a commit is under way
    bool stop = false;
    bool lastFailed = false;
};

struct PrefsState {
    std::mutex mutex;
    std::filesystem::path path;
    // Used by the writer thread only while it runs.
    sqlite3* db = nullptr;
    // Set when a file was asked for but could not be opened: saves must then fail, not pretend.
    bool openFailed = false;
    // The file could only be read: its values are loaded, saves fail.
    bool readOnly = false;
    // Why it could only be read, as the save refusal says it.
    std::string readOnlyReason;
    // A store that cannot be saved says so once per open, not at every save.
    bool saveRefusalLogged = false;
    std::map<std::string, Value> values;
    // Keys changed since the last save; a key missing from values is a delete.
    std::set<std::string> dirty;
    // Entries of dirty that a save let go, reused by the next changes.
    std::vector<std::set<std::string>::node_type> spareDirty;
    bool clearAll = false;
    Writer writer;
    std::chrono::milliseconds flushTimeout = kDefaultFlushTimeout;

    ~PrefsState() {
        StopWriter();
        CloseDb();
    }

    // Commits what was handed over, then ends the thread.
    void StopWriter() {
        if (!writer.thread.joinable()) return;
        {
            std::lock_guard guard(writer.mutex);
            writer.stop = true;
        }
        writer.changed.notify_all();
        writer.thread.join();
        writer.pending = {};
        writer.spare.clear();
        writer.wake = writer.busy = writer.stop = writer.lastFailed = false;
    }

    void CloseDb() {
        if (db) sqlite3_close_v2(db);
        db = nullptr;
    }
};

// Commits per thread: the disk syncs, which tests count.
struct CommitCounts {
    std::mutex mutex;
    std::unordered_map<std::thread::id, size_t> byThread;
    size_t total = 0;
};

CommitCounts& TheCommitCounts() {
    static CommitCounts counts;
    return counts;
}

void CountCommit() {
    auto& counts = TheCommitCounts();
    std::lock_guard guard(counts.mutex);
    ++counts.byThread[std::this_thread::get_id()];
    ++counts.total;
}

PrefsState& State() {
    static PrefsState state;
    return state;
}

std::string DbError(sqlite3* db) {
    return db ? sqlite3_errmsg(db) : "out of memory";
}

// A prepared statement that finalizes itself.
class Statement {
public:
    Statement(sqlite3* db, const char* sql) { _rc = sqlite3_prepare_v2(db, sql, -1, &_stmt, nullptr); }
    ~Statement() { sqlite3_finalize(_stmt); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    bool Ok() const { return _rc == SQLITE_OK && _stmt; }
    sqlite3_stmt* Get() const { return _stmt; }

private:
    sqlite3_stmt* _stmt = nullptr;
    int _rc = SQLITE_ERROR;
};

bool Exec(sqlite3* db, const char* sql) {
    char* message = nullptr;
    int rc = sqlite3_exec(db, sql, nullptr, nullptr, &message);
    if (rc != SQLITE_OK) {
        Debug::LogError(std::string("PlayerPrefs: '") + sql +
                        "' failed: " + (message ? message : DbError(db)));
        sqlite3_free(message);
        return false;
    }
    return true;
}

bool BindText(sqlite3_stmt* stmt, int index, const std::string& text) {
    return sqlite3_bind_text(stmt, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT) ==
           SQLITE_OK;
}

std::string ColumnText(sqlite3_stmt* stmt, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
    if (!text) return {};
    return std::string(text, static_cast<size_t>(sqlite3_column_bytes(stmt, column)));
}

constexpr const char* kSelectSql = "SELECT key, type, int_value, real_value, text_value FROM prefs";
constexpr const char* kUpsertSql =
    "INSERT INTO prefs(key, type, int_value, real_value, text_value) VALUES(?1, ?2, ?3, ?4, ?5) "
    "ON CONFLICT(key) DO UPDATE SET type=excluded.type, int_value=excluded.int_value, "
    "real_value=excluded.real_value, text_value=excluded.text_value";
constexpr const char* kDeleteSql = "DELETE FROM prefs WHERE key = ?1";

// Reads every row; false with the reason when the table cannot be read.
bool LoadRows(sqlite3* db, std::map<std::string, Value>& out, std::string& reason) {
    Statement select(db, kSelectSql);
    if (!select.Ok()) {
        reason = DbError(db);
        return false;
    }
    int rc;
    while ((rc = sqlite3_step(select.Get())) == SQLITE_ROW) {
        std::string key = ColumnText(select.Get(), 0);
        switch (sqlite3_column_int(select.Get(), 1)) {
        case TypeInt:
            out[key] = static_cast<int>(sqlite3_column_int64(select.Get(), 2));
            break;
        case TypeFloat:
            if (sqlite3_column_type(select.Get(), 2) == SQLITE_INTEGER)
                out[key] = std::bit_cast<float>(static_cast<uint32_t>(sqlite3_column_int64(select.Get(), 2)));
            else
                out[key] = static_cast<float>(sqlite3_column_double(select.Get(), 3));
            break;
        case TypeString:
            out[key] = ColumnText(select.Get(), 4);
            break;
        default:
            Debug::LogWarning("PlayerPrefs: skipping key '" + key + "' of unknown type");
            break;
        }
    }
    if (rc != SQLITE_DONE) {
        reason = DbError(db);
        return false;
    }
    return true;
}

enum class Outcome { Ok, Damaged, ReadOnly, Failed };

struct OpenResult {
    Outcome outcome = Outcome::Failed;
    std::string reason;
    sqlite3* db = nullptr;
    std::map<std::string, Value> values;
};

bool IsDamage(int code) {
    return code == SQLITE_CORRUPT || code == SQLITE_NOTADB;
}

bool IsReadOnly(int code) {
    return code == SQLITE_READONLY || code == SQLITE_PERM || code == SQLITE_CANTOPEN || code == SQLITE_AUTH;
}

// A full disk: opening a store already writes (the write-ahead log's index), and fails so.
bool IsFull(int code) {
    return code == SQLITE_FULL || code == SQLITE_IOERR;
}

// The full check: a damaged index passes the quick one and would fail every later save.
// SQLITE_OK when the file is whole, else the error, or SQLITE_CORRUPT with the check's verdict.
int CheckIntact(sqlite3* db, std::string& reason) {
    Statement check(db, "PRAGMA integrity_check(1)");
    if (!check.Ok() || sqlite3_step(check.Get()) != SQLITE_ROW) {
        reason = DbError(db);
        return sqlite3_errcode(db);
    }
    std::string verdict = ColumnText(check.Get(), 0);
    if (verdict == "ok") return SQLITE_OK;
    reason = verdict;
    return SQLITE_CORRUPT;
}

// A table the saves do not fit (other columns, no unique key, a view of that name) would refuse every
// save, so the progress of every run would be lost: such a store counts as damaged. A column more
// that a save may leave empty is kept.
bool TableFits(sqlite3* db, std::string& reason) {
    for (const char* sql : {kSelectSql, kUpsertSql, kDeleteSql}) {
        Statement statement(db, sql);
        if (!statement.Ok()) {
            reason = "the table does not fit the store: " + DbError(db);
            return false;
        }
    }
    Statement columns(db,
                      "SELECT name FROM pragma_table_info('prefs') WHERE \"notnull\" AND dflt_value IS NULL "
                      "AND name NOT IN ('key', 'type')");
    if (!columns.Ok()) {
        reason = DbError(db);
        return false;
    }
    if (sqlite3_step(columns.Get()) == SQLITE_ROW) {
        reason = "the table requires the column '" + ColumnText(columns.Get(), 0) +
                 "', which the store never sets";
        return false;
    }
    return true;
}

// Opens the file to read and write, creates the table, checks it and reads it.
OpenResult OpenWritable(const std::filesystem::path& file) {
    OpenResult result;
    const bool existed = std::filesystem::exists(file);
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(file.c_str(), &db,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    // The reason is SQLite's own message unless the step that failed has a better one.
    auto fail = [&](int code, std::string reason = {}) {
        result.reason = reason.empty() ? DbError(db) : std::move(reason);
        result.outcome = IsDamage(code)                                  ? Outcome::Damaged
                         : existed && (IsReadOnly(code) || IsFull(code)) ? Outcome::ReadOnly
                                                                         : Outcome::Failed;
        sqlite3_close_v2(db);
        return result;
    };
    if (rc != SQLITE_OK) return fail(sqlite3_extended_errcode(db) & 0xff);
    sqlite3_busy_timeout(db, BusyTimeoutMs);
    if (sqlite3_db_readonly(db, "main") == 1) return fail(SQLITE_READONLY, "read-only");
    // WAL + FULL sync: a committed save survives a kill or power loss, and an unfinished one is discarded.
    // The sync is the writer thread's cost, never a frame's, so the stronger mode costs the player nothing.
    {
        Statement wal(db, "PRAGMA journal_mode=WAL");
        if (!wal.Ok() || sqlite3_step(wal.Get()) != SQLITE_ROW) return fail(sqlite3_errcode(db));
        if (ColumnText(wal.Get(), 0) != "wal")
            Debug::LogWarning("PlayerPrefs: write-ahead log unavailable for '" + file.string() + "'");
    }
    std::string reason;
    if (int code = CheckIntact(db, reason); code != SQLITE_OK) return fail(code, reason);
    if (!Exec(db, "PRAGMA synchronous=FULL") ||
        !Exec(db, "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, "
                  "int_value INTEGER, real_value REAL, text_value TEXT)"))
        return fail(sqlite3_errcode(db));
    if (!TableFits(db, reason)) return fail(SQLITE_CORRUPT, reason);
    if (!LoadRows(db, result.values, reason)) return fail(sqlite3_errcode(db), reason);
    result.outcome = Outcome::Ok;
    result.db = db;
    return result;
}

// A file URI for SQLite: reserved characters of the path percent-encoded.
std::string FileUri(const std::filesystem::path& file, const char* query) {
    std::string uri = "file:";
    for (unsigned char c : std::filesystem::absolute(file).string()) {
        if (c == '%' || c == '?' || c == '#' || c < 0x20 || c >= 0x7f) {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", c);
            uri += hex;
        } else {
            uri += static_cast<char>(c);
        }
    }
    return uri + query;
}

// Reads a store that cannot be written. The write-ahead log's shared index is a file SQLite must
// write, which a full disk refuses: an exclusive lock keeps that index in memory instead (a lock
// only a connection opened to write may take; this one never writes, nor folds the log in when it
// closes). Without even the log (a read-only folder) the file is read as immutable, which leaves
// the log out.
bool ReadOnlyRows(const std::filesystem::path& file, std::map<std::string, Value>& out) {
    enum class Way { Shared, Exclusive, Immutable };
    for (Way way : {Way::Shared, Way::Exclusive, Way::Immutable}) {
        std::error_code ec;
        const auto logSize = std::filesystem::file_size(file.string() + "-wal", ec);
        if (way == Way::Immutable && !ec && logSize > 0)
            Debug::LogWarning("PlayerPrefs: '" + file.string() +
                              "' is read without its write-ahead log; its latest saves may be missing");
        sqlite3* db = nullptr;
        const int flags = (way == Way::Exclusive ? SQLITE_OPEN_READWRITE : SQLITE_OPEN_READONLY) |
                          SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX;
        bool ok = sqlite3_open_v2(FileUri(file, way == Way::Immutable ? "?immutable=1" : "").c_str(), &db,
                                  flags, nullptr) == SQLITE_OK;
        if (ok) sqlite3_busy_timeout(db, BusyTimeoutMs);
        // Before the first read, or the shared index is made anyway.
        if (ok && way == Way::Exclusive)
            ok = sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr) == SQLITE_OK &&
                 sqlite3_exec(db, "PRAGMA query_only=1; PRAGMA locking_mode=EXCLUSIVE", nullptr, nullptr,
                              nullptr) == SQLITE_OK;
        std::string reason;
        std::map<std::string, Value> rows;
        ok = ok && CheckIntact(db, reason) == SQLITE_OK && LoadRows(db, rows, reason);
        sqlite3_close_v2(db);
        if (ok) {
            out = std::move(rows);
            return true;
        }
    }
    return false;
}

// Moves a damaged file and its write-ahead log aside. The log goes first: SQLite would replay a
// log left beside the new store into it. The log's index is only a cache and is removed.
std::optional<std::filesystem::path> SetDamagedStoreAside(const std::filesystem::path& file,
                                                          std::string& error) {
    std::error_code ec;
    std::filesystem::remove(file.string() + "-shm", ec);
    const std::filesystem::path wal = file.string() + "-wal";
    if (std::filesystem::exists(wal, ec) && !SetFileAside(wal, "damaged", error)) {
        error = "its write-ahead log cannot be moved: " + error;
        return std::nullopt;
    }
    return SetFileAside(file, "damaged", error);
}

bool WriteChanges(sqlite3* db, const Batch& batch) {
    if (batch.clearAll && !Exec(db, "DELETE FROM prefs")) return false;
    Statement upsert(db, kUpsertSql);
    Statement remove(db, kDeleteSql);
    if (!upsert.Ok() || !remove.Ok()) {
        Debug::LogError("PlayerPrefs: cannot prepare save: " + DbError(db));
        return false;
    }
    for (const auto& [key, change] : batch.changes) {
        sqlite3_stmt* stmt = change ? upsert.Get() : remove.Get();
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
        bool bound = BindText(stmt, 1, key);
        if (change) {
            const Value& value = *change;
            if (const int* i = std::get_if<int>(&value)) {
                bound = bound && sqlite3_bind_int(stmt, 2, TypeInt) == SQLITE_OK &&
                        sqlite3_bind_int64(stmt, 3, *i) == SQLITE_OK;
            } else if (const float* f = std::get_if<float>(&value)) {
                // REAL keeps the file readable; the bits keep -0 and NaN, which a REAL column loses.
                bound = bound && sqlite3_bind_int(stmt, 2, TypeFloat) == SQLITE_OK &&
                        sqlite3_bind_int64(stmt, 3, std::bit_cast<uint32_t>(*f)) == SQLITE_OK &&
                        sqlite3_bind_double(stmt, 4, static_cast<double>(*f)) == SQLITE_OK;
            } else {
                bound = bound && sqlite3_bind_int(stmt, 2, TypeString) == SQLITE_OK &&
                        BindText(stmt, 5, std::get<std::string>(value));
            }
        }
        if (!bound || sqlite3_step(stmt) != SQLITE_DONE) {
            Debug::LogError("PlayerPrefs: cannot save key '" + key + "': " + DbError(db));
            return false;
        }
    }
    return true;
}

// One transaction; on failure nothing of the batch is written.
bool Commit(sqlite3* db, const Batch& batch) {
    if (!Exec(db, "BEGIN IMMEDIATE")) return false;
    const bool ok = WriteChanges(db, batch) && Exec(db, "COMMIT");
    CountCommit();
    // A failed COMMIT may already have rolled back.
    if (!ok && !sqlite3_get_autocommit(db)) Exec(db, "ROLLBACK");
    return ok;
}

void RunWriter(PrefsState& state) {
    Writer& writer = state.writer;
    std::unique_lock lock(writer.mutex);
    for (;;) {
        writer.changed.wait(lock, [&] { return writer.wake || writer.stop; });
        if (!writer.wake) return; // stopping, everything handed over written
        writer.wake = false;
        Batch batch = std::move(writer.pending);
        writer.pending = {};
        if (batch.Empty()) {
            writer.changed.notify_all();
            continue;
        }
        writer.busy = true;
        lock.unlock();
        const bool ok = Commit(state.db, batch);
        lock.lock();
        writer.busy = false;
        writer.lastFailed = !ok;
        if (!ok) {
            // Kept ahead of what arrived meanwhile, for the next hand-over to retry.
            batch.Merge(std::move(writer.pending));
            writer.pending = std::move(batch);
        } else {
            // Values are dropped: only the keys' buffers are worth keeping.
            while (!batch.changes.empty()) {
                auto node = batch.changes.extract(batch.changes.begin());
                node.mapped().reset();
                writer.spare.push_back(std::move(node));
            }
        }
        writer.changed.notify_all();
    }
}

void MarkDirty(PrefsState& state, const std::string& key) {
    if (state.dirty.count(key) != 0) return;
    if (state.spareDirty.empty()) {
        state.dirty.insert(key);
        return;
    }
    auto node = std::move(state.spareDirty.back());
    state.spareDirty.pop_back();
    node.value() = key;
    state.dirty.insert(std::move(node));
}

// Lays the dirty keys over what waits for the writer, in the entries it handed back where it can.
void HandOver(PrefsState& state) {
    Batch& pending = state.writer.pending;
    auto& spare = state.writer.spare;
    if (std::exchange(state.clearAll, false)) {
        // A delete-all replaces whatever waits.
        while (!pending.changes.empty()) {
            auto node = pending.changes.extract(pending.changes.begin());
            node.mapped().reset();
            spare.push_back(std::move(node));
        }
        pending.clearAll = true;
    }
    for (const auto& key : state.dirty) {
        auto it = state.values.find(key);
        auto at = pending.changes.find(key);
        if (at == pending.changes.end()) {
            if (spare.empty()) {
                at = pending.changes.emplace(key, std::nullopt).first;
            } else {
                auto node = std::move(spare.back());
                spare.pop_back();
                node.key() = key;
                at = pending.changes.insert(std::move(node)).position;
            }
        }
        if (it == state.values.end())
            at->second.reset();
        else
            at->second = it->second;
    }
    while (!state.dirty.empty())
        state.spareDirty.push_back(state.dirty.extract(state.dirty.begin()));
}

template <typename T> T GetAs(const std::string& key, const T& defaultValue) {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    auto it = state.values.find(key);
    if (it == state.values.end()) return defaultValue;
    const T* value = std::get_if<T>(&it->second);
    return value ? *value : defaultValue;
}

void SetValue(const std::string& key, Value value) {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    state.values[key] = std::move(value);
    MarkDirty(state, key);
}

void Reset(PrefsState& state) {
    state.StopWriter();
    state.CloseDb();
    state.flushTimeout = kDefaultFlushTimeout;
    state.path.clear();
    state.openFailed = false;
    state.readOnly = false;
    state.readOnlyReason.clear();
    state.saveRefusalLogged = false;
    state.values.clear();
    state.dirty.clear();
    state.spareDirty.clear();
    state.clearAll = false;
}

} // namespace

bool PlayerPrefs::Open(const std::filesystem::path& file) {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    Reset(state);
    state.path = file;
    if (file.empty()) return true;

    const std::string where = file.string();
    if (file.has_parent_path()) {
        std::error_code ec;
        std::filesystem::create_directories(file.parent_path(), ec);
        if (ec) Debug::LogError("PlayerPrefs: cannot create folder for '" + where + "': " + ec.message());
    }

    OpenResult opened = OpenWritable(file);
    if (opened.outcome == Outcome::Damaged) {
        // Kept beside for a look later; the player goes on with a new store rather than none.
        std::string error;
        auto aside = SetDamagedStoreAside(file, error);
        if (!aside) {
            Debug::LogError("PlayerPrefs: '" + where + "' is damaged (" + opened.reason +
                            ") and cannot be set aside: " + error + "; values are kept in memory only");
            state.openFailed = true;
            return false;
        }
        Debug::LogError("PlayerPrefs: '" + where + "' is damaged (" + opened.reason + "); set aside as '" +
                        aside->string() + "' and a new store started");
        opened = OpenWritable(file);
    }
    if (opened.outcome == Outcome::ReadOnly) {
        std::map<std::string, Value> loaded;
        if (ReadOnlyRows(file, loaded)) {
            state.readOnlyReason = opened.reason == "read-only" || opened.reason.empty()
                                       ? "is read-only"
                                       : "cannot be written (" + opened.reason + ")";
            Debug::LogWarning("PlayerPrefs: '" + where + "' " + state.readOnlyReason +
                              "; its values are loaded and will not be saved");
            state.readOnly = true;
            state.values = std::move(loaded);
            return true;
        }
        opened.outcome = Outcome::Failed;
    }
    if (opened.outcome != Outcome::Ok) {
        // The file is left untouched so nothing already saved is destroyed; this session keeps memory only.
        Debug::LogError("PlayerPrefs: cannot open '" + where + "': " + opened.reason);
        state.openFailed = true;
        return false;
    }
    state.db = opened.db;
    state.values = std::move(opened.values);
    state.writer.thread = std::thread([&state] { RunWriter(state); });
    return true;
}

void PlayerPrefs::Close() {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    Reset(state);
}

const std::filesystem::path& PlayerPrefs::FilePath() {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    return state.path;
}

void PlayerPrefs::SetInt(const std::string& key, int value) {
    SetValue(key, value);
}
int PlayerPrefs::GetInt(const std::string& key, int defaultValue) {
    return GetAs<int>(key, defaultValue);
}
void PlayerPrefs::SetFloat(const std::string& key, float value) {
    SetValue(key, value);
}
float PlayerPrefs::GetFloat(const std::string& key, float defaultValue) {
    return GetAs<float>(key, defaultValue);
}
void PlayerPrefs::SetString(const std::string& key, const std::string& value) {
    SetValue(key, value);
}
std::string PlayerPrefs::GetString(const std::string& key, const std::string& defaultValue) {
    return GetAs<std::string>(key, defaultValue);
}

bool PlayerPrefs::HasKey(const std::string& key) {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    return state.values.count(key) != 0;
}

void PlayerPrefs::DeleteKey(const std::string& key) {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    if (state.values.erase(key) != 0) MarkDirty(state, key);
}

void PlayerPrefs::DeleteAll() {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    state.values.clear();
    state.dirty.clear();
    state.clearAll = true;
}

bool PlayerPrefs::Save() {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    if (!state.db) {
        if (!state.openFailed && !state.readOnly) return true; // memory only
        if (!state.saveRefusalLogged) {
            state.saveRefusalLogged = true;
            Debug::LogError("PlayerPrefs: not saved, '" + state.path.string() + "' " +
                            (state.readOnly ? state.readOnlyReason : "could not be opened"));
        }
        return false;
    }
    Writer& writer = state.writer;
    bool lastFailed;
    {
        std::lock_guard guard(writer.mutex);
        HandOver(state);
        // A batch that failed before is retried with this one.
        if (!writer.pending.Empty()) writer.wake = true;
        lastFailed = writer.lastFailed;
    }
    writer.changed.notify_all();
    return !lastFailed;
}

bool PlayerPrefs::Flush() {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    if (!state.db) return !state.openFailed && !state.readOnly;
    Writer& writer = state.writer;
    std::unique_lock guard(writer.mutex);
    if (!writer.changed.wait_for(guard, state.flushTimeout, [&] { return !writer.wake && !writer.busy; })) {
        Debug::LogWarning("PlayerPrefs: the writer did not finish within " +
                          std::to_string(state.flushTimeout.count()) + " ms; going on without it");
        return false;
    }
    return !writer.lastFailed && writer.pending.Empty();
}

void PlayerPrefs::SetFlushTimeout(std::chrono::milliseconds timeout) {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    state.flushTimeout = timeout;
}

std::chrono::milliseconds PlayerPrefs::FlushTimeout() {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    return state.flushTimeout;
}

size_t PlayerPrefs::Commits(std::thread::id thread) {
    auto& counts = TheCommitCounts();
    std::lock_guard guard(counts.mutex);
    auto it = counts.byThread.find(thread);
    return it == counts.byThread.end() ? 0 : it->second;
}

size_t PlayerPrefs::Commits() {
    auto& counts = TheCommitCounts();
    std::lock_guard guard(counts.mutex);
    return counts.total;
}

} // namespace Engine
