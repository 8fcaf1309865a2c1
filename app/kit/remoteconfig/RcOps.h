#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace FelsorSDK::Runtime::Utils::RemoteConfig {

// The kinds of a remote value; stored as their integers.
enum class RcValueType : int32_t { STRING = 0, NUMBER = 1, BOOLEAN = 2, JSON = 3 };

class RcOps {
public:
    // The canonical text of a value of the kind: "true"/"false" for booleans, the shortest
    // invariant form for numbers that parse (others stay as typed), the text itself otherwise.
    static std::string Normalize(RcValueType type, const std::optional<std::string>& raw);
    // "true", "yes" and "on" in any case, or exactly "1"; nothing is trimmed.
    static bool ParseBool(const std::optional<std::string>& s);
    template <class T> static T Safe(const std::optional<T>& value, T fallback) {
        return value ? *value : std::move(fallback);
    }
};

} // namespace FelsorSDK::Runtime::Utils::RemoteConfig
