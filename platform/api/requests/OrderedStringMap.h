#pragma once

#include <string>
#include <utility>
#include <vector>

namespace TessorinSDK {

// Text pairs in the order they were added: requests write identifiers and consent data so.
using OrderedStringMap = std::vector<std::pair<std::string, std::string>>;

} // namespace TessorinSDK
