#pragma once

#include "Sandbox/GameState.h"
#include "Sandbox/Router.h"

namespace Sandbox {

// The path of the echo: any method, no credentials needed. It answers with what it received:
// {"method", "target", "path", "query": [[name, value]...], "headers": {...}, "body"};
// the Authorization header is left out.
inline constexpr const char* kEchoPath = "/echo";

void AddEchoEndpoint(Router& router);

// "android/first-launch" (an empty JSON object back) and "android/status/v2" (a GameStatusResponse),
// reading and writing the messages of tessorin/gameapi in their JSON form.
void AddStatusEndpoints(Router& router, GameState& state);

// The platform user API's location attributes, which the client asks at start-up and does not read.
inline constexpr const char* kConsentRegionPath = "/plarnest/location/attributes";

// "get/sanityCheck" (a valid user, the "vd" header's VPN verdict echoed) and the location attributes.
void AddSanityEndpoints(Router& router);

} // namespace Sandbox

namespace Sandbox {

// "post/game-key" registers an install's public key (its DER in Base64, "+" and "/" written as
// "%2B" and "%2F" before the query's own encoding); "webhooks/game-score" and its "/async" form
// take a report signed over the exact query text before "&signature=" with that key, refuse a
// bad signature (403), an unknown key (403), an unknown user (404) or a replay (409), and credit
// `amount` coins to the user. The registered keys live as long as the router.
void AddScoreEndpoints(Router& router, GameState& state);

} // namespace Sandbox
