#pragma once

#include <functional>
#include <optional>
#include <string>
#include <variant>

namespace Infrastructure {

// The game's local configuration table as seen from below the game flow: the game
// flow fills Lookup at start-up; until then every key is absent.
class GameConfigTable {
public:
    using Value = std::variant<int, float, bool, std::string>;

    GameConfigTable() = delete;

    static inline std::function<std::optional<Value>(const std::string& key)> Lookup;

    // The stored value as it is; nothing when there is no table or no such key.
    static std::optional<Value> Find(const std::string& key);
    // The value, or the fallback when there is no table or no such key. A key that holds another
    // type is an invalid cast: logged as an error, and nothing, so the reader takes its failure path.
    static std::optional<int> GetInt(const std::string& key, int fallback);
    static std::optional<bool> GetBool(const std::string& key, bool fallback);
    static std::optional<std::string> GetString(const std::string& key, const std::string& fallback);

    static void EnsureResetRegistered();
};

} // namespace Infrastructure
