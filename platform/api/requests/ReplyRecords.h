#pragma once

#include <string>
#include <tuple>

#include "api/requests/QueryRecord.h"

namespace TessorinApi::Requests::UnifiedId {

struct UnifiedIdStatusResponse {
    bool shouldUseUnifiedId = false;

    static auto Properties() {
        return std::make_tuple(Prop("shouldUseUnifiedId", &UnifiedIdStatusResponse::shouldUseUnifiedId));
    }
};

// The last three members are ISO 8601 date-times.
struct UnifiedIdTokenResponse {
    std::string advertisingToken;
    std::string identityExpires;
    std::string refreshExpires;
    std::string refreshFrom;

    static auto Properties() {
        using R = UnifiedIdTokenResponse;
        return std::make_tuple(
            Prop("advertisingToken", &R::advertisingToken), Prop("identityExpires", &R::identityExpires),
            Prop("refreshExpires", &R::refreshExpires), Prop("refreshFrom", &R::refreshFrom));
    }
};

// The same four members as the token reply.
struct UnifiedIdRefreshResponse {
    std::string advertisingToken;
    std::string identityExpires;
    std::string refreshExpires;
    std::string refreshFrom;

    static auto Properties() {
        using R = UnifiedIdRefreshResponse;
        return std::make_tuple(
            Prop("advertisingToken", &R::advertisingToken), Prop("identityExpires", &R::identityExpires),
            Prop("refreshExpires", &R::refreshExpires), Prop("refreshFrom", &R::refreshFrom));
    }
};

} // namespace TessorinApi::Requests::UnifiedId

namespace TessorinApi::Requests::LiveRamp {

struct LiveRampStatusResponse {
    bool shouldUseRampId = false;

    static auto Properties() {
        return std::make_tuple(Prop("shouldUseRampId", &LiveRampStatusResponse::shouldUseRampId));
    }
};

// The user's hashed e-mail in three digests.
struct LiveRampEmailHashResponse {
    std::string SHA256;
    std::string SHA1;
    std::string MD5;

    static auto Properties() {
        using R = LiveRampEmailHashResponse;
        return std::make_tuple(Prop("SHA256", &R::SHA256), Prop("SHA1", &R::SHA1), Prop("MD5", &R::MD5));
    }
};

} // namespace TessorinApi::Requests::LiveRamp

namespace TessorinApi::Requests::TessoMeta {

// `parameters` holds the configuration as integers separated by commas.
struct MetaResponse {
    std::string userId;
    std::string configurationId;
    std::string parameters;

    static auto Properties() {
        using R = MetaResponse;
        return std::make_tuple(Prop("userId", &R::userId), Prop("configurationId", &R::configurationId),
                               Prop("parameters", &R::parameters));
    }
};

// Declared with its accessors; the meta configuration calls use StandardRequestPayload.
struct MetaPayload {
    std::string packageId;
    std::string gameVersion;
    std::string userId;
    std::string idfv;
    std::string idfa;

    static auto Properties() {
        using R = MetaPayload;
        return std::make_tuple(Prop("packageId", &R::packageId), Prop("gameVersion", &R::gameVersion),
                               Prop("userId", &R::userId), Prop("idfv", &R::idfv), Prop("idfa", &R::idfa));
    }
};

} // namespace TessorinApi::Requests::TessoMeta
