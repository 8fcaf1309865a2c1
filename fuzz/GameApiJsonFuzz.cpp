// JSON parsing of the game API's replies and push frames, read as replies are: unknown members skipped.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include <google/protobuf/stubs/logging.h>

#include "GameApiReplies.h"
#include "tessorin/gameapi/MessageCodec.h"

using namespace tessorin::gameapi;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    google::protobuf::SetLogHandler(nullptr);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
    auto message = NewReply(data[0]);
    if (!ParseJson(text, *message, JsonRead::IgnoreUnknownFields)) return 0;

    // What parses writes back as JSON that parses, strictly, to an equal message.
    std::string json;
    if (!WriteJson(*message, json)) __builtin_trap();
    auto again = NewReply(data[0]);
    if (!ParseJson(json, *again) || !Equals(*message, *again)) __builtin_trap();

    // And as wire bytes that do the same.
    std::string wire;
    if (!message->SerializeToString(&wire)) __builtin_trap();
    auto fromWire = NewReply(data[0]);
    if (!ParseBinary(wire, *fromWire) || !Equals(*message, *fromWire)) __builtin_trap();
    return 0;
}
