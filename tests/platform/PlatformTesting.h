#pragma once

// Shared by the platform suites: an Application per test, a sandbox on a free loopback port
// and a component to run request routines on.

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "Engine/Clock.h"
#include "Engine/Engine.h"
#include "Externals/ConsentManager.h"
#include "Externals/IdentifierPlugin.h"
#include "Sandbox/Endpoints.h"
#include "Sandbox/SandboxServer.h"
#include "api/APIService.h"
#include "api/TNAPI.h"
#include "api/UserService.h"
#include "api/identifiers/UserIdController.h"
#include "api/transport/HttpTransport.h"

namespace PlatformTesting {

class Runner : public Engine::Behaviour {};

class SandboxTest : public ::testing::Test {
protected:
    static constexpr float kFrame = 0.02f;

    // A sandbox of these options (a state folder, a fixed port) in place of the default one.
    explicit SandboxTest(Sandbox::ServerOptions options = {}) : server(std::move(options)) {
        Engine::Debug::SetStderrEnabled(false);
        app = std::make_unique<Engine::Application>();
        app->Start();
        server.Start();
        runner = Engine::GameObject::Create("client")->AddComponent<Runner>();
    }
    ~SandboxTest() override {
        app.reset();
        server.Stop();
        Engine::Debug::SetStderrEnabled(true);
    }

    // Frames of 0.02 s until `done` holds (bounded). Before each frame the transfers in flight
    // are let finish in real time, so a reply lands in the frame its request was sent in and
    // spacing in game time is exact. Notes the game time at which each request reached the sandbox.
    bool StepUntil(const std::function<bool()>& done, int maxFrames = 3000) {
        for (int frame = 0; frame < maxFrames; ++frame) {
            SettleTransfers();
            if (done()) return true;
            app->Step(kFrame);
        }
        SettleTransfers();
        return done();
    }

    void SettleTransfers() {
        auto& transport = TessorinApi::HttpTransport::Current();
        for (int i = 0; i < 5000 && transport.ActiveCount() > 0; ++i) {
            transport.Poll();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        for (size_t n = server.RequestCount(); arrivals.size() < n;)
            arrivals.push_back(Engine::Time::GameTime());
    }

    Sandbox::SandboxServer server;
    std::unique_ptr<Engine::Application> app;
    Engine::LogCapture logs;
    Runner* runner = nullptr;
    std::vector<float> arrivals; // game time at which each request reached the sandbox
};

// Which wall clock a client test runs on.
enum class WallClock {
    Manual, // `clock`, which moves only when told
    System, // the real one; `clock` stays empty
};

// The API service and its client started against the sandbox, with a user service whose consent
// (accept-all, in the US) and device identifiers answer at once, and by default a wall clock that
// moves only when told.
template <class Client = TessorinApi::TNAPI> class ClientTest : public SandboxTest {
protected:
    using Plugin = Externals::IdentifierPlugin;

    explicit ClientTest(WallClock wallClock = WallClock::Manual, Sandbox::ServerOptions options = {})
        : SandboxTest(std::move(options)) {
        if (wallClock == WallClock::Manual) clock = std::make_shared<Engine::ManualClock>();
        Externals::ConsentManager::Script consent;
        consent.ready.location = Externals::ConsentLocation{"US", ""};
        Externals::ConsentManager::SetScript(consent);
        using Externals::IdentifierPlugin;
        IdentifierPlugin::SetAnswer(IdentifierPlugin::Query::UserId, {.value = "reader-1"});
        IdentifierPlugin::SetAnswer(IdentifierPlugin::Query::Gaid, {.value = "ad-1"});
        IdentifierPlugin::SetAnswer(IdentifierPlugin::Query::AppSetId, {.value = "set-1"});
        // Before the client exists: its elapsed-time tracker starts on this clock.
        if (clock) Engine::Clock::SetCurrent(clock);

        users = Engine::ScriptableObject::CreateInstance<TessorinSDK::UserService>();
        users->serviceObject = Engine::GameObject::Create("UserService_Instance");
        users->serviceObject->AddComponent<TessorinSDK::UserIdController>();
        api = Engine::ScriptableObject::CreateInstance<TessorinSDK::APIService>();
        api->_default_settings.apiBaseUrl = server.BaseUrl();
        api->_default_settings.consentRegionUrl = server.BaseUrl() + Sandbox::kConsentRegionPath;
        users->_apiService = api;
        api->serviceObject = Engine::GameObject::Create("APIService_Instance");
        client = api->serviceObject->template AddComponent<Client>();
        client->_userService = users.get();
    }
    ~ClientTest() override {
        users.reset();
        api.reset();
        if (clock) Engine::Clock::SetCurrent(nullptr);
    }
    // The services initialize; the client's start-up then runs on the frames that follow.
    void StartUp(bool unifiedIdEnabled = true) {
        users->UpdateFromRemoteConfig("");
        api->UpdateFromRemoteConfig("");
        api->_settings.isUnifiedIdEnabled = unifiedIdEnabled;
        users->Initialize();
        api->Initialize();
    }
    bool StartUpAndWaitForStatus() {
        StartUp();
        return StepUntil([this] { return client->IsStatusComplete(); });
    }
    // Frames covering this much game time.
    void StepSeconds(float seconds) {
        StepUntil([] { return false; }, static_cast<int>(seconds / kFrame + 0.5f));
    }
    // The paths asked, in order, without the event tracker's reports, which go out beside them.
    std::vector<std::string> Paths() const {
        std::vector<std::string> paths;
        for (const auto& request : server.Requests())
            if (request.Path() != "/webhooks/games/track-event") paths.push_back(request.Path());
        return paths;
    }
    size_t Count(const std::string& path) const { return server.RequestsTo(path).size(); }
    static std::optional<std::string> Param(const Sandbox::Request& request, const std::string& name) {
        for (const auto& [key, value] : request.QueryPairs())
            if (key == name) return value;
        return std::nullopt;
    }

    std::shared_ptr<Engine::ManualClock> clock;
    std::shared_ptr<TessorinSDK::UserService> users;
    std::shared_ptr<TessorinSDK::APIService> api;
    Client* client = nullptr;
};

} // namespace PlatformTesting
