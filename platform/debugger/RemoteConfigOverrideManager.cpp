/*
 * Keeps the local overrides in memory in their typed form and mirrors them to the preference
 * store. Initialize loads them; lookups afterwards read memory alone. Each override has its own
 * record under a prefixed key, and a separate key list tells the loader which records to look for.
 * A change is made in memory first and then written, because WriteKeyList saves whatever keys
 * State() holds at that moment.
 */
#include "debugger/RemoteConfigOverrideManager.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>
#include <string_view>
#include <unordered_map>

#include <nlohmann/json.hpp>

#include "Engine/Application.h"
#include "Engine/JsonText.h"
#include "Engine/PlayerPrefs.h"
#include "core/root/TessorinMeta.h"

namespace TessorinSDK::Debugger {

namespace {

// keys and values hold the same set of names: the vector keeps the order of first insertion, the
// map serves lookups. Code that changes one must change the other.
struct Store {
    std::vector<std::string> keys;
    std::unordered_map<std::string, OverrideValue> values;
    bool isInitialized = false;
};

Store& State() {
    static Store store;
    // The static flag makes the registration happen once; the comma expression merely gives it a
    // value. The reset replaces the whole Store, isInitialized included, so the next Initialize
    // loads again.
    static const bool registered = (Engine::RegisterStaticReset([] { store = Store{}; }), true);
    (void)registered;
    return store;
}

void Put(const std::string& key, OverrideValue value) {
    auto& store = State();
    auto [it, added] = store.values.insert_or_assign(key, std::move(value));
    // Only a new key is appended. Overwriting a value keeps its place in the list and creates no
    // duplicate.
    if (added) store.keys.push_back(key);
}

std::string_view Trim(std::string_view text) {
    // The cast matters: isspace is undefined for negative char values other than EOF.
    auto blank = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    return text;
}

std::string Lower(std::string_view text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

// Numbers as the tester types them: blanks around, an optional sign, '.' as the point.
template <class N> std::optional<N> ParseNumber(std::string_view text) {
    text = Trim(text);
    const bool plus = !text.empty() && text.front() == '+';
    if (plus) text.remove_prefix(1);
    // from_chars takes '-' but not '+', so the plus is removed above, and "+-5" has to be refused
    // here.
    if (text.empty() || (plus && text.front() == '-')) return std::nullopt;
    N value{};
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be consumed: "12abc" gives nothing, not 12.
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    // from_chars reads "inf" and "nan" for floating types, hence the extra test.
    if constexpr (std::is_floating_point_v<N>) {
        if (!std::isfinite(value)) return std::nullopt;
    }
    return value;
}

// Accepts the two words in any case with blanks around them; "1" and "yes" give nothing.
std::optional<bool> ParseTruth(std::string_view text) {
    const std::string word = Lower(Trim(text));
    if (word == "true") return true;
    if (word == "false") return false;
    return std::nullopt;
}

// to_chars without a precision writes the shortest text that reads back as the same value, so a
// float 0.1 is stored as "0.1".
template <class N> std::string NumberText(N value) {
    char buffer[64];
    auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, end);
}

// Converts between kinds, mostly by way of text: a stored double 3.0 has the text "3" and can be
// read as an integer, while 2.5 cannot. TryGetOverride comes here only when the stored kind
// differs from the requested one.
template <class T> std::optional<T> ConvertValue(const OverrideValue& value) {
    const std::string text = RemoteConfigOverrideManager::TextOf(value);
    if constexpr (std::is_same_v<T, std::string>) {
        return text;
    } else if constexpr (std::is_same_v<T, bool>) {
        // A text "true"/"false" reads as a truth value: every override the screen sets is text.
        if (std::holds_alternative<std::string>(value)) return ParseTruth(text);
        // Numbers are not taken as truth values, not even 1 or 0.
        return std::nullopt;
    } else if constexpr (std::is_same_v<T, int32_t>) {
        // A stored 64-bit integer is cut to its low 32 bits, so 4294967297 becomes 1. The same
        // digits held as text go through ParseNumber and are refused as out of range.
        if (const auto* wide = std::get_if<int64_t>(&value))
            return static_cast<int32_t>(static_cast<uint32_t>(*wide));
        return ParseNumber<int32_t>(text);
    } else if constexpr (std::is_same_v<T, float>) {
        if (const auto* wide = std::get_if<double>(&value)) return static_cast<float>(*wide);
        return ParseNumber<float>(text);
    } else {
        return ParseNumber<T>(text);
    }
}

std::string KindName(const OverrideValue& value) {
    // Indexed by the variant's active alternative, so the order must match the alternatives of
    // OverrideValue. ParseOverrideValue has to recognise each name in lower case, apart from
    // "String", which falls back to plain text.
    static const char* const names[] = {"String", "Boolean", "Int32", "Int64", "Single", "Double"};
    return names[value.index()];
}

std::string Compact(const nlohmann::json& json) {
    return json.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// Writes the complete list from memory, in the form {"keys":[...]}, so State() must be up to date
// before the call.
void WriteKeyList() {
    Engine::PlayerPrefs::SetString(RemoteConfigOverrideManager::OVERRIDE_KEYS_KEY,
                                   Compact(nlohmann::json{{"keys", State().keys}}));
}

} // namespace

void RemoteConfigOverrideManager::Initialize() {
    auto& store = State();
    if (store.isInitialized) return;
    LoadLocalOverrides();
    // Set after loading. LoadLocalOverrides catches standard exceptions itself, so a list that
    // cannot be parsed also ends here and is not tried again by the next call.
    store.isInitialized = true;
}

bool RemoteConfigOverrideManager::IsInitialized() {
    return State().isInitialized;
}

namespace {
nlohmann::json ParseStored(const std::string& text) {
    std::string error;
    auto json = Engine::ParseJsonText(text, error);
    if (!json) throw std::runtime_error(error);
    return std::move(*json);
}
} // namespace

void RemoteConfigOverrideManager::LoadLocalOverrides() {
    const std::string list = Engine::PlayerPrefs::GetString(OVERRIDE_KEYS_KEY, "");
    if (list.empty()) return;
    try {
        const auto wrapper = ParseStored(list);
        // The contains test must come before the indexing: operator[] on a const object requires
        // the key to exist.
        if (!wrapper.is_object() || !wrapper.contains("keys") || !wrapper["keys"].is_array()) return;
        for (const auto& entry : wrapper["keys"]) {
            if (!entry.is_string()) continue;
            const std::string key = entry.get<std::string>();
            // A listed key whose record is gone is skipped and does not become an empty override.
            if (!Engine::PlayerPrefs::HasKey(OVERRIDE_PREFIX + key)) continue;
            const auto record = ParseStored(Engine::PlayerPrefs::GetString(OVERRIDE_PREFIX + key));
            if (!record.is_object()) continue;
            auto value = record.find("value");
            if (value == record.end() || !value->is_string()) continue;
            std::optional<std::string> type;
            if (auto t = record.find("type"); t != record.end() && t->is_string())
                type = t->get<std::string>();
            Put(key, ParseOverrideValue(type, value->get<std::string>()));
        }
    } catch (const std::exception& e) {
        // Overrides put in before the exception stay in memory.
        TessorinMeta::Log(std::string("Failed to load local overrides: ") + e.what(), "warning");
    }
}

// Rebuilds the typed value from a record. "Int32" with "5" gives the integer 5. An absent or
// unknown type name, or a text that does not fit its type such as "Int32" with "abc", keeps the
// value as text.
OverrideValue RemoteConfigOverrideManager::ParseOverrideValue(const std::optional<std::string>& typeName,
                                                              const std::string& valueText) {
    if (!typeName) return valueText;
    const std::string type = Lower(*typeName);
    std::optional<OverrideValue> parsed;
    if (type == "bool" || type == "boolean") {
        if (auto v = ParseTruth(valueText)) parsed = *v;
    } else if (type == "int" || type == "int32") {
        if (auto v = ParseNumber<int32_t>(valueText)) parsed = *v;
    } else if (type == "long" || type == "int64") {
        if (auto v = ParseNumber<int64_t>(valueText)) parsed = *v;
    } else if (type == "float" || type == "single") {
        if (auto v = ParseNumber<float>(valueText)) parsed = *v;
    } else if (type == "double") {
        if (auto v = ParseNumber<double>(valueText)) parsed = *v;
    }
    return parsed ? *parsed : OverrideValue(valueText);
}

std::string RemoteConfigOverrideManager::TextOf(const OverrideValue& value) {
    return std::visit(
        [](const auto& v) -> std::string {
            using V = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<V, std::string>)
                return v;
            else if constexpr (std::is_same_v<V, bool>)
                return v ? "True" : "False";
            else
                return NumberText(v);
        },
        value);
}

template <class T> bool RemoteConfigOverrideManager::TryGetOverride(const std::string& key, T& value) {
    // The output is reset first, so after a false return it holds T{} and not the caller's earlier
    // value.
    value = T{};
    const auto& values = State().values;
    auto it = values.find(key);
    if (it == values.end()) return false;
    // A value of the requested kind is copied directly, without the detour through text.
    if (const T* same = std::get_if<T>(&it->second)) {
        value = *same;
        return true;
    }
    if (auto converted = ConvertValue<T>(it->second)) {
        value = *converted;
        return true;
    }
    TessorinMeta::Log("Failed to convert override value for key " + key, "warning");
    return false;
}

template <class T>
void RemoteConfigOverrideManager::SetLocalOverride(const std::string& key, const T& value) {
    // Must come before the save: the key list is written from memory and would otherwise lack a
    // new key.
    Put(key, OverrideValue(value));
    SaveLocalOverride(key, OverrideValue(value));
}

void RemoteConfigOverrideManager::SaveLocalOverride(const std::string& key, const OverrideValue& value) {
    // Kind and text are stored side by side, so a 32-bit 5 becomes {"type":"Int32","value":"5"}
    // and regains its type on loading.
    nlohmann::json record = nlohmann::json::object();
    record["type"] = KindName(value);
    record["value"] = TextOf(value);
    Engine::PlayerPrefs::SetString(OVERRIDE_PREFIX + key, Compact(record));
    WriteKeyList();
    Engine::PlayerPrefs::Save();
}

// Touches the preference store only. The caller takes the key out of memory first if the rewritten
// list is to omit it, as ClearLocalOverride does.
void RemoteConfigOverrideManager::RemoveLocalOverride(const std::string& key) {
    Engine::PlayerPrefs::DeleteKey(OVERRIDE_PREFIX + key);
    WriteKeyList();
    Engine::PlayerPrefs::Save();
}

void RemoteConfigOverrideManager::ClearLocalOverride(const std::string& key) {
    auto& store = State();
    // An unknown key ends here without a write to the store. Past this line the find below must
    // succeed, since both containers hold the same keys.
    if (store.values.erase(key) == 0) return;
    store.keys.erase(std::find(store.keys.begin(), store.keys.end(), key));
    RemoveLocalOverride(key);
}

void RemoteConfigOverrideManager::ClearAllLocalOverrides() {
    auto& store = State();
    // Memory is still full during the loop, so each removal writes the key list again. The list
    // entry is therefore deleted after the loop; deleted earlier, it would be written back.
    const std::vector<std::string> keys = store.keys;
    for (const auto& key : keys)
        RemoveLocalOverride(key);
    store.values.clear();
    store.keys.clear();
    Engine::PlayerPrefs::DeleteKey(OVERRIDE_KEYS_KEY);
    Engine::PlayerPrefs::Save();
}

bool RemoteConfigOverrideManager::HasLocalOverride(const std::string& key) {
    return State().values.count(key) != 0;
}

// Returns the live list. Setting a new key or clearing one changes it, so copy it before changing
// overrides in a loop.
const std::vector<std::string>& RemoteConfigOverrideManager::GetLocalOverrideKeys() {
    return State().keys;
}

#define TESSORIN_OVERRIDE_KIND(T)                                                                            \
    template bool RemoteConfigOverrideManager::TryGetOverride<T>(const std::string&, T&);                    \
    template void RemoteConfigOverrideManager::SetLocalOverride<T>(const std::string&, const T&);
// The template bodies live in this source file, so each supported type is instantiated here. A
// call with another type from elsewhere would fail to link.
TESSORIN_OVERRIDE_KIND(std::string)
TESSORIN_OVERRIDE_KIND(bool)
TESSORIN_OVERRIDE_KIND(int32_t)
TESSORIN_OVERRIDE_KIND(int64_t)
TESSORIN_OVERRIDE_KIND(float)
TESSORIN_OVERRIDE_KIND(double)
#undef TESSORIN_OVERRIDE_KIND

} // namespace TessorinSDK::Debugger
