#pragma once

#include <charconv>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace FelsorSDK::TessoMeta {

// A kit configuration handler fed by the game API.
class IMetaHandler {
public:
    virtual ~IMetaHandler() = default;
    virtual std::string EndPoint() const = 0;
    virtual bool IsOn() const = 0;
    virtual bool IsReady() const = 0;
    virtual float ReadyTime() const = 0;
    virtual const std::string& Parameters() const = 0;
    virtual void GetConfig() = 0;
};

// One decimal 32-bit piece of a handler's parameters text, blanks around it allowed.
inline std::optional<int32_t> ParseMetaInt(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    int32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

} // namespace FelsorSDK::TessoMeta
