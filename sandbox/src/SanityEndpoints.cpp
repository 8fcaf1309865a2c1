#include <nlohmann/json.hpp>

#include "Sandbox/Endpoints.h"

namespace Sandbox {

void AddSanityEndpoints(Router& router) {
    router.Add("GET", "/get/sanityCheck", [](const Request& request) {
        if (!request.Param("package")) return Reply::Error(400, "package is required");
        // The sandbox trusts every install; it echoes the client's own VPN verdict.
        const bool vpn = request.Header("vd").value_or("false") == "true";
        nlohmann::json reply = {
            {"isValidUser", true}, {"isFromAllowedCountry", true}, {"isUsingVpn", vpn}, {"fraudScore", 0}};
        return Reply::Json(reply.dump());
    });
    router.Add("GET", kConsentRegionPath, [](const Request&) {
        // No location is known on this machine.
        nlohmann::json reply = {{"countryCode", ""}, {"regionCode", ""}};
        return Reply::Json(reply.dump());
    });
}

} // namespace Sandbox
