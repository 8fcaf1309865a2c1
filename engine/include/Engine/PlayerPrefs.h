#pragma once

#include <filesystem>
#include <string>

namespace Engine {

// The key-value preference store: integers, floats and strings per key.
// Reads see writes at once (values live in memory); Save() writes every change
// since the last save to one SQLite file in one transaction, so a crash between
// saves loses only the unsaved values and never the file.
// Keys and values go to SQLite as bound parameters only.
class PlayerPrefs {
public:
    // Opens (or creates) the store file; an empty path keeps the store in memory only.
    // Closes any store opened before without saving it.
    static bool Open(const std::filesystem::path& file);
    // Drops the open store without saving: unsaved values are lost.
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
    // Writes the changes since the last save; false (and logged) when the file could not be written.
    static bool Save();
};

} // namespace Engine
