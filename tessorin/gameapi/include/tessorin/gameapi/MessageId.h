#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tessorin::gameapi {

// The id of a binary in-game message, without the generated headers: empty when the bytes do not
// parse. For naming frames (in the log, say) where parsing them is not the job.
std::optional<std::string> InGameMessageIdOf(std::string_view bytes);

} // namespace tessorin::gameapi
