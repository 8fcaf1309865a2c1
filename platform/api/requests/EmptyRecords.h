#pragma once

#include <tuple>

namespace TessorinApi::Requests::Empty {

// No properties: an empty query (every POST, and calls whose query is built by hand).
struct EmptyRequest {
    static auto Properties() { return std::tuple<>(); }
};

// No members: any JSON object reply is accepted and discarded.
struct EmptyResponse {
    static auto Properties() { return std::tuple<>(); }
};

} // namespace TessorinApi::Requests::Empty
