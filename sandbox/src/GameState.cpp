/*
 * Keeps the sandbox's users, default status profile, score keys and taken score reports in memory,
 * with an optional SQLite file behind them. The constructor loads the file into the members; after
 * that, reads are answered from memory and changes are also written through the store when there
 * is one. Apart from the constructor, calls that touch these members hold _mutex and hand out
 * copies, while FindOrCreate and Persist rely on their caller holding it. Profiles are stored as
 * JSON text, written by ProfileToJson and read back by ProfileFromJson.
 */
#include "Sandbox/GameState.h"

#include <cstdio>
#include <limits>
#include <random>
#include <stdexcept>

#include <nlohmann/json.hpp>
#include <sqlite3.h>

#include "Engine/JsonText.h"

namespace Sandbox {

namespace {

// Builds a random version 4 UUID of 36 characters, so the buffer of 37 has room for the
// terminator. The generator is shared between threads, and both draws are made under the mutex.
std::string NewUserId() {
    static std::mutex mutex;
    static std::mt19937_64 generator{std::random_device{}()};
    std::lock_guard lock(mutex);
    const uint64_t high = generator();
    const uint64_t low = generator();
    char text[37];
    // The literal 4 is the version digit. The fourth group joins 14 random bits with 0x8000, which
    // keeps it between 8000 and bfff as the UUID variant requires: bits of 0x1234 print as 9234.
    std::snprintf(text, sizeof text, "%08x-%04x-4%03x-%04x-%012llx", static_cast<unsigned>(high >> 32),
                  static_cast<unsigned>((high >> 16) & 0xFFFF), static_cast<unsigned>(high & 0x0FFF),
                  static_cast<unsigned>(0x8000 | ((low >> 48) & 0x3FFF)),
                  static_cast<unsigned long long>(low & 0xFFFFFFFFFFFFULL));
    return text;
}

// One member of a stored profile, taken only when it has the member's type and fits its range:
// anything else keeps the value already there.
bool Read(const nlohmann::json& json, const char* name, bool& value) {
    const auto it = json.find(name);
    if (it == json.end() || !it->is_boolean()) return false;
    value = it->get<bool>();
    return true;
}

bool Read(const nlohmann::json& json, const char* name, std::string& value) {
    const auto it = json.find(name);
    if (it == json.end() || !it->is_string()) return false;
    value = it->get<std::string>();
    return true;
}

// The plain overloads above win for bool and std::string, which leaves the numeric members to this
// one. False means that value was not touched.
template <class Integer> bool Read(const nlohmann::json& json, const char* name, Integer& value) {
    const auto it = json.find(name);
    if (it == json.end()) return false;
    // The parser keeps non-negative integers as unsigned, so they are compared as uint64_t before
    // narrowing. For an int, 3000000000 is above 2147483647 and is refused.
    if (it->is_number_unsigned()) {
        const auto number = it->get<uint64_t>();
        if (number > static_cast<uint64_t>(std::numeric_limits<Integer>::max())) return false;
        value = static_cast<Integer>(number);
        return true;
    }
    if (!it->is_number_integer()) return false; // floats too: 1e300 has no integer to be
    // Negative numbers arrive here. The range is checked in 64 bits so that the cast cannot change
    // the value: for an int, -5 is taken and -3000000000 is refused.
    const auto number = it->get<int64_t>();
    if (number < std::numeric_limits<Integer>::min() || number > std::numeric_limits<Integer>::max())
        return false;
    value = static_cast<Integer>(number);
    return true;
}

// A profile read back from the store. One that cannot be read is logged and left at the built-in
// default: a damaged row must not keep the sandbox from starting with its other users.
StatusProfile StoredProfile(const std::string& text, const std::string& whose) {
    try {
        return GameState::ProfileFromJson(text);
    } catch (const std::exception& e) {
        std::fprintf(stderr,
                     "sandbox: the stored status profile of %s cannot be read, the default is used: %s\n",
                     whose.c_str(), e.what());
        return {};
    }
}

} // namespace

// SQLite behind the state; every value goes in as a bound parameter.
struct GameState::Store {
    // Owned by the store and closed in its destructor. Statements are locals of the methods that
    // use them, so they are finalized before the close, which SQLite refuses while one is open.
    sqlite3* db = nullptr;

    explicit Store(const std::filesystem::path& file) {
        if (sqlite3_open(file.string().c_str(), &db) != SQLITE_OK) {
            // A failed open can still leave a handle to close, and the destructor does not run
            // when the constructor throws. The message belongs to the handle, so it is copied
            // before the close.
            std::string message = db ? sqlite3_errmsg(db) : "out of memory";
            sqlite3_close(db);
            throw std::runtime_error("Cannot open the sandbox state " + file.string() + ": " + message);
        }
        // Creating what is absent lets a new file and an existing one take the same path. The
        // primary keys of users, settings and score_keys are the conflict targets of the upserts
        // below and must stay in step with them.
        Exec("CREATE TABLE IF NOT EXISTS users (user_id TEXT PRIMARY KEY, package_id TEXT NOT NULL, "
             "idfv TEXT NOT NULL, idfa TEXT NOT NULL, first_launches INTEGER NOT NULL, "
             "status_requests INTEGER NOT NULL, status TEXT NOT NULL)");
        Exec("CREATE TABLE IF NOT EXISTS settings (key TEXT PRIMARY KEY, value TEXT NOT NULL)");
        Exec("CREATE TABLE IF NOT EXISTS score_keys (package_id TEXT NOT NULL, idfv TEXT NOT NULL, "
             "public_key BLOB NOT NULL, PRIMARY KEY (package_id, idfv))");
        // The signature is the whole row. Its primary key makes a second insert of the same report
        // fail, which undoes the transaction in SaveTakenReport.
        Exec("CREATE TABLE IF NOT EXISTS score_reports (signature BLOB PRIMARY KEY)");
    }
    ~Store() { sqlite3_close(db); }

    void Exec(const char* sql) {
        char* error = nullptr;
        if (sqlite3_exec(db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
            // SQLite allocates the error text, so it is copied and freed before the throw.
            std::string message = error ? error : "unknown error";
            sqlite3_free(error);
            throw std::runtime_error("Sandbox state: " + message);
        }
    }

    // A prepared statement that is finalized on leaving scope, also when an exception passes. Bind
    // indexes start at 1, like ?1 in the SQL, while column numbers start at 0.
    struct Statement {
        sqlite3_stmt* stmt = nullptr;
        Statement(sqlite3* db, const char* sql) {
            if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) != SQLITE_OK)
                throw std::runtime_error(std::string("Sandbox state: ") + sqlite3_errmsg(db));
        }
        ~Statement() { sqlite3_finalize(stmt); }
        void Bind(int index, const std::string& text) {
            // SQLITE_TRANSIENT makes SQLite take its own copy, so a temporary may be bound, as
            // SaveUser does with the result of ProfileToJson.
            sqlite3_bind_text(stmt, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
        }
        void Bind(int index, int value) { sqlite3_bind_int(stmt, index, value); }
        void BindBlob(int index, const std::string& bytes) {
            sqlite3_bind_blob(stmt, index, bytes.data(), static_cast<int>(bytes.size()), SQLITE_TRANSIENT);
        }
        std::string Blob(int column) const {
            // SQLite returns a null pointer for a zero-length blob, so null is read as an empty
            // string.
            const void* bytes = sqlite3_column_blob(stmt, column);
            return bytes ? std::string(static_cast<const char*>(bytes),
                                       static_cast<size_t>(sqlite3_column_bytes(stmt, column)))
                         : std::string();
        }
        // For statements that return no rows: any other outcome, a broken constraint included, is
        // thrown.
        void Done(sqlite3* db) {
            if (sqlite3_step(stmt) != SQLITE_DONE)
                throw std::runtime_error(std::string("Sandbox state: ") + sqlite3_errmsg(db));
        }
        std::string Text(int column) const {
            // The text is fetched before its length, because the byte count is that of the
            // converted form. Building the string from the length keeps zero bytes inside the
            // text.
            auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
            return text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(stmt, column)))
                        : std::string();
        }
    };

    // Inserts the user or overwrites the row with the same user_id. The upsert updates in place
    // and keeps the rowid, by which LoadUsers sorts; a delete and insert would move the user to
    // the end.
    void SaveUser(const User& user) {
        Statement s(
            db,
            "INSERT INTO users (user_id, package_id, idfv, idfa, first_launches, status_requests, status) "
            "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7) ON CONFLICT(user_id) DO UPDATE SET "
            "package_id = ?2, idfv = ?3, idfa = ?4, first_launches = ?5, status_requests = ?6, "
            "status = ?7");
        s.Bind(1, user.userId);
        s.Bind(2, user.packageId);
        s.Bind(3, user.idfv);
        s.Bind(4, user.idfa);
        s.Bind(5, user.firstLaunches);
        s.Bind(6, user.statusRequests);
        s.Bind(7, ProfileToJson(user.status));
        if (sqlite3_step(s.stmt) != SQLITE_DONE)
            throw std::runtime_error(std::string("Sandbox state: ") + sqlite3_errmsg(db));
    }

    void SaveSetting(const std::string& key, const std::string& value) {
        Statement s(
            db,
            "INSERT INTO settings (key, value) VALUES (?1, ?2) ON CONFLICT(key) DO UPDATE SET value = ?2");
        s.Bind(1, key);
        s.Bind(2, value);
        if (sqlite3_step(s.stmt) != SQLITE_DONE)
            throw std::runtime_error(std::string("Sandbox state: ") + sqlite3_errmsg(db));
    }

    // Returns users in the order they were first stored. FindOrCreate takes the first match, so
    // the order decides which user is found when several fit.
    std::vector<User> LoadUsers() {
        std::vector<User> users;
        Statement s(
            db, "SELECT user_id, package_id, idfv, idfa, first_launches, status_requests, status FROM users "
                "ORDER BY rowid");
        while (sqlite3_step(s.stmt) == SQLITE_ROW) {
            User user;
            user.userId = s.Text(0);
            user.packageId = s.Text(1);
            user.idfv = s.Text(2);
            user.idfa = s.Text(3);
            user.firstLaunches = sqlite3_column_int(s.stmt, 4);
            user.statusRequests = sqlite3_column_int(s.stmt, 5);
            // A damaged profile costs the user just the profile: the ids and counters of the row
            // are kept.
            user.status = StoredProfile(s.Text(6), "user " + user.userId);
            users.push_back(std::move(user));
        }
        return users;
    }

    void SaveScoreKey(const std::string& packageId, const std::string& idfv, const std::string& der) {
        Statement s(db, "INSERT INTO score_keys (package_id, idfv, public_key) VALUES (?1, ?2, ?3) "
                        "ON CONFLICT(package_id, idfv) DO UPDATE SET public_key = ?3");
        s.Bind(1, packageId);
        s.Bind(2, idfv);
        s.BindBlob(3, der);
        s.Done(db);
    }

    // The report's signature and the user's new balance, both or neither.
    void SaveTakenReport(const std::string& signature, const User& user) {
        // Takes the write lock at once instead of at the first insert. It stands outside the try
        // because a failed BEGIN leaves nothing to roll back.
        Exec("BEGIN IMMEDIATE");
        try {
            Statement s(db, "INSERT INTO score_reports (signature) VALUES (?1)");
            s.BindBlob(1, signature);
            s.Done(db);
            SaveUser(user);
            Exec("COMMIT");
        } catch (...) {
            // Called directly and not through Exec, which could throw here and hide the error that
            // is being passed on.
            sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
            throw;
        }
    }

    std::map<std::pair<std::string, std::string>, std::string> LoadScoreKeys() {
        std::map<std::pair<std::string, std::string>, std::string> keys;
        Statement s(db, "SELECT package_id, idfv, public_key FROM score_keys");
        while (sqlite3_step(s.stmt) == SQLITE_ROW)
            keys[{s.Text(0), s.Text(1)}] = s.Blob(2);
        return keys;
    }

    std::set<std::string> LoadTakenReports() {
        std::set<std::string> signatures;
        Statement s(db, "SELECT signature FROM score_reports");
        while (sqlite3_step(s.stmt) == SQLITE_ROW)
            signatures.insert(s.Blob(0));
        return signatures;
    }

    // No value means that the key was never saved, which differs from a saved empty text.
    std::optional<std::string> LoadSetting(const std::string& key) {
        Statement s(db, "SELECT value FROM settings WHERE key = ?1");
        s.Bind(1, key);
        if (sqlite3_step(s.stmt) == SQLITE_ROW) return s.Text(0);
        return std::nullopt;
    }
};

// With an empty stateDir there is no store and the state lives in memory alone. Otherwise the
// directory is made first, since SQLite creates the file but not the folders above it.
GameState::GameState(const std::filesystem::path& stateDir) {
    if (stateDir.empty()) return;
    std::filesystem::create_directories(stateDir);
    _store = std::make_unique<Store>(stateDir / "sandbox.sqlite3");
    _users = _store->LoadUsers();
    _scoreKeys = _store->LoadScoreKeys();
    _takenReports = _store->LoadTakenReports();
    if (auto profile = _store->LoadSetting("default_status"))
        _defaultStatus = StoredProfile(*profile, "new users");
}

GameState::~GameState() = default;

// Looks for the userId first, whatever the package, and then for the package and idfv pair. The
// caller must hold _mutex, and the reference is good until _users next grows.
User& GameState::FindOrCreate(const std::string& packageId, const std::string& idfv, const std::string& idfa,
                              const std::string& userId) {
    if (!userId.empty())
        for (auto& user : _users)
            if (user.userId == userId) return user;
    for (auto& user : _users)
        if (user.packageId == packageId && user.idfv == idfv) return user;
    // A userId that matched nobody is not adopted: the new user gets a fresh id. Nothing is stored
    // here, so callers change the counters first and then call Persist once.
    User user;
    user.userId = NewUserId();
    user.packageId = packageId;
    user.idfv = idfv;
    user.idfa = idfa;
    user.status = _defaultStatus;
    _users.push_back(std::move(user));
    return _users.back();
}

void GameState::Persist(const User& user) {
    if (_store) _store->SaveUser(user);
}

// Finds or creates the user, counts the launch and stores the result. An empty idfa leaves the
// known one in place, and the caller gets a copy made under the lock.
User GameState::FirstLaunch(const std::string& packageId, const std::string& idfv, const std::string& idfa,
                            const std::string& userId) {
    std::lock_guard lock(_mutex);
    User& user = FindOrCreate(packageId, idfv, idfa, userId);
    ++user.firstLaunches;
    if (!idfa.empty()) user.idfa = idfa;
    Persist(user);
    return user;
}

// Works as FirstLaunch does but moves the other counter, so a status request from an unknown
// device also creates a user.
User GameState::Status(const std::string& packageId, const std::string& idfv, const std::string& idfa,
                       const std::string& userId) {
    std::lock_guard lock(_mutex);
    User& user = FindOrCreate(packageId, idfv, idfa, userId);
    ++user.statusRequests;
    if (!idfa.empty()) user.idfa = idfa;
    Persist(user);
    return user;
}

std::optional<User> GameState::FindUser(const std::string& userId) const {
    std::lock_guard lock(_mutex);
    for (const auto& user : _users)
        if (user.userId == userId) return user;
    return std::nullopt;
}

std::vector<User> GameState::Users() const {
    std::lock_guard lock(_mutex);
    return _users;
}

// Reaches users created from now on. Existing ones hold their own copy, taken in FindOrCreate, and
// change through SetUserStatus.
void GameState::SetDefaultStatus(const StatusProfile& profile) {
    std::lock_guard lock(_mutex);
    _defaultStatus = profile;
    if (_store) _store->SaveSetting("default_status", ProfileToJson(profile));
}

StatusProfile GameState::DefaultStatus() const {
    std::lock_guard lock(_mutex);
    return _defaultStatus;
}

bool GameState::SetUserStatus(const std::string& userId, const StatusProfile& profile) {
    std::lock_guard lock(_mutex);
    for (auto& user : _users) {
        if (user.userId != userId) continue;
        user.status = profile;
        Persist(user);
        return true;
    }
    return false;
}

// Adds with saturation instead of wrapping. A sum can overflow only when both signs agree, so the
// sign of amount tells the direction: INT64_MAX - 5 plus 10 gives INT64_MAX. Zero is no floor, so
// 100 plus -250 gives -150.
int64_t GameState::Credited(int64_t balance, int64_t amount) {
    int64_t total = 0;
    if (__builtin_add_overflow(balance, amount, &total)) total = amount < 0 ? INT64_MIN : INT64_MAX;
    return total;
}

// Returns the new balance, or nothing when no user has this id.
std::optional<int64_t> GameState::CreditCoins(const std::string& userId, int64_t amount) {
    std::lock_guard lock(_mutex);
    for (auto& user : _users) {
        if (user.userId != userId) continue;
        user.status.coinsBalance = Credited(user.status.coinsBalance, amount);
        Persist(user);
        return user.status.coinsBalance;
    }
    return std::nullopt;
}

void GameState::RegisterScoreKey(const std::string& packageId, const std::string& idfv,
                                 const std::string& publicKeyDer) {
    std::lock_guard lock(_mutex);
    // Stored before the map changes, so a failed write throws and leaves the old key in use.
    if (_store) _store->SaveScoreKey(packageId, idfv, publicKeyDer);
    _scoreKeys[{packageId, idfv}] = publicKeyDer;
}

std::optional<std::string> GameState::ScoreKey(const std::string& packageId, const std::string& idfv) const {
    std::lock_guard lock(_mutex);
    auto it = _scoreKeys.find({packageId, idfv});
    if (it == _scoreKeys.end()) return std::nullopt;
    return it->second;
}

// Credits a report once, with its signature as the mark. A repeated signature is answered with
// true and no balance, even before the user is looked up.
ScoreCredit GameState::TakeScoreReport(const std::string& signature, const std::string& userId,
                                       int64_t amount) {
    std::lock_guard lock(_mutex);
    if (_takenReports.count(signature)) return {true, std::nullopt};
    for (auto& user : _users) {
        if (user.userId != userId) continue;
        // The credit is made on a copy, so a throw from the store leaves the user and the set of
        // signatures as they were.
        User credited = user;
        credited.status.coinsBalance = Credited(user.status.coinsBalance, amount);
        // Stored first: what the file does not hold is not taken.
        if (_store) _store->SaveTakenReport(signature, credited);
        user = std::move(credited);
        _takenReports.insert(signature);
        return {false, user.status.coinsBalance};
    }
    // For an unknown user the signature is not recorded, so the same report can still be taken
    // once the user exists.
    return {};
}

// The member names must match those in ProfileFromJson, which skips names it does not know. The
// game variables are written as one string, not as nested JSON, and progressLimit is left out when
// unset.
std::string GameState::ProfileToJson(const StatusProfile& p) {
    nlohmann::json json = {
        {"examinationRequired", p.examinationRequired},
        {"lft", p.lft},
        {"adVariant", p.adVariant},
        {"inGameBalanceNotificationsEnabled", p.inGameBalanceNotificationsEnabled},
        {"gameVariables", p.gameVariablesJson},
        {"isHT", p.isHT},
        {"coinsBalance", p.coinsBalance},
        {"isCashoutEnabled", p.isCashoutEnabled},
        {"isAdMobRevenueEnabled", p.isAdMobRevenueEnabled},
        {"sessionBackgroundToleranceMinutes", p.sessionBackgroundToleranceMinutes},
        {"sessionKeepAliveMinutes", p.sessionKeepAliveMinutes},
    };
    if (p.progressLimit) json["progressLimit"] = *p.progressLimit;
    return json.dump();
}

// Throws when the text is not JSON or not an object. Within an object, a member that is absent, of
// the wrong type or out of range keeps its default, and the rest is still read.
StatusProfile GameState::ProfileFromJson(const std::string& text) {
    std::string error;
    const auto parsed = Engine::ParseJsonText(text, error);
    if (!parsed) throw std::runtime_error("A status profile is not valid JSON: " + error);
    const nlohmann::json& json = *parsed;
    if (!json.is_object()) throw std::runtime_error("A status profile is a JSON object");
    StatusProfile p;
    Read(json, "examinationRequired", p.examinationRequired);
    Read(json, "lft", p.lft);
    Read(json, "adVariant", p.adVariant);
    Read(json, "inGameBalanceNotificationsEnabled", p.inGameBalanceNotificationsEnabled);
    // Read into a plain int first, so that the optional is filled only on success. A stored 0 thus
    // stays a limit of 0 and does not turn into no limit.
    int progressLimit = 0;
    if (Read(json, "progressLimit", progressLimit)) p.progressLimit = progressLimit;
    Read(json, "gameVariables", p.gameVariablesJson);
    Read(json, "isHT", p.isHT);
    Read(json, "coinsBalance", p.coinsBalance);
    Read(json, "isCashoutEnabled", p.isCashoutEnabled);
    Read(json, "isAdMobRevenueEnabled", p.isAdMobRevenueEnabled);
    Read(json, "sessionBackgroundToleranceMinutes", p.sessionBackgroundToleranceMinutes);
    Read(json, "sessionKeepAliveMinutes", p.sessionKeepAliveMinutes);
    return p;
}

} // namespace Sandbox
