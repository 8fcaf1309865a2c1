/*
 * Answers a request to kEchoPath, whatever its method and without credentials, with a JSON
 * description of that request as it reached the handler.
 */
#include <cctype>

#include <nlohmann/json.hpp>

#include "Sandbox/Endpoints.h"

namespace Sandbox {

void AddEchoEndpoint(Router& router) {
    router.Add(
        "*", kEchoPath,
        [](const Request& request) {
            nlohmann::ordered_json headers = nlohmann::ordered_json::object();
            for (const auto& [name, value] : request.headers) {
                std::string lower;
                for (char c : name)
                    lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
                // The header name is lowercased only for this test, so credentials in any spelling
                // stay out of the reply while other names keep their case.
                if (lower == "authorization") continue;
                // A name that repeats in the same spelling keeps only its last value.
                headers[name] = value;
            }
            // Pairs in an array keep order and repeats: "a=1&a=2" gives [["a","1"],["a","2"]].
            nlohmann::ordered_json query = nlohmann::ordered_json::array();
            for (const auto& [name, value] : request.QueryPairs())
                query.push_back({name, value});
            nlohmann::ordered_json echo = {{"method", request.method}, {"target", request.target},
                                           {"path", request.Path()},   {"query", query},
                                           {"headers", headers},       {"body", request.body}};
            // Bytes that are not UTF-8 are replaced rather than failing the dump.
            return Reply::Json(echo.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace));
        },
        false);
}

} // namespace Sandbox
