#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace Engine {

// Outside and stored JSON may nest at most this many arrays and objects: deeper text would
// overflow the stack in the recursive walks (dump, copies) that every reader does later.
inline constexpr int kMaxJsonDepth = 100;

// Parses JSON text from outside the program or from a stored copy. On failure returns nothing
// and sets error to why: the parser's own message, or "nested deeper than 100 levels".
template <class JsonType = nlohmann::json>
std::optional<JsonType> ParseJsonText(std::string_view text, std::string& error);

extern template std::optional<nlohmann::json> ParseJsonText(std::string_view, std::string&);
// Members in the order the text names them.
extern template std::optional<nlohmann::ordered_json> ParseJsonText(std::string_view, std::string&);

} // namespace Engine
