/*
 * Keeps a list of routes and picks the handler for a method and path, under one mutex so that
 * routes can be added while requests are looked up. Find hands out a copy of the handler, so the
 * caller runs it without holding the lock.
 */
#include "Sandbox/Router.h"

namespace Sandbox {

void Router::Add(std::string method, std::string path, Handler handler, bool basicAuth) {
    std::lock_guard lock(_mutex);
    for (auto& route : _routes) {
        // An exact route added again for the same method and path replaces the first in place.
        if (route.prefix || route.method != method || route.path != path) continue;
        route.handler = std::move(handler);
        route.basicAuth = basicAuth;
        return;
    }
    _routes.push_back(Route{std::move(method), std::move(path), std::move(handler), basicAuth});
}

void Router::AddPrefix(std::string method, std::string prefix, Handler handler, bool basicAuth) {
    std::lock_guard lock(_mutex);
    _routes.push_back(Route{std::move(method), std::move(prefix), std::move(handler), basicAuth, true});
}

Router::Lookup Router::Find(const std::string& method, const std::string& path) const {
    std::lock_guard lock(_mutex);
    Lookup lookup;
    // Exact paths first; prefixes only for a path that no exact route knows.
    for (const bool prefixes : {false, true}) {
        for (const auto& route : _routes) {
            // A prefix needs at least one more character: "/a/" matches "/a/b" but not "/a/".
            // Among prefixes the first one added wins, not the longest.
            const bool matches = route.prefix ? prefixes && path.size() > route.path.size() &&
                                                    path.compare(0, route.path.size(), route.path) == 0
                                              : !prefixes && route.path == path;
            if (!matches) continue;
            // If no method fits, the path is reported as known without a handler, with the
            // basicAuth of its first matching route.
            if (!lookup.pathKnown) lookup.basicAuth = route.basicAuth;
            lookup.pathKnown = true;
            if (route.method == "*" || route.method == method) {
                lookup.handler = route.handler;
                lookup.basicAuth = route.basicAuth;
                return lookup;
            }
        }
        if (lookup.pathKnown) return lookup;
    }
    return lookup;
}

} // namespace Sandbox
