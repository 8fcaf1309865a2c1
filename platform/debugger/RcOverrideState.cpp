/*
 * Moves remote-configuration values between the hosted service, the maps the screen edits and the
 * override store. BuildIndex fills the keys, normalised texts and parsed objects; LoadFromManager
 * then lays the stored overrides over them, so it has to run after BuildIndex. Edits go back
 * through SyncOverrides, which rebuilds JSON keys with ApplyJsonOverride and stores the other
 * kinds as plain text. The parsing and formatting helpers at the top ignore the machine's locale,
 * so texts compare the same everywhere.
 */
#include "debugger/RcOverrideState.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <set>
#include <string_view>

#include "Engine/JsonText.h"
#include "Externals/RemoteConfigClient.h"
#include "debugger/DebuggerUtilities.h"
#include "debugger/RemoteConfigOverrideManager.h"

namespace TessorinSDK::Debugger {

namespace {

using Store = RemoteConfigOverrideManager;

bool IsBlank(char c) {
    // The range from '\t' to '\r' is character codes 9 to 13: tab, line feed, vertical tab, form
    // feed and carriage return.
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// The result points into the caller's text and must not outlive it.
std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

// Folds only the letters A to Z; other bytes must match exactly.
bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Invariant numbers: blanks around, a leading sign, a decimal point and an exponent; no group
// separators, whatever the machine's locale. Finite values only.
std::optional<double> ParseNumber(std::string_view text) {
    text = Trim(text);
    bool negative = false;
    // The sign is taken off by hand because from_chars refuses a leading '+'. A second sign, as in
    // "+-5", then fails for want of a digit.
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    // The shape is checked before converting because from_chars would also accept words such as
    // "inf" and "nan". Digits on both sides of the point share one count, so "5." and ".5" pass
    // while "." does not.
    size_t at = 0;
    size_t digits = 0;
    while (at < text.size() && IsDigit(text[at]))
        ++at, ++digits;
    if (at < text.size() && text[at] == '.') {
        ++at;
        while (at < text.size() && IsDigit(text[at]))
            ++at, ++digits;
    }
    if (digits == 0) return std::nullopt;
    if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
        ++at;
        if (at < text.size() && (text[at] == '+' || text[at] == '-')) ++at;
        size_t exponentDigits = 0;
        while (at < text.size() && IsDigit(text[at]))
            ++at, ++exponentDigits;
        // An exponent mark needs digits: "1e" and "1e+" are refused.
        if (exponentDigits == 0) return std::nullopt;
    }
    if (at != text.size()) return std::nullopt;
    double value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // A well-formed number can still be out of range: "1e999" yields nothing.
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
        return std::nullopt;
    return negative ? -value : value;
}

// Blanks around, a leading sign, decimal digits within the 64-bit range.
std::optional<int64_t> ParseInt64(std::string_view text) {
    text = Trim(text);
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        // from_chars reads '-' itself, so without this test "+-5" would pass as -5.
        if (!text.empty() && text.front() == '-') return std::nullopt;
    }
    int64_t value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// The shortest text that reads back as the same double, in the general format: fixed for
// decimal exponents from -4 up to 14, else "1.5E+20" and "1E-05".
std::string FormatGeneral(double value) {
    // Zero is answered first, which keeps the sign of negative zero.
    if (value == 0) return std::signbit(value) ? "-0" : "0";
    char buffer[64];
    // Scientific output without a precision gives the shortest round-trip digits plus a decimal
    // exponent, and the text is rebuilt from these two. For 12.5 it is "1.25e+01": digits "125",
    // exponent 1.
    auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
    const std::string scientific(buffer, end);
    const size_t e = scientific.find('e');
    const int exponent = std::atoi(scientific.c_str() + e + 1);
    std::string mantissa = scientific.substr(0, e);
    const bool negative = mantissa.front() == '-';
    std::string digits;
    for (char c : mantissa)
        if (IsDigit(c)) digits += c;
    std::string out = negative ? "-" : "";
    // Fixed notation covers exponents -4 to 14: 1e14 is written out in full, 1e15 becomes "1E+15".
    if (exponent > -5 && exponent < 15) {
        if (exponent >= 0) {
            // Counts the digits before the point. 12.5 has two, so "125" splits into "12.5"; 1250
            // has four, so "125" is padded to "1250".
            const size_t whole = static_cast<size_t>(exponent) + 1;
            if (digits.size() <= whole) {
                out += digits + std::string(whole - digits.size(), '0');
            } else {
                out += digits.substr(0, whole) + "." + digits.substr(whole);
            }
        } else {
            // For 0.05 the digits are "5" and the exponent is -2, so one zero is placed between
            // the point and the digit.
            out += "0." + std::string(static_cast<size_t>(-exponent - 1), '0') + digits;
        }
        return out;
    }
    out += digits.substr(0, 1);
    if (digits.size() > 1) out += "." + digits.substr(1);
    const int magnitude = std::abs(exponent);
    // The exponent always has a sign and at least two digits.
    out += std::string("E") + (exponent < 0 ? "-" : "+") + (magnitude < 10 ? "0" : "") +
           std::to_string(magnitude);
    return out;
}

std::string Compact(const Engine::Json& json) {
    // One line without indent. The replace handler substitutes bytes that are not valid UTF-8; the
    // default handler would throw on them.
    return json.dump(-1, ' ', false, Engine::Json::error_handler_t::replace);
}

} // namespace

// The order of the tests decides. Braces at both ends are enough for JSON here, and BuildIndex
// turns the kind back to STRING if parsing fails. "1" counts as NUMBER although ParseBool would
// read it as true.
RcOverrideState::ValueType RcOverrideState::GuessValueType(const std::optional<std::string>& raw) {
    if (!raw || raw->empty()) return ValueType::STRING;
    const std::string_view trimmed = Trim(*raw);
    if (!trimmed.empty() && trimmed.front() == '{' && trimmed.back() == '}') return ValueType::JSON;
    if (EqualsIgnoreCase(*raw, "true") || EqualsIgnoreCase(*raw, "false")) return ValueType::BOOLEAN;
    if (ParseNumber(*raw)) return ValueType::NUMBER;
    return ValueType::STRING;
}

// Gives equal values one spelling: the NUMBER texts "1.50" and "1e3" become "1.5" and "1000", and
// the BOOLEAN text "TRUE" becomes "true". A NUMBER that does not parse, and the other kinds, keep
// their text; an absent value becomes empty.
std::string RcOverrideState::NormalizeValue(ValueType type, const std::optional<std::string>& raw) {
    switch (type) {
    case ValueType::BOOLEAN:
        return ParseBool(raw) ? "true" : "false";
    case ValueType::NUMBER:
        if (raw) {
            if (auto number = ParseNumber(*raw)) return FormatGeneral(*number);
        }
        break;
    default:
        break;
    }
    return raw.value_or("");
}

// Words match in any case but are not trimmed. Whatever is not listed here, "0" and "off"
// included, is false.
bool RcOverrideState::ParseBool(const std::optional<std::string>& text) {
    if (!text || text->empty()) return false;
    return EqualsIgnoreCase(*text, "true") || EqualsIgnoreCase(*text, "yes") ||
           EqualsIgnoreCase(*text, "on") || *text == "1";
}

// Keeps an edited property in the kind the remote value has. With a remote integer 3, "7" becomes
// the number 7, while "7.5" is not an integer and falls through to the string "7.5".
Engine::Json RcOverrideState::ConvertToJToken(const std::string& text, const Engine::Json& remoteValue) {
    if (remoteValue.is_number_integer()) {
        if (auto number = ParseInt64(text)) return *number;
    } else if (remoteValue.is_number_float()) {
        if (auto number = ParseNumber(text)) return *number;
    } else if (remoteValue.is_boolean()) {
        // ParseBool does not trim, so the trimmed word is tried first. A boolean never falls
        // through to a string: an unknown word becomes false.
        const std::string_view word = Trim(text);
        if (EqualsIgnoreCase(word, "true")) return true;
        if (EqualsIgnoreCase(word, "false")) return false;
        return ParseBool(text);
    }
    return text;
}

std::optional<Engine::Json> RcOverrideState::TryParseJson(const std::string& text) {
    std::string error;
    auto json = Engine::ParseJsonText<Engine::Json>(text, error);
    // Arrays and single values are refused because the callers work on named properties.
    if (!json || !json->is_object()) return std::nullopt;
    return json;
}

std::string RcOverrideState::DisplayText(const Engine::Json& value) {
    if (value.is_string()) return value.get<std::string>();
    if (value.is_boolean()) return value.get<bool>() ? "True" : "False";
    if (value.is_null()) return "";
    // Floats must be caught before the general number test, so that they get the same format as
    // NormalizeValue gives; integers are dumped as they are.
    if (value.is_number_float()) return FormatGeneral(value.get<double>());
    if (value.is_number()) return value.dump();
    return value.dump(2, ' ', false, Engine::Json::error_handler_t::replace);
}

// Rebuilds the index from the service. The toggles and typed texts are left alone; LoadFromManager
// brings them into line.
void RcOverrideState::BuildIndex() {
    try {
        auto& client = Externals::RemoteConfigClient::Default();
        Keys = client.ActiveKeys();
        ValuesByKey.clear();
        JsonObjects.clear();
        for (const auto& key : Keys) {
            std::string raw;
            try {
                raw = client.GetString(key);
            } catch (const Externals::RemoteConfigValueError&) {
                raw.clear(); // an absent value reads as empty text
            }
            ValueType type = GuessValueType(raw);
            if (type == ValueType::JSON) {
                // Brace-enclosed text that does not parse is demoted to STRING, so after this step
                // each key of kind JSON has an object in JsonObjects.
                if (auto object = TryParseJson(raw))
                    JsonObjects[key] = std::move(*object);
                else
                    type = ValueType::STRING;
            }
            ValuesByKey[key] = RemoteEntry{type, NormalizeValue(type, raw)};
        }
    } catch (const std::exception& error) {
        DebuggerUtilities::Log(std::string("Error building RC index: ") + error.what(),
                               DebuggerUtilities::LogType::Error);
        // A failure part-way leaves an empty index, not a mix of old and new keys.
        Keys.clear();
        ValuesByKey.clear();
        JsonObjects.clear();
    }
}

void RcOverrideState::LoadFromManager() {
    const auto& storeKeys = Store::GetLocalOverrideKeys();
    const std::set<std::string> held(storeKeys.begin(), storeKeys.end());
    // Property entries are rebuilt from nothing, so paths of properties that are gone do not
    // linger. The per-key maps are overwritten key by key instead.
    JsonPropertyToggles.clear();
    JsonPropertyValues.clear();
    for (const auto& key : Keys) {
        const bool overridden = held.count(key) != 0;
        OverrideToggles[key] = overridden;
        const auto object = JsonObjects.find(key);
        std::string text;
        // Asking for a string works for an override of any kind, since the store converts numbers
        // and truth values to text.
        if (overridden && Store::TryGetOverride<std::string>(key, text)) {
            OverrideValues[key] = text;
            if (object != JsonObjects.end()) LoadJsonPropertyOverrides(key, object->second, text);
        } else if (const auto remote = ValuesByKey.find(key); remote != ValuesByKey.end()) {
            // Without a usable override the remote text is shown, and for a JSON key all property
            // toggles start off.
            OverrideValues[key] = remote->second.text;
            if (object != JsonObjects.end()) InitJsonPropertyDefaults(key, object->second);
        }
    }
}

void RcOverrideState::InitJsonPropertyDefaults(const std::string& key, const Engine::Json& object) {
    for (const auto& [name, value] : object.items()) {
        const std::string path = PropertyPath(key, name);
        JsonPropertyValues[path] = DisplayText(value);
        JsonPropertyToggles[path] = false;
    }
}

void RcOverrideState::LoadJsonPropertyOverrides(const std::string& key, const Engine::Json& remoteObject,
                                                const std::string& overrideText) {
    const auto overrideObject = TryParseJson(overrideText);
    // An override that is not a JSON object cannot be split into properties, so the remote values
    // are shown with their toggles off.
    if (!overrideObject) {
        InitJsonPropertyDefaults(key, remoteObject);
        return;
    }
    // Walks the remote object's properties, so a name found only in the override gets no entry.
    for (const auto& [name, value] : remoteObject.items()) {
        const std::string path = PropertyPath(key, name);
        const std::string remoteText = DisplayText(value);
        const auto overridden = overrideObject->find(name);
        if (overridden != overrideObject->end()) {
            const std::string text = DisplayText(*overridden);
            JsonPropertyValues[path] = text;
            // The store holds the whole object and no toggles, so they are inferred from
            // differences. With the remote {"a":1,"b":2} and the override {"a":1,"b":5}, "a" comes
            // back off and "b" on. A property switched on with its remote value therefore comes
            // back off.
            JsonPropertyToggles[path] = text != remoteText;
        } else {
            JsonPropertyValues[path] = remoteText;
            JsonPropertyToggles[path] = false;
        }
    }
}

void RcOverrideState::ApplyJsonOverride(const std::string& key) {
    const auto object = JsonObjects.find(key);
    if (object == JsonObjects.end()) return;
    // Starts from the full remote object, so properties left off are stored as well, with the
    // values they had when the index was built. Remote {"a":1,"b":true} with "b" switched on and
    // typed "false" stores "a" as 1 and "b" as false.
    Engine::Json copy = object->second;
    bool applied = false;
    for (const auto& [name, remoteValue] : object->second.items()) {
        const std::string path = PropertyPath(key, name);
        const auto toggle = JsonPropertyToggles.find(path);
        // A path without a toggle counts as off.
        if (toggle == JsonPropertyToggles.end() || !toggle->second) continue;
        const auto value = JsonPropertyValues.find(path);
        if (value == JsonPropertyValues.end()) continue;
        copy[name] = ConvertToJToken(value->second, remoteValue);
        applied = true;
    }
    if (applied) {
        const std::string text = Compact(copy);
        Store::SetLocalOverride<std::string>(key, text);
        OverrideValues[key] = text;
        OverrideToggles[key] = true;
    } else {
        // With no property switched on there is nothing to override, so the key's override is
        // removed. This happens in ApplyAllOverrides too, whatever clearDisabled says.
        Store::ClearLocalOverride(key);
        OverrideToggles[key] = false;
    }
}

void RcOverrideState::SaveAllOverrides() {
    SyncOverrides(true);
    DebuggerUtilities::Log("Overrides saved", DebuggerUtilities::LogType::Info);
}

// Pushes the edited state to the store. With clearDisabled false, a plain key that is switched off
// keeps the override it already has; with true, that override is removed.
void RcOverrideState::SyncOverrides(bool clearDisabled) {
    // Runs before the loop over OverrideToggles because ApplyJsonOverride writes to that map, and
    // an insertion would invalidate the iterators of an ordered_map.
    for (const auto& [key, object] : JsonObjects)
        ApplyJsonOverride(key);
    for (const auto& [key, on] : OverrideToggles) {
        const auto remote = ValuesByKey.find(key);
        // JSON keys were handled above, and keys no longer in the index are left untouched in the
        // store.
        if (remote == ValuesByKey.end() || remote->second.type == ValueType::JSON) continue;
        const auto value = OverrideValues.find(key);
        if (on && value != OverrideValues.end())
            Store::SetLocalOverride<std::string>(key, value->second);
        else if (clearDisabled)
            Store::ClearLocalOverride(key);
    }
}

void RcOverrideState::ClearAll() {
    Store::ClearAllLocalOverrides();
    for (const auto& key : Keys) {
        OverrideToggles[key] = false;
        if (const auto remote = ValuesByKey.find(key); remote != ValuesByKey.end())
            OverrideValues[key] = remote->second.text;
    }
    // The property maps are refilled from the remote objects, so the screen shows remote values
    // with each toggle off.
    JsonPropertyToggles.clear();
    JsonPropertyValues.clear();
    for (const auto& [key, object] : JsonObjects)
        InitJsonPropertyDefaults(key, object);
    DebuggerUtilities::Log("All overrides cleared", DebuggerUtilities::LogType::Info);
}

} // namespace TessorinSDK::Debugger
