#include "Engine/PlayerPrefs.h"

#include <bit>
#include <cstdint>
#include <map>
#include <mutex>
#include <set>
#include <system_error>
#include <variant>

#include <sqlite3.h>

#include "Engine/Debug.h"

namespace Engine {

namespace {

using Value = std::variant<int, float, std::string>;

// Stored in the type column; the variant index would silently change if the variant did.
enum StoredType : int { TypeInt = 0, TypeFloat = 1, TypeString = 2 };

// Short enough not to stall a frame for long when another process holds the file.
constexpr int BusyTimeoutMs = 200;

struct PrefsState {
    std::mutex mutex;
    std::filesystem::path path;
    sqlite3* db = nullptr;
    // Set when a file was asked for but could not be opened: saves must then fail, not pretend.
    bool openFailed = false;
    std::map<std::string, Value> values;
    // Keys changed since the last save; a key missing from values is a delete.
    std::set<std::string> dirty;
    bool clearAll = false;

    ~PrefsState() { CloseDb(); }

    void CloseDb() {
        if (db) sqlite3_close_v2(db);
        db = nullptr;
    }
};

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

bool Configure(sqlite3* db, const std::string& where) {
    sqlite3_busy_timeout(db, BusyTimeoutMs);
    // WAL + FULL sync: a committed save survives a kill or power loss, and an unfinished one is discarded.
    Statement wal(db, "PRAGMA journal_mode=WAL");
    if (!wal.Ok()) {
        Debug::LogError("PlayerPrefs: cannot open '" + where + "': " + DbError(db));
        return false;
    }
    int rc = sqlite3_step(wal.Get());
    if (rc != SQLITE_ROW) {
        Debug::LogError("PlayerPrefs: cannot open '" + where + "': " + DbError(db));
        return false;
    }
    if (ColumnText(wal.Get(), 0) != "wal")
        Debug::LogWarning("PlayerPrefs: write-ahead log unavailable for '" + where + "'");
    return Exec(db, "PRAGMA synchronous=FULL") &&
           Exec(db, "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, "
                    "int_value INTEGER, real_value REAL, text_value TEXT)");
}

bool LoadRows(sqlite3* db, std::map<std::string, Value>& out, const std::string& where) {
    Statement select(db, "SELECT key, type, int_value, real_value, text_value FROM prefs");
    if (!select.Ok()) {
        Debug::LogError("PlayerPrefs: cannot read '" + where + "': " + DbError(db));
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
        Debug::LogError("PlayerPrefs: cannot read '" + where + "': " + DbError(db));
        return false;
    }
    return true;
}

bool WriteChanges(PrefsState& state) {
    sqlite3* db = state.db;
    if (state.clearAll && !Exec(db, "DELETE FROM prefs")) return false;
    Statement upsert(
        db, "INSERT INTO prefs(key, type, int_value, real_value, text_value) VALUES(?1, ?2, ?3, ?4, ?5) "
            "ON CONFLICT(key) DO UPDATE SET type=excluded.type, int_value=excluded.int_value, "
            "real_value=excluded.real_value, text_value=excluded.text_value");
    Statement remove(db, "DELETE FROM prefs WHERE key = ?1");
    if (!upsert.Ok() || !remove.Ok()) {
        Debug::LogError("PlayerPrefs: cannot prepare save: " + DbError(db));
        return false;
    }
    for (const auto& key : state.dirty) {
        auto it = state.values.find(key);
        sqlite3_stmt* stmt = it == state.values.end() ? remove.Get() : upsert.Get();
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
        bool bound = BindText(stmt, 1, key);
        if (it != state.values.end()) {
            const Value& value = it->second;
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

void MarkDirty(PrefsState& state, const std::string& key) {
    state.dirty.insert(key);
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
    state.CloseDb();
    state.path.clear();
    state.openFailed = false;
    state.values.clear();
    state.dirty.clear();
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

    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(where.c_str(), &db,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        Debug::LogError("PlayerPrefs: cannot open '" + where + "': " + DbError(db));
        sqlite3_close_v2(db);
        state.openFailed = true;
        return false;
    }
    std::map<std::string, Value> loaded;
    if (!Configure(db, where) || !LoadRows(db, loaded, where)) {
        // The file is left untouched so nothing already saved is destroyed; this session keeps memory only.
        sqlite3_close_v2(db);
        state.openFailed = true;
        return false;
    }
    state.db = db;
    state.values = std::move(loaded);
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
        if (!state.openFailed) return true; // memory only
        Debug::LogError("PlayerPrefs: not saved, '" + state.path.string() + "' could not be opened");
        return false;
    }
    if (state.dirty.empty() && !state.clearAll) return true;

    if (!Exec(state.db, "BEGIN IMMEDIATE")) return false;
    if (!WriteChanges(state) || !Exec(state.db, "COMMIT")) {
        // A failed COMMIT may already have rolled back; the changes stay pending for the next Save.
        if (!sqlite3_get_autocommit(state.db)) Exec(state.db, "ROLLBACK");
        return false;
    }
    state.dirty.clear();
    state.clearAll = false;
    return true;
}

} // namespace Engine
