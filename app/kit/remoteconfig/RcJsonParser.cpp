/*
 * Flattens a JSON object into a list of leaf fields with dotted paths, and writes edited values
 * back along the same paths. Parsing to fields and applying overrides both swallow exceptions: the
 * first returns what it has gathered so far, the second returns the original text. Override values
 * travel as raw text with a type, and are converted only when applied or asked for. The validator
 * functions check and normalise such texts with the same invariant number parsers, so a number
 * that passes validation does not fall back to zero when converted.
 */
#include "kit/remoteconfig/RcJsonParser.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <limits>
#include <stdexcept>

#include "Engine/JsonText.h"
#include "kit/remoteconfig/InvariantNumbers.h"

namespace FelsorSDK::RemoteConfigOverride {

using Json = nlohmann::ordered_json;
using namespace FelsorSDK::Runtime::Utils::RemoteConfig;

namespace {

// The parser's message is dropped, since callers here only need to know whether the text could be
// read.
std::optional<Json> Parse(std::string_view text) {
    std::string error;
    return Engine::ParseJsonText<Json>(text, error);
}

// Stops the walk from any depth. ParseJsonToFields catches it and keeps the fields added before
// it.
struct WalkFailed : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Goes depth first in document order. {"a":{"b":1},"c":2} gives "a.b" at depth 1 and then "c" at
// depth 0. Objects add no field of their own, so an empty object leaves no trace.
void Walk(const Json& object, const std::string& parentPath, int32_t depth,
          std::vector<RcJsonField>& fields) {
    for (const auto& [name, value] : object.items()) {
        std::string path = parentPath.empty() ? name : parentPath + "." + name;
        if (value.is_object()) {
            Walk(value, path, depth + 1, fields);
        } else if (value.is_number_unsigned()) {
            // The unsigned case has to come before the integer one, because is_number_integer is
            // also true for unsigned values. 9223372036854775807 is listed, and one more ends the
            // walk.
            if (value.get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<int64_t>::max()))
                throw WalkFailed("integer beyond 64 bits");
            fields.emplace_back(path, name, JsonFieldType::INT, std::to_string(value.get<uint64_t>()), depth);
        } else if (value.is_number_integer()) {
            fields.emplace_back(path, name, JsonFieldType::INT, std::to_string(value.get<int64_t>()), depth);
        } else if (value.is_number_float()) {
            fields.emplace_back(path, name, JsonFieldType::FLOAT, FormatInvariantDouble(value.get<double>()),
                                depth);
        } else if (value.is_boolean()) {
            fields.emplace_back(path, name, JsonFieldType::BOOL, value.get<bool>() ? "true" : "false", depth);
        } else if (value.is_string()) {
            fields.emplace_back(path, name, JsonFieldType::STRING, value.get<std::string>(), depth);
        } else if (value.is_null()) {
            // A null is listed as an empty STRING, which in the list looks the same as a real
            // empty string.
            fields.emplace_back(path, name, JsonFieldType::STRING, "", depth);
        } else {
            // Arrays are what remains here. They are not descended into: the whole array becomes
            // one STRING field holding its indented JSON.
            fields.emplace_back(path, name, JsonFieldType::STRING, value.dump(2), depth);
        }
    }
}

// Returns at least one segment, since an empty path gives one empty segment; Apply relies on this
// when it calls back(). Empty parts are kept, so "a..b" gives "a", "" and "b".
std::vector<std::string> Split(const std::string& path) {
    std::vector<std::string> segments;
    size_t start = 0;
    for (;;) {
        size_t dot = path.find('.', start);
        segments.push_back(path.substr(start, dot == std::string::npos ? std::string::npos : dot - start));
        if (dot == std::string::npos) return segments;
        start = dot + 1;
    }
}

Json OverrideValue(const RcJsonFieldOverride& override) {
    const std::string raw = override.valueRaw.value_or("");
    switch (override.type) {
    case JsonFieldType::FLOAT:
        // The result is a JSON float even for whole numbers, so raw "2" is written as 2.0.
        return ParseInvariantDouble(raw).value_or(0.0);
    case JsonFieldType::INT:
        return ParseInvariantInt32(raw).value_or(0);
    case JsonFieldType::BOOL:
        return EqualsIgnoreCase(raw, "true");
    default:
        return raw;
    }
}

struct WriteBackFailed : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Walks to the parent of the last segment, then replaces the member there. A missing member skips
// this one override, whereas the exception abandons all of them, because the caller then returns
// the original text.
void Apply(Json& root, const RcJsonFieldOverride& override) {
    const auto segments = Split(override.fieldPath.value_or(""));
    Json* node = &root;
    for (size_t i = 0; i + 1 < segments.size(); ++i) {
        // Stepping by name out of an array or a scalar cannot be done at all.
        if (!node->is_object()) throw WriteBackFailed("path goes through a non-object");
        auto member = node->find(segments[i]);
        if (member == node->end()) return;
        node = &*member;
    }
    // With "a" holding 5, the path "a.b" ends here quietly, while "a.b.c" has one more step to
    // take and throws in the loop.
    if (!node->is_object()) return;
    auto member = node->find(segments.back());
    if (member == node->end()) return; // overrides never add members
    *member = OverrideValue(override);
}

} // namespace

std::vector<RcJsonField> RcJsonParser::ParseJsonToFields(const std::optional<std::string>& json) {
    std::vector<RcJsonField> fields;
    if (!json || json->empty()) return fields;
    auto root = Parse(*json);
    // Top-level arrays and scalars have no member names to build paths from, so they give an empty
    // list.
    if (!root || !root->is_object()) return fields;
    try {
        Walk(*root, "", 0, fields);
    } catch (const std::exception&) {
        // What was gathered before the failure is the answer.
    }
    return fields;
}

std::optional<std::string>
RcJsonParser::ApplyFieldOverrides(const std::optional<std::string>& originalJson,
                                  const std::vector<RcJsonFieldOverride>& overrides) {
    if (overrides.empty() || !originalJson || originalJson->empty()) return originalJson;
    try {
        auto root = Parse(*originalJson);
        if (!root || !root->is_object()) return originalJson;
        // Overrides run in list order on the parsed copy, so for the same path the last one wins.
        for (const auto& override : overrides)
            if (override.isOverridden) Apply(*root, override);
        // The text is serialised anew without indentation, so its layout can change even when no
        // entry is marked as overridden. An override text with invalid UTF-8 makes dump throw,
        // which also leads back to the original.
        return root->dump();
    } catch (const std::exception&) {
        return originalJson;
    }
}

bool RcJsonParser::IsValidJson(const std::optional<std::string>& json) {
    if (!json || json->empty()) return false;
    const std::string_view text = TrimBlanks(*json);
    // Bare scalars such as 42 are valid JSON but are refused here. RcJsonValidator::IsValidJson
    // accepts them.
    if (text.empty() || (text.front() != '{' && text.front() != '[')) return false;
    return Parse(text).has_value();
}

bool RcJsonParser::IsJsonObject(const std::optional<std::string>& value) {
    if (!value || value->empty()) return false;
    const std::string_view text = TrimBlanks(*value);
    // The cheap look at both ends comes first, so most plain strings are turned down without a
    // parse.
    return !text.empty() && text.front() == '{' && text.back() == '}' && IsValidJson(value);
}

JsonFieldType RcJsonParser::InferFieldType(const Json& token) {
    // True for signed and unsigned integers alike. Null, arrays and objects fall through to
    // STRING.
    if (token.is_number_integer()) return JsonFieldType::INT;
    if (token.is_number_float()) return JsonFieldType::FLOAT;
    if (token.is_boolean()) return JsonFieldType::BOOL;
    return JsonFieldType::STRING;
}

RcFieldValue RcJsonFieldOverride::GetTypedValue() const {
    const std::string raw = valueRaw.value_or("");
    switch (type) {
    case JsonFieldType::FLOAT:
        // Parsed as double and then narrowed, so the result can differ slightly from what
        // OverrideValue writes into the JSON for the same text.
        return static_cast<float>(ParseInvariantDouble(raw).value_or(0.0));
    case JsonFieldType::INT:
        return ParseInvariantInt32(raw).value_or(0);
    case JsonFieldType::BOOL:
        return EqualsIgnoreCase(raw, "true");
    default:
        return raw;
    }
}

bool RcJsonValidator::IsValidJson(const std::optional<std::string>& json) {
    return json && !IsBlank(*json) && Parse(*json).has_value();
}

bool RcJsonValidator::IsValidJsonObject(const std::optional<std::string>& json) {
    if (!json || IsBlank(*json)) return false;
    auto parsed = Parse(*json);
    return parsed && parsed->is_object();
}

namespace {
std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// Clearing the error on success keeps a message from an earlier call from lingering when the
// caller reuses the variable.
bool Check(bool valid, const char* message, std::optional<std::string>& error) {
    if (valid)
        error.reset();
    else
        error = message;
    return valid;
}
} // namespace

bool RcJsonValidator::ValidateBool(const std::optional<std::string>& value,
                                   std::optional<std::string>& error) {
    if (!value) return Check(false, "Value cannot be null", error);
    const std::string lower = Lower(*value);
    // No trimming is done, so " true" is refused, although the number checks accept blanks around
    // the digits.
    return Check(lower == "true" || lower == "false", "Boolean value must be 'true' or 'false'", error);
}

bool RcJsonValidator::ValidateInt(const std::optional<std::string>& value,
                                  std::optional<std::string>& error) {
    if (!value) return Check(false, "Value cannot be null", error);
    return Check(ParseInvariantInt32(*value).has_value(), "Value must be a valid integer", error);
}

bool RcJsonValidator::ValidateFloat(const std::optional<std::string>& value,
                                    std::optional<std::string>& error) {
    if (!value) return Check(false, "Value cannot be null", error);
    return Check(ParseInvariantDouble(*value).has_value(), "Value must be a valid number", error);
}

bool RcJsonValidator::ValidateFieldValue(const std::optional<std::string>& value, JsonFieldType type,
                                         std::optional<std::string>& error) {
    // Null is refused for STRING as well, while an empty string passes as a STRING.
    if (!value) return Check(false, "Value cannot be null", error);
    switch (type) {
    case JsonFieldType::BOOL:
        return ValidateBool(value, error);
    case JsonFieldType::INT:
        return ValidateInt(value, error);
    case JsonFieldType::FLOAT:
        return ValidateFloat(value, error);
    case JsonFieldType::STRING:
        return Check(true, "", error);
    }
    // Reached only when the enum holds a number outside its four names, which a cast from a stored
    // integer can produce.
    error = "Unknown field type: " + std::to_string(static_cast<int32_t>(type));
    return false;
}

// Gives a canonical spelling and cannot report failure: " +7 " as INT becomes "7", "1.50" as FLOAT
// becomes "1.5", and an unreadable number becomes "0". Validate first where bad input must be
// noticed.
std::string RcJsonValidator::NormalizeFieldValue(const std::optional<std::string>& value,
                                                 JsonFieldType type) {
    switch (type) {
    case JsonFieldType::FLOAT: {
        auto number = value ? ParseInvariantDouble(*value) : std::nullopt;
        return number ? FormatInvariantDouble(*number) : "0";
    }
    case JsonFieldType::INT: {
        auto number = value ? ParseInvariantInt32(*value) : std::nullopt;
        return number ? std::to_string(*number) : "0";
    }
    case JsonFieldType::BOOL:
        return value && Lower(*value) == "true" ? "true" : "false";
    default:
        return value.value_or("");
    }
}

bool RcJsonValidator::TryParseFieldPath(const std::optional<std::string>& path,
                                        std::vector<std::string>& segments) {
    // Cleared before the check, so a failed call leaves no segments from earlier use.
    segments.clear();
    if (!path || IsBlank(*path)) return false;
    segments = Split(*path);
    return true;
}

} // namespace FelsorSDK::RemoteConfigOverride
