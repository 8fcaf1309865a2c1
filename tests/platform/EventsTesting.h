#pragma once

// The event suites' stage: the real client, user and API services, and an SDK root holding
// analytics (with the shipped event schemas) and a core service with the events token, all
// against a sandbox whose game API and events endpoint record what they hear.

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Externals/ConsentManager.h"
#include "PlatformTesting.h"
#include "Sandbox/Endpoints.h"
#include "api/APIService.h"
#include "api/TNAPI.h"
#include "api/UserService.h"
#include "core/analytics/Analytics.h"
#include "core/startup/CoreService.h"
#include "platform/core/SdkTesting.h"
#include "tessorin/gameapi/MessageCodec.h"
#include "tessorin/gameapi/game-events.pb.h"

namespace EventsTesting {

using GameEvent = tessorin::gameapi::events::GameEvent;

// The schema files the shipped analytics asset names.
inline std::vector<std::string> ShippedSchemaFiles() {
    auto asset = Engine::Resources::LoadJson("assets/sdk/Analytics");
    if (!asset) return {};
    return asset->at("_eventSchemaJsonFiles").get<std::vector<std::string>>();
}

// On the real wall clock; a suite that wants its own installs it.
class EventsTest : public PlatformTesting::ClientTest<> {
protected:
    EventsTest() : ClientTest(PlatformTesting::WallClock::System) {
        // Both are read at start-up, so replacing them after the client is made is in time.
        Externals::ConsentManager::Script consent;
        consent.ready.location = Externals::ConsentLocation{"US", "CA"};
        Externals::ConsentManager::SetScript(consent);
        api->_default_settings.eventsEndpointUrl = server.BaseUrl() + Sandbox::kEventsPath;

        auto* object = Engine::GameObject::Create("TessorinSDK");
        object->SetActive(false);
        root = object->AddComponent<TessorinSDK::TessorinMeta>();
        root->_tessorinMetaSetting =
            Engine::ScriptableObject::CreateInstance<TessorinSDK::TessorinMetaSetting>();
        core = Engine::ScriptableObject::CreateInstance<TessorinSDK::CoreService>();
        core->_settings.analyticsToken = "sandbox-events";
        root->_coreService = core;
        root->_remoteConfigService = Engine::ScriptableObject::CreateInstance<SdkTesting::MapRemoteConfig>();
        analytics = Engine::ScriptableObject::CreateInstance<TessorinSDK::Analytics>();
        analytics->_eventSchemaJsonFiles = ShippedSchemaFiles();
        root->_analytics = analytics;
        root->_services = {api, users};
        root->shouldAutoInit = false;
        object->SetActive(true);
    }

    void StartUp() {
        analytics->Initialize(root);
        ClientTest::StartUp();
    }
    // Hides the shared one, which would start without analytics; a failed wait ends the test.
    void StartUpAndWaitForStatus() {
        StartUp();
        ASSERT_TRUE(StepUntil([&] { return client->IsStatusComplete(); }));
    }

    // Envelopes the sandbox took, oldest first.
    std::vector<GameEvent> GameEvents() {
        std::vector<GameEvent> events;
        for (const auto& entry : server.Events().GameEvents()) {
            GameEvent event;
            EXPECT_TRUE(tessorin::gameapi::ParseJson(entry.json, event));
            events.push_back(event);
        }
        return events;
    }
    // Each game event is its own request, so events of one frame may arrive in any order: sorted.
    std::vector<GameEvent::PayloadCase> SortedCases() {
        auto cases = Cases();
        std::sort(cases.begin(), cases.end());
        return cases;
    }
    // The latest event of that kind (an empty one when there is none).
    GameEvent Latest(GameEvent::PayloadCase kind) {
        GameEvent found;
        for (const auto& event : GameEvents())
            if (event.payload_case() == kind) found = event;
        EXPECT_EQ(found.payload_case(), kind) << "no such event";
        return found;
    }
    std::vector<GameEvent::PayloadCase> Cases() {
        std::vector<GameEvent::PayloadCase> cases;
        for (const auto& event : GameEvents())
            cases.push_back(event.payload_case());
        return cases;
    }
    // Analytics messages the events endpoint took, oldest first.
    std::vector<nlohmann::ordered_json> Messages() {
        std::vector<nlohmann::ordered_json> messages;
        for (const auto& text : server.Events().Messages())
            messages.push_back(nlohmann::ordered_json::parse(text));
        return messages;
    }
    std::vector<std::string> MessageNames() {
        std::vector<std::string> names;
        for (const auto& message : Messages())
            names.push_back(message.value("event", ""));
        return names;
    }
    TessorinApi::EventTracker* Tracker() const { return client->GetEventTracker(); }

    std::shared_ptr<TessorinSDK::CoreService> core;
    std::shared_ptr<TessorinSDK::Analytics> analytics;
    TessorinSDK::TessorinMeta* root = nullptr;
};

} // namespace EventsTesting
