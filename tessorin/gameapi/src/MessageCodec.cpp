#include "tessorin/gameapi/MessageCodec.h"

#include <climits>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <string>

#include <google/protobuf/descriptor.h>
#include <google/protobuf/io/coded_stream.h>
#include <google/protobuf/io/zero_copy_stream_impl_lite.h>
#include <google/protobuf/message.h>
#include <google/protobuf/stubs/common.h>
#include <google/protobuf/stubs/logging.h>
#include <google/protobuf/util/json_util.h>
#include <google/protobuf/wire_format_lite.h>
#include <nlohmann/json.hpp>

#include "Engine/Debug.h"
#include "Engine/JsonText.h"

namespace tessorin::gameapi {

namespace pb = google::protobuf;

CodecResult CodecResult::Failure(std::string reason) {
    CodecResult result;
    result._failed = true;
    result._error = reason.empty() ? std::string("unknown failure") : std::move(reason);
    return result;
}

namespace {

using Json = nlohmann::ordered_json;

// The runtime's own lines (an invalid UTF-8 text among them) go to the engine log, not to stderr.
void RouteRuntimeLog(pb::LogLevel level, const char*, int, const std::string& message) {
    const std::string line = "[protobuf] " + message;
    switch (level) {
    case pb::LOGLEVEL_INFO:
        Engine::Debug::Log(line);
        break;
    case pb::LOGLEVEL_WARNING:
        Engine::Debug::LogWarning(line);
        break;
    default:
        Engine::Debug::LogError(line);
        break;
    }
}

// Installed when the program starts, before any message is parsed.
[[maybe_unused]] const bool kRuntimeLogRouted = (pb::SetLogHandler(&RouteRuntimeLog), true);

std::string NotUtf8(const pb::FieldDescriptor* field, const pb::Descriptor* type) {
    return "field '" + field->name() + "' (" + std::to_string(field->number()) + ") of " + type->full_name() +
           " is not valid UTF-8";
}

// The runtime only says that a parse failed; this walks the same bytes to name the string field
// whose text is not UTF-8. Empty when there is none (the fault is another one).
std::string FindInvalidText(std::string_view bytes, const pb::Descriptor* type, int depth) {
    using Wire = pb::internal::WireFormatLite;
    constexpr int kMaxDepth = 100;
    if (depth > kMaxDepth) return {};
    pb::io::CodedInputStream input(reinterpret_cast<const std::uint8_t*>(bytes.data()),
                                   static_cast<int>(bytes.size()));
    for (;;) {
        const std::uint32_t tag = input.ReadTag();
        if (tag == 0) return {};
        const pb::FieldDescriptor* field = type->FindFieldByNumber(Wire::GetTagFieldNumber(tag));
        const bool text = field != nullptr && field->type() == pb::FieldDescriptor::TYPE_STRING;
        const bool nested = field != nullptr && field->type() == pb::FieldDescriptor::TYPE_MESSAGE;
        if (Wire::GetTagWireType(tag) != Wire::WIRETYPE_LENGTH_DELIMITED || !(text || nested)) {
            if (!Wire::SkipField(&input, tag)) return {};
            continue;
        }
        std::uint32_t length = 0;
        if (!input.ReadVarint32(&length)) return {};
        // A view of the field's bytes: nested messages are walked where they lie, not copied.
        const auto at = static_cast<size_t>(input.CurrentPosition());
        if (length > bytes.size() - at || !input.Skip(static_cast<int>(length))) return {};
        const std::string_view value = bytes.substr(at, length);
        if (text) {
            if (pb::internal::IsStructurallyValidUTF8(value.data(), static_cast<int>(value.size()))) continue;
            return NotUtf8(field, type);
        }
        const pb::Descriptor* inner = field->message_type();
        std::string found = FindInvalidText(value, inner, depth + 1);
        if (found.empty()) continue;
        // A text wrapper is its bare value: name the field that holds it.
        return inner->well_known_type() == pb::Descriptor::WELLKNOWNTYPE_STRINGVALUE ? NotUtf8(field, type)
                                                                                     : found;
    }
}

// The JSON reader matches a member by its lowerCamel name or by the name the schema spells.
const pb::FieldDescriptor* FindMember(const pb::Descriptor* type, const std::string& key) {
    for (int i = 0; i < type->field_count(); ++i) {
        const pb::FieldDescriptor* field = type->field(i);
        if (field->json_name() == key || field->name() == key) return field;
    }
    return nullptr;
}

std::string Misfit(const std::string& path, const char* expected) {
    return (path.empty() ? std::string("message") : path) + ": expected " + expected;
}

bool IsDynamicValue(const pb::FieldDescriptor* field) {
    return field->message_type() != nullptr &&
           field->message_type()->well_known_type() == pb::Descriptor::WELLKNOWNTYPE_VALUE;
}

// The stock 3.21 reader is lenient where the game API's reader is not: it takes an object for a
// list, nulls inside lists, wrappers and timestamps written as objects, a string for a boolean or
// a number in a string for an enum; with unknown members skipped it drops an unknown enum name,
// and an unknown member named "" can leave a stray field behind. So the text is checked here
// first, unknown members are removed here, and the stock reader then reads it strictly.
class JsonReview {
public:
    explicit JsonReview(bool dropUnknown) : _dropUnknown(dropUnknown) {}

    std::string Message(Json& object, const pb::Descriptor* type, const std::string& path) const {
        if (!object.is_object()) return Misfit(path, "an object");
        for (auto it = object.begin(); it != object.end();) {
            const pb::FieldDescriptor* field = FindMember(type, it.key());
            if (field == nullptr) {
                // Kept in strict mode, for the stock reader to refuse.
                it = _dropUnknown ? object.erase(it) : std::next(it);
                continue;
            }
            const std::string memberPath = path.empty() ? it.key() : path + "." + it.key();
            if (std::string error = it->is_null() ? std::string() : Member(*it, field, memberPath);
                !error.empty()) {
                return error;
            }
            ++it;
        }
        return {};
    }

private:
    std::string Member(Json& member, const pb::FieldDescriptor* field, const std::string& path) const {
        if (field->is_map()) {
            if (!member.is_object()) return Misfit(path, "an object");
            const pb::FieldDescriptor* mapValue = field->message_type()->map_value();
            for (auto& [key, entry] : member.items()) {
                if (std::string error = Element(entry, mapValue, path + "[\"" + key + "\"]");
                    !error.empty()) {
                    return error;
                }
            }
            return {};
        }
        if (field->is_repeated()) {
            if (!member.is_array()) return Misfit(path, "an array");
            for (std::size_t i = 0; i < member.size(); ++i) {
                if (std::string error = Element(member[i], field, path + "[" + std::to_string(i) + "]");
                    !error.empty()) {
                    return error;
                }
            }
            return {};
        }
        return Value(member, field, path);
    }

    std::string Element(Json& element, const pb::FieldDescriptor* field, const std::string& path) const {
        if (element.is_null() && !IsDynamicValue(field)) return Misfit(path, "a value, not null");
        return Value(element, field, path);
    }

    // One value of the field's kind: a singular field, a list element or a map value.
    std::string Value(Json& value, const pb::FieldDescriptor* field, const std::string& path) const {
        using Cpp = pb::FieldDescriptor::CppType;
        switch (field->cpp_type()) {
        case Cpp::CPPTYPE_STRING:
            return value.is_string() ? std::string() : Misfit(path, "a string");
        case Cpp::CPPTYPE_BOOL:
            return value.is_boolean() ? std::string() : Misfit(path, "true or false");
        case Cpp::CPPTYPE_ENUM:
            if (value.is_number()) return {};
            if (!value.is_string()) return Misfit(path, "an enum name or number");
            if (field->enum_type()->FindValueByName(value.get_ref<const std::string&>()) == nullptr) {
                return path + ": invalid value \"" + value.get_ref<const std::string&>() + "\" for enum " +
                       field->enum_type()->full_name();
            }
            return {};
        case Cpp::CPPTYPE_MESSAGE:
            break;
        default:
            return value.is_number() || value.is_string() ? std::string() : Misfit(path, "a number");
        }

        const pb::Descriptor* type = field->message_type();
        using Wkt = pb::Descriptor::WellKnownType;
        switch (type->well_known_type()) {
        case Wkt::WELLKNOWNTYPE_UNSPECIFIED:
            return Message(value, type, path);
        case Wkt::WELLKNOWNTYPE_TIMESTAMP:
        case Wkt::WELLKNOWNTYPE_DURATION:
        case Wkt::WELLKNOWNTYPE_FIELDMASK:
            return value.is_string() ? std::string() : Misfit(path, "a string");
        case Wkt::WELLKNOWNTYPE_VALUE:
            return {};
        case Wkt::WELLKNOWNTYPE_LISTVALUE:
            return value.is_array() ? std::string() : Misfit(path, "an array");
        case Wkt::WELLKNOWNTYPE_STRUCT:
        case Wkt::WELLKNOWNTYPE_ANY:
            return value.is_object() ? std::string() : Misfit(path, "an object");
        default:
            return Value(value, type->FindFieldByNumber(1), path); // a wrapper is its bare value
        }
    }

    bool _dropUnknown;
};

// Deterministic wire bytes: known fields in number order (map entries sorted by key), then the
// unknown fields in the order read. Equals compares these, so HashCode agrees with it.
std::string CanonicalBytes(const pb::Message& message) {
    std::string bytes;
    {
        pb::io::StringOutputStream stream(&bytes);
        pb::io::CodedOutputStream coded(&stream);
        coded.SetSerializationDeterministic(true);
        message.SerializePartialToCodedStream(&coded);
    }
    return bytes;
}

} // namespace

CodecResult WriteJson(const pb::Message& message, std::string& json, JsonWrite mode) {
    pb::util::JsonPrintOptions options;
    options.always_print_primitive_fields = mode == JsonWrite::WithDefaultValues;
    std::string text;
    const auto status = pb::util::MessageToJsonString(message, &text, options);
    if (!status.ok()) {
        return CodecResult::Failure("cannot write " + message.GetDescriptor()->full_name() +
                                    " as JSON: " + std::string(status.message()));
    }
    json = std::move(text);
    return CodecResult::Success();
}

CodecResult ParseJson(std::string_view json, pb::Message& target, JsonRead mode) {
    const pb::Descriptor* type = target.GetDescriptor();
    const auto fail = [&](const std::string& why) {
        return CodecResult::Failure("invalid JSON for " + type->full_name() + ": " + why);
    };
    // Deep text is refused as it is read, before any recursive walk of the tree.
    std::string why;
    std::optional<Json> read = Engine::ParseJsonText<Json>(json, why);
    if (!read) return fail(why);
    Json tree = std::move(*read);
    // A well-known type at the top has its own JSON form; the stock reader checks it.
    if (type->well_known_type() == pb::Descriptor::WELLKNOWNTYPE_UNSPECIFIED) {
        const JsonReview review(mode == JsonRead::IgnoreUnknownFields);
        if (std::string error = review.Message(tree, type, {}); !error.empty()) return fail(error);
    }
    std::string checked;
    try {
        checked = tree.dump();
    } catch (const Json::exception& e) {
        return fail(e.what());
    }

    std::unique_ptr<pb::Message> parsed(target.New());
    const auto status = pb::util::JsonStringToMessage(checked, parsed.get(), pb::util::JsonParseOptions());
    if (!status.ok()) return fail(std::string(status.message()));
    target.GetReflection()->Swap(&target, parsed.get());
    return CodecResult::Success();
}

CodecResult ParseBinary(std::string_view bytes, pb::Message& target) {
    const std::string& typeName = target.GetDescriptor()->full_name();
    std::unique_ptr<pb::Message> parsed(target.New());
    if (bytes.size() > static_cast<std::size_t>(INT_MAX) ||
        !parsed->ParseFromArray(bytes.data(), static_cast<int>(bytes.size()))) {
        std::string reason;
        if (bytes.size() <= static_cast<std::size_t>(INT_MAX))
            reason = FindInvalidText(bytes, target.GetDescriptor(), 0);
        if (reason.empty()) reason = "truncated or malformed field, tag or length";
        return CodecResult::Failure("invalid protocol-buffers data for " + typeName + ": " + reason);
    }
    target.GetReflection()->Swap(&target, parsed.get());
    return CodecResult::Success();
}

std::string ToString(const pb::Message& message) {
    std::string json;
    const CodecResult result = WriteJson(message, json);
    return result ? json : "<" + result.Error() + ">";
}

bool Equals(const pb::Message& a, const pb::Message& b) {
    if (&a == &b) return true;
    return a.GetDescriptor() == b.GetDescriptor() && CanonicalBytes(a) == CanonicalBytes(b);
}

std::size_t HashCode(const pb::Message& message) {
    return std::hash<std::string>{}(CanonicalBytes(message));
}

} // namespace tessorin::gameapi
