#pragma once

// Shared by the coin panel suites: an Application on a manual wall clock, a meta service whose
// API client may hold a user id, and the SDK's log lines.

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Engine/Engine.h"
#include "api/APIService.h"
#include "api/TNAPI.h"
#include "meta/MetaService.h"
#include "platform/core/SdkTesting.h"

namespace CoinPanelsTesting {

class CoinPanelsTest : public ::testing::Test {
protected:
    CoinPanelsTest() {
        Engine::Debug::SetStderrEnabled(false);
        clock = std::make_shared<Engine::ManualClock>();
        Engine::ApplicationOptions options;
        options.clock = clock;
        app = std::make_unique<Engine::Application>(options);
        app->Start();
        app->Step(kFrame);
        service = Engine::ScriptableObject::CreateInstance<TessorinSDK::MetaService>();
    }
    ~CoinPanelsTest() override {
        app.reset();
        service.reset();
        api.reset();
        Engine::Debug::SetStderrEnabled(true);
    }

    // The service's API client holds this platform user id; the client itself never starts.
    void MakeUser(const std::string& userId = "user-1") {
        api = Engine::ScriptableObject::CreateInstance<TessorinSDK::APIService>();
        auto* object = Engine::GameObject::Create("APIServiceObject");
        object->SetActive(false);
        auto* client = object->AddComponent<TessorinApi::TNAPI>();
        client->SetUserId(userId);
        api->_tessorinApi = client;
        service->_apiService = api;
    }
    void Seconds(float seconds) {
        const int frames = static_cast<int>(seconds / kFrame + 0.5f);
        for (int i = 0; i < frames; ++i)
            app->Step(kFrame);
    }
    std::vector<std::string> Lines() const { return SdkTesting::SdkLines(log); }
    int CountLines(const std::string& line) const {
        int n = 0;
        for (const auto& l : Lines())
            n += l == line ? 1 : 0;
        return n;
    }

    static constexpr float kFrame = 0.125f; // exact in binary
    std::shared_ptr<Engine::ManualClock> clock;
    std::unique_ptr<Engine::Application> app;
    std::shared_ptr<TessorinSDK::APIService> api;
    std::shared_ptr<TessorinSDK::MetaService> service;
    Engine::LogCapture log;
};

} // namespace CoinPanelsTesting
