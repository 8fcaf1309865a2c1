#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "core/analytics/Analytics.h"

namespace TessorinSDK {

// How platform event values are written: numbers and flags as JSON numbers and booleans, times
// as RFC 3339 text in UTC ("2024-05-01T12:34:56Z", 0, 3, 6 or 9 fraction digits) and lengths
// as seconds ending in "s", the protobuf JSON forms of those types.
nlohmann::ordered_json PlatformValueToJson(const PlatformValue& value);
// An object with the entries in order; a repeated key keeps its first place and the last value.
nlohmann::ordered_json PlatformEventToJson(const PlatformEventData& data);
// The value's text form: "True"/"False", decimal numbers, the time texts above; null as "".
std::string PlatformValueText(const PlatformValue& value);
// Compact JSON; bytes that are not UTF-8 are replaced rather than failing.
std::string DumpJson(const nlohmann::ordered_json& json);

std::string TimestampText(const PlatformTimestamp& timestamp);
std::string DurationText(const PlatformDuration& duration);

} // namespace TessorinSDK
