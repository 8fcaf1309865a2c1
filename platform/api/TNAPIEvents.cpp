// The client's event calls: game events to the game API, analytics events to the events endpoint.
#include <memory>

#include "Engine/Clock.h"
#include "Engine/Debug.h"
#include "Engine/GameObject.h"
#include "Engine/JsonText.h"
#include "Externals/DeviceInfo.h"
#include "api/TNAPI.h"
#include "api/UserService.h"
#include "api/consent/UserCentricsController.h"
#include "api/requests/EmptyRecords.h"
#include "api/requests/WebRequestHelper.h"
#include "core/analytics/Analytics.h"
#include "core/analytics/PlatformEventJson.h"
#include "core/root/TessorinMeta.h"
#include "core/startup/CoreService.h"
#include "tessorin/gameapi/MessageCodec.h"
#include "tessorin/gameapi/game-events.pb.h"

namespace TessorinApi {

namespace gameapi = tessorin::gameapi;
using Json = nlohmann::ordered_json;

namespace {

constexpr const char* kTrackEventPath = "webhooks/games/track-event";

TessorinSDK::TessorinMeta* ExistingRoot() {
    return Engine::GameObject::FindObjectOfType<TessorinSDK::TessorinMeta>(true);
}

// The core settings' events token; empty without a core service.
std::string EventsToken() {
    auto* root = ExistingRoot();
    TessorinSDK::CoreService* core = root ? root->coreService() : nullptr;
    return core ? core->Settings().analyticsToken : "";
}

Engine::Routine PostEvent(std::string url, std::string token, std::string body,
                          std::function<void()> onSuccess, std::function<void(const std::string&)> onError) {
    HttpRequest request;
    request.method = "POST";
    request.url = std::move(url);
    request.headers = {{"Content-Type", "application/json"}, {"x-api-token", std::move(token)}};
    request.body = std::move(body);
    // Held by the routine: stopping it aborts and releases the request.
    auto exchange = std::make_shared<HttpExchange>(HttpTransport::Current().Send(std::move(request)));
    auto done = std::make_shared<const Engine::WaitUntil>([exchange] { return exchange->IsDone(); });
    co_yield done;
    if (exchange->Failed()) {
        const std::string head =
            "[LogEvent] Error: HTTP/" + std::to_string(exchange->StatusCode()) + " " + exchange->Error();
        const std::string& body = exchange->Body();
        // Without a status line no reply came back, so there is no body at all; an empty one
        // adds nothing. The body is the peer's text: in the log it cannot add lines of its own.
        const bool noReply = exchange->StatusCode() == 0;
        const std::string response = noReply ? "No response body" : body;
        TNAPI::LogError(Engine::EscapeForLog(head) +
                        (response.empty() ? "" : "\nResponse: " + Engine::EscapeForLog(response)));
        if (onError) onError(response.empty() ? head : head + "\nResponse: " + response);
    } else if (onSuccess) {
        onSuccess();
    }
}

// The description up to its first blank, and the rest.
std::pair<std::string, std::string> SplitOperatingSystem(const Externals::DeviceInfo::Facts& device) {
    const std::string& description = device.operatingSystem;
    const size_t blank = description.find(' ');
    if (description.empty() || blank == std::string::npos) return {device.operatingSystemFamily, ""};
    return {description.substr(0, blank), description.substr(blank + 1)};
}

} // namespace

gameapi::events::GameEvent TNAPI::BuildGameEvent(const std::string& sessionId) const {
    gameapi::events::GameEvent event;
    event.set_game_version(gameVersion);
    event.mutable_sdk_version()->set_value(SdkVersion());
    event.set_package_id(packageId);
    event.set_session_id(sessionId);
    event.set_platform(gameapi::ANDROID);
    auto* user = event.mutable_user();
    user->mutable_idfa()->set_value(Idfa());
    user->mutable_idfv()->set_value(Idfv());
    user->mutable_user_id()->set_value(userId);
    const auto since = Engine::Clock::Current().UtcNow().time_since_epoch();
    const auto seconds = std::chrono::floor<std::chrono::seconds>(since);
    event.mutable_event_timestamp()->set_seconds(seconds.count());
    event.mutable_event_timestamp()->set_nanos(
        static_cast<int32_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(since - seconds).count()));
    return event;
}

void TNAPI::TrackEvent(const gameapi::events::GameEvent& ev) {
    std::string json;
    if (auto written = gameapi::WriteJson(ev, json); !written) {
        LogError("[TrackEvent] " + Engine::EscapeForLog(written.Error()));
        return;
    }
    using Helper = Requests::WebRequestHelper<Requests::Empty::EmptyRequest, Requests::Empty::EmptyResponse>;
    auto helper = std::make_shared<Helper>(apiBaseURL, credentials);
    helper->WithRetries(1);
    StartCoroutine(helper->PerformPostRequestCoroutine(
        kTrackEventPath, Requests::Empty::EmptyRequest{}, json, nullptr,
        [](const std::string& error) { LogError(Engine::EscapeForLog(error)); }));
}

Json TNAPI::BuildCommonParams(const Json& eventData) const {
    auto* root = ExistingRoot();
    auto* setting = root ? root->tessorinMetaSetting() : nullptr;
    std::string eventType;
    if (auto it = eventData.find("event"); it != eventData.end())
        eventType = it->is_string() ? it->get<std::string>() : TessorinSDK::DumpJson(*it);
    const Externals::DeviceInfo::Facts device = Externals::DeviceInfo::Current();
    const auto [system, systemVersion] = SplitOperatingSystem(device);
    TessorinSDK::UserCentricsController* consent = _userService ? _userService->UserCentrics() : nullptr;
    TessorinSDK::AnalyticsBase* analytics = root ? root->analytics() : nullptr;

    Json properties = Json::object();
    Json experiments = Json::array();
    if (analytics) {
        for (const auto& [name, value] : analytics->GetUserProperties())
            properties[name] = value;
        for (const auto& group : analytics->GetTestGroups()) {
            Json entry = Json::object();
            for (const auto& [name, value] : group)
                entry[name] = value;
            experiments.push_back(std::move(entry));
        }
    }
    const std::string idfa = Idfa();
    Json params = Json::object();
    params["session_id"] = _eventTracker ? _eventTracker->SessionId() : "";
    params["package_id"] = packageId;
    params["game_version"] = gameVersion;
    params["sdk_version"] = setting ? setting->VERSION : "";
    params["idfa"] = idfa;
    params["idfv"] = Idfv();
    params["user_id"] = userId;
    params["event_type"] = eventType;
    params["operating_system"] = system;
    params["operating_system_version"] = systemVersion;
    params["is_limited_ad_tracking"] = idfa.empty() ? "true" : "false";
    params["country"] = consent ? consent->CountryCode : "";
    params["city"] = consent ? consent->RegionCode : "";
    params["device_language"] = device.systemLanguage;
    params["mobile_brand_name"] = device.deviceModel;
    params["mobile_marketing_name"] = device.deviceName;
    params["user_properties"] = std::move(properties);
    params["user_experiments"] = std::move(experiments);
    return params;
}

void TNAPI::LogEvent(const Json& eventData, std::function<void()> onSuccess,
                     std::function<void(const std::string&)> onError) {
    Json message = BuildCommonParams(eventData);
    // The event's own values win over the common ones.
    if (eventData.is_object())
        for (const auto& [key, value] : eventData.items())
            message[key] = value;
    const Json body = {{"message", TessorinSDK::DumpJson(message)}};
    StartCoroutine(PostEvent(settings.eventsEndpointUrl, EventsToken(), TessorinSDK::DumpJson(body),
                             std::move(onSuccess), std::move(onError)));
}

void TNAPI::LogEvent(const std::string& eventMessage, std::function<void()> onSuccess,
                     std::function<void(const std::string&)> onError) {
    std::string error;
    std::optional<Json> parsed = Engine::ParseJsonText<Json>(eventMessage, error);
    if (!parsed || !parsed->is_object()) parsed = Json{{"message", eventMessage}};
    LogEvent(*parsed, std::move(onSuccess), std::move(onError));
}

} // namespace TessorinApi
