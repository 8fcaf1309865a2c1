#include "flow/state/GameConfigTable.h"

#include "Engine/Application.h"

namespace Infrastructure {

namespace {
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

int GameConfigTable::GetInt(const std::string& key, int fallback) {
    auto value = Find(key);
    if (value)
        if (const int* i = std::get_if<int>(&*value)) return *i;
    return fallback;
}

bool GameConfigTable::GetBool(const std::string& key, bool fallback) {
    auto value = Find(key);
    if (value)
        if (const bool* b = std::get_if<bool>(&*value)) return *b;
    return fallback;
}

std::string GameConfigTable::GetString(const std::string& key, const std::string& fallback) {
    auto value = Find(key);
    if (value)
        if (const std::string* s = std::get_if<std::string>(&*value)) return *s;
    return fallback;
}

} // namespace Infrastructure
