#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <variant>

#include "Engine/Serialization.h"

namespace FelsorSDK::RemoteConfigOverride {

// The kind of one leaf field of a JSON remote value; stored as its integer (numbered
// differently from RcValueType).
enum class JsonFieldType : int32_t { BOOL = 0, INT = 1, FLOAT = 2, STRING = 3 };

// One leaf field of a flattened JSON object.
class RcJsonField {
public:
    RcJsonField(std::string path, std::string name, JsonFieldType type, std::string originalValue,
                int32_t depth)
        : _path(std::move(path)), _name(std::move(name)), _type(type),
          _originalValue(std::move(originalValue)), _depth(depth) {}

    const std::string& Path() const { return _path; }
    const std::string& Name() const { return _name; }
    JsonFieldType Type() const { return _type; }
    const std::string& OriginalValue() const { return _originalValue; }
    int32_t Depth() const { return _depth; }

private:
    std::string _path;
    std::string _name;
    JsonFieldType _type;
    std::string _originalValue;
    int32_t _depth;
};

using RcFieldValue = std::variant<bool, int32_t, float, std::string>;

// An override of one field, kept inside an override entry; an absent text is std::nullopt.
class RcJsonFieldOverride : public Engine::Serializable {
public:
    std::optional<std::string> fieldPath;
    JsonFieldType type = JsonFieldType::BOOL;
    std::optional<std::string> valueRaw;
    bool isOverridden = false;

    RcJsonFieldOverride() = default;
    RcJsonFieldOverride(std::optional<std::string> fieldPath, JsonFieldType type,
                        std::optional<std::string> valueRaw, bool isOverridden)
        : fieldPath(std::move(fieldPath)), type(type), valueRaw(std::move(valueRaw)),
          isOverridden(isOverridden) {}

    void DeclareFields(Engine::FieldRegistry& fields) override {
        fields.Field("fieldPath", fieldPath)
            .Field("type", type)
            .Field("valueRaw", valueRaw)
            .Field("isOverridden", isOverridden);
    }

    // FLOAT and INT parse (0 when they do not), BOOL is "true" in any case, else the text.
    RcFieldValue GetTypedValue() const;
};

} // namespace FelsorSDK::RemoteConfigOverride
