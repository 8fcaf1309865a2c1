#pragma once

#include <string>
#include <tuple>

#include "api/requests/QueryRecord.h"

namespace TessorinApi {

// The query of the client's plain GET calls (identity tokens, hashed e-mail, meta configuration).
struct StandardRequestPayload {
    std::string packageId;
    std::string userId; // empty, and so left out, until a status reply gave one
    std::string idfa;   // empty without advertising consent
    std::string idfv;
    std::string gameVersion;
    std::string sdkVersion;

    static auto Properties() {
        using R = StandardRequestPayload;
        using Requests::Prop;
        return std::make_tuple(Prop("packageId", &R::packageId), Prop("userId", &R::userId),
                               Prop("idfa", &R::idfa), Prop("idfv", &R::idfv),
                               Prop("gameVersion", &R::gameVersion), Prop("sdkVersion", &R::sdkVersion));
    }
};

} // namespace TessorinApi
