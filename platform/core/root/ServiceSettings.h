#pragma once

#include <string>

#include "Engine/Serialization.h"

namespace TessorinSDK {

// The services' remote update of their settings: the defaults are copied over the live
// settings first, so a key the remote JSON leaves out falls back to its default.
// An empty text logs `noDataLine`; a bad text logs `errorPrefix` and the reason, and
// keeps what the overlay had written before it failed. `match` is how member names find fields.
void ApplyRemoteSettings(const Engine::Serializable& defaults, Engine::Serializable& live,
                         const std::string& json, const std::string& noDataLine,
                         const std::string& errorPrefix,
                         Engine::FieldNameMatch match = Engine::FieldNameMatch::Exact);

} // namespace TessorinSDK
