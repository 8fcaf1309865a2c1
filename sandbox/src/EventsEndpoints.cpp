/*
 * Serves two POST paths that check a posted event and store it in the shared EventsRecord,
 * answering "{}" once it is handed over. Game events go through the protobuf codec and the
 * router's credential check; analytics messages are plain JSON behind a token of their own. A
 * refused request leaves the record unchanged. Both handlers hold the record by reference, so it
 * must outlive the router's use of them.
 */
#include <nlohmann/json.hpp>

#include "Engine/JsonText.h"
#include "Sandbox/Endpoints.h"
#include "tessorin/gameapi/MessageCodec.h"
#include "tessorin/gameapi/game-events.pb.h"

namespace Sandbox {

namespace gameapi = tessorin::gameapi;

void AddEventsEndpoints(Router& router, EventsRecord& events) {
    router.Add("POST", "/webhooks/games/track-event", [&events](const Request& request) {
        gameapi::events::GameEvent event;
        if (auto result = gameapi::ParseJson(request.body, event, gameapi::JsonRead::Strict); !result)
            return Reply::Error(400, "Cannot read GameEvent: " + result.Error());
        if (event.package_id().empty()) return Reply::Error(400, "package_id is required");
        if (event.payload_case() == gameapi::events::GameEvent::PAYLOAD_NOT_SET)
            return Reply::Error(400, "the event carries no payload");
        // The record gets the parsed event written out again, not the client's own bytes.
        std::string json;
        if (auto result = gameapi::WriteJson(event, json); !result) return Reply::Error(500, result.Error());
        // An event without a user id is stored under the empty id.
        events.AddGameEvent({event.user().user_id().value(), std::move(json)});
        return Reply::Json("{}");
    });
    // Its own token instead of the game API's credentials.
    router.Add(
        "POST", kEventsPath,
        [&events](const Request& request) {
            // The token is read on each request, so SetToken takes effect from the next one.
            const auto token = request.Header("x-api-token");
            if (!token || *token != events.Token()) return Reply::Error(401, "events token required");
            std::string error;
            auto body = Engine::ParseJsonText<nlohmann::ordered_json>(request.body, error);
            if (!body || !body->is_object() || !body->contains("message") || !(*body)["message"].is_string())
                return Reply::Error(400, "the body is a JSON object whose \"message\" is a text");
            // The message is JSON inside a JSON string, hence the second parse:
            // {"message":"{\"a\":1}"} is recorded as {"a":1}.
            auto message =
                Engine::ParseJsonText<nlohmann::ordered_json>((*body)["message"].get<std::string>(), error);
            if (!message || !message->is_object())
                return Reply::Error(400, "the message is not a JSON object");
            events.AddMessage(message->dump());
            return Reply::Json("{}");
        },
        false);
}

} // namespace Sandbox
