#pragma once

#include <charconv>
#include <string>

// How the bonus popups write values into their log lines.
namespace TessorinSDK::BonusLogText {

inline const char* TrueFalse(bool value) {
    return value ? "True" : "False";
}

// The shortest text that reads back as the same float: 40 gives "40", 59.6 gives "59.6".
inline std::string FloatText(float value) {
    char buffer[32];
    auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return error == std::errc() ? std::string(buffer, end) : std::to_string(value);
}

} // namespace TessorinSDK::BonusLogText
