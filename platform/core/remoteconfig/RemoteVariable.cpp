// The only place that sees the protocol-buffers dynamic value type.
#include <google/protobuf/struct.pb.h>

#include <charconv>
#include <cmath>
#include <limits>

#include "core/remoteconfig/RemoteConfigBase.h"

namespace TessorinSDK {

namespace {

// Truncation toward zero, held at the 32-bit limits (NaN never reaches here).
int32_t SaturatingInt32(double x) {
    if (x >= static_cast<double>(std::numeric_limits<int32_t>::max()))
        return std::numeric_limits<int32_t>::max();
    if (x <= static_cast<double>(std::numeric_limits<int32_t>::min()))
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(x);
}

} // namespace

RemoteVariable RemoteVariable::FromProto(const std::string& key, const google::protobuf::Value& value) {
    switch (value.kind_case()) {
    case google::protobuf::Value::kBoolValue:
        return RemoteVariable(key, value.bool_value());
    case google::protobuf::Value::kNumberValue: {
        const double x = value.number_value();
        // fmod keeps the sign of x, so -2.0000004 counts as whole as 3.0000001 does.
        if (std::fabs(std::fmod(x, 1.0)) < 1e-6) return RemoteVariable(key, SaturatingInt32(x));
        return RemoteVariable(key, static_cast<float>(x));
    }
    case google::protobuf::Value::kStringValue:
        return RemoteVariable(key, value.string_value());
    default:
        return RemoteVariable(key, std::monostate{});
    }
}

std::string RemoteValueText(const RemoteValue& value) {
    return std::visit(
        [](const auto& v) -> std::string {
            using V = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<V, std::monostate>) {
                return "";
            } else if constexpr (std::is_same_v<V, bool>) {
                return v ? "True" : "False";
            } else if constexpr (std::is_same_v<V, std::string>) {
                return v;
            } else {
                // Shortest text that reads back as the same number, '.' whatever the locale.
                char buffer[32];
                auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, v);
                return std::string(buffer, end);
            }
        },
        value);
}

} // namespace TessorinSDK
