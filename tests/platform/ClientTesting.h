#pragma once

// A real API client started against the sandbox: consent accepted, identifiers answered, the
// user and API services made as the SDK root would, and a clock that moves only when told.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Engine/Clock.h"
#include "Externals/ConsentManager.h"
#include "Externals/IdentifierPlugin.h"
#include "PlatformTesting.h"
#include "api/APIService.h"
#include "api/TNAPI.h"
#include "api/UserService.h"
#include "api/identifiers/UserIdController.h"

namespace PlatformTesting {

class ClientTest : public SandboxTest {
protected:
    using Plugin = Externals::IdentifierPlugin;

    ClientTest() {
        Externals::ConsentManager::Script consent;
        consent.ready.location = Externals::ConsentLocation{"US", ""};
        Externals::ConsentManager::SetScript(consent);
        Plugin::SetAnswer(Plugin::Query::UserId, {.value = "reader-1"});
        Plugin::SetAnswer(Plugin::Query::Gaid, {.value = "ad-1"});
        Plugin::SetAnswer(Plugin::Query::AppSetId, {.value = "set-1"});
        // Before the client exists: its elapsed-time tracker starts on this clock.
        Engine::Clock::SetCurrent(clock);

        users = Engine::ScriptableObject::CreateInstance<TessorinSDK::UserService>();
        users->serviceObject = Engine::GameObject::Create("UserService_Instance");
        users->serviceObject->AddComponent<TessorinSDK::UserIdController>();
        api = Engine::ScriptableObject::CreateInstance<TessorinSDK::APIService>();
        api->_default_settings.apiBaseUrl = server.BaseUrl();
        api->_default_settings.consentRegionUrl = server.BaseUrl() + "/plarnest/location/attributes";
        users->_apiService = api;
        api->serviceObject = Engine::GameObject::Create("APIService_Instance");
        client = api->serviceObject->AddComponent<TessorinApi::TNAPI>();
        client->_userService = users.get();
    }
    ~ClientTest() override {
        users.reset();
        api.reset();
        Engine::Clock::SetCurrent(nullptr);
    }

    void StartUp(bool unifiedIdEnabled = true) {
        users->UpdateFromRemoteConfig("");
        api->UpdateFromRemoteConfig("");
        api->_settings.isUnifiedIdEnabled = unifiedIdEnabled;
        users->Initialize();
        api->Initialize();
    }
    // Frames covering this much game time (the client's identity check runs every 5 s of it).
    void StepSeconds(float seconds) {
        StepUntil([] { return false; }, static_cast<int>(seconds / kFrame + 0.5f));
    }
    std::vector<std::string> Paths() const {
        std::vector<std::string> paths;
        for (const auto& request : server.Requests())
            paths.push_back(request.Path());
        return paths;
    }
    size_t Count(const std::string& path) const { return server.RequestsTo(path).size(); }
    static std::optional<std::string> Param(const Sandbox::Request& request, const std::string& name) {
        for (const auto& [key, value] : request.QueryPairs())
            if (key == name) return value;
        return std::nullopt;
    }

    std::shared_ptr<Engine::ManualClock> clock = std::make_shared<Engine::ManualClock>();
    std::shared_ptr<TessorinSDK::UserService> users;
    std::shared_ptr<TessorinSDK::APIService> api;
    TessorinApi::TNAPI* client = nullptr;
};

} // namespace PlatformTesting
