/*
 * Registers the HTTP endpoints for identity tokens, email hashes, ad unit ids, configurations,
 * revenue posts, commands and the web client. Handlers check the request, ask IdentityState or
 * GameState for the current answer and turn it into JSON, so a change to either state shows in the
 * next reply. NeedsPackage wraps the handlers that require a package name, and ObjectBody checks
 * posted bodies.
 */
#include <nlohmann/json.hpp>
#include <openssl/evp.h>

#include "Engine/JsonText.h"
#include "Sandbox/Endpoints.h"
#include "Sandbox/Query.h"

namespace Sandbox {

namespace {

// Lower-case hex, two digits a byte, so 0xA3 becomes a3. A failed digest gives an empty string,
// which the revenue handler cannot match because it refuses empty tokens first.
std::string Sha1Hex(const std::string& bytes) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_sha1(), nullptr) != 1) return "";
    static constexpr char kHex[] = "0123456789abcdef";
    std::string hex;
    for (unsigned int i = 0; i < length; ++i) {
        hex += kHex[digest[i] >> 4];
        hex += kHex[digest[i] & 0x0F];
    }
    return hex;
}

// Every call here names the app; one that does not is refused before it is answered.
using Answer = std::function<Reply(const Request&)>;
// Wraps an answer so that a missing or empty parameter gets a 400 before the answer runs. The name
// is kept as a bare pointer, so it must outlive the router, as a string literal does.
Router::Handler NeedsPackage(const char* parameter, Answer answer) {
    return [parameter, answer = std::move(answer)](const Request& request) {
        if (request.Param(parameter).value_or("").empty())
            return Reply::Error(400, std::string(parameter) + " is required");
        return answer(request);
    };
}

std::string AdUnitIdsJson(const AdUnitIds& ids) {
    return nlohmann::json{{"banner_ad_unit_id", ids.banner},
                          {"rewarded_ad_unit_id", ids.rewarded},
                          {"interstitial_ad_unit_id", ids.interstitial},
                          {"interstitial_high_ad_unit_id", ids.interstitialHigh},
                          {"interstitial_medium_ad_unit_id", ids.interstitialMedium}}
        .dump();
}

nlohmann::json TokenJson(const UnifiedIdToken& token) {
    return {{"advertisingToken", token.advertisingToken},
            {"identityExpires", token.identityExpires},
            {"refreshExpires", token.refreshExpires},
            {"refreshFrom", token.refreshFrom}};
}

// A JSON object body, or nothing; nested no deeper than any outside JSON the program reads.
std::optional<nlohmann::json> ObjectBody(const Request& request) {
    // The parse error is dropped: callers answer bad JSON and JSON that is not an object with the
    // same 400.
    std::string error;
    auto json = Engine::ParseJsonText(request.body, error);
    if (!json || !json->is_object()) return std::nullopt;
    return json;
}

void AddUnifiedIdEndpoints(Router& router, IdentityState& state) {
    router.Add(
        "GET", "/unifiedid/status", NeedsPackage("packageId", [&state](const Request& request) {
            // An absent userId becomes the empty string, which gets the general setting unless a
            // setting was made for the empty id.
            const std::string user = request.Param("userId").value_or("");
            return Reply::Json(nlohmann::json{{"shouldUseUnifiedId", state.ShouldUseUnifiedId(user)}}.dump());
        }));
    // This GET can change state: without a prepared reply, each call issues a new numbered token.
    router.Add("GET", "/unifiedid/token", NeedsPackage("packageId", [&state](const Request&) {
                   return Reply::Json(TokenJson(state.NextToken(false)).dump());
               }));
    router.Add("GET", "/unifiedid/refresh", NeedsPackage("packageId", [&state](const Request&) {
                   return Reply::Json(TokenJson(state.NextToken(true)).dump());
               }));
    router.Add("GET", "/rampid/status", NeedsPackage("packageId", [&state](const Request& request) {
                   const std::string user = request.Param("userId").value_or("");
                   return Reply::Json(nlohmann::json{{"shouldUseRampId", state.ShouldUseRampId(user)}}.dump());
               }));
    router.Add(
        "GET", "/rampid/emailHash", NeedsPackage("packageId", [&state](const Request& request) {
            const EmailHash hash = state.GetEmailHash(request.Param("userId").value_or(""));
            return Reply::Json(
                nlohmann::json{{"SHA256", hash.sha256}, {"SHA1", hash.sha1}, {"MD5", hash.md5}}.dump());
        }));
}

void AddPlainEndpoints(Router& router, IdentityState& state) {
    for (const char* path : {IdentityState::kCoinsBoosterPath, IdentityState::kCelebrationPath}) {
        // The path is both the route and the key of the configuration. It is captured by value
        // because the loop variable is gone when a request comes, and the lookup at request time
        // gives a 404 once the configuration is cleared.
        router.Add("GET", path, NeedsPackage("packageId", [&state, path](const Request& request) {
                       auto configuration = state.GetMetaConfiguration(path);
                       if (!configuration)
                           return Reply::Error(404, "no configuration at " + std::string(path));
                       return Reply::Json(nlohmann::json{{"userId", request.Param("userId").value_or("")},
                                                         {"configurationId", configuration->configurationId},
                                                         {"parameters", configuration->parameters}}
                                              .dump());
                   }));
    }
    router.Add("GET", "/get/adUnitIds", NeedsPackage("packageId", [&state](const Request&) {
                   return Reply::Json(AdUnitIdsJson(state.GetAdUnitIds()));
               }));
    // A public file in a storage bucket: no credentials.
    router.AddPrefix(
        "GET", kAdUnitsFallbackPrefix,
        [&state](const Request& request) {
            const std::string name = request.Path().substr(std::string(kAdUnitsFallbackPrefix).size());
            const std::string suffix = ".json";
            // The size test comes first, as the subtraction would wrap for a name shorter than the
            // suffix. So a.json passes and .json alone does not. The rest of the name is not
            // looked at: accepted names get the same ids.
            const bool named = name.size() > suffix.size() &&
                               name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0;
            const auto ids = state.GetFallbackAdUnitIds();
            if (!named || !ids) return Reply::Error(404, "no file at " + request.Path());
            return Reply::Json(AdUnitIdsJson(*ids));
        },
        false);
    router.Add("POST", "/webhooks/revenues/admob", [&state](const Request& request) {
        auto body = ObjectBody(request);
        if (!body) return Reply::Error(400, "the revenue body is not a JSON object");
        // The type is checked here because value() below throws when a member is present but not a
        // string. An absent member passes and is read as empty text.
        for (const char* name : {"eventId", "token"}) {
            const auto member = body->find(name);
            if (member != body->end() && !member->is_string())
                return Reply::Error(400, std::string("the revenue body's ") + name + " is not text");
        }
        RevenuePost post;
        post.body = request.body;
        post.eventId = body->value("eventId", "");
        post.token = body->value("token", "");
        // The token must be the lower-case SHA-1 hex of the event id followed directly by the
        // secret: for e1 and key, the digest of e1key.
        post.tokenValid = !post.token.empty() && post.token == Sha1Hex(post.eventId + state.RevenueSecret());
        const bool valid = post.tokenValid;
        // Posts with a wrong token are recorded too, marked by tokenValid, before the 403 is sent.
        // The flag was copied out because post is moved away here.
        state.RecordRevenue(std::move(post));
        if (!valid) return Reply::Error(403, "the revenue token does not match");
        return Reply::Json("{}");
    });
    router.AddPrefix("GET", "/commands/", [&state](const Request& request) {
        // The id is decoded after the prefix is cut off, so an escaped slash stays part of the id.
        // It must then equal the key given to SetCommandReply.
        const std::string id = PercentDecode(request.Path().substr(std::string("/commands/").size()));
        auto reply = state.CommandReply(id);
        if (!reply) return Reply::Error(404, "no command " + id);
        return Reply::Json(*reply);
    });
}

void AddWebClientEndpoints(Router& router, GameState& users) {
    router.Add(
        "GET", "/webclient/get-userid", NeedsPackage("packageId", [&users](const Request& request) {
            const std::string idfv = request.Param("idfv").value_or("");
            std::string userId;
            // Users() returns a copy, so the loop runs without the lock. It goes on past a match,
            // so the last of several users with this idfv is answered. No match gives an empty
            // userId, not an error, and no user is created.
            for (const User& user : users.Users())
                if (!idfv.empty() && user.idfv == idfv) userId = user.userId;
            return Reply::Json(
                nlohmann::json{{"userId", userId}, {"market", "sandbox"}, {"platform", "android"}}.dump());
        }));
    router.Add("GET", "/webclient/user-status", NeedsPackage("packageId", [](const Request&) {
                   return Reply::Json(R"({"requiredDataFields":[],"verifications":[]})");
               }));
    // The posts are recorded by the server; their bodies only have to be JSON objects.
    for (const char* path : {"/webclient/register-user", "/webclient/user-data", "/webclient/gps-location"}) {
        router.Add("POST", path, NeedsPackage("packageId", [](const Request& request) {
                       if (!ObjectBody(request)) return Reply::Error(400, "the body is not a JSON object");
                       return Reply::Json("{}");
                   }));
    }
}

} // namespace

// The handlers keep references to both states, so these must outlive the router.
void AddIdentityEndpoints(Router& router, IdentityState& state, GameState& users) {
    AddUnifiedIdEndpoints(router, state);
    AddPlainEndpoints(router, state);
    AddWebClientEndpoints(router, users);
}

} // namespace Sandbox
