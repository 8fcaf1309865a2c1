#pragma once

// The game program run as a child process against a sandbox in this process, and what it
// leaves behind: its log and its preference store.

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <sqlite3.h>

extern char** environ;

namespace E2e {

// An empty folder of this name under the suite's work folder.
inline std::filesystem::path FreshDir(const std::string& name) {
    const auto dir = std::filesystem::path(E2E_WORK_DIR) / name;
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

inline std::string ReadText(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

inline void WriteText(const std::filesystem::path& file, const std::string& text) {
    std::ofstream(file) << text;
}

// The device profile that scripts/with-sandbox writes: probes and platform addresses at the
// sandbox; `metaSettings` adds members to the meta service's remote value (`"IsTopUIEnabled": true`).
// Ad cards close by themselves at once, so the scripted taps meet the board, not a card.
inline std::string DeviceProfileFor(const std::string& url, const std::string& metaSettings = "") {
    const std::string host = url.substr(url.find("://") + 3);
    std::string meta = R"("webSocketHost": ")" + host + R"(", "webSocketHostDev": ")" + host + R"(")";
    if (!metaSettings.empty()) meta += ", " + metaSettings;
    return R"({"internet": {"httpProbeUrls": [")" + url + R"(/echo"], "pingAnswers": true},
"mediation": {"countdownSeconds": 0, "closesAfterCountdown": true},
"remoteConfig": {"APIService": {"apiBaseUrl": ")" +
           url + R"(", "consentRegionUrl": ")" + url +
           R"(/plarnest/location/attributes", "eventsEndpointUrl": ")" + url +
           R"(/platform/events"}, "MetaService": {)" + meta + "}}}";
}

// The program on the folder's "data", its "device_profile.json" and its click script at `speed`
// for `frames`, the last frame written to `png`.
inline std::vector<std::string> ScriptedScreenshotArgs(const std::filesystem::path& dir,
                                                       const std::filesystem::path& clicks, int speed,
                                                       int frames, const std::filesystem::path& png) {
    return {"--data-dir",       (dir / "data").string(),
            "--device-profile", (dir / "device_profile.json").string(),
            "--script-clicks",  clicks.string(),
            "--speed",          std::to_string(speed),
            "--frames",         std::to_string(frames),
            "--screenshot",     png.string()};
}

class ProgramRun {
public:
    // Starts the program headless with its output in `log`; pid() is 0 when it did not start.
    ProgramRun(const std::vector<std::string>& args, const std::filesystem::path& log) {
        std::vector<std::string> all = {GAME_PROGRAM, "--headless", "--verbose"};
        all.insert(all.end(), args.begin(), args.end());
        std::vector<char*> argv;
        for (auto& a : all)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        std::vector<std::string> env;
        for (char** e = environ; *e; ++e) {
            const std::string entry = *e;
            if (entry.rfind("DISPLAY=", 0) == 0 || entry.rfind("WAYLAND_DISPLAY=", 0) == 0 ||
                entry.rfind("SDL_AUDIODRIVER=", 0) == 0)
                continue;
            env.push_back(entry);
        }
        env.push_back("SDL_AUDIODRIVER=dummy");
        std::vector<char*> envp;
        for (auto& e : env)
            envp.push_back(e.data());
        envp.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        if (posix_spawn(&_pid, all[0].c_str(), &actions, nullptr, argv.data(), envp.data()) != 0) _pid = 0;
        posix_spawn_file_actions_destroy(&actions);
    }
    ~ProgramRun() {
        if (_pid > 0 && !_reaped) {
            kill(_pid, SIGKILL);
            Wait();
        }
    }
    ProgramRun(const ProgramRun&) = delete;
    ProgramRun& operator=(const ProgramRun&) = delete;

    pid_t pid() const { return _pid; }

    // The exit status, or 128 + the signal that ended it.
    int Wait() {
        if (_reaped) return _status;
        int status = 0;
        while (waitpid(_pid, &status, 0) < 0 && errno == EINTR) {
        }
        _reaped = true;
        _status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        return _status;
    }
    // True when it has ended (and is reaped).
    bool Ended() {
        if (_reaped) return true;
        int status = 0;
        if (waitpid(_pid, &status, WNOHANG) != _pid) return false;
        _reaped = true;
        _status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        return true;
    }
    void Kill() {
        if (!_reaped) kill(_pid, SIGKILL);
        Wait();
    }

private:
    pid_t _pid = 0;
    bool _reaped = false;
    int _status = -1;
};

// A won level's click script (the folder's "level.clicks", `scriptFrames` long) at five times the
// pace, then forty seconds of game time for the score report and the pushed update; the last frame
// is written to the folder's "frame.png". The exit status (-1 when it did not start) and the log.
struct ScriptedWinRun {
    int exit = -1;
    std::string log;
};
inline ScriptedWinRun RunScriptedWin(const std::filesystem::path& dir, int scriptFrames) {
    constexpr int kSpeed = 5;
    constexpr int kWaitFrames = 40 * 60;
    ProgramRun run(ScriptedScreenshotArgs(dir, dir / "level.clicks", kSpeed, scriptFrames + kWaitFrames,
                                          dir / "frame.png"),
                   dir / "game.log");
    ScriptedWinRun result;
    if (run.pid() > 0) result.exit = run.Wait();
    result.log = ReadText(dir / "game.log");
    return result;
}

// The highest N of the log's "[MainController] level N loaded" lines, 0 without one.
inline int LastLevelLoaded(const std::string& log) {
    static const std::regex line(R"(\[MainController\] level (\d+) loaded)");
    int last = 0;
    for (auto it = std::sregex_iterator(log.begin(), log.end(), line); it != std::sregex_iterator(); ++it)
        last = std::max(last, std::stoi((*it)[1].str()));
    return last;
}

// The store as the program left it: whether it passes SQLite's full check, and its integers.
struct StoredPrefs {
    bool opens = false;
    std::string problem;
    std::optional<int> Int(const std::string& key) const {
        for (const auto& [k, v] : ints)
            if (k == key) return v;
        return std::nullopt;
    }
    std::vector<std::pair<std::string, int>> ints;
};

inline StoredPrefs ReadPrefs(const std::filesystem::path& file) {
    StoredPrefs prefs;
    if (!std::filesystem::exists(file)) {
        prefs.problem = "no file";
        return prefs;
    }
    sqlite3* db = nullptr;
    // Read-write, so SQLite replays a write-ahead log left by a killed writer, as the program would.
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        prefs.problem = db ? sqlite3_errmsg(db) : "out of memory";
        sqlite3_close_v2(db);
        return prefs;
    }
    sqlite3_stmt* check = nullptr;
    std::string verdict;
    if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &check, nullptr) == SQLITE_OK &&
        sqlite3_step(check) == SQLITE_ROW)
        verdict = reinterpret_cast<const char*>(sqlite3_column_text(check, 0));
    sqlite3_finalize(check);
    if (verdict != "ok") {
        prefs.problem = verdict.empty() ? sqlite3_errmsg(db) : verdict;
        sqlite3_close_v2(db);
        return prefs;
    }
    // A kill between the file's creation and its table's leaves an empty database, which opens.
    sqlite3_stmt* table = nullptr;
    bool hasTable = false;
    if (sqlite3_prepare_v2(db, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'prefs'", -1,
                           &table, nullptr) == SQLITE_OK)
        hasTable = sqlite3_step(table) == SQLITE_ROW;
    sqlite3_finalize(table);
    if (!hasTable) {
        prefs.opens = true;
        sqlite3_close_v2(db);
        return prefs;
    }
    sqlite3_stmt* select = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT key, int_value FROM prefs WHERE type = 0", -1, &select, nullptr) ==
        SQLITE_OK) {
        prefs.opens = true;
        while (sqlite3_step(select) == SQLITE_ROW)
            prefs.ints.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(select, 0)),
                                    sqlite3_column_int(select, 1));
    } else {
        prefs.problem = sqlite3_errmsg(db);
    }
    sqlite3_finalize(select);
    sqlite3_close_v2(db);
    return prefs;
}

// Files the store sets aside when it finds its file damaged.
inline std::vector<std::string> SetAsideFiles(const std::filesystem::path& dir) {
    std::vector<std::string> found;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(dir, error))
        if (entry.path().filename().string().find("damaged") != std::string::npos)
            found.push_back(entry.path().filename().string());
    return found;
}

} // namespace E2e
