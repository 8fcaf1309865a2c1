// The sandbox's reading of a request: credentials, the query, JSON bodies of the game API.
// Input: a method byte, then the target, an Authorization header and the body, split by newlines.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include <google/protobuf/stubs/logging.h>
#include <nlohmann/json.hpp>

#include "Engine/Debug.h"
#include "ServerCore.h"

namespace {
std::unique_ptr<Sandbox::ServerCore> core;

std::string_view Line(std::string_view& rest) {
    const size_t end = rest.find('\n');
    std::string_view line = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    return line;
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Engine::Debug::SetStderrEnabled(false);
    google::protobuf::SetLogHandler(nullptr);
    core = std::make_unique<Sandbox::ServerCore>("sandbox:sandbox", std::filesystem::path(), 100);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    static const char* const methods[] = {"GET", "POST", "HEAD", "PUT"};
    std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
    Sandbox::Request request;
    request.method = methods[data[0] % 4];
    request.target = std::string(Line(rest));
    // Bit 2 of the first byte: the right credentials, so the endpoints behind them are reached.
    const std::string authorization =
        data[0] & 4 ? "Basic " + Sandbox::EncodeBase64("sandbox:sandbox") : std::string(Line(rest));
    request.headers.emplace_back("Authorization", authorization);
    request.body = std::string(rest);

    for (const auto& [name, value] : request.QueryPairs())
        if (name.size() > request.target.size() || value.size() > request.target.size()) __builtin_trap();
    const Sandbox::Decision decision = core->Handle(std::move(request));
    if (decision.reply.status < 100 || decision.reply.status > 599) __builtin_trap();
    // Every JSON reply, errors included, is JSON a client can read.
    if (decision.reply.contentType == "application/json" && !decision.reply.body.empty() &&
        !nlohmann::json::accept(decision.reply.body))
        __builtin_trap();
    core->ClearRequests();
    return 0;
}
