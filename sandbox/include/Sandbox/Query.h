#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Sandbox {

// "%XX" becomes its byte; "+" is a plus sign, never a blank; a stray "%" stays.
std::string PercentDecode(std::string_view text);

// "a=1&b=2" as decoded pairs in order; a piece without "=" has an empty value.
std::vector<std::pair<std::string, std::string>> ParseQuery(std::string_view query);

} // namespace Sandbox
