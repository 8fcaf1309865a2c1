#pragma once

// Shared by the coin panel suites: an Application on a manual wall clock, a meta service whose
// API client may hold a user id, and the SDK's log lines.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Engine/Engine.h"
#include "api/APIService.h"
#include "api/TNAPI.h"
#include "core/root/TessorinMeta.h"
#include "core/ui/UIGameEvent.h"
#include "meta/MetaService.h"
#include "meta/MetaServiceManager.h"
#include "platform/core/SdkTesting.h"

namespace CoinPanelsTesting {

// Hears the panel commands and counts the toasts opened.
class OpenProbe : public TessorinSDK::GameEventListener {
public:
    int opened = 0;
    void OnEventRaised(std::shared_ptr<TessorinSDK::GameEventData> data,
                       std::function<void()> OnComplete) override {
        if (auto* ui = dynamic_cast<TessorinSDK::UIEventData*>(data.get());
            ui && ui->EventType == TessorinSDK::UIEventType::ShowPanel &&
            ui->TargetName == "PanelTNNotification")
            ++opened;
        if (OnComplete) OnComplete();
    }
};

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
    // The service started as the SDK starts it (with a user), without waiting for a status.
    void StartService() {
        MakeUser();
        service->_settings.statusWaitSeconds = 0.0f;
        service->serviceObject = Engine::GameObject::Create("MetaService_Instance");
        service->serviceObject.Get()->AddComponent<TessorinSDK::MetaServiceManager>()->_metaService =
            service.get();
        service->Initialize();
        Seconds(0.25f);
    }
    // The SDK root with the service registered and initialized, as after start-up.
    void MakeRoot() {
        auto* object = Engine::GameObject::Create("TessorinSDK");
        object->SetActive(false);
        auto* root = object->AddComponent<TessorinSDK::TessorinMeta>();
        root->_tessorinMetaSetting =
            Engine::ScriptableObject::CreateInstance<TessorinSDK::TessorinMetaSetting>();
        root->shouldAutoInit = false;
        service->serviceName = "MetaService";
        root->_services = {service};
        object->SetActive(true);
        service->IsInitialized = true;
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
