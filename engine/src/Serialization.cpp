/*
 * Converts between Serializable objects and JSON through the fields each object declares. Both
 * directions build a fresh FieldRegistry, let the object declare its fields into it, and then use
 * the entries' read or write functions. Reading is an overlay: members missing from the JSON leave
 * their fields untouched. Bad input surfaces as JsonOverlayError, and members read before the
 * error keep their new values.
 */
#include "Engine/Serialization.h"

#include <algorithm>
#include <cctype>

#include "Engine/JsonText.h"

namespace Engine {

namespace detail {

static const char* JsonTypeName(const Json& value) {
    // Integers are tested before the general number case so that the message can tell 5 from 5.5.
    if (value.is_number_integer()) return "an integer";
    if (value.is_number_float()) return "a number";
    if (value.is_boolean()) return "a boolean";
    if (value.is_string()) return "a string";
    if (value.is_array()) return "an array";
    if (value.is_object()) return "an object";
    if (value.is_null()) return "null";
    return "a value";
}

// Text found where a number belongs reads: expected a number, found a string ("abc").
void ThrowFieldType(std::string_view expected, const Json& value) {
    throw JsonOverlayError("expected " + std::string(expected) + ", found " + JsonTypeName(value) + " (" +
                           value.dump() + ")");
}

void OverlayObject(Serializable& target, const Json& value, FieldNameMatch match) {
    FieldRegistry fields;
    target.DeclareFields(fields);
    for (const auto& [key, member] : value.items()) {
        const auto* entry = fields.Find(key);
        if (!entry && match == FieldNameMatch::ExactThenIgnoringCase) {
            entry = fields.FindIgnoringCase(key);
            // An exact key beats one that differs in case, whatever their order. For a field hp,
            // {"HP": 1, "hp": 2} skips HP and reads 2.
            if (entry && value.contains(entry->name)) continue;
        }
        if (!entry || !entry->read) continue;
        try {
            entry->read(member);
        } catch (const JsonOverlayError& error) {
            // Rethrown with the key in front, so an error from a nested overlay gathers its path:
            // field 'a': field 'b': and then the cause.
            throw JsonOverlayError("field '" + key + "': " + error.what());
        } catch (const nlohmann::json::exception& error) {
            throw JsonOverlayError("field '" + key + "': " + error.what());
        }
    }
}

Json WriteObject(const Serializable& source) {
    FieldRegistry fields;
    // Declaring takes addresses only; nothing is written through them here.
    const_cast<Serializable&>(source).DeclareFields(fields);
    Json out = Json::object();
    for (const auto& entry : fields.Entries()) {
        // When a name is declared twice the later entry overwrites the earlier, matching the one
        // Find would choose. Entries without a write function are left out.
        if (entry.write) out[entry.name] = entry.write();
    }
    return out;
}

} // namespace detail

const FieldRegistry::Entry* FieldRegistry::Find(std::string_view name) const {
    // The last declaration of a name wins, as a derived field hides a base one.
    for (auto it = _entries.rbegin(); it != _entries.rend(); ++it) {
        // The pointer leads into the registry's own entries, so it must not outlive the registry.
        if (it->name == name) return &*it;
    }
    return nullptr;
}

const FieldRegistry::Entry* FieldRegistry::FindIgnoringCase(std::string_view name) const {
    const auto same = [name](const std::string& other) {
        // The sizes are compared first because std::equal reads as many characters from name as
        // other has. The casts to unsigned char are needed since tolower is undefined for negative
        // values.
        return other.size() == name.size() &&
               std::equal(other.begin(), other.end(), name.begin(), [](char a, char b) {
                   return std::tolower(static_cast<unsigned char>(a)) ==
                          std::tolower(static_cast<unsigned char>(b));
               });
    };
    for (auto it = _entries.rbegin(); it != _entries.rend(); ++it) {
        if (same(it->name)) return &*it;
    }
    return nullptr;
}

std::string JsonUtility::ToJson(const Serializable& object) {
    return ToJsonValue(object).dump();
}

Json JsonUtility::ToJsonValue(const Serializable& object) {
    return detail::WriteObject(object);
}

void JsonUtility::FromJsonOverwrite(std::string_view json, Serializable& object, FieldNameMatch match) {
    std::string error;
    auto value = ParseJsonText<Json>(json, error);
    // Thrown before the object is touched, so unparsable text changes nothing.
    if (!value) throw JsonOverlayError("not valid JSON: " + error);
    Overlay(*value, object, match);
}

void JsonUtility::Overlay(const Json& json, Serializable& object, FieldNameMatch match) {
    // An array must be stopped here: items() would walk it with its indices as keys.
    if (!json.is_object()) detail::ThrowFieldType("an object", json);
    detail::OverlayObject(object, json, match);
}

} // namespace Engine
