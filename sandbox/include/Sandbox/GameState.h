#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace Sandbox {

// What a status reply carries besides the user id.
struct StatusProfile {
    bool examinationRequired = false;
    std::string lft = "0";
    std::string adVariant = "default";
    bool inGameBalanceNotificationsEnabled = true;
    std::optional<int> progressLimit;     // progress_tracking.limit; none leaves it out
    std::string gameVariablesJson = "{}"; // a JSON object: the per-user game variables
    bool isHT = false;
    int64_t coinsBalance = 0;
    bool isCashoutEnabled = false;
    bool isAdMobRevenueEnabled = false;
    int sessionBackgroundToleranceMinutes = 0;
    int sessionKeepAliveMinutes = 0; // 0: the client keeps its own setting

    bool operator==(const StatusProfile&) const = default;
};

struct User {
    std::string userId;
    std::string packageId;
    std::string idfv;
    std::string idfa;
    int firstLaunches = 0;
    int statusRequests = 0;
    StatusProfile status;
};

// What became of a verified score report.
struct ScoreCredit {
    // Its signature was taken before: the same report again, credited nothing.
    bool replay = false;
    // The user's new balance; none for an unknown user.
    std::optional<int64_t> total;
};

// The sandbox's users, the installs' score keys and the score reports already taken, in memory
// and, with a state folder, in a SQLite file there: a sandbox started again over the folder goes
// on taking the reports of a game that kept running.
// Thread-safe: the server thread and the tests share it.
class GameState {
public:
    // An empty folder keeps everything in memory. Throws std::runtime_error when the file cannot be opened;
    // a stored profile that cannot be read is logged and replaced by the built-in default.
    explicit GameState(const std::filesystem::path& stateDir = {});
    ~GameState();
    GameState(const GameState&) = delete;
    GameState& operator=(const GameState&) = delete;

    // The install's user (by a known user id, else by package and idfv), made when new.
    User FirstLaunch(const std::string& packageId, const std::string& idfv, const std::string& idfa,
                     const std::string& userId);
    User Status(const std::string& packageId, const std::string& idfv, const std::string& idfa,
                const std::string& userId);

    std::optional<User> FindUser(const std::string& userId) const;
    std::vector<User> Users() const;

    // The status profile that users made from now on start with.
    void SetDefaultStatus(const StatusProfile& profile);
    StatusProfile DefaultStatus() const;
    bool SetUserStatus(const std::string& userId, const StatusProfile& profile);
    // Adds to the user's stored coin balance (held at the int64 range); the new balance, or
    // nothing for an unknown user.
    std::optional<int64_t> CreditCoins(const std::string& userId, int64_t amount);

    // The install's public key (DER SubjectPublicKeyInfo); a new one replaces the old.
    void RegisterScoreKey(const std::string& packageId, const std::string& idfv,
                          const std::string& publicKeyDer);
    std::optional<std::string> ScoreKey(const std::string& packageId, const std::string& idfv) const;
    // Credits a verified report once: its signature is noted and the amount added in one step, so a
    // report is never taken without its credit. Signatures are deterministic, so one seen before is
    // the same report again. An unknown user notes nothing.
    ScoreCredit TakeScoreReport(const std::string& signature, const std::string& userId, int64_t amount);

    static std::string ProfileToJson(const StatusProfile& profile);
    // Missing members, and members of another type or out of their range, keep their defaults.
    // Throws std::runtime_error on text that is not a JSON object (nested at most 100 levels).
    static StatusProfile ProfileFromJson(const std::string& json);

private:
    struct Store;
    User& FindOrCreate(const std::string& packageId, const std::string& idfv, const std::string& idfa,
                       const std::string& userId);
    void Persist(const User& user);
    static int64_t Credited(int64_t balance, int64_t amount);

    mutable std::mutex _mutex;
    std::vector<User> _users;
    StatusProfile _defaultStatus;
    std::map<std::pair<std::string, std::string>, std::string> _scoreKeys;
    std::set<std::string> _takenReports;
    std::unique_ptr<Store> _store;
};

} // namespace Sandbox
