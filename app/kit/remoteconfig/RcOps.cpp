/*
 * Maps a raw remote value to text by its kind; Normalize leans on ParseBool for booleans, so
 * absent, empty or unknown boolean text comes out as "false".
 */
#include "kit/remoteconfig/RcOps.h"

#include "kit/remoteconfig/InvariantNumbers.h"

namespace FelsorSDK::Runtime::Utils::RemoteConfig {

std::string RcOps::Normalize(RcValueType type, const std::optional<std::string>& raw) {
    switch (type) {
    case RcValueType::BOOLEAN:
        return ParseBool(raw) ? "true" : "false";
    case RcValueType::NUMBER:
        if (raw) {
            // An absent number skips the parse and becomes empty text, not "0".
            if (auto number = ParseInvariantDouble(*raw)) return FormatInvariantDouble(*number);
        }
        return raw.value_or("");
    default:
        return raw.value_or("");
    }
}

bool RcOps::ParseBool(const std::optional<std::string>& s) {
    if (!s || s->empty()) return false;
    return EqualsIgnoreCase(*s, "true") || *s == "1" || EqualsIgnoreCase(*s, "yes") ||
           EqualsIgnoreCase(*s, "on");
}

} // namespace FelsorSDK::Runtime::Utils::RemoteConfig
