#pragma once

#include <functional>
#include <string>

namespace TessorinApi {

// Turns the query text built so far into its signature (score reports).
using SignatureDelegate = std::function<std::string(const std::string& query)>;

} // namespace TessorinApi
