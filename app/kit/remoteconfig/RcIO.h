#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "kit/remoteconfig/SerializableRemoteConfig.h"

namespace FelsorSDK::Runtime::Utils::RemoteConfig {

// Reads and writes templates as JSON: absent members are left out, output is indented, a
// member holding null keeps the model's default, unknown members are ignored.
class RcIO {
public:
    // A default model for an empty text or the literal null; nothing (with the reader's
    // message in `error`) for text that is not JSON or a member of the wrong kind.
    static std::optional<SerializableRemoteConfig> LoadFromJson(std::string_view json, std::string& error);
    static std::string ToJson(const SerializableRemoteConfig& config);
};

} // namespace FelsorSDK::Runtime::Utils::RemoteConfig
