#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Sandbox {

// A request as it arrived: the raw target is kept byte for byte.
struct Request {
    std::string method;
    std::string target;
    std::vector<std::pair<std::string, std::string>> headers; // in arrival order
    std::string body;

    // The target before the first "?" (double slashes kept).
    std::string Path() const;
    // The target after the first "?", or empty.
    std::string Query() const;
    bool HasQuestionMark() const;
    // First header of that name, ignoring case.
    std::optional<std::string> Header(const std::string& name) const;
    // Decoded query pairs in order ("+" stays "+").
    std::vector<std::pair<std::string, std::string>> QueryPairs() const;
    // The first decoded query value of that name.
    std::optional<std::string> Param(const std::string& name) const;
};

struct Reply {
    int status = 200;
    std::string contentType = "application/json";
    std::string body;
    std::vector<std::pair<std::string, std::string>> headers;
    // Take the request and never answer it, holding the connection open (as a stalled fault does).
    bool stall = false;

    static Reply Json(std::string body, int status = 200);
    // {"error": message}
    static Reply Error(int status, const std::string& message);
};

} // namespace Sandbox
