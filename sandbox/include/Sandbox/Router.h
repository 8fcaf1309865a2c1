#pragma once

#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "Sandbox/Request.h"

namespace Sandbox {

// Endpoints by exact path: the raw target up to "?", so "/a//b" and "/a/b" are different paths.
class Router {
public:
    using Handler = std::function<Reply(const Request&)>;

    // `method` "*" takes any method. Game-API paths check HTTP Basic credentials. A method and
    // path already served get the new handler, so a test can stand in for a sandbox endpoint.
    void Add(std::string method, std::string path, Handler handler, bool basicAuth = true);
    // Every path that starts with `prefix` and goes on after it, when no exact path matched
    // ("/commands/" serves "/commands/<id>").
    void AddPrefix(std::string method, std::string prefix, Handler handler, bool basicAuth = true);

    struct Lookup {
        Handler handler;        // empty when nothing matched
        bool basicAuth = true;  // unknown paths are checked too
        bool pathKnown = false; // some method is served there
    };
    Lookup Find(const std::string& method, const std::string& path) const;

private:
    struct Route {
        std::string method;
        std::string path;
        Handler handler;
        bool basicAuth;
        bool prefix = false;
    };
    mutable std::mutex _mutex;
    std::vector<Route> _routes;
};

} // namespace Sandbox
