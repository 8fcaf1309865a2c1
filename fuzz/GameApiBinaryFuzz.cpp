// Binary parsing of the game API's replies and push frames.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include <google/protobuf/stubs/logging.h>

#include "GameApiReplies.h"
#include "tessorin/gameapi/MessageCodec.h"

using namespace tessorin::gameapi;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Invalid UTF-8 in a string field is logged by the runtime before the parse fails.
    google::protobuf::SetLogHandler(nullptr);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    auto message = NewReply(data[0]);
    if (!ParseBinary(bytes, *message)) return 0;

    // What parses writes back, unknown fields included, to bytes that parse to an equal message.
    std::string wire;
    if (!message->SerializeToString(&wire)) __builtin_trap();
    auto again = NewReply(data[0]);
    if (!ParseBinary(wire, *again) || !Equals(*message, *again) || HashCode(*message) != HashCode(*again)) {
        __builtin_trap();
    }

    // Its JSON form (which has no unknown fields) reads back and settles after one round.
    message->DiscardUnknownFields();
    std::string json;
    if (!WriteJson(*message, json)) return 0;
    auto first = NewReply(data[0]);
    if (!ParseJson(json, *first)) __builtin_trap();
    std::string json2;
    if (!WriteJson(*first, json2)) __builtin_trap();
    auto second = NewReply(data[0]);
    if (!ParseJson(json2, *second) || !Equals(*first, *second)) __builtin_trap();
    return 0;
}
