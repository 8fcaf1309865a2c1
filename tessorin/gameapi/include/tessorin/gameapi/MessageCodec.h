#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace google::protobuf {
class Message;
} // namespace google::protobuf

namespace tessorin::gameapi {

// What a conversion gave: success, or the reason it failed (never empty then).
class CodecResult {
public:
    static CodecResult Success() { return CodecResult(); }
    static CodecResult Failure(std::string reason);

    bool Ok() const { return !_failed; }
    explicit operator bool() const { return Ok(); }
    const std::string& Error() const { return _error; }

private:
    bool _failed = false;
    std::string _error;
};

enum class JsonWrite {
    Default,           // plain fields at their default and empty lists left out
    WithDefaultValues, // those written too; absent messages, wrappers and oneofs still left out
};

enum class JsonRead {
    Strict,              // an unknown member name is an error
    IgnoreUnknownFields, // unknown member names are skipped (every reply)
};

// The proto3 JSON form: lowerCamel names, int64 as strings, wrappers as bare values, enums by name.
// On failure `json` keeps what it held.
CodecResult WriteJson(const google::protobuf::Message& message, std::string& json,
                      JsonWrite mode = JsonWrite::Default);

// Replaces `target` with the message that `json` holds; on failure `target` keeps what it held.
// Fails on text that is not JSON, is nested over 100 levels, or has a member that does not fit its
// field (an object for a list, a string for a boolean, an enum name the enum does not have ...).
CodecResult ParseJson(std::string_view json, google::protobuf::Message& target,
                      JsonRead mode = JsonRead::Strict);

// Replaces `target` with the message that the wire bytes hold; on failure `target` keeps what it held.
// Unknown fields are kept and written again after the known ones.
CodecResult ParseBinary(std::string_view bytes, google::protobuf::Message& target);

// The diagnostic text: the default JSON form, or a bracketed reason when the message cannot be written.
std::string ToString(const google::protobuf::Message& message);

// Same type and equal fields, oneof case and unknown fields (in the order they were read).
bool Equals(const google::protobuf::Message& a, const google::protobuf::Message& b);
// Consistent with Equals: equal messages give equal codes.
std::size_t HashCode(const google::protobuf::Message& message);

} // namespace tessorin::gameapi
