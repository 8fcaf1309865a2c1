#include "Sandbox/Router.h"

namespace Sandbox {

void Router::Add(std::string method, std::string path, Handler handler, bool basicAuth) {
    std::lock_guard lock(_mutex);
    for (auto& route : _routes) {
        if (route.method != method || route.path != path) continue;
        route.handler = std::move(handler);
        route.basicAuth = basicAuth;
        return;
    }
    _routes.push_back(Route{std::move(method), std::move(path), std::move(handler), basicAuth});
}

Router::Lookup Router::Find(const std::string& method, const std::string& path) const {
    std::lock_guard lock(_mutex);
    Lookup lookup;
    for (const auto& route : _routes) {
        if (route.path != path) continue;
        if (!lookup.pathKnown) lookup.basicAuth = route.basicAuth;
        lookup.pathKnown = true;
        if (route.method == "*" || route.method == method) {
            lookup.handler = route.handler;
            lookup.basicAuth = route.basicAuth;
            return lookup;
        }
    }
    return lookup;
}

} // namespace Sandbox
