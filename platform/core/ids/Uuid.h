#pragma once

#include <string>

namespace TessorinSDK {

// A random version-4 UUID in lower-case hex, grouped 8-4-4-4-12.
std::string NewUuid();
// The same without the dashes: 32 hex digits.
std::string NewUuidHex();

} // namespace TessorinSDK
