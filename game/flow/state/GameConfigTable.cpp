/*
 * Reads typed settings through a lookup function that is installed from outside. The typed getters
 * share one template, which separates an absent key, answered with the fallback, from a key of the
 * wrong type, answered with nothing and an error.
 */
#include "flow/state/GameConfigTable.h"

#include "Engine/Application.h"
#include "Engine/Debug.h"

namespace Infrastructure {

namespace {
// Registers the reset during static initialisation, without waiting for a first call.
const bool g_resetRegistered = (GameConfigTable::EnsureResetRegistered(), true);
} // namespace

std::optional<GameConfigTable::Value> GameConfigTable::Find(const std::string& key) {
    if (!Lookup) return std::nullopt;
    return Lookup(key);
}

void GameConfigTable::EnsureResetRegistered() {
    static const bool registered = (Engine::RegisterStaticReset([] { Lookup = nullptr; }), true);
    (void)registered;
}

namespace {

const char* TypeName(const GameConfigTable::Value& value) {
    // Indexed by the variant's position, so the order must follow the type list of Value.
    constexpr const char* kNames[] = {"int", "float", "bool", "string"};
    return kNames[value.index()];
}

template <class T> std::optional<T> Get(const std::string& key, const T& fallback, const char* wanted) {
    auto value = GameConfigTable::Find(key);
    if (!value) return fallback;
    // The match is exact, with no conversion: an int 1 read as a bool is an error.
    if (const T* typed = std::get_if<T>(&*value)) return *typed;
    Engine::Debug::LogError("[GameConfigTable] Invalid cast: \"" + key + "\" holds " + TypeName(*value) +
                            ", not " + wanted);
    return std::nullopt;
}

} // namespace

std::optional<int> GameConfigTable::GetInt(const std::string& key, int fallback) {
    return Get<int>(key, fallback, "int");
}

std::optional<bool> GameConfigTable::GetBool(const std::string& key, bool fallback) {
    return Get<bool>(key, fallback, "bool");
}

std::optional<std::string> GameConfigTable::GetString(const std::string& key, const std::string& fallback) {
    return Get<std::string>(key, fallback, "string");
}

} // namespace Infrastructure
