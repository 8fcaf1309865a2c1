#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace Engine {

// Standard Base64 (RFC 4648 alphabet, "=" padding).
class Base64 {
public:
    static std::string Encode(std::string_view bytes);
    // The decoded bytes, or nothing when the text is not Base64; ASCII white space is skipped.
    static std::optional<std::string> Decode(std::string_view text);
};

} // namespace Engine
