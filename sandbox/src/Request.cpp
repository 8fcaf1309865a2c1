/*
 * Derives path, query, headers and parameters from a received request anew on each call, and
 * builds the JSON replies that handlers return. Path and Query cut the target at its first "?",
 * and Param searches the decoded pairs from QueryPairs.
 */
#include "Sandbox/Request.h"

#include <cctype>

#include <nlohmann/json.hpp>

#include "Sandbox/Query.h"

namespace Sandbox {

std::string Request::Path() const {
    return target.substr(0, target.find('?'));
}

std::string Request::Query() const {
    const auto mark = target.find('?');
    return mark == std::string::npos ? std::string() : target.substr(mark + 1);
}

// Tells "/a?" from "/a", for both of which Query returns an empty string.
bool Request::HasQuestionMark() const {
    return target.find('?') != std::string::npos;
}

// Names compare without regard to case, and the first match wins.
std::optional<std::string> Request::Header(const std::string& name) const {
    for (const auto& [key, value] : headers) {
        if (key.size() != name.size()) continue;
        bool same = true;
        for (size_t i = 0; i < key.size() && same; ++i)
            same = std::tolower(static_cast<unsigned char>(key[i])) ==
                   std::tolower(static_cast<unsigned char>(name[i]));
        if (same) return value;
    }
    return std::nullopt;
}

std::vector<std::pair<std::string, std::string>> Request::QueryPairs() const {
    return ParseQuery(Query());
}

// The first pair of that name wins; a name present without a value gives an empty string, not
// nullopt.
std::optional<std::string> Request::Param(const std::string& name) const {
    for (auto& [key, value] : QueryPairs())
        if (key == name) return std::move(value);
    return std::nullopt;
}

Reply Reply::Json(std::string body, int status) {
    Reply reply;
    reply.status = status;
    reply.body = std::move(body);
    return reply;
}

Reply Reply::Error(int status, const std::string& message) {
    // The message may quote the request, which need not be UTF-8.
    return Json(
        nlohmann::json{{"error", message}}.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace),
        status);
}

} // namespace Sandbox
