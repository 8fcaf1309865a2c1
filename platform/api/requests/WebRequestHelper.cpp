#include "api/requests/WebRequestHelper.h"

#include <stdexcept>

#include "Engine/Debug.h"

namespace TessorinApi::Requests::detail {

void LogHelperError(std::string_view message) {
    // Lines carry addresses, request bodies and what the peer sent: one line each, whatever they hold.
    Engine::Debug::LogError("[WebRequestHelper] " + Engine::EscapeForLog(message));
}

std::string JoinAddress(const std::string& baseUrl, const std::string& endpoint, const std::string& query) {
    // Slashes are not merged: an endpoint that starts with "/" gives two after the base.
    if (baseUrl.empty()) return endpoint + "?" + query;
    return baseUrl + "/" + endpoint + "?" + query;
}

} // namespace TessorinApi::Requests::detail
