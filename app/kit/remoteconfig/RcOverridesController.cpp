#include "kit/remoteconfig/RcOverridesController.h"

#include <exception>
#include <unordered_map>

#include "Engine/Application.h"
#include "Engine/Debug.h"
#include "Engine/JsonText.h"
#include "Engine/PlayerPrefs.h"
#include "Externals/RemoteConfigClient.h"
#include "kit/remoteconfig/InvariantNumbers.h"
#include "kit/remoteconfig/RcJsonParser.h"

namespace FelsorSDK::RemoteConfigOverride {

using namespace FelsorSDK::Runtime::Utils::RemoteConfig;

namespace {

struct Store {
    std::optional<RcOverrideState> state;
    // Copies: the panel replaces the entries between saves, which would leave pointers dangling.
    std::optional<std::unordered_map<std::string, RcOverrideEntry>> entriesByKey;
    bool isInitialized = false;
};

Store& Static() {
    static Store store;
    static const bool registered = (Engine::RegisterStaticReset([] { store = Store{}; }), true);
    (void)registered;
    return store;
}

std::unordered_map<std::string, RcOverrideEntry> Index(const std::vector<RcOverrideEntry>& entries) {
    std::unordered_map<std::string, RcOverrideEntry> index;
    for (const auto& entry : entries)
        if (entry.key && !entry.key->empty()) index.insert_or_assign(*entry.key, entry);
    return index;
}

const RcOverrideEntry* Find(const std::string& key) {
    auto& store = Static();
    if (!store.entriesByKey) return nullptr;
    auto it = store.entriesByKey->find(key);
    return it == store.entriesByKey->end() ? nullptr : &it->second;
}

bool Enabled() {
    auto& store = Static();
    return store.state && store.state->enabled;
}

// The service's text of the key, or nothing when it has none.
std::optional<std::string> ServiceText(const std::string& key) {
    try {
        return Externals::RemoteConfigClient::Default().GetString(key);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// A key the service lacks reads as the zero value; a text it cannot read so, too, logged.
template <class T, class Read> T ServiceReading(const std::string& key, Read read) {
    if (!ServiceText(key)) return T{};
    try {
        return read(Externals::RemoteConfigClient::Default());
    } catch (const std::exception& e) {
        Engine::Debug::LogWarning("[RcOverrides] Remote value of '" + key + "' is unreadable: " + e.what());
        return T{};
    }
}

} // namespace

RcOverrideState RcOverridesStorage::Load() {
    const std::string text = Engine::PlayerPrefs::GetString(PlayerPrefsKey, "");
    if (text.empty()) return {};
    std::string error;
    auto json = Engine::ParseJsonText<Engine::Json>(text, error);
    if (!json || json->is_null()) return {};
    RcOverrideState state;
    try {
        if (!json->is_object()) return {};
        // A null list is unreadable, not an empty one.
        if (auto entries = json->find("entries"); entries != json->end() && entries->is_null()) return {};
        Engine::JsonUtility::Overlay(*json, state);
        for (auto& entry : state.entries)
            entry.valueRaw = RcOps::Normalize(entry.type, entry.valueRaw);
    } catch (const std::exception&) {
        return {};
    }
    return state;
}

void RcOverridesStorage::Save(RcOverrideState& state) {
    for (auto& entry : state.entries)
        entry.valueRaw = RcOps::Normalize(entry.type, entry.valueRaw);
    Engine::PlayerPrefs::SetString(
        PlayerPrefsKey,
        Engine::JsonUtility::ToJsonValue(state).dump(2, ' ', false, Engine::Json::error_handler_t::replace));
    Engine::PlayerPrefs::Save();
}

void RcOverridesStorage::Clear() {
    Engine::PlayerPrefs::DeleteKey(PlayerPrefsKey);
    Engine::PlayerPrefs::Save();
}

void RcOverridesController::Init() {
    auto& store = Static();
    if (store.isInitialized) return;
    ReloadFromPrefs();
    store.isInitialized = true;
}

void RcOverridesController::ReloadFromPrefs() {
    auto& store = Static();
    store.state = RcOverridesStorage::Load();
    store.entriesByKey = Index(store.state->entries);
}

RcOverrideState& RcOverridesController::CurrentState() {
    auto& store = Static();
    if (!store.state) store.state = RcOverridesStorage::Load();
    return *store.state;
}

bool RcOverridesController::HasOverride(const std::string& key) {
    return Enabled() && Find(key) != nullptr;
}

RcValueType RcOverridesController::GetEntryType(const std::string& key) {
    const auto* entry = Find(key);
    return entry ? entry->type : RcValueType::STRING;
}

bool RcOverridesController::TryGetOverrideRaw(const std::string& key, RcValueType expectedType,
                                              std::optional<std::string>& raw) {
    raw.reset();
    const auto* entry = Enabled() ? Find(key) : nullptr;
    if (!entry) return false;
    raw = RcOps::Normalize(expectedType, entry->valueRaw);
    return true;
}

bool RcOverridesController::TryGetJsonWithOverrides(const std::string& key,
                                                    std::optional<std::string>& json) {
    json.reset();
    const auto* entry = Enabled() ? Find(key) : nullptr;
    if (!entry) return false;
    if (entry->type == RcValueType::JSON && entry->HasJsonFieldOverrides()) {
        // Over the live value, so the fields not overridden follow the service.
        json = RcJsonParser::ApplyFieldOverrides(ServiceText(key).value_or("{}"),
                                                 entry->GetActiveJsonOverrides());
    } else {
        json = entry->valueRaw;
    }
    return true;
}

std::string RcOverridesController::GetString(const std::string& key, const std::string& defaultValue) {
    std::optional<std::string> raw;
    if (TryGetOverrideRaw(key, RcValueType::STRING, raw)) return raw.value_or("");
    return ServiceText(key).value_or(defaultValue);
}

bool RcOverridesController::GetBool(const std::string& key, bool defaultValue) {
    std::optional<std::string> raw;
    if (TryGetOverrideRaw(key, RcValueType::BOOLEAN, raw)) return EqualsIgnoreCase(raw.value_or(""), "true");
    return ServiceReading<bool>(key, [&](const auto& client) { return client.GetBool(key); });
}

int64_t RcOverridesController::GetLong(const std::string& key, int64_t defaultValue) {
    std::optional<std::string> raw;
    if (TryGetOverrideRaw(key, RcValueType::NUMBER, raw)) {
        if (auto number = ParseInvariantInt64(raw.value_or(""))) return *number;
    }
    return ServiceReading<int64_t>(key, [&](const auto& client) { return client.GetInt64(key); });
}

int32_t RcOverridesController::GetInt(const std::string& key, int32_t defaultValue) {
    // The low 32 bits, as a narrowing cast keeps them.
    return static_cast<int32_t>(static_cast<uint32_t>(GetLong(key, defaultValue)));
}

double RcOverridesController::GetDouble(const std::string& key, double defaultValue) {
    std::optional<std::string> raw;
    if (TryGetOverrideRaw(key, RcValueType::NUMBER, raw)) {
        if (auto number = ParseInvariantDouble(raw.value_or(""))) return *number;
    }
    return ServiceReading<double>(key, [&](const auto& client) { return client.GetDouble(key); });
}

std::string RcOverridesController::GetJson(const std::string& key, const std::string& defaultValue) {
    std::optional<std::string> json;
    if (TryGetJsonWithOverrides(key, json)) return json.value_or("");
    return ServiceText(key).value_or(defaultValue);
}

} // namespace FelsorSDK::RemoteConfigOverride
