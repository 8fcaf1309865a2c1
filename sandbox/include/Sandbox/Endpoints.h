#pragma once

#include "Sandbox/GameState.h"
#include "Sandbox/IdentityState.h"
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

// The identity tokens ("unifiedid/status", "unifiedid/token", "unifiedid/refresh"), the hashed
// e-mail ("rampid/status", "rampid/emailHash"), the kit configurations, "get/adUnitIds", the ad
// revenue webhook (its token checked against the state's secret), "commands/<id>" and the web
// client's five paths; answers scripted through `state`.
void AddIdentityEndpoints(Router& router, IdentityState& state, GameState& users);

} // namespace Sandbox
