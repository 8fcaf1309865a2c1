/*
 * Converts between JSON text and the remote config model. Loading parses the whole text first,
 * then descends through one reader per record type; each reader starts from a default record and
 * fills in the members it finds. A member of the wrong kind throws from any depth, and
 * LoadFromJson turns that into an error message and an empty result, so no half-read model gets
 * out. Writing mirrors the readers and leaves out texts that are not set, which keeps an absent
 * text distinct from an empty one.
 */
#include "kit/remoteconfig/RcIO.h"

#include <stdexcept>

#include "Engine/JsonText.h"
#include "kit/remoteconfig/InvariantNumbers.h"

namespace FelsorSDK::Runtime::Utils::RemoteConfig {

namespace {

using Json = nlohmann::ordered_json;

// Carries a message up through the nested readers. It stays inside this source, because
// LoadFromJson catches it as a std::exception.
class ReadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The position is the numeric RcValueType, used as an index in both directions. Reordering changes
// the meaning of templates, and a new name also needs the literal 4 raised in ReadValueType and
// WriteParameter.
const char* const kTypeNames[] = {"STRING", "NUMBER", "BOOLEAN", "JSON"};

// Each member is read only when present and not null, so it keeps the model's default.
template <class F> void Member(const Json& object, const char* name, F read) {
    // Since null is filtered out here, the read callbacks below never have to handle it.
    auto it = object.find(name);
    if (it == object.end() || it->is_null()) return;
    read(*it);
}

void RequireObject(const Json& value, const std::string& what) {
    if (!value.is_object()) throw ReadError(what + " must be an object");
}

// Scalars read into a text as their own text, as the template tools write them loosely.
void ReadText(const Json& value, RcText& target, const char* name) {
    // The integer test precedes the float test so that whole numbers keep their plain digits: 5
    // becomes "5", while 1e20 is a float and becomes "1E+20". Arrays and objects are refused.
    if (value.is_string())
        target = value.get<std::string>();
    else if (value.is_boolean())
        target = value.get<bool>() ? "True" : "False";
    else if (value.is_number_integer())
        target = value.dump();
    else if (value.is_number_float())
        target = FormatInvariantDouble(value.get<double>());
    else
        throw ReadError(std::string("'") + name + "' must be a text");
}

RcValueType ReadValueType(const Json& value) {
    // Numbers are not checked against the named kinds, so 7 is kept as it is and WriteParameter
    // puts it out as 7 again.
    if (value.is_number_integer()) return static_cast<RcValueType>(value.get<int32_t>());
    if (value.is_string()) {
        const std::string text = value.get<std::string>();
        // Names are tried before digits. "boolean" matches index 2 whatever its case, and the text
        // "2" gets to the same kind through the integer parser.
        for (int i = 0; i < 4; ++i)
            if (EqualsIgnoreCase(text, kTypeNames[i])) return static_cast<RcValueType>(i);
        if (auto number = ParseInvariantInt32(text)) return static_cast<RcValueType>(*number);
    }
    throw ReadError("'valueType' must name a value type, not " + value.dump());
}

// The member name is used for the error text alone. An exception from readOne ends the whole map,
// not just the one element.
template <class T, class F> RcMap<T> ReadMap(const Json& value, const char* name, F readOne) {
    RequireObject(value, std::string("'") + name + "'");
    RcMap<T> map;
    for (auto& [key, element] : value.items()) {
        if (element.is_null()) continue; // no record to hold
        map[key] = readOne(element);
    }
    return map;
}

ValueWrapper ReadWrapper(const Json& value) {
    RequireObject(value, "a value");
    ValueWrapper wrapper;
    Member(value, "value", [&](const Json& v) { ReadText(v, wrapper.Value, "value"); });
    return wrapper;
}

Parameter ReadParameter(const Json& value) {
    RequireObject(value, "a parameter");
    Parameter parameter;
    Member(value, "defaultValue", [&](const Json& v) { parameter.DefaultValue = ReadWrapper(v); });
    // Assigning even an empty map marks the member as present, so {} is written back as {}, while
    // an absent member stays absent.
    Member(value, "conditionalValues", [&](const Json& v) {
        parameter.ConditionalValues = ReadMap<ValueWrapper>(v, "conditionalValues", ReadWrapper);
    });
    Member(value, "description", [&](const Json& v) { ReadText(v, parameter.Description, "description"); });
    Member(value, "valueType", [&](const Json& v) { parameter.ValueType = ReadValueType(v); });
    return parameter;
}

// Parameters inside a group go through the same ReadParameter as those at the top level, so a
// change there affects both.
ParameterGroup ReadGroup(const Json& value) {
    RequireObject(value, "a parameter group");
    ParameterGroup group;
    Member(value, "parameters",
           [&](const Json& v) { group.Parameters = ReadMap<Parameter>(v, "parameters", ReadParameter); });
    Member(value, "description", [&](const Json& v) { ReadText(v, group.Description, "description"); });
    return group;
}

// Members are looked up by name, so their order in the text does not matter, except that with
// several errors the first one met in this sequence is reported.
SerializableRemoteConfig ReadConfig(const Json& value) {
    RequireObject(value, "the template");
    SerializableRemoteConfig config;
    Member(value, "conditions", [&](const Json& v) {
        if (!v.is_array()) throw ReadError("'conditions' must be an array");
        for (const auto& element : v) {
            // Null entries are dropped, so the list can be shorter than the array. The remaining
            // conditions keep their relative order.
            if (element.is_null()) continue;
            RequireObject(element, "a condition");
            Condition condition;
            Member(element, "name", [&](const Json& m) { ReadText(m, condition.Name, "name"); });
            Member(element, "expression",
                   [&](const Json& m) { ReadText(m, condition.Expression, "expression"); });
            Member(element, "tagColor", [&](const Json& m) { ReadText(m, condition.TagColor, "tagColor"); });
            config.Conditions.push_back(std::move(condition));
        }
    });
    Member(value, "parameters",
           [&](const Json& v) { config.Parameters = ReadMap<Parameter>(v, "parameters", ReadParameter); });
    Member(value, "version", [&](const Json& v) {
        RequireObject(v, "'version'");
        // A reference, so the lambdas below write straight into config. A copy would lose every
        // version field.
        auto& version = config.Version;
        Member(v, "versionNumber",
               [&](const Json& m) { ReadText(m, version.VersionNumber, "versionNumber"); });
        Member(v, "updateTime", [&](const Json& m) { ReadText(m, version.UpdateTime, "updateTime"); });
        Member(v, "updateUser", [&](const Json& m) {
            RequireObject(m, "'updateUser'");
            Member(m, "email", [&](const Json& e) { ReadText(e, version.UpdateUser.Email, "email"); });
        });
        Member(v, "updateOrigin", [&](const Json& m) { ReadText(m, version.UpdateOrigin, "updateOrigin"); });
        Member(v, "updateType", [&](const Json& m) { ReadText(m, version.UpdateType, "updateType"); });
    });
    Member(value, "parameterGroups", [&](const Json& v) {
        config.ParameterGroups = ReadMap<ParameterGroup>(v, "parameterGroups", ReadGroup);
    });
    return config;
}

void PutText(Json& object, const char* name, const RcText& text) {
    // A text that is set but empty is still written, as "".
    if (text) object[name] = *text;
}

Json WriteWrapper(const ValueWrapper& wrapper) {
    Json out = Json::object();
    PutText(out, "value", wrapper.Value);
    return out;
}

Json WriteParameter(const Parameter& parameter) {
    Json out = Json::object();
    // Written even when it holds no text, in which case it is an empty object.
    out["defaultValue"] = WriteWrapper(parameter.DefaultValue);
    if (parameter.ConditionalValues) {
        Json values = Json::object();
        for (const auto& [name, wrapper] : *parameter.ConditionalValues)
            values[name] = WriteWrapper(wrapper);
        out["conditionalValues"] = std::move(values);
    }
    PutText(out, "description", parameter.Description);
    // The lower bound is needed as well, because a number read from a template may be negative and
    // would index before the table.
    const auto type = static_cast<int32_t>(parameter.ValueType);
    if (type >= 0 && type < 4)
        out["valueType"] = kTypeNames[type];
    else
        out["valueType"] = type; // a kind without a name is written as its number
    return out;
}

Json WriteParameters(const RcMap<Parameter>& parameters) {
    Json out = Json::object();
    for (const auto& [key, parameter] : parameters)
        out[key] = WriteParameter(parameter);
    return out;
}

} // namespace

std::optional<SerializableRemoteConfig> RcIO::LoadFromJson(std::string_view json, std::string& error) {
    // A blank text returns before the parser runs, which would otherwise reject it. The error
    // string is left as the caller passed it.
    if (IsBlank(json)) return SerializableRemoteConfig{};
    auto parsed = Engine::ParseJsonText<Json>(json, error);
    if (!parsed) return std::nullopt;
    if (parsed->is_null()) return SerializableRemoteConfig{};
    // Catching std::exception covers both ReadError and the exceptions that the JSON library
    // throws from its own conversions.
    try {
        return ReadConfig(*parsed);
    } catch (const std::exception& e) {
        error = e.what();
        return std::nullopt;
    }
}

// ordered_json keeps insertion order, so the order of the assignments here is the order of the
// members in the output. The containers are created explicitly as arrays or objects, so an empty
// one is written as [] or {} and not as null.
std::string RcIO::ToJson(const SerializableRemoteConfig& config) {
    Json out = Json::object();
    Json conditions = Json::array();
    for (const auto& condition : config.Conditions) {
        Json item = Json::object();
        PutText(item, "name", condition.Name);
        PutText(item, "expression", condition.Expression);
        PutText(item, "tagColor", condition.TagColor);
        conditions.push_back(std::move(item));
    }
    out["conditions"] = std::move(conditions);
    out["parameters"] = WriteParameters(config.Parameters);
    Json version = Json::object();
    PutText(version, "versionNumber", config.Version.VersionNumber);
    PutText(version, "updateTime", config.Version.UpdateTime);
    Json user = Json::object();
    PutText(user, "email", config.Version.UpdateUser.Email);
    version["updateUser"] = std::move(user);
    PutText(version, "updateOrigin", config.Version.UpdateOrigin);
    PutText(version, "updateType", config.Version.UpdateType);
    out["version"] = std::move(version);
    Json groups = Json::object();
    for (const auto& [name, group] : config.ParameterGroups) {
        Json item = Json::object();
        item["parameters"] = WriteParameters(group.Parameters);
        PutText(item, "description", group.Description);
        groups[name] = std::move(item);
    }
    out["parameterGroups"] = std::move(groups);
    // Two-space indent, with non-ASCII characters written as they are. The replace handler puts
    // U+FFFD in place of invalid UTF-8, where the default handler would throw.
    return out.dump(2, ' ', false, Json::error_handler_t::replace);
}

} // namespace FelsorSDK::Runtime::Utils::RemoteConfig
