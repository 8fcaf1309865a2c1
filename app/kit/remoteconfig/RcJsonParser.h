#pragma once

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "kit/remoteconfig/RcJsonField.h"

namespace FelsorSDK::RemoteConfigOverride {

// Flattens a JSON object into its leaf fields and writes field overrides back into it.
// Failures never reach the caller and are not logged: they give what was gathered, or the
// text as it was given.
class RcJsonParser {
public:
    // Leaf fields depth-first in document order, with "."-joined paths; objects are walked,
    // not listed. Empty for text that is not a JSON object.
    static std::vector<RcJsonField> ParseJsonToFields(const std::optional<std::string>& json);
    // The active overrides laid over the object, written compact; the input unchanged when
    // there is nothing to apply or the write-back fails.
    static std::optional<std::string> ApplyFieldOverrides(const std::optional<std::string>& originalJson,
                                                          const std::vector<RcJsonFieldOverride>& overrides);
    static bool IsValidJson(const std::optional<std::string>& json);
    static bool IsJsonObject(const std::optional<std::string>& value);
    static JsonFieldType InferFieldType(const nlohmann::ordered_json& token);
};

// Validation and normalisation of typed-in field values.
class RcJsonValidator {
public:
    static bool IsValidJson(const std::optional<std::string>& json);
    static bool IsValidJsonObject(const std::optional<std::string>& json);
    // On failure `error` says why; on success it is cleared (absent).
    static bool ValidateFieldValue(const std::optional<std::string>& value, JsonFieldType type,
                                   std::optional<std::string>& error);
    static bool ValidateBool(const std::optional<std::string>& value, std::optional<std::string>& error);
    static bool ValidateInt(const std::optional<std::string>& value, std::optional<std::string>& error);
    static bool ValidateFloat(const std::optional<std::string>& value, std::optional<std::string>& error);
    static std::string NormalizeFieldValue(const std::optional<std::string>& value, JsonFieldType type);
    static bool TryParseFieldPath(const std::optional<std::string>& path, std::vector<std::string>& segments);
};

} // namespace FelsorSDK::RemoteConfigOverride
