/*
 * Fetches the remote settings at start-up and answers typed reads from them. Initialize starts a
 * fetch followed by an activation, and CompleteFetch records the outcome in flags shared with the
 * callbacks; failure also ends initialization, so a waiting start-up can go on. The typed getters
 * go through ReadValue, which tries the debugger's override, then readiness, then the client's
 * active keys, and otherwise returns the caller's default. The game variables are a separate
 * table, filled by InitGameVariables.
 */
#include "core/remoteconfig/RemoteConfig.h"

#include <algorithm>
#include <exception>
#include <memory>
#include <type_traits>

#include "Externals/RemoteConfigClient.h"
#include "core/root/TessorinMeta.h"
#include "debugger/DebuggerUtilities.h"
#include "debugger/RemoteConfigOverrideManager.h"

namespace TessorinSDK {

// Runs on the client's thread: only the atomic flags and the (queued) log are touched.
void RemoteConfig::CompleteFetch(const std::shared_ptr<FetchState>& state, bool success,
                                 const std::string& error) {
    state->isFetching = false;
    if (success) {
        TessorinMeta::Log("Remote Config fetched and activated successfully");
        // Set before isInitialized, so code waiting for initialization finds a successful fetch
        // already marked as complete.
        state->fetchCompleted = true;
        if (state->isInitialized) {
            TessorinMeta::Log("Remote Config already initialized");
        } else {
            TessorinMeta::Log("Remote Config initialization completed");
            state->isInitialized = true;
        }
    } else {
        TessorinMeta::Log(
            "Remote Config fetch failed: " + (error.empty() ? std::string("Unknown error") : error), "error");
        // isInitialized means that the attempt has ended, not that it succeeded; only
        // fetchCompleted tells that. Reads after a failure pass the readiness test and use
        // whatever keys the client has active.
        state->isInitialized = true;
    }
}

void RemoteConfig::Initialize() {
    // The flags are cleared first so that Initialize can run again: a leftover isFetching would
    // make FetchAndActivate return without fetching.
    _state->isFetching = false;
    _state->fetchCompleted = false;
    _state->isInitialized = false;
    cacheExpirationInSeconds = 0;
    if (Debugger::DebuggerUtilities::IsDebuggerEnabled()) Debugger::RemoteConfigOverrideManager::Initialize();
    TessorinMeta::Log("Starting Remote Config fetch");
    try {
        FetchAndActivate();
    } catch (const std::exception& e) {
        // The SDK's start-up waits for initialization; let it go on.
        _state->isInitialized = true;
        TessorinMeta::Log(std::string("Remote Config initialization failed: ") + e.what(), "error");
    }
}

void RemoteConfig::FetchAndActivate() {
    if (_state->isFetching) {
        TessorinMeta::Log("Remote Config fetch already in progress");
        return;
    }
    _state->isFetching = true;
    auto& client = Externals::RemoteConfigClient::Default();
    // The completions may outlive this asset, so they hold the shared state only.
    std::shared_ptr<FetchState> state = _state;
    // Captured as a plain pointer, so the client must outlive the fetch.
    Externals::RemoteConfigClient* service = &client;
    client.Fetch(0, [state, service](bool fetched, const std::string& error) {
        if (!fetched) {
            TessorinMeta::Log("Remote Config fetch failed: " + error, "error");
            CompleteFetch(state, false, error);
            return;
        }
        // An exception from Activate is turned into a failed completion. Without this,
        // isInitialized would stay false and the start-up would keep waiting.
        try {
            service->Activate([state](bool activated, const std::string& error) {
                CompleteFetch(state, activated, error);
            });
        } catch (const std::exception& e) {
            CompleteFetch(state, false, e.what());
        }
    });
}

// Shared path of the typed getters; `read` does the conversion for its type and runs only once the
// key is known to be active.
template <class T, class Read> T RemoteConfig::ReadValue(const std::string& key, T defaultValue, Read read) {
    if (Debugger::DebuggerUtilities::IsDebuggerEnabled()) {
        T overridden{};
        // An override wins even before the fetch has ended, and for keys the client does not have.
        if (Debugger::RemoteConfigOverrideManager::TryGetOverride<T>(key, overridden)) return overridden;
    }
    if (!_state->isInitialized && !_state->fetchCompleted) {
        TessorinMeta::Log("Remote Config not ready, returning default value for key: " + key, "warning");
        return defaultValue;
    }
    try {
        const auto& client = Externals::RemoteConfigClient::Default();
        const auto keys = client.ActiveKeys();
        // Looking for the key first lets an absent one give the caller's default instead of
        // whatever the client's getter yields for it.
        if (std::find(keys.begin(), keys.end(), key) == keys.end()) {
            TessorinMeta::Log("Remote Config key '" + key + "' not found, returning default value",
                              "warning");
            return defaultValue;
        }
        // Called inside the try, so a value whose conversion throws also gives the default.
        return read(client);
    } catch (const std::exception& e) {
        TessorinMeta::Log("Failed to get Remote Config value for key " + key + ": " + e.what(), "error");
        return defaultValue;
    }
}

std::string RemoteConfig::GetValueString(const std::string& key, const std::string& defaultValue) {
    return ReadValue<std::string>(key, defaultValue,
                                  [&](const auto& client) { return client.GetString(key); });
}

bool RemoteConfig::GetValueBool(const std::string& key, bool defaultValue) {
    return ReadValue<bool>(key, defaultValue, [&](const auto& client) { return client.GetBool(key); });
}

int64_t RemoteConfig::GetValueInt64(const std::string& key, int64_t defaultValue) {
    return ReadValue<int64_t>(key, defaultValue, [&](const auto& client) { return client.GetInt64(key); });
}

double RemoteConfig::GetValueDouble(const std::string& key, double defaultValue) {
    return ReadValue<double>(key, defaultValue, [&](const auto& client) { return client.GetDouble(key); });
}

int32_t RemoteConfig::GetValueInt32(const std::string& key, int32_t defaultValue) {
    // The low 32 bits of the 64-bit reading, as a narrowing cast keeps them.
    return ReadValue<int32_t>(key, defaultValue, [&](const auto& client) {
        // For example, 4294967301 (2^32 + 5) is read as 5, and 2147483648 as -2147483648.
        return static_cast<int32_t>(static_cast<uint32_t>(client.GetInt64(key)));
    });
}

float RemoteConfig::GetValueFloat(const std::string& key, float defaultValue) {
    return ReadValue<float>(key, defaultValue,
                            [&](const auto& client) { return static_cast<float>(client.GetDouble(key)); });
}

// Reads the client directly, so neither debugger overrides nor the readiness flags play a part.
std::map<std::string, std::string> RemoteConfig::GetExperimentValues() {
    std::map<std::string, std::string> experiments;
    for (auto& [key, value] : Externals::RemoteConfigClient::Default().AllActiveValues()) {
        // Searching backwards from position 0 can match only at the start: "exp_color" is kept,
        // "my_exp_color" is not.
        if (key.rfind("exp_", 0) == 0) experiments.emplace(key, value);
    }
    return experiments;
}

// The table is not cleared first, so variables from an earlier call stay unless their key is set
// again.
void RemoteConfig::InitGameVariables(const std::vector<RemoteVariable>& gameVariables) {
    for (const auto& variable : gameVariables)
        _gameVariables.Set(variable.Key(), variable.Value());
}

bool RemoteConfig::HasGameValue(const std::string& key) const {
    return _gameVariables.Find(key) != nullptr;
}

const GameVariables& RemoteConfig::GetAllGameValues() const {
    return _gameVariables;
}

const RemoteValue* RemoteConfig::FindGameValue(const std::string& key) const {
    return _gameVariables.Find(key);
}

// Returns the first match in the table's order, so a fragment found in several keys gives just one
// of them, and an empty fragment matches the first key. The pointer refers to the table's own key;
// copy the string if it must outlast a change to the table.
const std::string* RemoteConfig::FindGameKeyContaining(const std::string& fragment) const {
    for (const auto& [key, value] : _gameVariables.Items()) {
        if (key.find(fragment) != std::string::npos) return &key;
    }
    return nullptr;
}

// The type picks the base getter at compile time. The RemoteConfig:: prefix is essential: without
// it the call would find this class's own getter, which calls back here without end. A type not
// named in a branch is read as a float.
template <class T> T OverridableRemoteConfig::GetOverridenValue(const std::string& key, T defaultValue) {
    if constexpr (std::is_same_v<T, std::string>)
        return RemoteConfig::GetValueString(key, defaultValue);
    else if constexpr (std::is_same_v<T, bool>)
        return RemoteConfig::GetValueBool(key, defaultValue);
    else if constexpr (std::is_same_v<T, int64_t>)
        return RemoteConfig::GetValueInt64(key, defaultValue);
    else if constexpr (std::is_same_v<T, double>)
        return RemoteConfig::GetValueDouble(key, defaultValue);
    else if constexpr (std::is_same_v<T, int32_t>)
        return RemoteConfig::GetValueInt32(key, defaultValue);
    else
        return RemoteConfig::GetValueFloat(key, defaultValue);
}

// This getter and those below all go through GetOverridenValue, so a change made there applies to
// every type. Each names its type explicitly, which decides the branch taken.
std::string OverridableRemoteConfig::GetValueString(const std::string& key, const std::string& defaultValue) {
    return GetOverridenValue<std::string>(key, defaultValue);
}

bool OverridableRemoteConfig::GetValueBool(const std::string& key, bool defaultValue) {
    return GetOverridenValue<bool>(key, defaultValue);
}

int64_t OverridableRemoteConfig::GetValueInt64(const std::string& key, int64_t defaultValue) {
    return GetOverridenValue<int64_t>(key, defaultValue);
}

double OverridableRemoteConfig::GetValueDouble(const std::string& key, double defaultValue) {
    return GetOverridenValue<double>(key, defaultValue);
}

int32_t OverridableRemoteConfig::GetValueInt32(const std::string& key, int32_t defaultValue) {
    return GetOverridenValue<int32_t>(key, defaultValue);
}

float OverridableRemoteConfig::GetValueFloat(const std::string& key, float defaultValue) {
    return GetOverridenValue<float>(key, defaultValue);
}

} // namespace TessorinSDK
