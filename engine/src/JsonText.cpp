/*
 * Parses JSON text into one of two nlohmann value types. A syntax error or too much nesting comes
 * back as an empty optional with the reason in error.
 */
#include "Engine/JsonText.h"

namespace Engine {

template <class JsonType> std::optional<JsonType> ParseJsonText(std::string_view text, std::string& error) {
    struct TooDeep {};
    try {
        // The callback sees each array and object as it opens, before anything deeper is read.
        return JsonType::parse(text.begin(), text.end(),
                               [](int depth, typename JsonType::parse_event_t event, JsonType&) {
                                   // The outermost container opens at depth 0, so with a limit of
                                   // 3 the text "[[[" passes and a fourth bracket throws.
                                   if ((event == JsonType::parse_event_t::object_start ||
                                        event == JsonType::parse_event_t::array_start) &&
                                       depth >= kMaxJsonDepth)
                                       throw TooDeep();
                                   return true;
                               });
    } catch (const TooDeep&) {
        error = "nested deeper than " + std::to_string(kMaxJsonDepth) + " levels";
    } catch (const nlohmann::json::exception& e) {
        error = e.what();
    }
    return std::nullopt;
}

// The body is visible in this source alone, so a value type without an instantiation here fails to
// link.
template std::optional<nlohmann::json> ParseJsonText(std::string_view, std::string&);
template std::optional<nlohmann::ordered_json> ParseJsonText(std::string_view, std::string&);

} // namespace Engine
