#pragma once

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <string>
#include <thread>

namespace Engine {

// The key-value preference store: integers, floats and strings per key.
// Reads see writes at once (values live in memory). Save() hands the changes since the last save
// to a writer thread, which commits each hand-over to one SQLite file in one transaction, in
// order, merging what arrives while it writes; the caller never waits on the disk. A crash loses
// only what was not yet committed (the unsaved values and a hand-over in flight), never the file.
// Keys and values go to SQLite as bound parameters only.
class PlayerPrefs {
public:
    // Opens (or creates) the store file; an empty path keeps the store in memory only.
    // Closes any store opened before without saving it.
    static bool Open(const std::filesystem::path& file);
    // Drops the open store without saving: unsaved values are lost; what Save() handed over is
    // committed first.
    static void Close();
    static const std::filesystem::path& FilePath();

    static void SetInt(const std::string& key, int value);
    static int GetInt(const std::string& key, int defaultValue = 0);
    static void SetFloat(const std::string& key, float value);
    static float GetFloat(const std::string& key, float defaultValue = 0.0f);
    static void SetString(const std::string& key, const std::string& value);
    static std::string GetString(const std::string& key, const std::string& defaultValue = "");
    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);
    static void DeleteAll();
    // Hands the changes since the last save to the writer (with a batch that failed before, which is
    // retried). False (and logged) when the store cannot be written, or when the writer's last
    // commit failed; true otherwise, without waiting for this commit.
    static bool Save();
    // Waits until everything handed over is committed, at most FlushTimeout(); true when it all is.
    static bool Flush();
    static void SetFlushTimeout(std::chrono::milliseconds timeout);
    static std::chrono::milliseconds FlushTimeout();

    // Test seam: transactions committed to disk (each a sync) on that thread, and in all.
    static size_t Commits(std::thread::id thread);
    static size_t Commits();
};

} // namespace Engine
