#pragma once

#include <cstddef>

#include "Sandbox/EventsRecord.h"
#include "Sandbox/GameState.h"
#include "Sandbox/IdentityState.h"
#include "Sandbox/MessagesState.h"
#include "Sandbox/OfferBook.h"
#include "Sandbox/PushChannel.h"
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

// "android/messaging/v2/fetch-in-game-messages" (the user's listed messages) and
// "android/data/v2/fetch-game-data" (each desired kind in order: the balance from the user's
// status profile, cash-out and earnings from `data`, or a scripted result). Unknown users get 404.
void AddMessagesEndpoints(Router& router, GameState& state, MessagesState& data);
// The offer calls at "//android/offers/v2/" ("get-offers", "get-user-offers", "create-user-offer",
// "update-user-offer-state"): the client's paths start with "/", so a second one follows the base's.
// They answer with the book's catalogue, the user's offers, a new one from a definition (404 for an unknown
// one), a consume or dismiss (404 for an unknown user offer, 409 for one already closed or expired).
// A consume credits the offer's coins to the user's balance and pushes the balance update, which
// carries the credit icon and seconds of `messages` as a score credit's does. Each handled request
// is noted in the book's record; the book's scripted faults change the replies.
void AddOfferEndpoints(Router& router, OfferBook& book, GameState& state, const MessagesState& messages,
                       PushChannel& push);
// The public fallback file of ad unit ids: this prefix, the package id, ".json".
inline constexpr const char* kAdUnitsFallbackPrefix = "/public-plarnest/conf/default_ad_unit_ids_";

// The identity tokens ("unifiedid/status", "unifiedid/token", "unifiedid/refresh"), the hashed
// e-mail ("rampid/status", "rampid/emailHash"), the kit configurations, "get/adUnitIds" and its
// public fallback file (no credentials), the ad revenue webhook (its token checked against the
// state's secret), "commands/<id>" and the web client's five paths; answers scripted through `state`.
void AddIdentityEndpoints(Router& router, IdentityState& state, GameState& users);

} // namespace Sandbox

namespace Sandbox {

// "post/game-key" registers an install's public key (its DER in Base64, "+" and "/" written as
// "%2B" and "%2F" before the query's own encoding); "webhooks/game-score" and its "/async" form
// take a report signed over the exact query text before "&signature=" with that key, refuse a
// bad signature (403), an unknown key (403), an unknown user (404) or a replay (409), and credit
// `amount` coins to the user. Each credit becomes a balance-update in-game message (the new total
// and the coins added) that is pushed to the user and listed for the pull endpoint under the same
// id, in place of the credit listed before, with the messages' credit icon and display time when set. The
// registered keys live as long as the router.
void AddScoreEndpoints(Router& router, GameState& state, MessagesState& messages, PushChannel& push);
// The analytics events endpoint: its own path, outside the game API, guarded by "x-api-token".
inline constexpr const char* kEventsPath = "/platform/events";

// "webhooks/games/track-event" (a GameEvent, recorded by user) and the events endpoint (the decoded
// "message" objects recorded; 401 without the record's token).
void AddEventsEndpoints(Router& router, EventsRecord& events);

} // namespace Sandbox

namespace Sandbox {

// The push channel: a websocket upgrade of "GET /websocket?userId=...&packageName=...", no
// credentials (400 without either value, 404 for an unknown user, 403 for a package other than the
// one the user's install named); each queued frame goes out as one binary frame.
inline constexpr const char* kPushPath = "/websocket";
// Tests queue an in-game message (its JSON form as the body) for "?userId=..." here (404 for an
// unknown user).
inline constexpr const char* kPushControlPath = "/sandbox/push";

void AddPushEndpoints(Router& router, GameState& state, PushChannel& push);

} // namespace Sandbox

namespace Sandbox {

// Toast icons, no credentials: the prefix and a name. "coin.png" is a small real PNG
// (kIconSide pixels a side), "stall.png" takes the request and never answers, "junk.png" is
// bytes that are no picture, "oversize.png" a real PNG of more than kIconOversizeBytes.
inline constexpr const char* kIconPrefix = "/icons/";
inline constexpr int kIconSide = 48;
inline constexpr size_t kIconOversizeBytes = 512 * 1024;

void AddIconEndpoints(Router& router);

} // namespace Sandbox
