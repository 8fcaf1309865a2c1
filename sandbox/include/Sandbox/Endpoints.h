#pragma once

#include "Sandbox/EventsRecord.h"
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

// The analytics events endpoint: its own path, outside the game API, guarded by "x-api-token".
inline constexpr const char* kEventsPath = "/platform/events";

// "webhooks/games/track-event" (a GameEvent, recorded by user) and the events endpoint (the decoded
// "message" objects recorded; 401 without the record's token).
void AddEventsEndpoints(Router& router, EventsRecord& events);

} // namespace Sandbox
