/*
 * Turns platform event values into JSON and into plain text. Two visitors pick the form for the
 * kind a value holds, and both use the same time and duration writers, so these read alike in
 * either output. PlatformEventToJson builds an object out of single values, and DumpJson turns
 * finished JSON into the text that the event queue logs and stores.
 */
#include "core/analytics/PlatformEventJson.h"

#include <charconv>
#include <cstdio>
#include <ctime>

namespace TessorinSDK {

namespace {

// ".123", ".123456" or ".123456789" as the nanoseconds need; nothing for whole seconds.
std::string Fraction(int32_t nanos) {
    // The tests go from coarse to fine, so the shortest group of three digits that loses nothing
    // wins: 500000000 gives ".500", 1500000 gives ".001500" and 1500 gives ".000001500".
    if (nanos <= 0) return "";
    char digits[16];
    if (nanos % 1000000 == 0)
        std::snprintf(digits, sizeof digits, ".%03d", nanos / 1000000);
    else if (nanos % 1000 == 0)
        std::snprintf(digits, sizeof digits, ".%06d", nanos / 1000);
    else
        std::snprintf(digits, sizeof digits, ".%09d", nanos);
    return digits;
}

std::string DoubleText(double value) {
    char buffer[32];
    auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return error == std::errc() ? std::string(buffer, end) : std::to_string(value);
}

} // namespace

// nanos counts forward from seconds, also before 1970: seconds -1 with nanos 500000000 gives
// "1969-12-31T23:59:59.500Z".
std::string TimestampText(const PlatformTimestamp& timestamp) {
    const std::time_t seconds = static_cast<std::time_t>(timestamp.seconds);
    std::tm parts{};
    gmtime_r(&seconds, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &parts);
    return text + Fraction(timestamp.nanos) + "Z";
}

std::string DurationText(const PlatformDuration& duration) {
    // The sign is taken from both parts and written once, because zero seconds cannot carry it: 0
    // and -500000000 give "-0.500s", and -3 and -250000000 give "-3.250s".
    const bool negative = duration.seconds < 0 || duration.nanos < 0;
    const int64_t seconds = duration.seconds < 0 ? -duration.seconds : duration.seconds;
    const int32_t nanos = duration.nanos < 0 ? -duration.nanos : duration.nanos;
    return (negative ? "-" : "") + std::to_string(seconds) + Fraction(nanos) + "s";
}

nlohmann::ordered_json PlatformValueToJson(const PlatformValue& value) {
    // std::visit needs a matching overload for every kind PlatformValue can hold, so a new kind
    // needs one here and in PlatformValueText.
    struct Visitor {
        nlohmann::ordered_json operator()(std::monostate) const { return nullptr; }
        nlohmann::ordered_json operator()(bool v) const { return v; }
        nlohmann::ordered_json operator()(int32_t v) const { return v; }
        nlohmann::ordered_json operator()(int64_t v) const { return v; }
        nlohmann::ordered_json operator()(double v) const { return v; }
        nlohmann::ordered_json operator()(const std::string& v) const { return v; }
        nlohmann::ordered_json operator()(const PlatformTimestamp& v) const { return TimestampText(v); }
        nlohmann::ordered_json operator()(const PlatformDuration& v) const { return DurationText(v); }
    };
    return std::visit(Visitor{}, value);
}

nlohmann::ordered_json PlatformEventToJson(const PlatformEventData& data) {
    // Starting from an explicit object makes an event without data come out as {} and not as null.
    nlohmann::ordered_json object = nlohmann::ordered_json::object();
    for (const auto& [key, value] : data)
        object[key] = PlatformValueToJson(value);
    return object;
}

std::string PlatformValueText(const PlatformValue& value) {
    struct Visitor {
        std::string operator()(std::monostate) const { return ""; }
        std::string operator()(bool v) const { return v ? "True" : "False"; }
        std::string operator()(int32_t v) const { return std::to_string(v); }
        std::string operator()(int64_t v) const { return std::to_string(v); }
        std::string operator()(double v) const { return DoubleText(v); }
        std::string operator()(const std::string& v) const { return v; }
        std::string operator()(const PlatformTimestamp& v) const { return TimestampText(v); }
        std::string operator()(const PlatformDuration& v) const { return DurationText(v); }
    };
    return std::visit(Visitor{}, value);
}

std::string DumpJson(const nlohmann::ordered_json& json) {
    // With nlohmann's default strict handler, dump would throw on invalid UTF-8, and LogEvent does
    // not catch that. The indent of -1 keeps the text on one line.
    return json.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

} // namespace TessorinSDK
